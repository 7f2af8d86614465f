/*
 * Reads codelines and barcodes with dov_img, either in a finished image of a document slot or in a
 * bitmap handed in directly. A slot request goes through ReadInFrame, which holds the slot, turns
 * the request into dov_img's parameters, runs the reading passed to it, and copies text and place
 * back. The code tables translate a request's codes on the way in and a result's on the way out.
 * The direct bitmap path has no frame and uses just the table of barcode types.
 */
#include "documents/frame_reading.h"

#include "base/text.h"
#include "documents/codeline_text.h"
#include "documents/document_slots.h"
#include "images/di_start.h"
#include "srbarcode.h"

#include <bit>
#include <cmath>

namespace dov::usb {
namespace {

constexpr uint32_t kFontBits = 0xFF;
// Masks the requested types on the way in and the found kind on the way out; bits 13 to 15 fall
// outside it.
constexpr uint32_t kSymbologyBits = 0xF1FFF;

struct CodePair {
    uint32_t ours;
    uint32_t theirs; // dov_img's
};
using CodeTable = std::span<const CodePair>;

constexpr CodePair kCorners[] = {{0, DI_CORNER_NONE},
                                 {1, DI_CORNER_TOP_LEFT},
                                 {2, DI_CORNER_TOP_RIGHT},
                                 {4, DI_CORNER_BOTTOM_RIGHT},
                                 {8, DI_CORNER_BOTTOM_LEFT}};

constexpr CodePair kOrientations[] = {{0, DI_ORIENTATION_ANY},
                                      {1, DI_ORIENTATION_LEFT_TO_RIGHT},
                                      {2, DI_ORIENTATION_TOP_TO_BOTTOM},
                                      {4, DI_ORIENTATION_RIGHT_TO_LEFT},
                                      {8, DI_ORIENTATION_BOTTOM_TO_TOP}};

constexpr CodePair kBarcodeTypes[] = {
    {SRB_TYPE_ANY, DI_BARCODE_EAN8 | DI_BARCODE_2OF5_INTERLEAVED | DI_BARCODE_CODE128},
    {SRB_TYPE_EAN8, DI_BARCODE_EAN8},
    {SRB_TYPE_2OF5_INTERLEAVED, DI_BARCODE_2OF5_INTERLEAVED},
    {SRB_TYPE_CODE128, DI_BARCODE_CODE128}};

// Codes match whole, not bit by bit: a corner of 3 equals no entry and gives nullopt, which
// PlaceFrame turns into kBadRequest.
std::optional<uint32_t> Theirs(CodeTable table, uint32_t ours) {
    for (const CodePair& pair : table) {
        if (pair.ours == ours)
            return pair.theirs;
    }
    return std::nullopt;
}

// A code that the table lacks comes back as 0, the same value that stands for no corner or a free
// orientation.
uint32_t Ours(CodeTable table, uint32_t theirs) {
    for (const CodePair& pair : table) {
        if (pair.theirs == theirs)
            return pair.ours;
    }
    return 0;
}

// The two requests differ in one field, and so do the two records that dov_img takes.
template <class Request, class Params>
PublicCode PlaceFrame(const Request& request, const DI_IMAGE_INFO& info, Params& params) {
    const std::optional<uint32_t> corner = Theirs(kCorners, request.org);
    const std::optional<uint32_t> orientation = Theirs(kOrientations, request.ort);
    if (!corner || !orientation)
        return kBadRequest;
    params.corner = *corner;
    params.orientation = *orientation;
    // Without a corner, or with a zero side, the frame keeps what the caller's params held.
    if (request.org != 0 && request.w != 0 && request.h != 0) {
        params.frame = {PixelsOf(request.x, info.xDpi), PixelsOf(request.y, info.yDpi),
                        PixelsOf(request.w, info.xDpi), PixelsOf(request.h, info.yDpi)};
    }
    return DOV_ERR_OK;
}

template <class Request>
void ReportPlace(const DI_READ_RESULT& found, const DI_IMAGE_INFO& info, Request& request) {
    // Rounds to the nearest millimetre: 100 pixels at 200 dpi are 12.7 mm and are reported as 13.
    const auto millimetres = [](int32_t pixels, double dpi) {
        return static_cast<uint32_t>(std::lround(pixels * kMmPerInch / dpi));
    };
    request.org = Ours(kCorners, found.corner);
    request.x = millimetres(found.frame.x, info.xDpi);
    request.y = millimetres(found.frame.y, info.yDpi);
    request.w = millimetres(found.frame.width, info.xDpi);
    request.h = millimetres(found.frame.height, info.yDpi);
    request.ort = Ours(kOrientations, found.orientation);
}

// `read(image, params)` does the reading, into `found`. A failure leaves the request as it was.
template <class Params, class Request, class Read>
PublicCode ReadInFrame(uint8_t id, uint8_t selector, Request* request, char* text, uint32_t size,
                       DI_READ_RESULT& found, Read read) {
    const auto work = [&](DOV_DOC_RECORD& record, ImageKind kind) -> PublicCode {
        if (request->ver != 1)
            return kBadRequest;
        // Stays in scope until the lambda returns, so the hold covers both the reading and the
        // copying of the text.
        const HeldSlot slot(record, kind);
        if (slot->state != SlotState::Finished)
            return kSlotIsEmpty;
        DI_IMAGE_INFO info;
        DOV_TRY(slot->image.getInfo(DI_ITEM_RESOLUTION, info));
        // Set for an uncropped image that is no window; a window leaves it false, cropped or not.
        Params params{.noCrop = !slot->cropped() && !IsWindow(kind)};
        DOV_TRY(PlaceFrame(*request, info, params));
        DOV_TRY(read(slot->image, params));
        // The last step that can fail, which is why the place is reported after it: a buffer too
        // small for the text must not alter the request.
        DOV_TRY(GiveText(found.text, text, size));
        ReportPlace(found, info, *request);
        return DOV_ERR_OK;
    };
    return Doc_WithSlot(id, selector, RequirePointers(2, request, text), work);
}

} // namespace

DOV_STATUS GiveText(std::string_view found, char* text, uint32_t size) {
    // Strictly less, because the terminator needs a byte: ten characters fit a size of 11, not 10.
    const bool fits = found.size() < size;
    CopyText(fits ? found : "", text, size);
    return fits ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

PublicCode Doc_GetDocCodeline(DOV_DEVICE& device, uint8_t id, uint8_t selector,
                              DOV_DOC_CODELINE_REQ* request, char* text, uint32_t size) {
    // Starts empty, so the first engine's text is compared with nothing. With no engine enabled,
    // the caller gets an empty text and success.
    DI_READ_RESULT best{};
    const auto read = [&](const DiImage& image, DI_OCR_PARAMS params) {
        params.fonts = request->fon & kFontBits;
        for (const uint32_t engine : Di_EnabledEngines(device.config)) {
            params.engine = engine;
            DI_READ_RESULT result;
            // One engine's failure ends the loop with its error, even after another has read a
            // text.
            DOV_TRY(image.readOcr(params, result));
            if (ChooseBetterReading(best.text, result.text) == Choice::Second)
                best = result;
        }
        return DOV_ST_OK;
    };
    return ReadInFrame<DI_OCR_PARAMS>(id, selector, request, text, size, best, read);
}

PublicCode Doc_GetDocBarcode(DOV_DEVICE&, uint8_t id, uint8_t selector,
                             DOV_DOC_BARCODE_REQ* request, char* text, uint32_t size) {
    DI_READ_RESULT found{};
    const auto read = [&](const DiImage& image, DI_BARCODE_PARAMS params) {
        params.symbologies = request->typ & kSymbologyBits;
        return image.readBarcode(params, found);
    };
    DOV_TRY(ReadInFrame<DI_BARCODE_PARAMS>(id, selector, request, text, size, found, read));
    // A kind with a single bit is reported if the mask holds that bit; no bit, several bits, or
    // one such as 0x2000 give 0.
    request->typ = std::has_single_bit(found.kind) ? found.kind & kSymbologyBits : 0;
    return DOV_ERR_OK;
}

DOV_STATUS Di_DecodeBarcode(const DOV_DEVICE& device, const void* bmp, uint32_t type, char* text,
                            uint32_t& size) {
    DiImage image;
    DOV_TRY(image.open(device.dovImg, {.source = DI_SOURCE_BMP, .bmp = bmp}, device.config.nbt));
    DI_READ_RESULT found;
    DOV_TRY(image.readBarcode({.symbologies = Theirs(kBarcodeTypes, type).value_or(0)}, found));
    DOV_TRY(GiveText(found.text, text, size));
    // The room on entry, and from here on the length without the terminator; an earlier failure
    // leaves it alone.
    size = static_cast<uint32_t>(std::string_view(found.text).size());
    return image.close();
}

} // namespace dov::usb
