/*
 * Keeps one table of dov_glib's entry points for the whole process and gives dov_glib the
 * functions it calls back. Binding fills the table, Ext_HandOverHooks then sets the callbacks, and
 * unbinding withdraws them before it empties the table. The quality library has to be bound before
 * the hooks are handed over, or its two are left out.
 */
#include "base/image_library.h"

#include "base/image_quality.h"
#include "base/sync.h"

namespace dov::usb {
namespace {

ImageLibrary& Binding() {
    static Immortal<ImageLibrary> library;
    return *library;
}

} // namespace

// Splits two 32-bit words into four 16-bit parts, highest first: high 0x00020005 and low
// 0x00010007 give 2, 5, 1, 7.
std::optional<platform::FileVersion> ImageLibrary::version() const {
    uint32_t high = 0;
    uint32_t low = 0;
    if (!getVersion || getVersion(&high, &low) != GRLIB_OK)
        return std::nullopt;
    return platform::FileVersion{static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high),
                                 static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low)};
}

const ImageLibrary& Ext_ImageLib() {
    return Binding();
}

bool Ext_BindImageLib(const std::filesystem::path& folder) {
    // Comes first, so a failed bind leaves nothing bound rather than the previous library.
    Ext_UnbindImageLib();

    const std::string fileName = platform::LibraryFileName("dov_glib");
    ImageLibrary library{.module = platform::Module::Load(folder / fileName)};
    if (!library.module)
        library.module = platform::Module::Load(fileName);
    // The only entry point that binding insists on.
    if (!library.module || !library.module.Resolve("DOV_ConvertImage", library.convertImage))
        return false;

    // The results are ignored because these are optional; whoever calls one tests its pointer
    // first.
    library.module.Resolve("GRLIB_GetVersion", library.getVersion);
    library.module.Resolve("GRLIB_GetParams", library.getParams);
    library.module.Resolve("GRLIB_SetParams", library.setParams);
    library.module.Resolve("GRLIB_ImportRmsIqaFunc", library.importIqa);
    library.module.Resolve("GRLIB_ImportRmsIqaMemFunc", library.importIqaMem);
    library.module.Resolve("GRLIB_ImportDovConvertImageFunc", library.importConvertImage);
    Binding() = std::move(library);
    return true;
}

void Ext_UnbindImageLib() {
    // The application may keep dov_glib loaded, and it must not call into a library that is gone.
    const ImageLibrary& library = Binding();
    if (library.importIqa)
        library.importIqa(nullptr);
    if (library.importIqaMem)
        library.importIqaMem(nullptr);
    if (library.importConvertImage)
        library.importConvertImage(nullptr);
    // Has to be last: library refers to this same object, and emptying it earlier would lose the
    // pointers used above.
    Binding() = {};
}

void Ext_HandOverHooks(GRLIB_CONVERT_IMAGE_FUNC ownConvertImage) {
    const ImageLibrary& library = Binding();
    if (Ext_QualityOn() && library.importIqa)
        library.importIqa(Ext_RmsIqa);
    if (Ext_QualityOn() && library.importIqaMem)
        library.importIqaMem(Ext_RmsIqaMem);
    // Does not depend on the quality library, unlike the two hooks above.
    if (library.importConvertImage)
        library.importConvertImage(ownConvertImage);
}

PublicCode Ext_ConvertImage(uint32_t handle, const void* image, uint8_t format, void* memory,
                            const char* path, uint8_t toMemory) {
    // The binding tests false while convertImage is null, as it is before a bind and after an
    // unbind.
    if (!Binding())
        return DOV_ST_GLIB_MISSING;
    return Binding().convertImage(handle, image, format, memory, path, toMemory);
}

} // namespace dov::usb
