// The optical codeline of a reader that has no recognition of its own and sends a strip instead.
#pragma once

#include "documents/document_record.h"
#include "recognition/image_codeline.h"

namespace dov::usb {

inline bool ReadsStrip(const DOV_DEVICE& device, const WorkPlan& plan) {
    return plan.readsOnHost() && !device.config.hostImageProcessing;
}

// Doc_ReadImageCodeline on a thread of the record's, which has ended before the record is freed.
DOV_STATUS Doc_StartStripThread(DOV_DEVICE& device, DOV_DOC_RECORD& record,
                                const DOV_CODELINE_JOB& job);

} // namespace dov::usb
