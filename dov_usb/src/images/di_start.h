// Starting and stopping dov_img: steps of opening and closing a reader.
#pragma once

#include "device/device.h"

#include <vector>

namespace dov::usb {

// Binds dov_img and starts the engines that the settings enable. Any failure leaves it unbound.
DOV_STATUS Di_Start(DOV_DEVICE& device, const std::filesystem::path& moduleFolder,
                    const std::filesystem::path& fontFile);

// The library itself is released with the last share of the device and the last of its images.
DOV_STATUS Di_Shutdown(DOV_DEVICE& device);

// The DI_OCR_ENGINE_* numbers that the settings enable, in the order in which they read.
std::vector<uint32_t> Di_EnabledEngines(const DOV_MACHINE_CONFIG& config);

// Gives major * 65536 + minor.
DOV_STATUS Di_CheckVersion(const DOV_DEVICE& device, uint32_t& version);

} // namespace dov::usb
