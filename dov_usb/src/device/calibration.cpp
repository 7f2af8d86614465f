/*
 * Fetches calibration tables from the reader, in one way for each generation. For newer readers
 * DownloadPlan turns the configuration, firmware level and hardware into a list of reads, and
 * Cal_DownloadTablesV3 runs that list and copies each result into its slots. For older ones the
 * image mode picks the page ids, and the pages read replace the device's set in one step.
 */
#include "device/calibration.h"

#include "base/values.h"
#include "device/device.h"

#include <algorithm>
#include <vector>

namespace dov::usb {
namespace {

// One read, and the slots that it fills. docs/protocol.md says what each table is for.
struct TableRead {
    int id;
    uint32_t size;
    std::vector<int> slots;
};

class DownloadPlan {
public:
    explicit DownloadPlan(const DOV_DEVICE& device) {
        const DOV_MACHINE_CONFIG& config = device.config;
        // Each add records the size held at that moment, so this must come before the first set is
        // added, and the change to secondTableSize before the second.
        size_ = config.tableLineSize;
        addColourUnits(config, device.firmwareLevel);
        for (const int side : kSides)
            addUltraviolet(config.unit(side != 0), side);
        for (const int side : kSides) {
            if (config.unit(side != 0) == UnitKind::Infrared)
                add({192, 194, 196, 198, 200, 202, 208, 210, 212, 214, 216, 218}, side);
        }
        size_ = config.secondTableSize;
        if (device.hardware.secondTableSet == 1)
            addSecondSet(device.firmwareLevel);
    }

    const std::vector<TableRead>& reads() const { return reads_; }

private:
    static constexpr int kSides[] = {0, 1}; // added to the front's id

    void add(std::initializer_list<int> ids, int side = 0) {
        for (const int id : ids)
            addInto(id, {id}, side);
    }

    // Shifts the id and the slots alike: id 132 with slots 134, 136 and 138 on side 1 reads 133
    // into 135, 137 and 139.
    void addInto(int id, std::vector<int> slots, int side) {
        for (int& slot : slots)
            slot += side;
        reads_.push_back({id + side, size_, std::move(slots)});
    }

    void addColourUnits(const DOV_MACHINE_CONFIG& config, int firmwareLevel) {
        std::vector<int> colourSides;
        for (const int side : kSides) {
            if (IsOneOf(config.unit(side != 0),
                        {UnitKind::Colour, UnitKind::UvPair, UnitKind::Infrared}))
                colourSides.push_back(side);
        }
        add({96, 97, 98, 99});
        for (const int side : colourSides)
            add({100, 102, 104}, side);
        add({128, 129, 130, 131});
        for (const int side : colourSides) {
            // From level 114 on, each of the three slots has a table of its own; at 113 and below
            // one table fills all three.
            if (firmwareLevel > 113)
                add({134, 136, 138}, side);
            else
                addInto(132, {134, 136, 138}, side);
        }
    }

    void addUltraviolet(UnitKind unit, int side) {
        if (unit == UnitKind::UvPair || unit == UnitKind::Ultraviolet)
            add({178, 140}, side);
        if (unit == UnitKind::UvPair)
            add({176, 180, 182, 142}, side);
    }

    void addSecondSet(int firmwareLevel) {
        add({144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 160, 161, 162, 163});
        for (const int side : kSides) {
            // Above level 116 table 164 fills slots 164, 168 and 170 for the front. Otherwise
            // table 166 goes into slot 164, and 168 to 171 are read on their own after the loop.
            if (firmwareLevel > 116)
                addInto(164, {164, 168, 170}, side);
            else
                addInto(166, {164}, side);
        }
        if (firmwareLevel <= 116)
            add({168, 169, 170, 171});
    }

    std::vector<TableRead> reads_;
    uint32_t size_ = 0;
};

// The front page of each plane in an older reader's image mode.
std::optional<std::array<int, 3>> OlderPagesOf(ImageMode mode) {
    switch (mode) {
    case ImageMode::Grey: return {{96, 96, 96}};
    case ImageMode::Colour: return {{100, 102, 104}};
    case ImageMode::SecondGrey: return {{98, 98, 98}};
    default: return std::nullopt;
    }
}

// A page that was never calibrated reads as erased flash.
void Cal_ClearBlankTable(CalibrationPages::Page& page) {
    // One byte other than 0xFF is enough to keep the page as it was read.
    if (std::all_of(page.begin(), page.end(), [](uint8_t byte) { return byte == 0xFF; }))
        page.fill(0);
}

DOV_STATUS ReadOlderPage(DOV_DEVICE& device, int id, CalibrationPages::Page& page) {
    DOV_TRY(Usb_ReadData(device.link, static_cast<Page>(id), 1, page));
    Cal_ClearBlankTable(page);
    return DOV_ST_OK;
}

DOV_STATUS ReadOlderPages(DOV_DEVICE& device, const std::array<int, 3>& ids,
                          CalibrationPages& pages) {
    for (size_t plane = 0; plane < ids.size(); ++plane) {
        // A repeated id is copied, not read again: {96, 96, 96} costs two reads, 96 for the front
        // and 97 for the rear, while colour costs six.
        if (plane > 0 && ids[plane] == ids[0]) {
            pages.front[plane] = pages.front[0];
            pages.rear[plane] = pages.rear[0];
            continue;
        }
        DOV_TRY(ReadOlderPage(device, ids[plane], pages.front[plane]));
        DOV_TRY(ReadOlderPage(device, ids[plane] + 1, pages.rear[plane]));
    }
    return DOV_ST_OK;
}

} // namespace

const DOV_CAL_TABLE& CalibrationTables::operator[](int id) const {
    // Static, so that the reference handed out stays valid; a lookup here adds no entry, while
    // slot() does.
    static constexpr DOV_CAL_TABLE kAbsent{};
    const auto found = tables_.find(id);
    return found != tables_.end() ? found->second : kAbsent;
}

DOV_STATUS Cal_DownloadTablesV3(DOV_DEVICE& device) {
    const DownloadPlan plan(device);
    for (const TableRead& read : plan.reads()) {
        // Starts at zero for each read, so samples past read.size stay zero. read.size must not
        // exceed the 2592 bytes of a table.
        DOV_CAL_TABLE table{};
        DOV_TRY(Usb_ReadData(device.link, static_cast<Page>(read.id), 0,
                             std::span(table).first(read.size)));
        for (const int slot : read.slots)
            device.config.tables.slot(slot) = table;
    }
    return DOV_ST_OK;
}

// For a mode with pages the flag is set before the first read and stays set if one fails. Pages
// are gathered in a local copy, so a failure partway stores zeros instead of a mixture. A mode
// without pages clears the flag, stores zeros and succeeds.
PublicCode Cal_LoadCoefficientsV2(DOV_DEVICE& device, ImageMode mode) {
    const auto ids = OlderPagesOf(mode);
    device.older.update([&](OlderState& state) { state.imageModeSet = ids.has_value(); });

    CalibrationPages pages;
    const DOV_STATUS status = ids ? ReadOlderPages(device, *ids, pages) : DOV_ST_OK;
    device.calibrationPages.set(Failed(status) ? CalibrationPages{} : pages);
    return status;
}

} // namespace dov::usb
