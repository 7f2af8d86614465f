/*
 * Draws digits as a Code 128 bar code in set C, two digits to a symbol. The widths of the start
 * symbol, the pairs, the check symbol and the stop symbol are first joined into one string of
 * decimal digits. A second pass walks that string from left to right and fills every other width
 * as a bar.
 */
#include "paper/code128.h"

namespace dov::sim {
namespace {

// The widths of each symbol's bars and spaces, in modules, as decimal digits.
constexpr int kSymbols[] = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212,
    112232, 122132, 122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131,
    311222, 321122, 321221, 312212, 322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321,
    112313, 132113, 132311, 211313, 231113, 231311, 112133, 112331, 132131, 113123, 113321, 133121,
    313121, 211331, 231131, 213113, 213311, 213131, 311123, 311321, 331121, 312113, 312311, 332111,
    314111, 221411, 431111, 111224, 111422, 121124, 121421, 141122, 141221, 112214, 112412, 122114,
    122411, 142112, 142211, 241211, 221114, 413111, 241112, 134111, 111242, 121142, 121241, 114212,
    124112, 124211, 411212, 421112, 421211, 212141, 214121, 412121, 111143, 111341, 131141, 114113,
    114311, 411113, 411311, 113141, 114131, 311141, 411131, 211412, 211214, 211232, 2331112};
constexpr int kStartC = 105;
constexpr int kStop = 106;
constexpr int kCheckModulus = 103;

} // namespace

void DrawCode128(Canvas& canvas, int left, int top, int module, int height,
                 std::string_view digits) {
    std::string widths = std::to_string(kSymbols[kStartC]);
    int check = kStartC;
    // Each pair weighs in by its place, counted from 1. For "1234" the sum is 105 + 12 x 1 + 34 x
    // 2 = 185, and 185 % 103 picks symbol 82 as the check.
    for (size_t pair = 0; pair < digits.size() / 2; ++pair) {
        const int value = (digits[2 * pair] - '0') * 10 + digits[2 * pair + 1] - '0';
        widths += std::to_string(kSymbols[value]);
        check += value * static_cast<int>(pair + 1);
    }
    widths += std::to_string(kSymbols[check % kCheckModulus]) + std::to_string(kSymbols[kStop]);

    // Every symbol before the stop has six widths, so a bar falls on an even index throughout. The
    // stop's seventh width is the closing bar.
    for (size_t i = 0; i < widths.size(); ++i) {
        const int width = (widths[i] - '0') * module;
        if (i % 2 == 0)
            canvas.Fill({left, top, width, height}, kCarbon);
        left += width;
    }
}

} // namespace dov::sim
