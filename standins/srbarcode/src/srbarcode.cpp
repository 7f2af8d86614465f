// Stands in for the outside barcode decoder, on zxing-cpp.
#include <srbarcode.h>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <string>

namespace {

using ZXing::BarcodeFormat;

ZXing::BarcodeFormats FormatsOf(int32_t type) {
    switch (type) {
    case SRB_TYPE_ANY: return BarcodeFormat::EAN8 | BarcodeFormat::ITF | BarcodeFormat::Code128;
    case SRB_TYPE_EAN8: return BarcodeFormat::EAN8;
    case SRB_TYPE_2OF5_INTERLEAVED: return BarcodeFormat::ITF;
    case SRB_TYPE_CODE128: return BarcodeFormat::Code128;
    default: return {};
    }
}

// The rows are bottom-up, which makes no difference to a code of bars.
std::string Decode(ZXing::BarcodeFormats formats, int width, int height, const uint8_t* pixels) {
    const int paddedWidth = (width + 3) / 4 * 4;
    const ZXing::Result result =
        ZXing::ReadBarcode({pixels, width, height, ZXing::ImageFormat::Lum, paddedWidth},
                           ZXing::DecodeHints().setFormats(formats).setTryDownscale(false));
    return result.isValid() ? result.text() : std::string();
}

} // namespace

int32_t SRB_CALL SRBDecode(int32_t type, int32_t /*flags*/, int32_t /*dpi*/, int32_t width,
                           int32_t height, const uint8_t* pixels, char* text,
                           int32_t capacity) try {
    if (FormatsOf(type).empty() || width <= 0 || height <= 0 || pixels == nullptr ||
        text == nullptr)
        return -1;
    const std::string found = Decode(FormatsOf(type), width, height, pixels);
    const auto length = static_cast<int32_t>(found.size());
    if (length > capacity)
        return -1;
    std::copy_n(found.c_str(), std::min(length + 1, capacity), text);
    return length;
} catch (...) {
    return -1;
}
