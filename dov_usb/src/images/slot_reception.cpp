#include "base/values.h"
#include "images/image_object.h"
#include "images/image_pages.h"
#include "images/sensor.h"
#include "images/slot_steps.h"

#include <algorithm>
#include <vector>

namespace dov::usb {
namespace {

constexpr uint32_t kUnitGain = 256;

// Host image processing knows only the resolutions that are the same both ways.
std::optional<uint32_t> EvenDpiOf(Resolution resolution) {
    const std::optional<Dpi> dpi = DpiOf(resolution);
    return dpi && dpi->x == dpi->y ? std::optional<uint32_t>(dpi->x) : std::nullopt;
}

// The shape of an image's page, and how its samples are corrected.
struct ScanLayout {
    SensorPlanes sensor;
    uint32_t samples = 0;
    uint32_t scanLines = 0;
    uint32_t dpi = 0; // before the resampling ratios
    uint32_t gainShift = 0;

    bool coarse() const { return dpi == 100; } // every second element of the sensor
    size_t tableStep() const { return coarse() ? 2 : 1; }
    size_t channels() const { return sensor.planes == 1 ? 1 : 3; } // a fourth plane is skipped
    size_t lineBytes() const { return size_t{samples} * sensor.planes; }
};

DOV_STATUS DescribeScan(const DOV_DEVICE& device, const SlotImage& slot, ScanLayout& layout) {
    const DocumentInfo& info = slot.scan.info;
    DOV_TRY(Img_DescribePlanes(device, slot.kind, info, layout.sensor));
    const std::optional<uint32_t> dpi = EvenDpiOf(info.resolution);
    if (!dpi || !IsOneOf(info.shadingMode, {3, 4, 6}) ||
        IsOneOf(info.mode, {ImageMode::UvGrey, ImageMode::UvColour}))
        return DOV_ST_BAD_VALUE;
    if (IsInfrared(slot.kind) && !info.takesInfrared())
        return DOV_ST_NO_IMAGE;

    layout.dpi = *dpi;
    layout.gainShift = raw::kShadingModes[info.shadingMode].gainShift;
    layout.samples = slot.scan.block.samples.get();
    layout.scanLines = slot.scan.block.lines.get() / layout.sensor.readings;
    if (layout.samples == 0 || layout.scanLines == 0)
        return DOV_ST_IMAGE_EMPTY;
    return layout.samples * layout.tableStep() <= std::tuple_size_v<DOV_CAL_TABLE>
               ? DOV_ST_OK
               : DOV_ST_BAD_VALUE;
}

// Makes one channel of a row out of one plane of a scan line.
class ChannelCorrection {
public:
    // `colour` is 0 for red or grey, 1 for green and 2 for blue.
    ChannelCorrection(const ScanLayout& layout, size_t colour)
        : channels_(layout.channels()), channel_(channels_ - 1 - colour) {
        // At 100 dpi blue travels before green.
        const size_t plane = layout.coarse() && colour != 0 ? 3 - colour : colour;
        planeStart_ = plane * layout.samples;
        for (size_t i = 0; i < layout.samples; ++i) {
            const size_t element = i * layout.tableStep();
            const uint32_t gain = (*layout.sensor.gain[colour])[element];
            samples_.push_back(
                {kUnitGain + (gain << layout.gainShift), (*layout.sensor.dark[colour])[element]});
        }
    }

    void apply(const uint8_t* scanLine, uint8_t* row) const {
        const uint8_t* in = scanLine + planeStart_;
        size_t at = channel_;
        for (const Sample& sample : samples_) {
            const uint32_t lit = std::max<uint32_t>(*in++, sample.dark) - sample.dark;
            row[at] =
                static_cast<uint8_t>(std::min<uint32_t>(lit * sample.factor / kUnitGain, 255));
            at += channels_;
        }
    }

private:
    struct Sample {
        uint32_t factor;
        uint32_t dark;
    };

    size_t channels_;
    size_t channel_; // dov_img keeps blue, green, red
    size_t planeStart_ = 0;
    std::vector<Sample> samples_;
};

bool Holds(const DI_IMAGE_INFO& image, const ScanLayout& layout) {
    return image.pixels && image.height == static_cast<int32_t>(layout.scanLines) &&
           image.bytesPerRow >= layout.samples * layout.channels();
}

// Resampling would bring the data to `dpi`; as delivered it has this resolution.
double DeliveredDpi(uint32_t dpi, Ratio ratio) {
    return static_cast<double>(dpi) * ratio.in / ratio.out;
}

} // namespace

DOV_STATUS Di_SetupSlot(const DOV_DEVICE& device, SlotImage& slot) {
    if (!device.dovImg)
        return DOV_ST_WRONG_STATE;
    ScanLayout layout;
    DOV_TRY(DescribeScan(device, slot, layout));
    const std::optional<uint32_t> target = EvenDpiOf(slot.settings.resolution);
    if (!target)
        return DOV_ST_BAD_VALUE;
    slot.targetDpi = *target;

    const auto ratios = Dev_GetResampleRatios(slot.scan.block.resampling);
    return slot.image.open(device.dovImg,
                           {.source = DI_SOURCE_EMPTY,
                            .width = static_cast<int32_t>(layout.samples),
                            .height = static_cast<int32_t>(layout.scanLines),
                            .bits = static_cast<uint32_t>(8 * layout.channels()),
                            .xDpi = DeliveredDpi(layout.dpi, ratios.columns),
                            .yDpi = DeliveredDpi(layout.dpi, ratios.rows),
                            .settings = {.profile = 1, .vertical = slot.upright()}},
                           device.config.nbt);
}

DOV_STATUS Di_ReceiveSlotTiles(DOV_DEVICE& device, SlotImage& slot) {
    ScanLayout layout;
    DOV_TRY(DescribeScan(device, slot, layout));
    DI_IMAGE_INFO image;
    DOV_TRY(slot.image.getInfo(DI_ITEM_SIZE | DI_ITEM_LAYOUT, image));
    if (!Holds(image, layout))
        return DOV_ST_DI_INFO;

    std::vector<ChannelCorrection> corrections;
    for (size_t colour = 0; colour < layout.channels(); ++colour)
        corrections.emplace_back(layout, colour);

    std::vector<uint8_t> buffer;
    const auto nextBuffer = [&](size_t size) {
        buffer.resize(size);
        return std::span(buffer);
    };
    uint8_t* row = image.pixels;
    const auto correct = [&](std::span<uint8_t> chunk) {
        for (size_t at = 0; at < chunk.size(); at += layout.lineBytes(), row += image.bytesPerRow) {
            for (const ChannelCorrection& correction : corrections)
                correction.apply(&chunk[at], row);
        }
    };
    return Img_ReadPage(device, slot.scan.info,
                        {slot.scan.id, slot.kind, layout.scanLines, layout.lineBytes()}, nextBuffer,
                        correct);
}

} // namespace dov::usb
