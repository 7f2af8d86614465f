/*
 * Turns the decode register's optical type into a font code, the code into an ordered list of
 * passes, and runs one pass on an engine that the caller keeps between them.
 */
#include "recognition/passes.h"

#include "base/values.h"

namespace dov::usb {
namespace {

using namespace ocr;

constexpr uint8_t kFontCmc7 = 16;
constexpr uint8_t kFontAnyOrCmc7 = 63;

} // namespace

DOV_OCR_FONT_CODE Ocr_GetFontCode(const DecodeBlock& decode) {
    const uint8_t type = decode.opticalFonts();
    // What is left beside the type must equal one variant bit. Both together, 0xC0, match neither
    // and are dropped, as is an unknown type, each without touching the other half.
    const auto variant = static_cast<uint8_t>(decode.opticalType - type);
    const bool knownType =
        IsOneOf(type, {kFontOcrA, kFontOcrB, kFontE13B, kFontE13BThenOcrB, kFontOcrBAlphanumeric,
                       kFontAny, kFontCmc7, kFontAnyOrCmc7});
    const bool knownVariant = IsOneOf(variant, {kFontCodeMixed, kFontCodeTagged});
    return static_cast<DOV_OCR_FONT_CODE>((knownType ? type : 0) | (knownVariant ? variant : 0));
}

std::vector<OcrPass> Ocr_PassesV3(DOV_OCR_FONT_CODE code) {
    if ((code & kFontCodeMixed) != 0)
        return {{kFontE13BThenOcrB, kSelectSubstituteIfNeeded}};
    // Compared before the general tagged test, which would also match and leave out the 'a' pass.
    if (code == (kFontCodeTagged | kFontOcrA))
        return {kOcrBPass, kOcrBAlphanumericPass, kOcrAPass};
    if ((code & kFontCodeTagged) != 0)
        return {kOcrBPass, kOcrBAlphanumericPass};
    if (IsOneOf(code, {kFontOcrA, kFontOcrB, kFontE13B, kFontOcrBAlphanumeric}))
        return {{code, 0}};
    if (IsOneOf(code, {kFontAny, kFontAnyOrCmc7}))
        return {{code, kSelectSubstituteIfNeeded}};
    return {};
}

std::optional<std::string> Ocr_ReadPass(Engine& engine, const OcrPass& pass,
                                        const LineImage* image) {
    if (!Ocr_SelectFont(engine, {pass.fontType, 0}, pass.selectFlags))
        return std::nullopt;
    // A failed reading stays empty and gets no segment. For letter 'b', a reading of "123" becomes
    // "b123" followed by 0x17.
    std::optional<std::string> text = Ocr_ReadLine(engine, image);
    if (text && pass.letter != '\0')
        return pass.letter + *text + kSegmentEnd;
    return text;
}

} // namespace dov::usb
