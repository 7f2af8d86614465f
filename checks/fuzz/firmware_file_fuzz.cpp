// Any bytes as a firmware file: identifying and loading it must end within the image, and a loaded
// image holds its data between its start and its end only.
#include "lifecycle/firmware_file.h"

#include <algorithm>
#include <cstdlib>

using namespace dov::usb;

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool olderReader : {false, true}) {
        FirmwareFile file;
        const PublicCode result = Fw_Identify(text, olderReader, file);
        Require(result == DOV_ERR_OK || result == DOV_ERR_FW_MISMATCH);
        Require(Failed(result) == !Fw_GetTargetCode(file.target, file.readerKind).has_value());
    }

    static FirmwareImage image;
    if (!Fw_LoadImage(text, image))
        return 0;
    Require(image.bytes.size() == FirmwareImage::kSize);
    Require(image.start <= image.end && image.end < FirmwareImage::kSize);
    const auto blank = [](uint8_t byte) { return byte == 0xFF; };
    Require(std::all_of(image.bytes.begin(), image.bytes.begin() + image.start, blank));
    Require(std::all_of(image.bytes.begin() + image.end + 1, image.bytes.end(), blank));
    return 0;
}
