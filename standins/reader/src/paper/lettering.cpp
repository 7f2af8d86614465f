/*
 * Draws text with straight pen strokes taken from a table of glyphs on a small grid. For each
 * character the strokes are looked up, scaled to the style's height, slanted and drawn as lines.
 * The width that comes back from drawing moves the start of the next character along the baseline.
 * Lower-case letters use the capitals' strokes at a smaller scale.
 */
#include "paper/lettering.h"

#include <algorithm>
#include <utility>

namespace dov::sim {
namespace {

// Strokes are separated by blanks. A point is two digits, x and y; capitals run from y = 0 down to
// the baseline at 8.
constexpr int kBaseline = 8;
// 'L' is "000858": from (0, 0) down to (0, 8), then right to (5, 8), without lifting the pen. A
// coordinate is one digit, so the grid ends at 9.
constexpr std::pair<char, std::string_view> kGlyphs[] = {
    {'A', "083068 1555"},
    {'B', "08004051534404 4465675808"},
    {'C', "615020110206172858 5867"},
    {'D', "0800405162665748 4808"},
    {'E', "50000858 0444"},
    {'F', "500008 0444"},
    {'G', "6150201102061728586764 6444"},
    {'H', "0008 6068 0464"},
    {'I', "0008"},
    {'J', "40473818 1807"},
    {'K', "0008 5005 2358"},
    {'L', "000858"},
    {'M', "0800467078"},
    {'N', "08006860"},
    {'O', "20110206172848576662514020"},
    {'P', "080040515344 4404"},
    {'Q', "20110206172848576662514020 4669"},
    {'R', "080040515344 4404 3458"},
    {'S', "514010010314445557481807"},
    {'T', "0060 3038"},
    {'U', "000617284857 576660"},
    {'V', "003860"},
    {'W', "0028426880"},
    {'X', "0068 6008"},
    {'Y', "003460 3438"},
    {'Z', "00500858"},
    {'0', "100107184857514010"},
    {'1', "123038 1858"},
    {'2', "01104051530858"},
    {'3', "01104051534424 445557481807"},
    {'4', "48400656"},
    {'5', "500003435457481807"},
    {'6', "40200207184857544303"},
    {'7', "005028"},
    {'8', "14030110405153441405071848575544"},
    {'9', "18385651401001041555"},
    {'.', "0808"},
    {',', "1709"},
    {'-', "0535"},
    {'/', "0840"},
    {':', "0303 0707"},
    {'*', "2226 0345 0543"},
    {'#', "2018 4038 0353 0555"},
    {'?', "011040515325 2526 2828"},
};

// An unknown character gives no strokes, which the caller treats as a blank.
std::string_view StrokesOf(char character) {
    const auto* glyph = std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                                     [&](const auto& entry) { return entry.first == character; });
    return glyph == std::end(kGlyphs) ? "" : glyph->second;
}

// Gives the glyph's width in grid units.
int DrawGlyph(Canvas& canvas, Point origin, std::string_view strokes, double unit,
              const Lettering& style) {
    int width = 0;
    Point pen{};
    bool penDown = false;
    // Needs two characters left, since a point takes both.
    for (size_t i = 0; i + 1 < strokes.size();) {
        if (strokes[i] == ' ') {
            penDown = false;
            ++i;
            continue;
        }
        const int x = strokes[i++] - '0';
        // The table's y grows downwards, so the rise is counted from the baseline up. The slant
        // pushes a point right in proportion to its rise, and a point below the baseline, as in
        // the comma, moves left.
        const double rise = (kBaseline - (strokes[i++] - '0')) * unit;
        const Point next{origin.x + x * unit + rise * style.slant, origin.y - rise};
        // The first point after a blank only sets the pen down; each later one draws a line from
        // the point before.
        if (std::exchange(penDown, true))
            canvas.Line(pen, next, style.thickness, style.ink);
        pen = next;
        width = std::max(width, x);
    }
    return width;
}

} // namespace

void DrawText(Canvas& canvas, Point start, std::string_view text, const Lettering& style) {
    constexpr double kSmallCapitals = 0.76;
    constexpr double kBlankWidth = 3;
    constexpr double kGap = 1.7;
    for (const char character : text) {
        const bool small = character >= 'a' && character <= 'z';
        const auto strokes =
            StrokesOf(static_cast<char>(small ? character - 'a' + 'A' : character));
        // At a height of 40 a capital's grid unit is 5 dots and a small capital's is 3.8.
        const double unit = style.height / kBaseline * (small ? kSmallCapitals : 1);
        const double width =
            strokes.empty() ? kBlankWidth : DrawGlyph(canvas, start, strokes, unit, style);
        // The thickness is added unscaled, because strokes spread beyond their grid points. An 'L'
        // of height 40 and thickness 5 advances by (5 + 1.7) x 5 + 5 = 38.5 dots.
        start.x += (width + kGap) * unit + style.thickness;
    }
}

} // namespace dov::sim
