// The optical codeline of a newer reader that has no recognition of its own and sends a strip.
#pragma once

#include "base/poll.h"
#include "device/device.h"
#include "images/file_names.h"

namespace dov::usb {

struct DOV_CODELINE_JOB {
    uint8_t id = 0;
    uint8_t orientations = 0; // of the document block
    DocumentInfo info;
    DecodeBlock decode;
    Milliseconds limit{};
    std::optional<std::string> filePrefix; // of the strips that are kept for debugging
    Naming naming = Naming::Suffixed;
};

// Waits for the strip, reads it and sends the text to the reader, which makes it the document's
// codeline. Any number of threads may be in here.
DOV_STATUS Doc_ReadImageCodeline(DOV_DEVICE& device, const DOV_CODELINE_JOB& job);

} // namespace dov::usb
