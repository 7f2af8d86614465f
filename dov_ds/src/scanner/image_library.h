#pragma once

#include <dov_img.h>

#include <cstdint>
#include <optional>

#include "base/installation.h"

namespace dov::ds {

// dov_img, loaded and started with the recognition engine that the settings file chooses.
class ImageLibrary : BoundLibrary {
public:
    ImageLibrary();
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;
    ~ImageLibrary();

    // One of DI_OCR_ENGINE_*, or 0 for none.
    [[nodiscard]] uint32_t ocrEngine() const { return ocrEngine_; }

    DOV_BOUND(DI_Init);
    DOV_BOUND(DI_Deinit);
    DOV_BOUND(DI_GetVersion);
    DOV_BOUND(DI_Open);
    DOV_BOUND(DI_Close);
    DOV_BOUND(DI_GetInfo);
    DOV_BOUND(DI_Save);
    DOV_BOUND(DI_Process);
    DOV_BOUND(DI_ReadOcr);
    DOV_BOUND(DI_ReadBarcode);

private:
    void InitOcrEngine();

    uint32_t ocrEngine_ = 0;
};

// An open image of dov_img, closed with its owner. The methods fill in each record's layout
// number, and raise EXGEN_DOVIMGERR when the library fails.
class Image {
public:
    Image(const ImageLibrary& library, DI_HANDLE handle) : library_(&library), handle_(handle) {}
    Image(Image&& other) noexcept;
    Image& operator=(Image&&) = delete;
    ~Image();

    // A copy of a BMP file in memory.
    static Image FromBmp(const ImageLibrary& library, const void* bmp);

    [[nodiscard]] DI_IMAGE_INFO GetInfo(uint32_t items) const;
    void Process(DI_PROCESS_PARAMS params) const;
    void Save(DI_SAVE_PARAMS params) const;
    [[nodiscard]] std::optional<DI_READ_RESULT> ReadOcr(DI_OCR_PARAMS params) const;

private:
    const ImageLibrary* library_;
    DI_HANDLE handle_;
};

} // namespace dov::ds
