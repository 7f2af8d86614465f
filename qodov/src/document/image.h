#pragma once

#include "document/adjust.h"
#include "document/bitmap.h"
#include "document/reading.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

namespace dov::qo {

// Owns an image that is open in dov_img.
class ImageHandle {
public:
    explicit ImageHandle(DI_HANDLE handle = 0) : handle_(handle) {}
    ImageHandle(ImageHandle&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    ImageHandle& operator=(ImageHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~ImageHandle();

    [[nodiscard]] DI_HANDLE get() const { return handle_; }
    void Close();

private:
    DI_HANDLE handle_;
};

// What DOV_ReceiveImage delivered.
struct RawImage {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// One side of a document. It is raw, then a bitmap, then open in dov_img, and holds only the latest
// of these; it is opened when an operation needs that. A side that the host computed starts open.
class CDovImg {
public:
    using Record = QODOV_IMAGE;

    CDovImg(QODOV_IMAGE_SOURCE side, QODOV_IMAGE_TYPE type, const ImageOrigin& origin,
            RawImage raw);
    CDovImg(QODOV_IMAGE_SOURCE side, QODOV_IMAGE_TYPE type, const ImageOrigin& origin,
            ImageHandle open);

    void Convert();
    void Adjust(const ImageAdjustRequest& request);

    // `frame` is in millimetres.
    Reading ReadOcr(const Frame& frame, std::span<const int32_t> fonts);
    Reading ReadBarcode(const Frame& frame, std::span<const int32_t> types);

    // Writes the file `fileName` and gives up the pixels. `option` is dov_img's.
    void Save(QODOV_IMAGE_FORMAT format, uint32_t option);

    // The record points into this object, and is good until the next operation.
    [[nodiscard]] Record ToApi() const;

    QODOV_IMAGE_SOURCE source;
    std::string fileName;

private:
    DI_HANDLE Open();
    void GetInfo();

    QODOV_IMAGE_TYPE type_;
    QODOV_IMAGE_FORMAT format_ = QD_IF__BMP;
    ImageOrigin origin_;
    ImageGeometry geometry_;
    const void* header_ = nullptr;
    const uint8_t* pixels_ = nullptr;

    RawImage raw_;
    std::optional<Bitmap> bitmap_;
    ImageHandle handle_;
};

} // namespace dov::qo
