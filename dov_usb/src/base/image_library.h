// The binding of dov_glib. Only attach and detach change it, so reading it needs no lock.
#pragma once

#include "base/status.h"
#include "platform/module.h"

#define GRLIB_NO_CONVERT_IMAGE // the name is this library's own export too
#include "dov_glib.h"

#include <optional>

namespace dov::usb {

// An entry point is null when dov_glib is missing or does not offer it.
struct ImageLibrary {
    platform::Module module;
    GRLIB_CONVERT_IMAGE_FUNC convertImage = nullptr;
    decltype(&GRLIB_GetVersion) getVersion = nullptr;
    decltype(&GRLIB_GetParams) getParams = nullptr;
    decltype(&GRLIB_SetParams) setParams = nullptr;
    decltype(&GRLIB_ImportRmsIqaFunc) importIqa = nullptr;
    decltype(&GRLIB_ImportRmsIqaMemFunc) importIqaMem = nullptr;
    decltype(&GRLIB_ImportDovConvertImageFunc) importConvertImage = nullptr;

    explicit operator bool() const { return convertImage != nullptr; }

    std::optional<platform::FileVersion> version() const;
};

const ImageLibrary& Ext_ImageLib();

// Looks in `folder` first, then where the system does.
bool Ext_BindImageLib(const std::filesystem::path& folder);
void Ext_UnbindImageLib();

// Gives dov_glib the converter for the bitmaps that it hands back and, once the image-quality
// library has started, the hooks that lead there.
void Ext_HandOverHooks(GRLIB_CONVERT_IMAGE_FUNC ownConvertImage);

// dov_glib's DOV_ConvertImage, or DOV_ST_GLIB_MISSING.
PublicCode Ext_ConvertImage(uint32_t handle, const void* image, uint8_t format, void* memory,
                            const char* path, uint8_t toMemory);

} // namespace dov::usb
