#include "runs/document_worker.h"

#include "base/result_file.h"
#include "base/text.h"
#include "base/values.h"
#include "documents/codeline.h"
#include "documents/document_end.h"
#include "documents/strip_codeline.h"
#include "documents/transport.h"
#include "images/image_pages.h"

namespace dov::usb {
namespace {

class DocumentWorker {
public:
    DocumentWorker(DOV_DEVICE& device, RunState& run, DOV_DOC_RECORD& record,
                   const FileNames& names)
        : device_(device), run_(run), record_(record), names_(names), id_(record.id) {}

    void work() noexcept {
        const DOV_STATUS outcome = CatchingAll([this] { return handle(); });
        images_.reset();
        static_cast<void>(CatchingAll([&] { return conclude(outcome); }));
        record_.facts.update([outcome](DocumentFacts& document) { document.outcome = outcome; });
        if (!WasRead(outcome))
            run_.aborted = true;
    }

private:
    DOV_STATUS handle() {
        const Milliseconds limit = Doc_UsualReadWait(device_, record_.facts.get());
        const DOV_STATUS reading = Doc_WaitForRead(device_, record_, block_, limit);
        if (reading == DOV_ST_NO_DOCUMENT) {
            ++run_.missedFeeds;
            return freeOnReader();
        }
        if (!WasRead(reading)) {
            record_.noteFault(FaultReason::Handling);
            return reading;
        }
        DOV_TRY(takeFromReader());
        DOV_TRY(freeOnReader());
        DOV_TRY(writeFiles());
        return reading;
    }

    DOV_STATUS takeFromReader() {
        DOV_TRY(Reg_ReadDocumentInfo(device_, id_, info_));
        const WorkPlan plan = record_.makePlan(device_, info_);
        if (plan.wantsCodeline())
            DOV_TRY(receiveCodeline(plan));
        if (plan.images)
            DOV_TRY(receiveImages());
        // These machines have a long way to the pocket, and can use the image memory meanwhile.
        if (IsOneOf(device_.config.machineClass, {14, 16}))
            DOV_TRY(Usb_Document(device_.link, DocumentAction::FreeEarly, id_));
        return Doc_PollFaultState(device_, record_);
    }

    DOV_STATUS receiveCodeline(const WorkPlan& plan) {
        std::optional<HostReadings> host;
        if (ReadsInSlot(device_, plan))
            DOV_TRY(Doc_ReadCodelineInSlot(device_, record_, host.emplace()));
        if (ReadsStrip(device_, plan)) {
            DOV_TRY(Doc_ReadImageCodeline(device_, {id_, block_.orientations, info_,
                                                    record_.facts.get().decode, kResultWait,
                                                    names_.front, names_.naming}));
        }
        DOV_CODELINE& codeline = codeline_.emplace();
        DOV_TRY(Doc_CollectCodeline(device_, record_, host, kResultWait, codeline));

        if (run_.codelineRoom) {
            if (codeline.text.size() >= *run_.codelineRoom)
                return DOV_ST_TOO_LONG;
            run_.codelineForCaller.set(codeline.text);
        }
        return DOV_ST_OK;
    }

    DOV_STATUS receiveImages() {
        DOV_TRY(Dev_WaitImageReady(device_, id_, block_, kResultWait));
        images_ = MakeRunImages(device_, record_);
        for (const ImageKind kind : run_.kinds)
            DOV_TRY(images_->receive(kind, info_, block_));
        return DOV_ST_OK;
    }

    DOV_STATUS freeOnReader() {
        DOV_TRY(Doc_FreeOnDevice(device_, id_, kEjectWait));
        onReader_ = false;
        return DOV_ST_OK;
    }

    DOV_STATUS writeFiles() {
        if (codeline_) {
            const char* extension = names_.naming == Naming::Suffixed ? ".txt" : "";
            DOV_TRY(WriteResultFile(names_.codeline + extension, BytesOf(codeline_->text)));
            run_.lastCodelineFlags = Doc_KeepCodeline(record_, *codeline_);
        }
        return images_ ? images_->write(names_, run_.format) : DOV_ST_OK;
    }

    DOV_STATUS conclude(DOV_STATUS outcome) {
        // Once it is freed, the id may be another document's. Failures here would only hide the
        // one that led here.
        if (!WasRead(outcome) && onReader_) {
            static_cast<void>(Doc_PollFaultState(device_, record_));
            static_cast<void>(freeOnReader());
        }
        Doc_ReportDone(record_);
        return DOV_ST_OK;
    }

    DOV_DEVICE& device_;
    RunState& run_;
    DOV_DOC_RECORD& record_;
    const FileNames& names_;
    const uint8_t id_;

    bool onReader_ = true;
    DocumentBlock block_;
    DocumentInfo info_;
    std::optional<DOV_CODELINE> codeline_;
    std::unique_ptr<RunImages> images_;
};

} // namespace

DOV_STATUS Doc_StartWorker(DOV_DEVICE& device, const std::shared_ptr<RunState>& run,
                           const BusyMark& record, const FileNames& names) {
    return record->thread.update([&](WorkerThread& thread) {
        return thread.start([shared = device.shared_from_this(), run, record, names] {
            DocumentWorker(*shared, *run, *record, names).work();
        });
    });
}

} // namespace dov::usb
