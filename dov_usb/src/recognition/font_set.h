// The fonts with which the library reads codelines itself.
#pragma once

#include "device/device.h"
#include "recognition/engine/font_files.h"

namespace dov::usb {

// The newest font file in the font folder beside this library.
std::optional<ocr::FontSetFile> Ocr_FindFontFile();

// Replaces the font set. False, and no fonts, when the file has none that can be used.
bool Ocr_LoadFontSet(const std::filesystem::path& file);

void Ocr_ReleaseHostResources();

// Loads the fonts for a reader that leaves the optical codeline to the host. Without fonts such a
// reader still opens, but its host recognition stays off.
void Ocr_StartHostRecognition(DOV_DEVICE& device);

// An engine of the caller's own, with the font set. Documents are read side by side, and a second
// pass depends on what the first left in the engine, so no two readings share one.
ocr::Engine Ocr_Init();

} // namespace dov::usb
