// The recognition module's own loader, which the host reaches through the older text page with
// short "@OCRX!" commands. It flashes the module sector by sector, and checks every piece that it
// writes by reading it back.
#pragma once

#include "device/device.h"
#include "lifecycle/firmware_file.h"

namespace dov::usb {

// Before a module file is loaded: whether the module's status, version and type allow it.
PublicCode Fw_OcrModuleCheckVersion(DOV_DEVICE& device, const FirmwareFile& file);

// Writes the module's range of the image, then its completion marker, and restarts the module. A
// failure leaves the marker unwritten and resets the module.
PublicCode Fw_OcrModuleFlash(DOV_DEVICE& device, const FirmwareFile& file,
                             const FirmwareImage& image);

// The first two characters as a byte, the first the high nibble. A letter counts as its low four
// bits plus 9, any other character as its low four bits; a lone character gives its nibble alone.
uint8_t Fw_HexPairToByte(std::string_view text);

} // namespace dov::usb
