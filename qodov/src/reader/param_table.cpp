/*
 * Lists the settings that a machine offers, with limits and defaults fitted to its model and
 * transport. Small builders return groups of rows, which ModelParameters joins in a set order;
 * TransportParameters stands apart because its limits come from the open reader. A feature that
 * the model lacks does not remove a row: its switch stays in the table but accepts only off.
 * FindParameter searches a table of its own, independent of the open machine.
 */
#include "reader/param_table.h"

#include <algorithm>
#include <limits>

namespace dov::qo {
namespace {

using Table = std::vector<CParam>;

// In millimetres, with no practical upper limit; the conversion to dots caps the result.
constexpr Range kFrameOffset = {0, std::numeric_limits<int32_t>::max()};
constexpr Range kFrameSide = {0, 500};
constexpr Range kCodelineHeight = {0, 125};
constexpr Range kTone = {-100, 100};
constexpr Range kPercent = {0, 100};
constexpr Range kSixteenBits = {0, 65535};

// An enumeration without its first entry, "unknown".
constexpr NameTable Known(NameTable names) {
    return names.subspan(1);
}

void Append(Table& table, const Table& rows) {
    table.insert(table.end(), rows.begin(), rows.end());
}

Table ReaderCodelines(const Model& model) {
    // The work mode stops at the model's last one, so DOV6205AF, whose last is 2, refuses 3. For
    // the magnetic fonts the enumerator QD_CF__E13B serves as a count, which relies on unknown
    // being 0 and on the names following enumerator order, so that the part taken ends at E13B.
    // The optical fonts keep the names of the whole list but accept just the four given.
    return {
        CParam::Choice(QD_PAR__WORK_MODE, kWorkModeNames, QD_WM__NORMAL)
            .Within({QD_WM__NORMAL, model.lastWorkMode()}),
        CParam::Switch(QD_PAR__MICR_ENABLED),
        CParam::Choices(QD_PAR__MICR_FONT, Known(kFontNames).first(QD_CF__E13B), QD_CF__CMC7),
        CParam::Switch(QD_PAR__OCR_ENABLED, model.has(Model::kOcr)),
        CParam::Choices(QD_PAR__OCR_FONT, Known(kFontNames), QD_CF__OCRA)
            .Only({QD_CF__E13B, QD_CF__OCRA, QD_CF__OCRB, QD_CF__OCRB_ALPHA}),
    };
}

Table OcrFrame(const Model& model, const FrameParameters& frame,
               QODOV_FRAME_ORIENTATION firstOrientation) {
    // The lower bound decides whether an unknown orientation is accepted. Within compares numbers,
    // so the enumerators must run from unknown up to bottom-to-top.
    return {
        CParam::Switch(frame.enabled, model.has(Model::kFrames)),
        CParam::Choices(frame.kinds, Known(kFontNames), QD_CF__OCRA),
        CParam::Choice(frame.corner, Known(kCornerNames), QD_RC__BOTTOM_RIGHT),
        CParam::Number(frame.offsetHoriz, kFrameOffset, 0),
        CParam::Number(frame.offsetVert, kFrameOffset, 3),
        CParam::Number(frame.width, kFrameSide, kFrameSide.max),
        CParam::Number(frame.height, kCodelineHeight, 15),
        CParam::Choice(frame.orientation, kFrameOrientationNames, QD_FO__LEFT_TO_RIGHT)
            .Within({firstOrientation, QD_FO__BOTTOM_TO_TOP}),
    };
}

Table BarcodeFrame(const Model& model, const FrameParameters& frame) {
    // The defaults take the largest frame from the bottom right corner and leave the orientation
    // open, so the search is wide until a caller narrows it.
    return {
        CParam::Switch(frame.enabled, model.has(Model::kFrames)),
        CParam::Choices(frame.kinds, Known(kBarcodeTypeNames), QD_BT__CODE128),
        CParam::Choice(frame.corner, Known(kCornerNames), QD_RC__BOTTOM_RIGHT),
        CParam::Number(frame.offsetHoriz, kFrameOffset, 0),
        CParam::Number(frame.offsetVert, kFrameOffset, 0),
        CParam::Number(frame.width, kFrameSide, kFrameSide.max),
        CParam::Number(frame.height, kFrameSide, kFrameSide.max),
        CParam::Choice(frame.orientation, kFrameOrientationNames, QD_FO__UNKNOWN),
    };
}

Table ImagesAndOutput(const Model& model) {
    const bool pages = model.has(Model::kA4);
    // Autocrop is a Choice over the switch names because Switch would start it at 0. Page scanners
    // have the automatic orientation as both default and upper bound; other models start at
    // horizontal and stop at vertical.
    return {
        CParam::Text(QD_PAR__BARCODE_PATH),
        CParam::Choice(QD_PAR__IMAGE_RESOLUTION, kResolutionNames, QD_IR__200_DPI),
        CParam::Choice(QD_PAR__SCAN_ORIENTATION, kScanOrientationNames,
                       pages ? QD_SO__AUTO : QD_SO__HORIZONTAL)
            .Within({QD_SO__HORIZONTAL, pages ? QD_SO__AUTO : QD_SO__VERTICAL}),
        CParam::Switch(QD_PAR__IMAGE_ENABLED),
        CParam::Choice(QD_PAR__IMAGE_MODE, kImageModeNames, QD_IM__DUPLEX),
        CParam::Choice(QD_PAR__IMAGE_TYPE, Known(kImageTypeNames), QD_IT__GRAYSCALE_8BPP),
        CParam::Choice(QD_PAR__IMAGE_FORMAT, Known(kImageFormatNames), QD_IF__BMP),
        CParam::Number(QD_PAR__IMAGE_BRIGHTNESS, kTone, 0),
        CParam::Number(QD_PAR__IMAGE_CONTRAST, kTone, 0),
        CParam::Text(QD_PAR__CODELINE_PATH),
        CParam::Choice(QD_PAR__CODELINE_SELECTION, kSelectionNames, QD_CS__ALL),
        CParam::Choice(QD_PAR__AUTOCROP_ENABLED, kSwitchNames, 1),
        CParam::Switch(QD_PAR__DESKEW_ENABLED, pages),
        CParam::Text(QD_PAR__IMAGE_PATH),
        CParam::Switch(QD_PAR__PRINTER_ENABLED, model.has(Model::kPrinter)),
        CParam::Text(QD_PAR__PRINTER_STRING),
        CParam::Number(QD_PAR__JPEG_QUALITY, kPercent, 60),
        CParam::Switch(QD_PAR__DOUBLE_FEED_ENABLED, model.has(Model::kDoubleFeed)),
        CParam::Choice(QD_PAR__DOUBLE_FEED_MODE, kDoubleFeedModeNames, QD_DFM__STOP),
        CParam::Text(QD_PAR__DOCUMENT_REPORT_PATH),
    };
}

} // namespace

// A switch comes before the parameters that it governs, but is off, so writing it consults none of
// them.
Table ModelParameters(const Model& model) {
    Table table = ReaderCodelines(model);
    // The first frame must name a reading direction; only the second accepts an unknown one.
    Append(table, OcrFrame(model, kOcrFrames[0], QD_FO__LEFT_TO_RIGHT));
    Append(table, OcrFrame(model, kOcrFrames[1], QD_FO__UNKNOWN));
    for (const FrameParameters& frame : kBarcodeFrames)
        Append(table, BarcodeFrame(model, frame));
    Append(table, ImagesAndOutput(model));
    return table;
}

Table TransportParameters(const Transport& transport) {
    // Without a start delay its range is the default {0, 0}, so only 0 is accepted. The pocket row
    // needs at least one pocket, or Parameters::Add refuses its default of 1.
    return {
        CParam::Number(QD_PAR__POCKET, {1, transport.pockets}, 1),
        CParam::Number(QD_PAR__TRANSPORT_TIMEOUT, kSixteenBits, 5000),
        CParam::Number(QD_PAR__TRANSPORT_START_DELAY,
                       transport.hasStartDelay ? kSixteenBits : Range{}, 0),
    };
}

const CParam* FindParameter(QODOV_PARAMETER id) {
    // Built once, on the first call, and not changed afterwards, so a returned pointer stays
    // valid. Ids, names and kinds do not vary with the model, so one model can stand for all.
    // Limits do vary, and here they are those of DOV7206 with one pocket and no start delay; take
    // the limits of an open machine from its own Parameters.
    static const Table kAll = [] {
        Table table = ModelParameters(ModelById(QD_MM__DOV7206));
        Append(table, TransportParameters({}));
        return table;
    }();
    const auto found = std::find_if(kAll.begin(), kAll.end(),
                                    [id](const CParam& param) { return param.id() == id; });
    return found == kAll.end() ? nullptr : &*found;
}

} // namespace dov::qo
