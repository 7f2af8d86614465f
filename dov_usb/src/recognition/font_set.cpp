/*
 * Holds the one font set that the whole library shares, replaced as a whole by loading or
 * releasing and handed out to each reading as an engine.
 */
#include "recognition/font_set.h"

#include "base/values.h"
#include "platform/module.h"

namespace dov::usb {
namespace {

Guarded<ocr::Engine>& FontSet() {
    static Immortal<Guarded<ocr::Engine>> fontSet;
    return *fontSet;
}

} // namespace

std::optional<ocr::FontSetFile> Ocr_FindFontFile() {
    return ocr::Ocr_FindNewestFontFile(ocr::Ocr_MakeFontFolder(platform::OwnModulePath()));
}

bool Ocr_LoadFontSet(const std::filesystem::path& file) {
    ocr::Engine engine;
    const bool loaded = ocr::Ocr_LoadFonts(engine, file);
    // Set even after a failed load, so the earlier fonts do not survive it.
    FontSet().set(std::move(engine));
    return loaded;
}

void Ocr_ReleaseHostResources() {
    FontSet().set({});
}

void Ocr_StartHostRecognition(DOV_DEVICE& device) {
    if (!IsOneOf(device.hardware.recognition,
                 {HardwareBlock::kRecognitionAssisted, HardwareBlock::kRecognitionOnHost}))
        return;
    if (const std::optional<ocr::FontSetFile> file = Ocr_FindFontFile()) {
        // The version is recorded before loading and stays even when the file's fonts prove
        // unusable.
        device.hostEngineVersion = file->number;
        device.hostRecognition = Ocr_LoadFontSet(file->path);
    }
}

ocr::Engine Ocr_Init() {
    return FontSet().get();
}

} // namespace dov::usb
