/*
 * Loads the barcode decoder on demand into one shared binding; the availability check and the
 * decode call both go through it, so neither has to come first.
 */
#include "base/barcode_library.h"

#include "base/sync.h"
#include "platform/module.h"
#include "srbarcode.h"

#include <algorithm>

namespace dov::usb {
namespace {

constexpr int32_t kDpi = 200;

struct BarcodeLibrary {
    platform::Module module;
    decltype(&SRBDecode) decode = nullptr;
};

Guarded<BarcodeLibrary>& Binding() {
    static Immortal<Guarded<BarcodeLibrary>> library;
    return *library;
}

BarcodeLibrary Bind() {
    return Binding().update([](BarcodeLibrary& bound) {
        if (!bound.decode) {
            const auto module = platform::Module::Load(platform::LibraryFileName("SRBARCODE"));
            if (module && module.Resolve("SRBDecode", bound.decode))
                bound.module = module;
        }
        return bound;
    });
}

} // namespace

PublicCode Ext_BindBarcodeLib() {
    return Bind().decode ? DOV_ERR_OK : DOV_ERR_BARCODE_LIB;
}

// Leaves a null decode pointer, which makes the next request load the library again.
void Ext_UnbindBarcodeLib() {
    Binding().set({});
}

int32_t Ext_DecodeBarcode(uint32_t type, const uint8_t* pixels, int32_t width, int32_t height,
                          std::span<char> text) {
    // A copy of module and pointer together, so the decode itself runs after the update of the
    // shared binding has returned.
    const BarcodeLibrary library = Bind();
    if (!library.decode)
        return -1;
    // The decoder takes a signed 32-bit capacity: a 3 GiB buffer is passed as 2147483647 instead
    // of wrapping to a negative number.
    const auto capacity = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    return library.decode(static_cast<int32_t>(type), 0, kDpi, width, height, pixels, text.data(),
                          capacity);
}

} // namespace dov::usb
