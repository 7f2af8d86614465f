/*
 * Loads scanned lines and their texts from a folder, splits them into training and held-out lines,
 * and renders them again with chosen changes. LoadRealLines reads the texts first, because the
 * split joins lines that share content and so needs all of them; images are then read for the
 * wanted lines only. A loaded line carries ink cover at the file's own size, and the scale that
 * brings its digits to kDigitHeight. ScanRealLine resamples that ink into a strip with margins,
 * then applies marks, blur, contrast, noise and threshold in this order.
 */
#include "print/real_lines.h"

#include "print/marks.h"

#include <leptonica/allheaders.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>

namespace dov::fonts {
namespace {

// Paper around the line: as much as the printed lines have, so that the binariser finds the
// paper's level before the first character and nothing touches the strip's edges.
constexpr int kMarginColumns = 24;
constexpr int kMarginRows = 12;

// Tried in this order; the first image that can be read is used.
constexpr std::array<const char*, 3> kImageExtensions{".tif", ".png", ".bmp"};

using Pix = std::unique_ptr<PIX, void (*)(PIX*)>;

// Takes ownership. A null pointer is fine, as unique_ptr then skips the deleter; ReadInk relies on
// this when a step fails.
Pix Own(PIX* pix) {
    return {pix, [](PIX* p) { pixDestroy(&p); }};
}

// Transparent pixels are paper.
std::optional<Plane<float>> ReadInk(const std::filesystem::path& file) {
    // Silences Leptonica for the whole process. A failed read shows up as a null image instead,
    // and LoadRealLines reports it.
    setMsgSeverity(L_SEVERITY_NONE);
    Pix stored = Own(pixRead(file.string().c_str()));
    if (stored && pixGetSpp(stored.get()) == 4) {
        // The old image is freed only after the blended one has been made from it.
        stored = Own(pixAlphaBlendUniform(stored.get(), 0xffffff00));
    }
    const Pix grey = Own(stored ? pixConvertTo8(stored.get(), 0) : nullptr);
    if (!grey) {
        return std::nullopt;
    }
    Plane<float> ink(pixGetWidth(grey.get()), pixGetHeight(grey.get()));
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            l_uint32 value = 0;
            pixGetPixel(grey.get(), x, y, &value);
            // Turns brightness into cover: white 255 gives 0, black 0 gives 1, and 51 gives 0.8.
            ink.at(x, y) = 1 - static_cast<float>(value) / 255;
        }
    }
    return ink;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    // Inserting a buffer without characters sets the fail bit, so an empty file gives nullopt just
    // as a missing one does.
    if (!(text << stream.rdbuf())) {
        return std::nullopt;
    }
    std::string line = text.str();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return LibraryText(line);
}

// The pieces of ink: 8-connected pixels of more than half cover. Returns each piece's height.
std::vector<int> PieceHeights(const Plane<float>& ink) {
    // The number of the piece each pixel belongs to, or -1 while it has none.
    std::vector<int> piece(ink.values.size(), -1);
    std::vector<int> heights;
    std::vector<int> stack;
    for (size_t start = 0; start < ink.values.size(); ++start) {
        if (ink.values[start] <= 0.5F || piece[start] >= 0) {
            continue;
        }
        const int id = static_cast<int>(heights.size());
        int top = ink.height;
        int bottom = -1;
        stack.assign(1, static_cast<int>(start));
        // Pixels are marked when they go on the stack, not when they leave it, so none is stacked
        // twice.
        piece[start] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % ink.width;
            const int y = at / ink.width;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Without the test on nx, a piece at the right edge would run on into the next
                    // row's start.
                    if (nx < 0 || ny < 0 || nx >= ink.width || ny >= ink.height) {
                        continue;
                    }
                    const int next = ny * ink.width + nx;
                    if (ink.values[next] > 0.5F && piece[next] < 0) {
                        piece[next] = id;
                        stack.push_back(next);
                    }
                }
            }
        }
        heights.push_back(bottom - top + 1);
    }
    return heights;
}

// Area sampling along one axis: each output sample covers `step` input samples from `first` on.
void Resample(const float* in, int inCount, ptrdiff_t inStride, float* out, int outCount,
              ptrdiff_t outStride, float first, float step) {
    // With `first` 0 and `step` 2.5, output 0 takes inputs 0 and 1 whole and half of input 2,
    // divided by 2.5. Whatever lies outside the input counts as 0, so ink fades to paper there.
    // The strides let the same loop walk along rows or down columns.
    for (int i = 0; i < outCount; ++i) {
        const float from = first + static_cast<float>(i) * step;
        const float to = from + step;
        float sum = 0;
        for (int j = std::max(static_cast<int>(std::floor(from)), 0);
             j < std::min(static_cast<int>(std::ceil(to)), inCount); ++j) {
            const float cover =
                std::min(to, static_cast<float>(j + 1)) - std::max(from, static_cast<float>(j));
            sum += cover * in[j * inStride];
        }
        out[i * outStride] = sum / step;
    }
}

// Thickens the strokes by `spread` file pixels on each side, or thins them.
Plane<float> Spread(const Plane<float>& ink, float spread) {
    constexpr float kSoftness = 0.12F;
    // Growing the blur with the spread keeps the level usable: their ratio stays within 1, so the
    // level stays between about 0.16 and 0.84. A spread of 0.4 has deviation 0.8 and level 0.31; a
    // negative spread has a level above 0.5 and thins.
    const float deviation = std::max(0.8F, std::abs(spread));
    Plane<float> blurred = ink;
    Blur(blurred, deviation, deviation);
    // A blurred straight edge is at this level at a distance `spread` outside the old edge.
    const float level = 0.5F * std::erfc(spread / (deviation * std::numbers::sqrt2_v<float>));
    for (float& value : blurred.values) {
        // Makes the edge steep again: cover is 0.5 at the level, and reaches 0 and 1 at 0.06 below
        // and above it.
        value = std::clamp((value - level) / kSoftness + 0.5F, 0.0F, 1.0F);
    }
    return blurred;
}

// Goes by the character before the last dash: "1203-2" is held out for its 3, "1188-1" is not. A
// name without a dash, or with its only one in front, is never held out.
bool IsHeldOut(std::string_view name) {
    const size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || dash == 0) {
        return false;
    }
    const char last = name[dash - 1];
    return last == '0' || last == '3' || last == '7';
}

// The name before the dash that ends it: the cheque that the line was cut from.
std::string_view ChequeOf(std::string_view name) {
    // Without a dash, rfind gives npos and the whole name is kept.
    return name.substr(0, std::min(name.rfind('-'), name.size()));
}

// The runs of eight digits or more, with the blanks left out.
std::vector<std::string> LongNumbers(std::string_view text) {
    constexpr size_t kShortest = 8;
    std::vector<std::string> numbers;
    std::string run;
    for (const char character : text) {
        // Blanks neither join the run nor end it: "1234 5678" is one number of eight digits. Any
        // other character ends it.
        if (std::isdigit(static_cast<unsigned char>(character))) {
            run += character;
        } else if (character != ' ') {
            if (run.size() >= kShortest) {
                numbers.push_back(run);
            }
            run.clear();
        }
    }
    // A run that reaches the end of the text has no character after it to close it.
    if (run.size() >= kShortest) {
        numbers.push_back(run);
    }
    return numbers;
}

} // namespace

// Joins lines into groups when they share a cheque, a whole text or a long number, also through
// other lines, and gives each group one answer. So no such content is found on both sides of the
// split.
std::vector<bool> HeldOutLines(const std::vector<NamedText>& lines) {
    std::vector<size_t> group(lines.size());
    std::iota(group.begin(), group.end(), 0);
    const auto root = [&](size_t i) {
        while (group[i] != i) {
            // Points entries nearer to their root on the way up, which keeps later searches short.
            i = group[i] = group[group[i]];
        }
        return i;
    };
    // The first line that showed each key; a later one joins its group.
    std::map<std::string, size_t> firstWith;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string text = lines[i].text;
        std::erase(text, ' ');
        // The word in front keeps the kinds of key apart, so that a cheque's name cannot match a
        // text of the same digits.
        std::vector<std::string> keys{"cheque " + std::string(ChequeOf(lines[i].name))};
        // An empty text must not be a key: LoadRealLines passes one for each text it could not
        // read, and they would all fall into one group.
        if (!text.empty()) {
            keys.push_back("text " + text);
        }
        for (const std::string& number : LongNumbers(lines[i].text)) {
            keys.push_back("number " + number);
        }
        for (const std::string& key : keys) {
            const auto [first, isNew] = firstWith.emplace(key, i);
            if (!isNew) {
                // Joins the roots, not the lines themselves, so that everything already grouped
                // with either comes along.
                group[root(i)] = root(first->second);
            }
        }
    }
    // The smallest name decides for its group, whatever the order of the lines. If "1188-1" and
    // "1203-2" share a number, "1188-1" decides and both go to training, though "1203-2" alone
    // would be held out. The views point into `lines`.
    std::map<size_t, std::string_view> firstName;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto [first, isNew] = firstName.emplace(root(i), lines[i].name);
        if (!isNew && lines[i].name < first->second) {
            first->second = lines[i].name;
        }
    }
    std::vector<bool> heldOut(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        heldOut[i] = IsHeldOut(firstName.at(root(i)));
    }
    return heldOut;
}

std::optional<std::string> LibraryText(std::string_view fileText) {
    constexpr std::string_view kSymbols = ":;<=";
    std::string text;
    for (const char character : fileText) {
        // The position in kSymbolLetters picks the symbol: the first letter gives ':', the third
        // '<'. Upper-casing first makes both cases of a letter equal.
        const auto letter = kSymbolLetters.find(static_cast<char>(std::toupper(character)));
        if (letter != std::string_view::npos) {
            text += kSymbols[letter];
        } else if (character == ' ' || std::isdigit(static_cast<unsigned char>(character))) {
            text += character;
        } else {
            // One unknown character rejects the whole text, so a line is never loaded with part of
            // its label.
            return std::nullopt;
        }
    }
    return text;
}

std::vector<RealLine> LoadRealLines(const std::filesystem::path& folder, Lines which,
                                    std::ostream& errors) {
    constexpr std::string_view kTextEnd = ".gt.txt";
    std::vector<std::string> names;
    // Throws if the folder cannot be opened.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > kTextEnd.size() && file.ends_with(kTextEnd)) {
            names.push_back(file.substr(0, file.size() - kTextEnd.size()));
        }
    }
    // A directory is listed in no fixed order; sorting makes the result the same everywhere.
    std::sort(names.begin(), names.end());
    std::vector<NamedText> texts;
    std::vector<std::optional<std::string>> read;
    for (const std::string& name : names) {
        read.push_back(ReadText(folder / (name + std::string(kTextEnd))));
        // A text that failed still takes its place, so that `names`, `read`, `texts` and `heldOut`
        // share one index.
        texts.push_back({name, read.back().value_or("")});
    }
    const std::vector<bool> heldOut = HeldOutLines(texts);
    std::vector<RealLine> lines;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Any other value of `which` keeps both kinds. Skipping here also saves reading the image.
        if ((which == Lines::Training && heldOut[i]) || (which == Lines::HeldOut && !heldOut[i])) {
            continue;
        }
        const std::optional<std::string>& text = read[i];
        std::optional<Plane<float>> ink;
        for (const char* extension : kImageExtensions) {
            if (!ink && std::filesystem::exists(folder / (name + extension))) {
                ink = ReadInk(folder / (name + extension));
            }
        }
        const float height = ink ? DigitHeight(*ink) : 0;
        // A bad line is reported and left out; the others still load. The height must be above 0
        // because the scale divides by it.
        if (!ink || !text || height <= 0) {
            errors << name << ": "
                   << (!text  ? "the text has a character that E13B lacks"
                       : !ink ? "no image that can be read"
                              : "no ink")
                   << '\n';
            continue;
        }
        lines.push_back({name, *text, std::move(*ink), kDigitHeight / height});
    }
    return lines;
}

std::optional<std::filesystem::path> RealLinesFolder() {
    const char* folder = std::getenv(kRealLinesVariable);
    // A variable that is set but empty counts as not set.
    return folder != nullptr && *folder != 0 ? std::optional<std::filesystem::path>(folder)
                                             : std::nullopt;
}

float DigitHeight(const Plane<float>& ink) {
    std::vector<int> heights = PieceHeights(ink);
    // Specks and the small pieces of the symbols are left out; the median of the rest is a digit,
    // or a little less where some of them are broken.
    const int tallest = heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end());
    // With a tallest piece of 30 pixels, those below 10 go. The tallest itself stays, so the list
    // is empty afterwards only if there was no ink.
    std::erase_if(heights, [&](int height) { return 3 * height < tallest; });
    if (heights.empty()) {
        return 0;
    }
    std::sort(heights.begin(), heights.end());
    // Takes the height three quarters of the way up: with 8 pieces, the seventh smallest.
    return static_cast<float>(heights[heights.size() * 3 / 4]);
}

// Goes back from a pixel of the scan to the file, by the margins and the line's own scale; a
// Variation's changes are not undone. The halves move between pixel corners and centres: at scale
// 0.5, x = 34 gives (34.5 - 24) / 0.5 - 0.5 = 20.5.
FilePoint FileCoordinates(const RealLine& line, float x, float y) {
    return {(x + 0.5F - kMarginColumns) / line.scale - 0.5F,
            (y + 0.5F - kMarginRows) / line.scale - 0.5F};
}

ScannedLine ScanRealLine(const RealLine& line, const Variation& variation,
                         const Plane<uint8_t>& labels, Random* random) {
    const float scale = line.scale * variation.scale;
    // The variation's spread is in pixels at the line's normal scale, so it is divided by that
    // scale to get file pixels.
    const Plane<float> ink =
        variation.spread != 0 ? Spread(line.ink, variation.spread / line.scale) : line.ink;

    const int width =
        static_cast<int>(std::lround(static_cast<float>(ink.width) * scale * variation.stretch));
    const int upright = static_cast<int>(std::lround(static_cast<float>(ink.height) * scale));
    // A skewed line needs rows for its rise from end to end, as far as the strip has them.
    const float room = static_cast<float>(std::max(ocr::kMaxRows - 2 * kMarginRows - upright, 0));
    const float length = static_cast<float>(ink.width) * scale; // The skew's reach, in rows.
    // Limits the tilt to the rows that are left: with 10 spare rows and a length of 500, the skew
    // stays within 0.02 either way.
    const float skew = std::clamp(variation.skew, -room / length, room / length);
    const int height =
        std::min(upright + static_cast<int>(std::ceil(std::abs(skew) * length)) + 2 * kMarginRows,
                 ocr::kMaxRows);
    // Fewer than `upright` if the strip is too low; the ink's lower part is then cut off.
    const int rows = height - 2 * kMarginRows;
    // File pixels for each scanned pixel: scale 0.5 gives a step of 2.
    const float step = 1 / scale;
    const float stepAcross = step / variation.stretch;
    // Where each row and column of the file begins, slanted and skewed about the middle.
    const auto firstX = [&](float fileY) {
        return -variation.shiftX * stepAcross +
               variation.slant * (fileY - static_cast<float>(ink.height) / 2);
    };
    // A skewed line is centred in the rows added for it.
    const float above = static_cast<float>(std::max(rows - upright, 0)) / 2 * step;
    const auto firstY = [&](int x) {
        return -variation.shiftY * step - above +
               skew * ((static_cast<float>(x) + 0.5F) * stepAcross -
                       static_cast<float>(ink.width) / 2);
    };

    // Resamples in two passes, rows to their final width and then columns to their final height.
    // Slant and skew need no turning of the image: each row, and then each column, just starts at
    // its own place.
    Plane<float> across(width, ink.height);
    for (int y = 0; y < ink.height; ++y) {
        Resample(&ink.values[static_cast<size_t>(y) * ink.width], ink.width, 1, &across.at(0, y),
                 width, 1, firstX(static_cast<float>(y) + 0.5F), stepAcross);
    }
    Plane<float> scanned(width + 2 * kMarginColumns, height);
    for (int x = 0; x < width; ++x) {
        Resample(&across.at(x, 0), ink.height, width, &scanned.at(x + kMarginColumns, kMarginRows),
                 rows, scanned.width, firstY(x), step);
    }

    ScannedLine scan{Plane<uint8_t>(scanned.width, scanned.height),
                     Plane<uint8_t>(scanned.width, scanned.height, ScannedLine::kNoSort)};
    if (!labels.values.empty()) {
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                // Follows the two passes back to the file. The row comes first because the slant
                // makes the column depend on it. Labels are indices and cannot be averaged, so the
                // nearest one is taken; pixels from outside the file keep kNoSort.
                const float fileY = firstY(x) + (static_cast<float>(y) + 0.5F) * step;
                const float fileX = firstX(fileY) + (static_cast<float>(x) + 0.5F) * stepAcross;
                if (fileX >= 0 && fileY >= 0 && fileX < static_cast<float>(labels.width) &&
                    fileY < static_cast<float>(labels.height)) {
                    scan.sortAt.at(x + kMarginColumns, y + kMarginRows) =
                        labels.at(static_cast<int>(fileX), static_cast<int>(fileY));
                }
            }
        }
    }

    // Without a generator there are no marks and no noise, and the same input gives the same scan.
    // Blur, contrast and threshold still apply.
    if (random != nullptr) {
        const float places = static_cast<float>(width) / 25;
        // The random part rounds up or down in proportion: a width of 500 makes 20 places, and
        // 0.03 breaks for each make 0.6, so one scratch in about 60 scans of 100.
        for (int n = static_cast<int>(variation.breaks * places + random->uniform(0, 1)); n > 0;
             --n) {
            DrawScratch(scanned,
                        {kMarginColumns + random->uniform(0, static_cast<float>(width)),
                         kMarginRows + random->uniform(0, static_cast<float>(rows))},
                        *random);
        }
        for (int n = static_cast<int>(variation.streaks + random->uniform(0, 1)); n > 0; --n) {
            // The file's rows rise as its columns go by.
            const float slope = -skew / variation.stretch;
            // The streak starts at the left edge, moved up or down so that it crosses the middle
            // column within 0.45 of the text's height from the strip's middle.
            const float middle = kMarginRows + static_cast<float>(rows) / 2;
            DrawStreak(scanned,
                       {0, middle - slope * static_cast<float>(scanned.width) / 2 +
                               random->uniform(-0.45F, 0.45F) * static_cast<float>(upright)},
                       static_cast<float>(scanned.width), slope, *random);
        }
        if (variation.voids > 0) {
            for (float& value : scanned.values) {
                // Each pixel is tried by itself, and one that is hit keeps at most half its ink.
                // The blur afterwards softens these holes.
                value *= random->chance(variation.voids) ? random->uniform(0, 0.5F) : 1;
            }
        }
    }
    if (variation.blur > 0) {
        Blur(scanned, variation.blur, variation.blur);
    }
    const float contrast = variation.paper - variation.ink;
    for (size_t i = 0; i < scanned.values.size(); ++i) {
        float value = variation.paper - contrast * scanned.values[i];
        if (random != nullptr && variation.noise > 0) {
            value = random->normal(value, variation.noise);
        }
        if (variation.threshold > 0) {
            // Paper 200, ink 50 and threshold 0.4 put the limit at 140: darker pixels become 0,
            // the others 255.
            value = value < variation.paper - contrast * variation.threshold ? 0 : 255;
        }
        // Noise can push a value outside 0 to 255, so it is limited before the narrowing cast.
        scan.grey.values[i] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    return scan;
}

} // namespace dov::fonts
