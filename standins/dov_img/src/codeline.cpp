/*
 * Finds and reads one line of print in an image. StartCodelineEngines fills a shared table of
 * engines under a mutex, and ReadCodeline works on its own copy of one, so the reading itself runs
 * without that lock. The frame is cut out and scaled to grey at 200 dpi; LineSearch then tries
 * each turn, line and wanted font, and keeps the text with the highest Merit. The winner's area
 * goes back through the same steps in reverse: turn, scale, then the frame's offset.
 */
#include "failure.h"
#include "line_finder.h"
#include "reading.h"

#include <platform/module.h>
#include <platform/paths.h>
#include <recognition/engine/font_files.h>
#include <recognition/engine/upright.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <mutex>
#include <optional>

namespace dov::img {
namespace {

constexpr double kEngineDpi = 200;
// Also the least width and height, after scaling, of a frame that ReadCodeline will search.
constexpr int kRowsAroundLine = 6;
constexpr int kColumnsAroundLine = 80; // room for symbols made of pieces too small to be found
constexpr size_t kMostLines = 24;

// The three engine numbers are one engine, each with the fonts that it was started with.
class Engines {
public:
    // Fonts load into a local engine before the lock is taken, so a slow load does not hold up
    // copy(), and a failed one throws with the earlier engine still in place.
    void start(uint32_t number, const std::optional<std::filesystem::path>& fontFile) {
        ocr::Engine engine;
        Require(fontFile && ocr::Ocr_LoadFonts(engine, *fontFile), MissingCode(number));
        const std::lock_guard lock(mutex_);
        started_.at(number - DI_OCR_ENGINE_A) = std::move(engine);
    }

    // A copy of the caller's own, which shares the fonts.
    ocr::Engine copy(uint32_t number) {
        // This check must precede the subtraction below, which is unsigned and would wrap for a
        // number under DI_OCR_ENGINE_A.
        Require(number >= DI_OCR_ENGINE_A && number <= DI_OCR_ENGINE_C);
        const std::lock_guard lock(mutex_);
        const ocr::Engine& engine = started_.at(number - DI_OCR_ENGINE_A);
        // An engine that was never started has no fonts, so the font count doubles as the
        // "started" flag.
        Require(ocr::Ocr_GetFontCount(engine) != 0, MissingCode(number));
        return engine;
    }

private:
    static int32_t MissingCode(uint32_t number) {
        constexpr std::array<int32_t, 3> kCodes{DI_ERR_OCR_A_MISSING, DI_ERR_OCR_B_MISSING,
                                                DI_ERR_OCR_C_MISSING};
        return kCodes.at(number - DI_OCR_ENGINE_A);
    }

    std::mutex mutex_;
    std::array<ocr::Engine, 3> started_;
} engines;

// A null name becomes an empty optional, which start() reports with the same code as fonts that
// fail to load.
std::optional<std::filesystem::path> PathOf(const char* name) {
    return name != nullptr ? std::optional(platform::PathFromNarrow(name)) : std::nullopt;
}

std::optional<std::filesystem::path>
NewestFontFile(const std::optional<std::filesystem::path>& folder) {
    const auto file = folder ? ocr::Ocr_FindNewestFontFile(*folder) : std::nullopt;
    return file ? std::optional(file->path) : std::nullopt;
}

struct FontChoice {
    uint32_t bit;
    uint8_t type;
};

// Among equally good readings the first wins, so the narrower alphabets come first.
constexpr std::array<FontChoice, 4> kFonts{{{DI_FONT_E13B, ocr::kFontE13B},
                                            {DI_FONT_OCRA, ocr::kFontOcrA},
                                            {DI_FONT_OCRB, ocr::kFontOcrB},
                                            {DI_FONT_OCRB_ALPHA, ocr::kFontOcrBAlphanumeric}}};

// What brings a line upright: a mirroring, then quarter turns clockwise.
struct Turn {
    uint32_t orientation;
    bool mirror;
    int quarters;
};

constexpr Turn kAsItIs{DI_ORIENTATION_LEFT_TO_RIGHT, false, 0};
constexpr Turn kFromUpwards{DI_ORIENTATION_BOTTOM_TO_TOP, false, 1};
constexpr Turn kFromUpsideDown{DI_ORIENTATION_RIGHT_TO_LEFT, false, 2};
constexpr Turn kFromDownwards{DI_ORIENTATION_TOP_TO_BOTTOM, false, 3};

// Order matters, because a later turn must do strictly better to replace an earlier one. The two
// sensor orientations add a mirrored attempt, whose readings report the requested value itself.
std::vector<Turn> TurnsFor(uint32_t orientation) {
    switch (orientation) {
    case DI_ORIENTATION_ANY: return {kAsItIs, kFromUpwards, kFromUpsideDown, kFromDownwards};
    case DI_ORIENTATION_LEFT_TO_RIGHT: return {kAsItIs};
    case DI_ORIENTATION_BOTTOM_TO_TOP: return {kFromUpwards};
    case DI_ORIENTATION_RIGHT_TO_LEFT: return {kFromUpsideDown};
    case DI_ORIENTATION_TOP_TO_BOTTOM: return {kFromDownwards};
    case DI_ORIENTATION_SENSOR_ACROSS: return {kAsItIs, {orientation, true, 0}};
    case DI_ORIENTATION_SENSOR_DOWN: return {kFromDownwards, {orientation, true, 3}};
    default: throw Failure{DI_ERR_ARGUMENT};
    }
}

// The mirroring comes before the rotation; TurnedBack depends on this order.
Picture Turned(const Picture& picture, const Turn& turn) {
    const Picture mirrored(turn.mirror ? pixFlipLR(nullptr, picture.get())
                                       : pixClone(picture.get()));
    return Picture(pixRotateOrth(mirrored.get(), turn.quarters));
}

// Where an area of `Turned(picture, turn)` lies in `picture`.
Area TurnedBack(Area area, const Picture& picture, const Turn& turn) {
    // Undoes one clockwise quarter per pass; the width of the turned picture alternates between
    // the original height and width. With a picture 100 wide and 50 high and one quarter, {10, 20,
    // 30, 5} becomes {20, 50 - 40, 5, 30}, that is {20, 10, 5, 30}.
    for (int quarter = turn.quarters; quarter > 0; --quarter) {
        const int turnedWidth = quarter % 2 != 0 ? picture.height() : picture.width();
        area = {area.y, turnedWidth - area.right(), area.height, area.width};
    }
    // Mirrored first, so restored last, when the area is already in the picture's own width and
    // height.
    if (turn.mirror)
        area.x = picture.width() - area.right();
    return area;
}

// Other print in the frame, and the right line in the wrong font, come out mostly as rejects and
// stray symbols. A reading that is no better than the empty text is none.
int Merit(const std::string& text) {
    // Letters and digits count one up, '?' one down, other symbols nothing: "12?4" gives 3 - 1 =
    // 2. The unsigned char parameter matters, since isalnum is undefined for negative values.
    const auto read =
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
    return static_cast<int>(read - std::count(text.begin(), text.end(), '?'));
}

// Width and height are taken from the clamped corner, so the far margins keep their size. A line
// with x 30 and width 400 gives x 0 and width 430 + 80 = 510.
Picture CutStrip(const Picture& upright, const Area& line) {
    const int x = std::max(line.x - kColumnsAroundLine, 0);
    const int y = std::max(line.y - kRowsAroundLine, 0);
    return upright.cut(
        {x, y, line.right() + kColumnsAroundLine - x, line.bottom() + kRowsAroundLine - y});
}

// Keeps the best of all the lines, turns and fonts tried on one grey picture of 200 dpi.
class LineSearch {
public:
    LineSearch(ocr::Engine engine, uint32_t fonts, Picture picture)
        : engine_(std::move(engine)), fonts_(fonts), picture_(std::move(picture)) {}

    void tryTurn(const Turn& turn) {
        const Picture upright = Turned(picture_, turn);
        std::vector<Area> lines = FindLines(upright);
        // Lines come with the most characters first, so the limit drops the shortest. The min
        // keeps resize from adding empty areas.
        lines.resize(std::min(lines.size(), kMostLines));
        // The place recorded is the line itself, without the margins that the strip has for
        // reading.
        for (const Area& line : lines)
            tryStrip(CutStrip(upright, line), TurnedBack(line, picture_, turn), turn.orientation);
    }

    const Reading& best() const { return best_; }

private:
    void tryStrip(const Picture& strip, const Area& place, uint32_t orientation) {
        // Must outlive the loop, because the engine is given a bare pointer to these rows.
        const std::vector<uint8_t> rows = strip.greyRows();
        const ocr::UprightImage line{rows.data(), strip.width(), strip.height(), strip.width()};
        for (const FontChoice& font : kFonts) {
            if ((fonts_ & font.bit) == 0)
                continue;
            // No reading counts as empty text, whose merit of 0 cannot win.
            std::string text = ocr::ReadUprightLine(engine_, font.type, line).value_or("");
            if (Merit(text) > Merit(best_.text))
                best_ = {std::move(text), font.bit, place, orientation};
        }
    }

    ocr::Engine engine_;
    uint32_t fonts_;
    Picture picture_;
    Reading best_;
};

} // namespace

// Engines start in the order A, B, C, and the first failure throws: those before it stay started,
// those after it are not tried. Each finds its fonts differently: a named file, a folder derived
// from this module's path, or the caller's folder.
void StartCodelineEngines(const DI_INIT_PARAMS& params) {
    if ((params.engines & DI_ENGINE_OCR_A) != 0)
        engines.start(DI_OCR_ENGINE_A, PathOf(params.fontFile));
    if ((params.engines & DI_ENGINE_OCR_B) != 0)
        engines.start(DI_OCR_ENGINE_B,
                      NewestFontFile(ocr::Ocr_MakeFontFolder(platform::OwnModulePath())));
    if ((params.engines & DI_ENGINE_OCR_C) != 0)
        engines.start(DI_OCR_ENGINE_C, NewestFontFile(PathOf(params.fontFolder)));
}

std::vector<Reading> ReadCodeline(const Image& image, const DI_OCR_PARAMS& params) {
    // The engine and the orientation are checked here, before any work on the picture.
    ocr::Engine engine = engines.copy(params.engine);
    const std::vector<Turn> turns = TurnsFor(params.orientation);
    const Picture picture = Picture::Of(image.bitmap);
    const Area frame = FrameArea(image, picture, params.corner, params.frame, params.noCrop != 0);
    // The axes have separate factors, as their resolutions may differ. At 300 dpi the factor is
    // 2/3, so 900 pixels become 600.
    const double xFactor = kEngineDpi / image.bitmap.dpi().x;
    const double yFactor = kEngineDpi / image.bitmap.dpi().y;
    // Too small a frame, an empty one included, means nothing read and is not an error.
    if (frame.width * xFactor < kRowsAroundLine || frame.height * yFactor < kRowsAroundLine)
        return {};

    LineSearch search(std::move(engine), params.fonts,
                      picture.cut(frame).grey().scaled(xFactor, yFactor));
    for (const Turn& turn : turns)
        search.tryTurn(turn);
    Reading reading = search.best();
    if (reading.text.empty())
        return {};

    const auto unscaled = [](int pixels, double factor) {
        return static_cast<int>(std::lround(pixels / factor));
    };
    const Area found = reading.area;
    // The area found is relative to the frame and in 200 dpi pixels, so it is scaled back before
    // the frame's corner is added. At 300 dpi, with the frame at x 90, a found x of 100 becomes 90
    // + 150 = 240.
    reading.area = {frame.x + unscaled(found.x, xFactor), frame.y + unscaled(found.y, yFactor),
                    unscaled(found.width, xFactor), unscaled(found.height, yFactor)};
    return {reading};
}

} // namespace dov::img
