// The image register's one setting that the reader never sees: the quality of the host's JPEG
// files.
#pragma once

#include "device/device.h"

namespace dov::usb {

struct Compression {
    static constexpr uint8_t kDefaultQuality = 60;

    bool onHost = false;
    uint8_t quality = kDefaultQuality;

    static Compression Of(uint8_t cmp, uint8_t qlty) {
        return cmp == DOV_CMP_HOST ? Compression{true, qlty} : Compression{};
    }
};

// dov_glib keeps the setting, where it can, since it writes the files. A refusal gives
// DOV_ST_BAD_VALUE.
DOV_STATUS Reg_SetHostCompression(DOV_DEVICE& device, Compression compression);
DOV_STATUS Reg_GetHostCompression(const DOV_DEVICE& device, Compression& compression);

} // namespace dov::usb
