// Optical codelines that the host reads from the image.
#include "base/text.h"
#include "scanner/image_steps.h"

#include <cmath>

namespace dov::ds {
namespace {

// Where a codeline lies when the application names no frame: a band along the bottom edge.
constexpr double kBandOffsetInches = 3 / 25.4;
constexpr double kBandHeightInches = 13.256 / 25.4;

constexpr uint32_t kEngineTuning = 30;

// 0 when nothing is to be read.
uint32_t FontMask(uint32_t engine, const CCapSingleVector& enabled) {
    const CValVector& fonts = enabled.GetCurrent();
    uint32_t mask = 0;
    // CTW_NONE adds no bit, so a list that holds nothing else ends with a mask of 0 and no
    // reading.
    for (const CVal& font : fonts)
        mask |= OpticalFontBit(font.integer());
    if (mask == 0 || engine == 0)
        return 0;
    // This engine gets either a single font or all of them: two enabled fonts widen the mask to
    // kAllOpticalFonts.
    if (engine == DI_OCR_ENGINE_A)
        return fonts.size() == 1 ? mask : kAllOpticalFonts;
    // Here the exact combination is passed on, but CTW_NONE anywhere in the list turns reading
    // off.
    if (engine == DI_OCR_ENGINE_C)
        return enabled.Contains(CTW_NONE) ? 0 : mask;
    throw CExceptionGeneric(EXGEN_SWBUG, Module::Scanner);
}

int32_t Dots(double inches, double dpi) {
    return static_cast<int32_t>(std::lround(inches * dpi));
}

// The edges of a codeline's frame are distances from the image's right and bottom edges.
void SetReadingFrame(DI_OCR_PARAMS& params, const CDevCaps& caps, const DI_IMAGE_INFO& image) {
    const CValVector frames =
        caps.GetCap<CCapSingleVector>(CCAP_FRAME_OPTICAL_CODELINE).GetCurrent(Units::Inches);
    // A first frame of all zeros counts as no frame, just like an empty list.
    if (frames.empty() || frames.front() == TW_FRAME{}) {
        params.corner = DI_CORNER_BOTTOM_LEFT;
        // The fields are x, y, width and height. At 200 dpi the band starts 24 dots above the
        // bottom edge and is 104 dots high; INT32_MAX leaves its width open.
        params.frame = {0, Dots(kBandOffsetInches, image.xDpi), INT32_MAX,
                        static_cast<int32_t>(kBandHeightInches * image.xDpi)};
        return;
    }
    const TW_FRAME& frame = frames.front().frame();
    const double right = Fix32ToDouble(frame.Right);
    const double bottom = Fix32ToDouble(frame.Bottom);
    params.corner = DI_CORNER_BOTTOM_RIGHT;
    // Left is the larger distance, since both count from the right edge. Left 6, Right 1, Top 1
    // and Bottom 0.5 at 200 dpi give x 200, y 100, width 1000 and height 100.
    params.frame = {Dots(right, image.xDpi), Dots(bottom, image.yDpi),
                    Dots(Fix32ToDouble(frame.Left) - right, image.xDpi),
                    Dots(Fix32ToDouble(frame.Top) - bottom, image.yDpi)};
}

TW_FRAME FrameInInches(const DI_READ_RESULT& result, const DI_IMAGE_INFO& image) {
    // The sums below hold only for a frame counted from the top left; another corner gives an
    // all-zero frame.
    if (result.corner != DI_CORNER_TOP_LEFT)
        return {};
    if (image.xDpi == 0 || image.yDpi == 0)
        throw CExceptionGeneric(EXGEN_SWBUG, Module::Scanner);
    // The reverse of SetReadingFrame: in an image 1600 dots wide at 200 dpi, x 400 and width 1000
    // give Left 6 and Right 1.
    const double left = image.width - result.frame.x;
    const double top = image.height - result.frame.y;
    return MakeFrame(left / image.xDpi, top / image.yDpi, (left - result.frame.width) / image.xDpi,
                     (top - result.frame.height) / image.yDpi);
}

} // namespace

std::optional<Codeline> ReadOcrCodeline(const Image& image, uint32_t engine, const CDevCaps& caps) {
    const uint32_t fonts =
        FontMask(engine, caps.GetCap<CCapSingleVector>(CCAP_ENABLE_OPTICAL_CODELINE));
    if (fonts == 0)
        return std::nullopt;

    DI_OCR_PARAMS params{.engine = engine,
                         .noCrop = !caps.IsOn(ICAP_AUTOMATICBORDERDETECTION),
                         .fonts = fonts,
                         .orientation = DI_ORIENTATION_LEFT_TO_RIGHT,
                         .tuning = kEngineTuning};
    // Size and resolution serve twice: to place the reading frame and to convert the result's
    // frame back.
    const DI_IMAGE_INFO info = image.GetInfo(DI_ITEM_SIZE | DI_ITEM_RESOLUTION);
    SetReadingFrame(params, caps, info);

    const std::optional<DI_READ_RESULT> result = image.ReadOcr(params);
    if (!result)
        return std::nullopt;
    // When the result names no font, the requested mask takes its place, which yields a font only
    // if a single one was requested.
    return Codeline{
        .text = FieldText(result->text),
        .font = OpticalFontOf(result->kind != 0 ? result->kind : fonts),
        .frame = ConvertFrameUnits(FrameInInches(*result, info), Units::Inches, caps.units())};
}

} // namespace dov::ds
