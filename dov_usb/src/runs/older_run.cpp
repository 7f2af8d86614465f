#include "runs/older_run.h"

#include "base/image_quality.h"
#include "base/result_file.h"
#include "base/text.h"
#include "base/values.h"
#include "device/registers_v2.h"
#include "documents/document_end.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"
#include "images/file_names.h"
#include "images/kinds.h"
#include "platform/messages.h"
#include "runs/older_images.h"
#include "runs/reset_v2.h"
#include "runs/single_acquisition_v2.h"

#include <list>
#include <utility>

namespace dov::usb {
namespace {

constexpr uint32_t kWholeFeeder = 99999;
constexpr Milliseconds kLockWait = 10s;
constexpr Milliseconds kResetPause = 50ms;
constexpr Milliseconds kImageStageDelay = 200ms;
constexpr Milliseconds kEndPoll = 500ms;
constexpr Milliseconds kEndPause = 1000ms;
constexpr Milliseconds kPocketPoll = 50ms;
constexpr Milliseconds kPocketWait = 10s;
constexpr size_t kCodelineRoom = 1024;
constexpr size_t kLongestSuffix = 6; // "w1.img"

// Public codes of the older runs alone, with kCodelineFileFailed.
// A lock, a thread or a worker's record failed, or a worker kept the feed slot too long.
constexpr DOV_RESULT kNoWorker = -3;
constexpr DOV_RESULT kCodelineFailed = -101;

constexpr uint8_t kSelectors[] = {DOV_SEL_FRONT, DOV_SEL_REAR, DOV_SEL_WINDOW1, DOV_SEL_WINDOW2};

// A worker's failure that the run passes on as it is; any other becomes -101.
bool KeptByWorker(DOV_RESULT code) {
    return IsOneOf(code, {1, 4, 8, 128, 1001, 1006, 1014, -3, -4, -5, -6, -12, -13, -14, -102});
}

// A first error that the run returns as it is. -1 is a raw image file that could not be made, -3 a
// last document that the reader never took, and 1001 one that it took and never read: the
// reader's status would pass each off as the batch's normal end.
bool KeptByRun(DOV_RESULT code) {
    return IsOneOf(code, {1,  4,  8,  128, 200, 1001, 1005, 1006, 1010, 1012, 1014,
                          -1, -3, -4, -5,  -6,  -12,  -13,  -14,  -102, -103});
}

// What one run shares with its workers, who all end before the run does.
struct OlderRun {
    DOV_DEVICE& device;
    uint8_t options = 0;
    uint8_t format = 0;
    std::string base; // the image folder and the prefix
    bool savesImages = false;
    RunEnd& end;

    Semaphore feedSlot;   // one worker between its start and the end of its feed stage
    Semaphore imageStage; // one worker saving images
    Guarded<DOV_RESULT> firstError;
    std::atomic<int32_t> running = 0; // between the end of the feed stage and that of the images
    std::atomic<uint32_t> handled = 0;

    struct Worker {
        WorkerThread thread;
        std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);
    };
    std::list<Worker> workers; // the run's thread alone touches the list

    // The earliest failure stays; the image stage overrides it.
    void noteFirst(DOV_RESULT code) {
        firstError.update([code](DOV_RESULT& first) {
            if (first == DOV_ERR_OK)
                first = code;
        });
    }
};

PublicCode WriteText(const std::string& name, std::string_view text) {
    return Failed(WriteResultFile(name, BytesOf(text))) ? PublicCode(kCodelineFileFailed)
                                                        : PublicCode(DOV_ERR_OK);
}

class OlderWorker {
public:
    OlderWorker(OlderRun& run, uint32_t number)
        : run_(run), device_(run.device), base_(NumberedName(run.base, number)) {}

    // A worker that fails to make its record never gives the feed slot back, and the run stops at
    // its next wait. Any later failure of the host's memory still gives back what the worker holds,
    // so that neither the next worker nor the run waits for it in vain.
    void work() {
        record_ = Documents().add();
        held_ = &run_.feedSlot;
        try {
            steps();
        } catch (...) {
            if (counted_)
                --run_.running;
            run_.noteFirst(DOV_ERR_IMAGE_MEMORY);
            static_cast<void>(Documents().free(record_));
            if (held_)
                held_->release();
            throw;
        }
    }

private:
    void steps() {
        PublicCode fed = Doc_FeedWhenReadyV2(device_, id_);
        record_->id = id_;
        if (id_ != 0)
            run_.end.lastId = id_;
        Doc_NoteFeedFaultV2(*record_, fed);
        present_ = fed != DOV_ERR_NO_DOCUMENT;
        // A reader that stayed not ready for the whole retry kept this worker in its feed stage as
        // long as the run waits for the feed slot: the run ends as when the slot never comes back.
        if (fed == DOV_ERR_NOT_READY)
            fed = kNoWorker;

        PublicCode c = IsOneOf(fed.value(), {DOV_ERR_OK, DOV_ERR_DOC_DONE}) ? takeCodeline() : fed;
        if (Failed(c))
            run_.noteFirst(KeptByWorker(c.value()) ? c.value() : kCodelineFailed);
        if (run_.savesImages) {
            saveImages(c);
            return;
        }
        // Without an image stage the pocket is awaited here, or the codeline would reach no file.
        if (!Failed(c) && withPocket_) {
            if (const PublicCode written = writeWithPocket(); Failed(written))
                run_.firstError.set(written.value());
        }
        finish();
    }

    PublicCode takeCodeline() {
        ++run_.handled;
        char text[kCodelineRoom] = {};
        uint32_t size = sizeof text;
        const PublicCode result = Dev_ReceiveCodelineV2(device_, id_, text, &size);
        if (Doc_HoldsCodelineV2(result)) {
            codeline_ = std::string(text, size);
            Doc_KeepCodelineV2(device_, *record_, *codeline_);
            run_.end.lastCodelineFlags = record_->facts.get().codelineFlags;
            // The mode is read once, so that a change in mid-run cannot leave the text unwritten.
            withPocket_ = run_.device.older.get().automaticHandling;
            return withPocket_ ? PublicCode(DOV_ERR_OK) : WriteText(codelineFile(), *codeline_);
        }
        if (IsOneOf(result.value(), {DOV_ERR_NO_CODELINE, DOV_ERR_HOST_OCR_MISSING}))
            return DOV_ERR_OK;
        return kCodelineFailed;
    }

    void saveImages(PublicCode c) {
        const bool counted = !Failed(c);
        if (counted) {
            ++run_.running;
            counted_ = true;
        }
        held_ = nullptr;
        run_.feedSlot.release();
        Pause(kImageStageDelay);
        // The stage stays one at a time however long the one before takes.
        while (!run_.imageStage.acquire(kLockWait)) {
        }
        held_ = &run_.imageStage;
        if (counted) {
            PublicCode saved = DOV_ERR_OK;
            for (const uint8_t selector : kSelectors) {
                if (Selects(run_.options, selector) && !Failed(saved))
                    saved = Doc_SaveImagesV2(device_, run_.format, id_, base_, selector);
            }
            --run_.running;
            counted_ = false;
            if (!Failed(saved) && withPocket_)
                saved = writeWithPocket();
            if (Failed(saved))
                run_.firstError.set(saved.value());
        }
        finish();
    }

    // In automatic-handling mode the file names the pocket, which is known once it is chosen.
    PublicCode writeWithPocket() {
        uint8_t pocket = 0;
        DOV_TRY(PollForCode({kPocketPoll, kPocketWait, DOV_ERR_PATH_BUSY}, [&]() -> CodePollResult {
            DocumentBlock document;
            if (Failed(Reg_Read(device_, document, id_)))
                return DOV_ERR_COMM;
            pocket = document.pocket;
            return pocket != 0 ? CodePollResult(DOV_ERR_OK) : std::nullopt;
        }));
        return WriteText(codelineFile(), Format("[P%d]%s", pocket, codeline_->c_str()));
    }

    void finish() {
        if (present_ || !run_.savesImages) {
            static_cast<void>(Doc_PollFaultState(device_, *record_));
            static_cast<void>(Dev_FreeDocumentV2(device_, id_));
            Doc_ReportDone(*record_);
        } else if (id_ != 0) {
            // A sheet that the reader could not pick is no document, but its id must be given back.
            static_cast<void>(Dev_FreeDocumentV2(device_, id_));
        }
        static_cast<void>(Documents().free(record_));
        Semaphore* const held = std::exchange(held_, nullptr);
        held->release();
    }

    std::string codelineFile() const { return base_ + ".txt"; }

    OlderRun& run_;
    DOV_DEVICE& device_;
    const std::string base_;
    DocumentPtr record_;
    uint8_t id_ = 0;
    bool present_ = false;
    std::optional<std::string> codeline_;
    bool withPocket_ = false;   // the codeline file waits for the pocket
    Semaphore* held_ = nullptr; // the lock that this worker must give back
    bool counted_ = false;      // in the running count
};

PublicCode ResetPath(DOV_DEVICE& device) {
    PublicCode result = DOV_ERR_OK;
    for (const uint8_t type : {17, 32, 16}) {
        result = Doc_ResetV2(device, type);
        Pause(kResetPause);
    }
    return Failed(result) ? result : Doc_ReaderErrorV2(device);
}

class RunLoop {
public:
    RunLoop(OlderRun& run, uint32_t count, uint32_t first)
        : run_(run), remaining_(count), number_(first) {}

    PublicCode feedAll() {
        while (remaining_ > 0) {
            const bool took = takeFeedSlot();
            const DOV_RESULT first = run_.firstError.get();
            platform::PumpOneMessage();
            if (!took)
                return first != DOV_ERR_OK ? first : kNoWorker;
            if (first != DOV_ERR_OK)
                return first;
            DOV_TRY(startWorker());
            --remaining_;
        }
        return DOV_ERR_OK;
    }

private:
    // A worker holds the slot for its feed and its codeline, which may take longer than one wait.
    // Only a worker that has ended without giving it back leaves the run waiting in vain.
    bool takeFeedSlot() {
        for (;;) {
            if (run_.feedSlot.acquire(kLockWait))
                return true;
            if (run_.workers.empty() || *run_.workers.back().ended)
                return false;
        }
    }

    PublicCode startWorker() {
        OlderRun::Worker& worker = run_.workers.emplace_back();
        const DOV_STATUS started =
            worker.thread.start([&run = run_, number = number_, ended = worker.ended] {
                try {
                    OlderWorker(run, number).work();
                } catch (...) {
                }
                *ended = true;
            });
        if (Failed(started)) {
            run_.workers.pop_back();
            return kNoWorker;
        }
        ++number_;
        return DOV_ERR_OK;
    }

    OlderRun& run_;
    uint32_t remaining_;
    uint32_t number_;
};

PublicCode Outcome(OlderRun& run, PublicCode fed, uint32_t count) {
    if (fed == kNoWorker)
        return fed;
    const DOV_RESULT first = run.firstError.get();
    if (first == DOV_ERR_OK && run.handled == count)
        return DOV_ERR_AUTO_DONE;
    if (KeptByRun(first))
        return first;
    if (first == DOV_ERR_IMAGE_MEMORY || first == kCodelineFailed) {
        const PublicCode reader = Doc_ReaderErrorV2(run.device);
        run.firstError.set(reader.value());
        return IsOneOf(reader.value(), {DOV_ERR_READER_1, DOV_ERR_READER_8, DOV_ERR_DOUBLE_FEED})
                   ? reader
                   : PublicCode(first);
    }
    return Doc_ReaderErrorV2(run.device);
}

} // namespace

PublicCode Doc_AutoRunV2(DOV_DEVICE& device, uint32_t count, uint8_t options, uint8_t format,
                         const std::string& base, uint32_t first, uint32_t* handled, RunEnd& end) {
    if (!Documents().empty())
        return DOV_ERR_INTERNAL;
    count = count == 0 ? kWholeFeeder : count;
    OlderRun run{.device = device,
                 .options = options,
                 .format = format,
                 .base = base,
                 .savesImages = device.older.get().imageModeSet,
                 .end = end};

    const PublicCode reset = ResetPath(device);
    if (reset == DOV_ERR_NO_DOCUMENT) {
        *handled = 0;
        return reset;
    }
    RunLoop loop(run, count, first == 0 ? 1 : first);
    const PublicCode fed = Failed(reset) ? PublicCode(DOV_ERR_OK) : loop.feedAll();

    while (run.running > 0)
        Pause(kEndPoll);
    for (OlderRun::Worker& worker : run.workers)
        worker.thread.join();
    Pause(kEndPause);
    *handled = run.handled;
    return Outcome(run, fed, count);
}

PublicCode Dev_AutoDocHandleV2(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* handled, RunEnd& end) {
    if (device.older.get().workMode != 1)
        return DOV_ERR_NOT_READY;
    if (!prefix)
        return BadArgument(4);
    const std::string base = device.imageFolder.get() + prefix;
    if (base.size() + kNumberDigits + kLongestSuffix > kMaxFileName)
        return BadArgument(4);
    if (!handled)
        return BadArgument(6);
    if (format == 1 || !device.imageLibraryPresent)
        format = DOV_FMT_RAW;
    return Doc_AutoRunV2(device, count, static_cast<uint8_t>(options), format, base, first, handled,
                         end);
}

PublicCode Doc_AutoDocHandleV2(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* handled) {
    RunEnd end;
    const PublicCode result =
        Dev_AutoDocHandleV2(device, count, options, format, prefix, first, handled, end);
    Ext_ReportBatchEnd(end.lastCodelineFlags, end.lastId);
    return result;
}

PublicCode Doc_ReaderErrorV2(DOV_DEVICE& device) {
    constexpr uint8_t kNamedErrors = 0x0F;
    ReaderStatus status;
    if (Failed(Reg_ReadReaderV2(device, status)))
        return DOV_ERR_COMM;
    if ((status.error & kNamedErrors) != 0)
        return Dev_ReaderErrorCodeV2(status.error, DOV_ERR_DOUBLE_FEED);
    if (status.path > 0)
        return DOV_ERR_PATH_BUSY;
    struct PocketBit {
        int bit;
        DOV_RESULT code;
        bool sorterOnly;
    };
    constexpr PocketBit kPockets[] = {
        {0, DOV_ERR_POCKET_1, false}, {1, DOV_ERR_POCKET_2, false}, {2, DOV_ERR_POCKET_3, false},
        {3, DOV_ERR_POCKET_4, true},  {4, DOV_ERR_POCKET_5, true},  {5, DOV_ERR_POCKET_6, true},
        {7, DOV_ERR_POCKET_7, true},
    };
    if (IsOneOf(device.model, {Model::DOV7200, Model::DOV7205, Model::DOV7210})) {
        for (const PocketBit& pocket : kPockets) {
            if ((status.pockets >> pocket.bit & 1) != 0 &&
                (!pocket.sorterOnly || device.model == Model::DOV7210))
                return pocket.code;
        }
    }
    return status.feeder == 0 ? DOV_ERR_NO_DOCUMENT : DOV_ERR_OK;
}

} // namespace dov::usb
