// The older generation's paper path: feed, sort and free, with the host checking the pockets.
#include "base/values.h"
#include "device/registers_v2.h"
#include "documents/documents_v2.h"
#include "recognition/host_reading.h"

namespace dov::usb {
namespace {

constexpr auto kPathWait = 3000ms;
constexpr auto kPoll = 50ms;
constexpr int kOwnPocketBits = 6; // of the status's pocket byte; bit 7 stands for the rest
constexpr uint8_t kFurtherPockets = 0x80;

bool Stopped(const DocumentBlock& block) {
    return block.doubleFeed == 2;
}

// The stops of pockets 1 to 3, and on the sorter the further ones, against what is full.
PublicCode CheckPockets(DOV_DEVICE& device, const ReaderStatus& status) {
    using enum Model;
    if (!IsOneOf(device.model, {DOV7200, DOV7205, DOV7210}))
        return DOV_ERR_OK;
    const int ownBits = device.model == DOV7210 ? kOwnPocketBits : 3;
    for (int pocket = 1; pocket <= ownBits; ++pocket) {
        if ((status.pockets >> (pocket - 1) & 1) != 0 && Dev_PocketStopsV2(device, pocket))
            return PocketFull(pocket);
    }
    if (device.model != DOV7210 || (status.pockets & kFurtherPockets) == 0)
        return DOV_ERR_OK;
    SorterBlock sorter;
    DOV_TRY(Reg_Read(device, sorter));
    const int last = std::min<int>(device.hardware.pocketCount, kMaxPockets);
    for (int pocket = kOwnPocketBits + 1; pocket <= last; ++pocket) {
        if ((sorter.pockets[pocket - 1] & SorterBlock::kFull) != 0 &&
            Dev_PocketStopsV2(device, pocket))
            return PocketFull(7);
    }
    return DOV_ERR_OK;
}

PublicCode CheckBeforeFeed(DOV_DEVICE& device) {
    ReaderStatus status;
    DOV_TRY(Reg_Read(device, status));
    if (status.error != 0)
        return Dev_ReaderErrorCodeV2(status.error, DOV_ERR_DOUBLE_FEED);
    if (status.state != ReaderState::Ready)
        return DOV_ERR_NOT_READY;
    if (status.feeder == 0)
        return DOV_ERR_NO_DOCUMENT;
    return CheckPockets(device, status);
}

PublicCode AwaitId(DOV_DEVICE& device, uint8_t& id) {
    return PollForCode({kPoll, kPathWait, DOV_ERR_FEEDER_TIMEOUT}, [&]() -> CodePollResult {
        DocumentBlock block;
        DOV_TRY(Reg_Read(device, block));
        id = block.id;
        return id != 0 ? CodePollResult(DOV_ERR_OK) : std::nullopt;
    });
}

struct ReadOutcome {
    bool done = false;    // the reader had already finished with it
    bool faulted = false; // it stuck in the path
};

// A stopped document is a double feed when the reader was told to stop at one.
PublicCode AwaitRead(DOV_DEVICE& device, uint8_t id, ReadOutcome& outcome) {
    return PollForCode({kPoll, kPathWait, DOV_ERR_FEED_TIMEOUT}, [&]() -> CodePollResult {
        DocumentBlock block;
        DOV_TRY(Reg_Read(device, block, id));
        // The reader could not pick the sheet: it stays in the hopper, and the id is to be freed.
        if (block.state == DocState::NoDocument)
            return DOV_ERR_NO_DOCUMENT;
        if (Stopped(block)) {
            GeneralBlock general;
            DOV_TRY(Reg_Read(device, general));
            if (general.stopsOnDoubleFeed())
                return DOV_ERR_DOUBLE_FEED;
            outcome.done = true;
        }
        outcome.faulted = block.state == DocState::Fault;
        return block.state != DocState::Unknown ? CodePollResult(DOV_ERR_OK) : std::nullopt;
    });
}

// A document that was never read, or that stuck, may have stopped the reader: then it goes.
PublicCode Unread(DOV_DEVICE& device, uint8_t& id) {
    ReaderStatus status;
    if (Failed(Reg_Read(device, status)) || status.error == 0)
        return DOV_ERR_FEED_TIMEOUT;
    static_cast<void>(Dev_FreeDocumentV2(device, id));
    id = 0;
    return Dev_ReaderErrorCodeV2(status.error, DOV_ERR_DOUBLE_FEED);
}

} // namespace

PublicCode Dev_ReaderErrorCodeV2(uint8_t error, PublicCode doubleFeed) {
    if ((error & 0x08) != 0)
        return DOV_ERR_READER_8;
    if ((error & 0x02) != 0)
        return doubleFeed;
    if ((error & 0x01) != 0)
        return DOV_ERR_READER_1;
    if ((error & 0x04) != 0)
        return DOV_ERR_READER_4;
    return DOV_RESULT{error};
}

PublicCode Dev_FreeDocumentV2(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(1);
    const PublicCode left = PollForCode({kPoll, kPathWait, DOV_ERR_EJECT}, [&]() -> CodePollResult {
        DocumentBlock block;
        DOV_TRY(Reg_Read(device, block, id));
        return block.state != DocState::InPath ? CodePollResult(DOV_ERR_OK) : std::nullopt;
    });
    DOV_TRY(left);
    return Usb_Document(device.link, DocumentAction::Free, id);
}

PublicCode Dev_SendSortV2(DOV_DEVICE& device, uint8_t id) {
    if (id == 0)
        return BadArgument(1);
    uint8_t error = 0;
    const PublicCode idle =
        PollForCode({kPoll, kPathWait, DOV_ERR_NOT_READY}, [&]() -> CodePollResult {
            ReaderStatus status;
            DOV_TRY(Reg_Read(device, status));
            error = status.error;
            return status.state == ReaderState::Idle ? CodePollResult(DOV_ERR_OK) : std::nullopt;
        });
    // A reader that never comes to hold the document says why, if it can.
    if (idle == DOV_ERR_NOT_READY && error != 0)
        return Dev_ReaderErrorCodeV2(error, DOV_ERR_READER_2);
    DOV_TRY(idle);
    constexpr uint8_t kHoldAfterScanner = 3;
    if (device.older.get().workMode == kHoldAfterScanner)
        DOV_TRY(Usb_Document(device.link, DocumentAction::FreeEarly, id));
    return Usb_Document(device.link, DocumentAction::Release, 0);
}

PublicCode Doc_WaitFeedV2(DOV_DEVICE& device, uint8_t& id) {
    id = 0;
    DOV_TRY(CheckBeforeFeed(device));
    DOV_TRY(Usb_Document(device.link, DocumentAction::Feed, 0));
    DOV_TRY(AwaitId(device, id));

    ReadOutcome outcome;
    const PublicCode read = AwaitRead(device, id, outcome);
    // A jam is no success, though the reader's document block ends the wait as a read does.
    if (read == DOV_ERR_FEED_TIMEOUT || (read == DOV_ERR_OK && outcome.faulted))
        return Unread(device, id);
    DOV_TRY(read);
    if (outcome.done)
        return DOV_ERR_DOC_DONE;
    return Ocr_StartHostJob(device, id);
}

} // namespace dov::usb
