/*
 * Splits the reader's text into a magnetic and an optical codeline and turns results into API
 * records. The part before the first tab is tried as magnetic, the part after it as optical; a
 * leading letter selects the font and is then cut off. Texts are normalised on the way, and
 * KeepBestCodeline reduces several candidates to one.
 */
#include "document/codeline.h"

#include <algorithm>
#include <limits>

namespace dov::qo {
namespace {

constexpr char kSeparator = '\t';
constexpr char kReject = '?';

template <typename Item>
typename Item::Record ToRecord(const Item& item) {
    const Reading& reading = item.reading;
    const Frame& frame = reading.frame;
    // One positional list serves both record types, so their fields must stay in this order. The
    // text pointers borrow from `item`: the record is valid while the item lives, stays in place
    // and keeps its strings unchanged.
    return {1,
            item.source,
            reading.text.empty() ? 0 : reading.kind,
            reading.text.c_str(),
            item.fileName.c_str(),
            frame.corner,
            frame.offsetHoriz,
            frame.offsetVert,
            frame.width,
            frame.height,
            frame.orientation};
}

void MapCmc7Symbols(std::string& text) {
    constexpr std::string_view kFromReader = "#+-<>";
    constexpr std::string_view kToApplication = "><;=:";
    // One pass with a single lookup per character, since < and > occur in both sets: "+12<"
    // becomes "<12=", and the new < is not mapped again.
    for (char& character : text)
        if (const size_t symbol = kFromReader.find(character); symbol != std::string_view::npos)
            character = kToApplication[symbol];
}

void CleanText(std::string& text) {
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
}

// `field` still begins with its font letter.
CDovCodeline ReaderCodeline(QODOV_CODELINE_SOURCE source, QODOV_CODELINE_FONT font,
                            std::string_view field) {
    // The callers have matched the first letter, so the field is not empty here.
    std::string text(field.substr(1));
    if (font == QD_CF__CMC7)
        MapCmc7Symbols(text);
    CleanText(text);
    return {source, {std::move(text), font, {}}, {}};
}

ptrdiff_t Rejects(const CDovCodeline& codeline) {
    const std::string& text = codeline.reading.text;
    // An empty text ranks behind a text full of rejects.
    return text.empty() ? std::numeric_limits<ptrdiff_t>::max()
                        : std::count(text.begin(), text.end(), kReject);
}

} // namespace

QODOV_CODELINE CDovCodeline::ToApi() const {
    return ToRecord(*this);
}

QODOV_BARCODE CDovBarcode::ToApi() const {
    return ToRecord(*this);
}

std::optional<CDovCodeline> ParseMagneticCodeline(std::string_view readerText) {
    const std::string_view field = readerText.substr(0, readerText.find(kSeparator));
    // An empty field has no front(), so it is sent to the default case.
    switch (field.empty() ? '\0' : field.front()) {
    case 'C': return ReaderCodeline(QD_CS__MICR, QD_CF__CMC7, field);
    case 'E': return ReaderCodeline(QD_CS__MICR, QD_CF__E13B, field);
    default: return std::nullopt;
    }
}

std::optional<CDovCodeline> ParseOpticalCodeline(std::string_view readerText,
                                                 QODOV_CODELINE_FONT askedFont) {
    const size_t separator = readerText.find(kSeparator);
    // Without a tab the whole text is tried, so "b123" alone is an optical line.
    const std::string_view field =
        separator == std::string_view::npos ? readerText : readerText.substr(separator + 1);
    switch (field.empty() ? '\0' : field.front()) {
    case 'a': return ReaderCodeline(QD_CS__OCR, QD_CF__OCRA, field);
    case 'b': return ReaderCodeline(QD_CS__OCR, QD_CF__OCRB, field);
    case 'c': return ReaderCodeline(QD_CS__OCR, QD_CF__E13B, field);
    // The recognition module's letter for OCR-B alphanumeric, which QD_PAR__OCR_FONT offers.
    case 'f': return ReaderCodeline(QD_CS__OCR, QD_CF__OCRB_ALPHA, field);
    // This letter names no font, so the one asked for is taken.
    case 'o': return ReaderCodeline(QD_CS__OCR, askedFont, field);
    default: return std::nullopt;
    }
}

void KeepBestCodeline(std::vector<CDovCodeline>& codelines) {
    if (codelines.empty())
        return;
    const auto fewerRejects = [](const CDovCodeline& a, const CDovCodeline& b) {
        return Rejects(a) < Rejects(b);
    };
    // Of equal candidates the first wins. "12?4", "1234" and an empty text count 1, 0 and the
    // maximum, so "1234" is kept.
    std::iter_swap(codelines.begin(),
                   std::min_element(codelines.begin(), codelines.end(), fewerRejects));
    codelines.resize(1);
}

} // namespace dov::qo
