#include "documents/strip_codeline.h"

namespace dov::usb {
namespace {

// A strip that cannot be read shows later, in the codeline state that the reader reports.
void Doc_ImageCodelineWorker(DOV_DEVICE& device, const DOV_CODELINE_JOB& job) {
    static_cast<void>(CatchingAll([&] { return Doc_ReadImageCodeline(device, job); }));
}

} // namespace

DOV_STATUS Doc_StartStripThread(DOV_DEVICE& device, DOV_DOC_RECORD& record,
                                const DOV_CODELINE_JOB& job) {
    return record.thread.update([&](WorkerThread& thread) {
        return thread.start(
            [shared = device.shared_from_this(), job] { Doc_ImageCodelineWorker(*shared, job); });
    });
}

} // namespace dov::usb
