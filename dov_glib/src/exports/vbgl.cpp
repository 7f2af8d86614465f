/*
 * Exports a second interface that works on one image kept in the library instead of on handles.
 * VBGL_LoadBitMap fills that record, the functions built on WithLoaded use it, and
 * VBGL_DestroyBitMap must empty it before the next load. None of them takes a turn, so calls that
 * share the record have to come one after another. Merging and splitting leave the record alone
 * and go from source to output file in one call.
 */
#include "exports/library.h"
#include "files/load_save.h"
#include "image/operations.h"
#include "raw/decode.h"

using namespace dov::glib;

namespace {

// Gives the work the loaded record, or ends in GRLIB_ERR_BAD_HANDLE when nothing is loaded.
template <class Work>
int32_t WithLoaded(const Work& work) {
    return Guard([&] {
        std::optional<GRLIB_BITMAPINFO>& record = TheLibrary().vbglRecord;
        if (!record)
            throw Failure{GRLIB_ERR_BAD_HANDLE};
        return work(*record);
    });
}

// The kind decides how the pointer is read: as a path, or as a raw buffer that must begin with the
// QR magic. Its caller has to pass one of the two known kinds.
Image LoadSource(const void* source, int32_t kind) {
    Require(source != nullptr, GRLIB_ERR_NULL_ARG);
    const GRLIB_COLOR_COEFF matrix = TheLibrary().defaultMatrix.get();
    if (kind == GRLIB_SOURCE_FILE)
        return LoadImageFile(static_cast<const char*>(source), matrix);
    Require(dov::raw::StartsWith(source, dov::raw::kQrMagic), GRLIB_ERR_BAD_MAGIC);
    Image image = DecodeQr(RawBytes(source), matrix);
    image.alignWidth();
    return image;
}

int ChooseQuality(uint8_t quality, uint8_t second) {
    // The second value acts as a switch and is not used as a quality: 80 with 10 gives 80, but 80
    // with 0 falls back to the library's default.
    const bool given = quality >= kLowestJpegQuality && second >= kLowestJpegQuality;
    return given ? quality : TheLibrary().params.get().jpegQuality;
}

} // namespace

int32_t GRLIB_CALL VBGL_LoadBitMap(const char* path) {
    return Guard([&] {
        Require(!TheLibrary().vbglRecord, GRLIB_ERR_LOADED);
        // Loaded into a local record first, so a failed load leaves the library with nothing
        // loaded and the call can be repeated.
        GRLIB_BITMAPINFO record = TheLibrary().newRecord();
        record.load(path);
        TheLibrary().vbglRecord = std::move(record);
    });
}

int32_t GRLIB_CALL VBGL_DestroyBitMap() {
    return Guard([] { TheLibrary().vbglRecord.reset(); });
}

int32_t GRLIB_CALL VBGL_GetBitMapType() {
    return WithLoaded([](GRLIB_BITMAPINFO& record) { return record.image().traits.type; });
}

int32_t GRLIB_CALL VBGL_SaveBitMap(const char* path, GRLIB_FILE_TYPE fileType) {
    return WithLoaded([&](GRLIB_BITMAPINFO& record) {
        if (fileType == GRLIB_FILE_BMP_BILEVEL) {
            // Converts into a separate image, so the loaded one keeps its depth for later calls.
            Image bilevel = ToBilevel(record.image());
            SaveImageFile(bilevel, GRLIB_FILE_BMP, path, record.jpegQuality);
        } else {
            record.save(fileType == GRLIB_FILE_AS_LOADED ? record.image().traits.type : fileType,
                        path);
        }
    });
}

int32_t GRLIB_CALL VBGL_SetJpgQuality(uint8_t quality, uint8_t /*second*/) {
    return WithLoaded([&](GRLIB_BITMAPINFO& record) { record.setJpegQuality(quality); });
}

int32_t GRLIB_CALL VBGL_FlipBitMap(uint8_t kind) {
    // The loaded record is looked up before the kind is checked, the reverse of GRLIB_FlipBitMap.
    return WithLoaded([&](GRLIB_BITMAPINFO& record) { Flip(record.image(), ToFlipKind(kind)); });
}

int32_t GRLIB_CALL VBGL_RotateBitMap(uint8_t kind) {
    return WithLoaded([&](GRLIB_BITMAPINFO& record) { Rotate(record.image(), ToRotation(kind)); });
}

int32_t GRLIB_CALL VBGL_MergeBitMap(const char* topPath, const char* bottomPath,
                                    const char* outputPath, int32_t gapRows,
                                    GRLIB_FILE_TYPE fileType, uint8_t quality, uint8_t second) {
    return VBGL_MergeBitMapEx(topPath, bottomPath, outputPath, gapRows, fileType, quality, second,
                              GRLIB_SOURCE_FILE);
}

int32_t GRLIB_CALL VBGL_MergeBitMapEx(const void* top, const void* bottom, const char* outputPath,
                                      int32_t gapRows, GRLIB_FILE_TYPE fileType, uint8_t quality,
                                      uint8_t second, int32_t sourceKind) {
    return Guard([&] {
        Require(sourceKind == GRLIB_SOURCE_FILE || sourceKind == GRLIB_SOURCE_QR_BUFFER,
                GRLIB_ERR_BAD_SOURCE);
        // The top is loaded in its own statement, which fixes the order: if both sources are bad,
        // the error is the top's.
        const Image topImage = LoadSource(top, sourceKind);
        Image merged = Merge(topImage, LoadSource(bottom, sourceKind), gapRows);
        SaveImageFile(merged, fileType, outputPath, ChooseQuality(quality, second));
    });
}

int32_t GRLIB_CALL VBGL_SplitBitMap(const char* path, const char* topPath, const char* bottomPath,
                                    int32_t gapRows, GRLIB_FILE_TYPE fileType, uint8_t quality,
                                    uint8_t second) {
    return Guard([&] {
        auto [top, bottom] = Split(LoadSource(path, GRLIB_SOURCE_FILE), gapRows);
        // The top file is complete before the bottom one is begun, so a failure on the second
        // leaves the first on disk.
        SaveImageFile(top, fileType, topPath, ChooseQuality(quality, second));
        SaveImageFile(bottom, fileType, bottomPath, ChooseQuality(quality, second));
    });
}
