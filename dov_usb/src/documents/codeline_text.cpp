#include "documents/codeline_text.h"

#include "recognition/passes.h"

#include "base/values.h"

#include <algorithm>
#include <array>

namespace dov::usb {
namespace {

constexpr uint32_t kCmc7Flag = 0x001;
constexpr uint32_t kE13bFlag = 0x008;
constexpr uint32_t kOpticalFlags = 0x427;

struct OpticalFont {
    uint8_t code;
    uint32_t flags;
};
constexpr OpticalFont kOpticalFonts[] = {{1, 0x002}, {2, 0x004},  {4, 0x020},      {6, 0x024},
                                         {8, 0x400}, {15, 0x426}, {16, kCmc7Flag}, {63, 0x427}};

uint32_t OpticalFlags(uint8_t code) {
    for (const OpticalFont& font : kOpticalFonts) {
        if (font.code == code)
            return font.flags;
    }
    return 0;
}

size_t Rejects(std::string_view text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), kReject));
}

size_t GoodCharacters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return !IsOneOf(c, {kReject, ' ', '\t', '\n', '\v', '\f', '\r'});
    }));
}

constexpr std::string_view kTags = "abfe"; // in the order of preference
using Segments = std::array<std::string_view, kTags.size()>;

// Each begins with its tag.
Segments SplitSegments(std::string_view record) {
    Segments segments;
    for (size_t start = 0; (start = record.find_first_of(kTags, start)) != record.npos;) {
        const std::string_view segment =
            record.substr(start, record.find(kSegmentEnd, start) - start);
        segments[kTags.find(segment.front())] = segment;
        start += segment.size();
    }
    return segments;
}

std::string_view WithFewestRejects(const Segments& segments) {
    std::string_view best;
    for (const std::string_view segment : segments) {
        if (segment.size() > 1 && (best.empty() || Rejects(segment) < Rejects(best)))
            best = segment;
    }
    return best;
}

} // namespace

Choice ChooseBetterReading(std::string_view first, std::string_view second) {
    if (second.empty())
        return first.empty() ? Choice::Neither : Choice::First;
    if (first.empty())
        return Choice::Second;
    // (rejects + 1) / good characters, compared without dividing.
    const bool secondIsAsGood = (Rejects(second) + 1) * GoodCharacters(first) <=
                                (Rejects(first) + 1) * GoodCharacters(second);
    return secondIsAsGood ? Choice::Second : Choice::First;
}

std::string_view BetterReading(std::string_view first, std::string_view second) {
    return ChooseBetterReading(first, second) == Choice::First ? first : second;
}

DOV_STATUS MergeReadings(std::string_view reader, std::string_view host, bool combined,
                         std::string& text) {
    const std::string optical = host.empty() ? "" : kOpticalLetter + std::string(host);
    if (combined) {
        const bool neitherRead = reader == kNothingRead && host.empty();
        text = std::string(reader) + (neitherRead ? "" : '\t' + optical);
    } else {
        switch (ChooseBetterReading(reader, host)) {
        case Choice::Neither: text = kNothingRead; break;
        case Choice::First: text = reader; break;
        case Choice::Second: text = optical; break;
        }
    }
    return text.size() < DOV_CODELINE_SIZE ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

CodelineState Dev_ParseCodelineRecord(uint16_t fontCode, std::string& text) {
    // This font code asks for two OCR-B readings, of which the alphanumeric one is for long lines.
    constexpr uint16_t kChooseByLength = 0x8A;
    constexpr size_t kLongLine = 70;

    const Segments segments = SplitSegments(text);
    std::string_view chosen = WithFewestRejects(segments);
    if (chosen.empty()) {
        text = kTaggedLetter + std::string(kNothingRead);
        return CodelineState::Empty;
    }
    if (fontCode == kChooseByLength) {
        const std::string_view alphanumeric = segments[kTags.find('f')];
        chosen = alphanumeric.size() < kLongLine ? segments[kTags.find('b')] : alphanumeric;
    }
    text = std::string(chosen);
    return Rejects(text) > 0 ? CodelineState::Rejects : CodelineState::Read;
}

uint16_t CodelineFontCode(const DecodeBlock& decode) {
    return static_cast<uint16_t>(decode.magneticFonts() << 8 | Ocr_GetFontCode(decode));
}

uint32_t DecodeFlags(uint8_t magneticFonts, uint8_t opticalFonts) {
    constexpr uint32_t kMagneticFlags[] = {0, kCmc7Flag, kE13bFlag, kCmc7Flag | kE13bFlag};
    const bool known = magneticFonts < std::size(kMagneticFlags);
    return (known ? kMagneticFlags[magneticFonts] : 0) | OpticalFlags(opticalFonts);
}

uint32_t Dev_GetCodelineFlags(std::string_view text, uint32_t decodeFlags) {
    switch (text.empty() ? '\0' : text.front()) {
    case kCmc7Letter: return kCmc7Flag;
    case kE13bLetter: return kE13bFlag;
    case kOpticalLetter: return decodeFlags & kOpticalFlags;
    default: return 0;
    }
}

} // namespace dov::usb
