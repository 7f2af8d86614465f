/*
 * Exports the operations on images that callers hold by handle. Every function that touches the
 * handle table runs through InTurn, directly or by way of WithRecord and WithImage, so one call at
 * a time works on the records, and a thrown Failure becomes the returned code. A handle first
 * names a record without an image; loading, converting or splitting fills it, and the functions
 * that need pixels refuse it until then.
 */
#include "exports/library.h"
#include "files/load_save.h"
#include "image/operations.h"
#include "platform/device_bitmap.h"
#include "raw/decode.h"

using namespace dov::glib;

namespace {

// Looks the handle up inside the turn, so a bad handle is reported before the work checks its own
// arguments.
template <class Work>
int32_t WithRecord(GRLIB_HANDLE handle, const Work& work) {
    return InTurn([&](HandleTable& handles) { return work(handles[handle]); });
}

// Adds a second condition to WithRecord: a live handle whose record has no image also ends in
// GRLIB_ERR_BAD_HANDLE.
template <class Work>
int32_t WithImage(GRLIB_HANDLE handle, const Work& work) {
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) { return work(record.image()); });
}

} // namespace

GRLIB_HANDLE GRLIB_CALL GRLIB_CreateBitMapInfo() {
    return InTurn([](HandleTable& handles) { return handles.add(TheLibrary().newRecord()); });
}

int32_t GRLIB_CALL GRLIB_DestroyBitMapInfo(GRLIB_HANDLE handle) {
    return InTurn([&](HandleTable& handles) { handles.remove(handle); });
}

GRLIB_HANDLE GRLIB_CALL GRLIB_CopyBitMap(GRLIB_HANDLE handle) {
    return InTurn([&](HandleTable& handles) {
        GRLIB_BITMAPINFO& source = handles[handle];
        // The pixels are cloned, so later changes through one handle do not show through the
        // other. The new record also takes over the source's own quality and matrix, not the
        // library defaults.
        return handles.add({source.jpegQuality, source.matrix, source.image().clone()});
    });
}

int32_t GRLIB_CALL GRLIB_ConvertQRtoBitMap(GRLIB_HANDLE handle, const void* qrImage) {
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) {
        Require(qrImage != nullptr, GRLIB_ERR_NULL_ARG);
        Require(dov::raw::StartsWith(qrImage, dov::raw::kQrMagic), GRLIB_ERR_BAD_HANDLE);
        // The old image is let go before decoding, so the two are not held in memory together. If
        // decoding then fails, the handle stays valid but has no image.
        record.content.reset();
        record.content = DecodeQr(RawBytes(qrImage), record.matrix);
    });
}

int32_t GRLIB_CALL GRLIB_LoadBitMap(GRLIB_HANDLE handle, const char* path) {
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) { record.load(path); });
}

int32_t GRLIB_CALL GRLIB_SaveBitMap(GRLIB_HANDLE handle, GRLIB_FILE_TYPE fileType,
                                    const char* path) {
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) { record.save(fileType, path); });
}

int32_t GRLIB_CALL GRLIB_SaveBitMapToMem(GRLIB_HANDLE handle, void* memory) {
    return WithImage(handle, [&](Image& image) { SaveImageToMemory(image, memory); });
}

int32_t GRLIB_CALL GRLIB_SetJpgQuality(GRLIB_HANDLE handle, uint8_t quality, uint8_t /*second*/) {
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) { record.setJpegQuality(quality); });
}

int32_t GRLIB_CALL GRLIB_GetBitMapDimension(GRLIB_HANDLE handle, int32_t* width, int32_t* height,
                                            int32_t* bitsPerPixel, int32_t* imageSize) {
    // Zeroed before the turn is taken, so the outputs hold zeros after a timeout or a bad handle
    // too. Any of the four pointers may be null.
    for (int32_t* output : {width, height, bitsPerPixel, imageSize})
        Deliver(output, 0);
    return WithImage(handle, [&](const Image& image) {
        Deliver(width, image.width());
        Deliver(height, image.height());
        Deliver(bitsPerPixel, image.bits());
        Deliver(imageSize, static_cast<int32_t>(image.size()));
    });
}

int32_t GRLIB_CALL GRLIB_GetDpiResolution(GRLIB_HANDLE handle, int32_t* dpiX, int32_t* dpiY) {
    Deliver(dpiX, 0);
    Deliver(dpiY, 0);
    return WithImage(handle, [&](const Image& image) {
        Deliver(dpiX, image.traits.x.dpi);
        Deliver(dpiY, image.traits.y.dpi);
    });
}

int32_t GRLIB_CALL GRLIB_Convert8GS2BW(GRLIB_HANDLE handle) {
    return WithImage(handle, [](Image& image) {
        Require(image.bits() == 8, GRLIB_ERR_BAD_HANDLE);
        image = ToBilevel(image);
    });
}

int32_t GRLIB_CALL GRLIB_FlipBitMap(GRLIB_HANDLE handle, uint8_t kind) {
    return InTurn([&](HandleTable& handles) {
        const FlipKind flip = ToFlipKind(kind); // a bad kind counts before a bad handle
        Flip(handles[handle].image(), flip);
    });
}

int32_t GRLIB_CALL GRLIB_RotateBitMap(GRLIB_HANDLE handle, uint8_t kind) {
    return InTurn([&](HandleTable& handles) {
        const Rotation rotation = ToRotation(kind);
        Rotate(handles[handle].image(), rotation);
    });
}

GRLIB_HANDLE GRLIB_CALL GRLIB_MergeBitMap(GRLIB_HANDLE top, GRLIB_HANDLE bottom, int32_t gapRows) {
    return InTurn([&](HandleTable& handles) {
        GRLIB_BITMAPINFO merged = TheLibrary().newRecord();
        // Both sources are looked up and merged before a slot is taken, so a failure adds no
        // handle. The result has the default quality and matrix, whatever the sources had.
        merged.content = Merge(handles[top].image(), handles[bottom].image(), gapRows);
        return handles.add(std::move(merged));
    });
}

int32_t GRLIB_CALL GRLIB_SplitBitMap(GRLIB_HANDLE source, GRLIB_HANDLE top, GRLIB_HANDLE bottom,
                                     int32_t gapRows) {
    return InTurn([&](HandleTable& handles) {
        // Ties references to the two targets, which checks both handles before any splitting.
        // Split has finished before either target is overwritten, so the source may also be one of
        // the targets. The targets keep their own quality and matrix.
        auto targets = std::tie(handles[top].content, handles[bottom].content);
        targets = Split(handles[source].image(), gapRows);
    });
}

void* GRLIB_CALL GRLIB_MakeDDBitMap(GRLIB_HANDLE handle, void* deviceContext) {
    void* bitmap = nullptr;
    // The result code is dropped here; a failure shows as the null that bitmap still holds.
    WithImage(handle, [&](Image& image) {
        const Dib dib = SaveImageAsDib(image);
        bitmap = dov::platform::CreateDeviceBitmap(deviceContext, dib.info, dib.rows);
    });
    return bitmap;
}

int32_t GRLIB_CALL GRLIB_DestroyDDBitMap(void* bitmap) {
    if (bitmap)
        dov::platform::DestroyDeviceBitmap(bitmap);
    return GRLIB_OK;
}

int32_t GRLIB_CALL GRLIB_SetQRColorCoeff(GRLIB_HANDLE handle, const GRLIB_COLOR_COEFF* matrix) {
    // Takes effect at the next load or conversion into this handle; an image already decoded keeps
    // its colours.
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) { record.matrix = Required(matrix); });
}

int32_t GRLIB_CALL GRLIB_GetQRColorCoeff(GRLIB_HANDLE handle, GRLIB_COLOR_COEFF* matrix) {
    return WithRecord(handle, [&](GRLIB_BITMAPINFO& record) { Required(matrix) = record.matrix; });
}
