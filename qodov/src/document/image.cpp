/*
 * Carries one side of a document from received bytes through a bitmap to an image open in dov_img,
 * and ends by writing it to a file. A side built from raw bytes needs Convert first; after that,
 * Adjust and the two readers open the image on demand through Open. The geometry and the header
 * and pixel pointers describe the current form and are refreshed when it changes. Save drops the
 * pixels but leaves the measurements for ToApi.
 */
#include "document/image.h"

#include "base/code_map.h"
#include "base/files.h"
#include "document/frame_reading.h"

#include <cmath>

namespace dov::qo {
namespace {

constexpr CodePair kFormats[] = {
    {QD_IF__BMP, DI_FORMAT_BMP}, {QD_IF__JPEG, DI_FORMAT_JPEG}, {QD_IF__TIFF, DI_FORMAT_TIFF}};

} // namespace

ImageHandle::~ImageHandle() {
    Attempt([this] { Close(); });
}

void ImageHandle::Close() {
    // The handle is zeroed before the call, so a close that fails is not tried again by the
    // destructor, and a second Close does nothing.
    if (const DI_HANDLE handle = std::exchange(handle_, 0))
        Require(DI_Close(handle) == DI_OK, QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_CLOSE_IMAGE);
}

CDovImg::CDovImg(QODOV_IMAGE_SOURCE side, QODOV_IMAGE_TYPE type, const ImageOrigin& origin,
                 RawImage raw)
    : source(side), type_(type), origin_(origin), raw_(std::move(raw)) {}

CDovImg::CDovImg(QODOV_IMAGE_SOURCE side, QODOV_IMAGE_TYPE type, const ImageOrigin& origin,
                 ImageHandle open)
    : source(side), type_(type), origin_(origin), handle_(std::move(open)) {
    // GetInfo asks the library about handle_, which must already be set. If it raises, the
    // member's destructor still closes the image.
    GetInfo();
}

void CDovImg::Convert() {
    bitmap_ = Bitmap::Convert({raw_.bytes.get(), raw_.size});
    // The raw bytes go as soon as the bitmap exists, so the bitmap must not refer to them.
    raw_ = {};
    geometry_ = bitmap_->geometry();
    header_ = bitmap_->header();
    pixels_ = bitmap_->pixels();
}

void CDovImg::Adjust(const ImageAdjustRequest& request) {
    const DI_HANDLE handle = Open();
    const DI_PROCESS_PARAMS params = PlanAdjustment(request, geometry_, origin_);
    // Updated only after the plan, which therefore sees whether an earlier pass cropped the image.
    // Once true, it stays true.
    origin_.cropped = origin_.cropped || request.borderCrop;
    Require(DI_Process(handle, &params) == DI_OK,
            QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_ADJUST_IMAGE);
    GetInfo();
}

Reading CDovImg::ReadOcr(const Frame& frame, std::span<const int32_t> fonts) {
    // Open may refresh geometry_; it is passed by reference, so the reader sees the new values
    // whichever argument is evaluated first.
    return qo::ReadOcr(Open(), geometry_, frame, fonts);
}

Reading CDovImg::ReadBarcode(const Frame& frame, std::span<const int32_t> types) {
    return qo::ReadBarcode(Open(), geometry_, frame, types);
}

void CDovImg::Save(QODOV_IMAGE_FORMAT format, uint32_t option) {
    format_ = format;
    // A bitmap that is still held is written as it stands, without opening dov_img, and `option`
    // then plays no part.
    if (format == QD_IF__BMP && bitmap_) {
        WriteWholeFile(fileName, bitmap_->file());
    } else {
        DI_SAVE_PARAMS params{.layout = DI_SAVE_LAYOUT,
                              .format = ToDevice(kFormats, format),
                              .option = option,
                              .destination = DI_TO_FILE,
                              .path = fileName.c_str()};
        Require(DI_Save(Open(), &params) == DI_OK,
                QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_STORE_IMAGE);
    }
    header_ = nullptr;
    pixels_ = nullptr;
    bitmap_.reset();
    handle_.Close();
}

QODOV_IMAGE CDovImg::ToApi() const {
    return {.version = 1,
            .source = source,
            .type = type_,
            .format = format_,
            .bits_per_pixel = geometry_.bitsPerPixel,
            .width = static_cast<uint32_t>(geometry_.width),
            .height = static_cast<uint32_t>(geometry_.height),
            .x_resolution = geometry_.xResolution,
            .y_resolution = geometry_.yResolution,
            .bitmap_header = header_,
            .pixels = pixels_,
            .file_name = fileName.c_str()};
}

DI_HANDLE CDovImg::Open() {
    if (handle_.get() != 0)
        return handle_.get();
    // Raises before Convert and after Save, when there is no bitmap to open.
    Require(bitmap_.has_value(), QD_ERR__SW_BUG__INVALID_VALUE);

    DI_OPEN_PARAMS params{};
    params.layout = DI_OPEN_LAYOUT;
    params.source = DI_SOURCE_BMP;
    params.bmp = bitmap_->file().data();
    params.nbt = origin_.nbt;
    DI_HANDLE opened = 0;
    Require(DI_Open(&opened, &params) == DI_OK,
            QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_OPEN_IMAGE);
    handle_ = ImageHandle(opened);
    // Moves header_ and pixels_ to what the library reports before the bitmap that they pointed
    // into is freed.
    GetInfo();
    bitmap_.reset(); // dov_img has its own copy
    return opened;
}

void CDovImg::GetInfo() {
    DI_IMAGE_INFO info{};
    info.layout = DI_INFO_LAYOUT;
    info.items = DI_ITEM_SIZE | DI_ITEM_DEPTH | DI_ITEM_RESOLUTION | DI_ITEM_LAYOUT;
    Require(DI_GetInfo(handle_.get(), &info) == DI_OK,
            QD_ERR__IMAGE_PROCESSING_FAILURE__CANNOT_GET_IMAGE_INFO);
    // Depths of 1, 8 and 24 bits pass outright; another, such as 4, passes only if the header
    // gives a non-zero number of colours.
    Require(info.bits == 1 || info.bits == 8 || info.bits == 24 ||
                (info.bitmapHeader != nullptr && ColoursUsed(info.bitmapHeader) != 0),
            QD_ERR__SW_BUG__INVALID_VALUE);

    geometry_ = {.width = info.width,
                 .height = info.height,
                 .bitsPerPixel = info.bits,
                 .xResolution = static_cast<uint32_t>(std::lround(info.xDpi)),
                 .yResolution = static_cast<uint32_t>(std::lround(info.yDpi)),
                 .vertical = info.settings.vertical != 0};
    header_ = info.bitmapHeader;
    pixels_ = info.pixels;
}

} // namespace dov::qo
