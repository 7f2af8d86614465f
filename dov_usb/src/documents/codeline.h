// A document's codeline and magnetic samples, on the newer generation.
#pragma once

#include "documents/document_record.h"

namespace dov::usb {

struct DOV_CODELINE {
    uint16_t fontCode = 0;
    std::string text;
};

inline bool ReadsInSlot(const DOV_DEVICE& device, const WorkPlan& plan) {
    return plan.readsOnHost() && device.config.hostImageProcessing;
}

// Receives the side that bears the codeline into its image slot, and has dov_img read it.
DOV_STATUS Doc_ReadCodelineInSlot(DOV_DEVICE& device, DOV_DOC_RECORD& record, HostReadings& host);

// Waits for the reader's codeline, if it reads one, and merges it with the host's readings.
DOV_STATUS Doc_CollectCodeline(DOV_DEVICE& device, const DOV_DOC_RECORD& record,
                               const std::optional<HostReadings>& host, Milliseconds limit,
                               DOV_CODELINE& codeline);

// Stores the codeline in the record and reports it to the image-quality library. Gives its flags.
uint32_t Doc_KeepCodeline(DOV_DOC_RECORD& record, const DOV_CODELINE& codeline);

// Amends the reader's codeline state with what the host has read.
DOV_STATUS Reg_GetDocCodelineState(uint8_t id, CodelineState& state);

PublicCode Doc_ReceiveCodelineV3(DOV_DEVICE& device, uint8_t id, char* text, uint32_t* size);

// Both generations.
PublicCode Doc_ReceiveMicrSamples(DOV_DEVICE& device, uint8_t id, void* buffer, uint32_t* size);

} // namespace dov::usb
