/*
 * Decides whether the reader can take a document, from its status and, where there is a sorter,
 * the sorter's block. Doc_CheckReader makes the wanted checks in a fixed order and answers with
 * the first failure in it. Doc_WaitUntilReady polls for readiness, by a state read alone or by
 * repeating those checks, depending on the firmware level.
 */
#include "documents/reader_checks.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr uint8_t kMostPocketsWithoutSorter = 3;

bool HasSorter(const DOV_DEVICE& device) {
    return device.config.pocketCount > kMostPocketsWithoutSorter;
}

DOV_STATUS FirstFullPocket(const DOV_DEVICE& device, const ReaderStatus& status) {
    // The sensor bits of pockets 1 to 6, and the one that all further pockets share.
    constexpr uint8_t kSensors[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x80};
    // Fewer than three pockets are not examined. Exactly three use the first three sensors, and a
    // sorter uses all seven, so 0x80 is reported as pocket 7; the lowest full pocket wins.
    if (device.config.pocketCount < kMostPocketsWithoutSorter)
        return DOV_ST_OK;
    const int sensors = HasSorter(device) ? std::size(kSensors) : kMostPocketsWithoutSorter;
    for (int pocket = 1; pocket <= sensors; ++pocket) {
        if (status.pockets & kSensors[pocket - 1])
            return PocketFull(pocket);
    }
    return DOV_ST_OK;
}

DOV_STATUS IsReaderReady(DOV_DEVICE& device) {
    // A local status: the caller's is not filled in by this read.
    ReaderStatus status;
    DOV_TRY(Reg_Read(device, status, ReaderStatus::kWantState));
    return status.ready(device.firmwareLevel) ? DOV_ST_OK : DOV_ST_NOT_READY;
}

} // namespace

DOV_STATUS Doc_CheckSorterPath(DOV_DEVICE& device, uint8_t view, size_t pockets) {
    SorterBlock sorter;
    DOV_TRY(Reg_Read(device, sorter, view));
    const uint8_t* begin = sorter.pockets;
    // The count is capped at the block's own size, so a caller may pass a larger one.
    const bool occupied =
        std::any_of(begin, begin + std::min(pockets, std::size(sorter.pockets)),
                    [](uint8_t state) { return state & SorterBlock::kPathOccupied; });
    return occupied ? DOV_ST_PATH_BUSY : DOV_ST_OK;
}

DOV_STATUS Doc_CheckReader(DOV_DEVICE& device, ReaderChecks checks, ReaderStatus& status) {
    DOV_TRY(Dev_ReadStatus(device, status));
    if (checks.path && HasSorter(device))
        DOV_TRY(Doc_CheckSorterPath(device, 0, kMaxPockets));
    if (checks.path && status.path != 0)
        return DOV_ST_PATH_BUSY;

    // A sorter's full pocket is reported before anything else, a small reader's last.
    const DOV_STATUS fullPocket = checks.pockets ? FirstFullPocket(device, status) : DOV_ST_OK;
    if (Failed(fullPocket) && HasSorter(device)) {
        SorterBlock sorter;
        DOV_TRY(Reg_Read(device, sorter, 1));
        return fullPocket;
    }
    if (checks.ready && !status.ready(device.firmwareLevel))
        return DOV_ST_NOT_READY;
    if (checks.document && status.feeder == 0)
        return DOV_ST_NO_DOCUMENT;
    return fullPocket;
}

DOV_STATUS Doc_WaitUntilReady(DOV_DEVICE& device, ReaderChecks checks, Milliseconds limit,
                              ReaderStatus& status, const std::atomic<bool>* giveUp) {
    // From firmware level 123 the reader can be asked for its readiness alone.
    const bool asksApart = device.firmwareLevel >= 123;
    // Overrides the caller's own `ready`: older firmware has it tested within the checks, newer
    // firmware apart from them.
    checks.ready = !asksApart;

    const Polling polling{.every = 100ms, .limit = limit, .onTimeout = DOV_ST_FEED_TIMEOUT};
    DOV_TRY(PollUntil(polling, [&]() -> PollResult {
        const DOV_STATUS result =
            asksApart ? IsReaderReady(device) : Doc_CheckReader(device, checks, status);
        // Not ready is the one result that keeps the wait going; a read error or a busy path ends
        // it at once.
        return result != DOV_ST_NOT_READY || (giveUp && *giveUp) ? result : kKeepWaiting;
    }));
    // After polling for readiness alone, the other checks are still due, and this call fills
    // `status`. Otherwise the last poll has done both.
    return asksApart ? Doc_CheckReader(device, checks, status) : DOV_ST_OK;
}

} // namespace dov::usb
