#pragma once

#include "device/status_blocks.h"

namespace dov::usb {

// What the reader says of the strip along a document's codeline. On the newer generation the
// request's ext is the document's id.
struct StripBlock {
    static constexpr Register kRegister = Register::Strip;

    uint8_t reserved0[2] = {};
    ImageState state{};
    Be16 lines{};
    Be16 samples{}; // 5
    uint8_t reserved7[2] = {};
    uint8_t firstSampleSixteens = 0; // 9
    uint8_t resampling = 0;
    Be16 startMargin{}; // 11: sensor samples without paper, at either end of a scan line
    Be16 endMargin{};
    uint8_t reserved15 = 0;

    uint32_t firstSample() const { return 16U * firstSampleSixteens; }
};
static_assert(sizeof(StripBlock) == 16);

} // namespace dov::usb
