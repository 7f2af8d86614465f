/*
 * Writes a document's results to disk: a text file for each codeline and barcode, an image file
 * for each side, and a text report on them all. A file name is put together from the folder in the
 * parameters, the document's index and a suffix for the source, and is stored in the item. The
 * report prints the names that the items carry, so the three other savers have to run before it.
 * An item that already has a name keeps it, and one that ends up without a name is not written.
 */
#include "run/steps.h"

#include "base/files.h"
#include "base/names.h"
#include "base/text.h"
#include "platform/paths.h"

namespace dov::qo {
namespace {

constexpr NamedValue kCodelineSuffixes[] = {{QD_CS__MICR, "_cl_m.txt"},
                                            {QD_CS__OCR, "_cl_o.txt"},
                                            {QD_CS__OCR1, "_cl_o1.txt"},
                                            {QD_CS__OCR2, "_cl_o2.txt"}};
constexpr NamedValue kBarcodeSuffixes[] = {{QD_BS__BARCODE1, "_bc1.txt"},
                                           {QD_BS__BARCODE2, "_bc2.txt"}};
constexpr NamedValue kImageSuffixes[] = {{QD_IS__FRONT, "_img_f"}, {QD_IS__REAR, "_img_r"}};
constexpr NamedValue kExtensions[] = {
    {QD_IF__BMP, ".bmp"}, {QD_IF__JPEG, ".jpg"}, {QD_IF__TIFF, ".tif"}};

// Ten digits are what the largest uint32_t, 4294967295, needs.
constexpr size_t kIndexDigits = 10;
constexpr size_t kLabelWidth = 20;

std::string Name(NameTable names, int32_t value) {
    return GetName(names, value, QD_ERR__SW_BUG__INVALID_VALUE);
}

// Pads with zeros, so that names sort in the order of the indices: 42 becomes 0000000042. The
// subtraction is unsigned, so an index must not print to more than kIndexDigits characters.
std::string IndexText(const CDovDoc& doc) {
    const std::string digits = std::to_string(doc.index);
    return std::string(kIndexDigits - digits.size(), '0') + digits;
}

// Empty without a folder.
std::string MakeFileName(const std::string& folder, const CDovDoc& doc, const std::string& suffix) {
    if (folder.empty())
        return {};
    // back() needs a folder that is not empty, which the check above ensures. With a slash as
    // separator, "out" and "out/" both lead to "out/doc_0000000042_bc1.txt" for the first barcode
    // of document 42.
    const std::string prefix =
        folder.back() == platform::kSeparator ? folder : folder + platform::kSeparator;
    return prefix + "doc_" + IndexText(doc) + suffix;
}

template <typename Item>
void SaveTexts(std::vector<Item>& items, const std::string& folder, const CDovDoc& doc,
               NameTable suffixes) {
    for (Item& item : items) {
        if (item.fileName.empty())
            item.fileName = MakeFileName(folder, doc, Name(suffixes, item.source));
        // The name is still empty when neither the item nor the parameters gave one.
        if (!item.fileName.empty())
            WriteWholeFile(item.fileName, item.reading.text + kLineEnd);
    }
}

// What the number means depends on the format: a quality for JPEG, a compression for TIFF. Group 4
// codes black and white only, so deeper images take the lossless choice. Other formats, such as
// BMP, get 0.
uint32_t FormatOption(const Parameters& params) {
    switch (params.number(QD_PAR__IMAGE_FORMAT)) {
    case QD_IF__JPEG: return static_cast<uint32_t>(params.number(QD_PAR__JPEG_QUALITY));
    case QD_IF__TIFF:
        return params.number(QD_PAR__IMAGE_TYPE) == QD_IT__BLACKWHITE_1BPP ? DI_TIFF_GROUP4
                                                                           : DI_TIFF_LOSSLESS;
    default: return 0;
    }
}

// One line for each pair, with the colons aligned, then an empty line that sets the block apart
// from the next.
std::string Block(std::initializer_list<std::pair<const char*, std::string>> lines) {
    std::string block;
    for (const auto& [label, value] : lines)
        block += PadRight(label, kLabelWidth) + ": " + value + kLineEnd;
    return block + kLineEnd;
}

std::string Block(const QODOV_CODELINE& codeline) {
    return Block({{"Codeline", codeline.text},
                  {" source", Name(kCodelineSourceNames, codeline.source)},
                  {" font", Name(kFontNames, codeline.font)},
                  {" file", codeline.file_name}});
}

std::string Block(const QODOV_BARCODE& barcode) {
    return Block({{"Barcode", barcode.text},
                  {" source", Name(kBarcodeSourceNames, barcode.source)},
                  {" type", Name(kBarcodeTypeNames, barcode.type)},
                  {" file", barcode.file_name}});
}

std::string Block(const QODOV_IMAGE& image) {
    const auto pair = [](uint32_t x, uint32_t y) {
        return std::to_string(x) + " x " + std::to_string(y);
    };
    return Block({{"Image", ""},
                  {" source", Name(kImageSourceNames, image.source)},
                  {" type", Name(kImageTypeNames, image.type)},
                  {" format", Name(kImageFormatNames, image.format)},
                  {" color depth", std::to_string(image.bits_per_pixel) + " bpp"},
                  {" dimensions", pair(image.width, image.height)},
                  {" resolution", pair(image.x_resolution, image.y_resolution)},
                  {" file", image.file_name}});
}

// The type that ToApi() returns selects the Block overload, so a new kind of item needs an
// overload of its own. An empty list adds nothing to the report.
template <typename Item>
std::string Blocks(const std::vector<Item>& items) {
    std::string blocks;
    for (const Item& item : items)
        blocks += Block(item.ToApi());
    return blocks;
}

} // namespace

void SaveCodelineFiles(const RunSettings& run, CDovDoc& doc) {
    SaveTexts(doc.codelines, run.params.text(QD_PAR__CODELINE_PATH), doc, kCodelineSuffixes);
}

void SaveBarcodeFiles(const RunSettings& run, CDovDoc& doc) {
    SaveTexts(doc.barcodes, run.params.text(QD_PAR__BARCODE_PATH), doc, kBarcodeSuffixes);
}

void SaveImageFiles(const RunSettings& run, CDovDoc& doc) {
    const QODOV_IMAGE_FORMAT format = run.params.number(QD_PAR__IMAGE_FORMAT);
    // The suffix joins side and format: a front image saved as JPEG ends in "_img_f.jpg".
    for (CDovImg& image : doc.images) {
        if (image.fileName.empty())
            image.fileName =
                MakeFileName(run.params.text(QD_PAR__IMAGE_PATH), doc,
                             Name(kImageSuffixes, image.source) + Name(kExtensions, format));
        if (!image.fileName.empty())
            image.Save(format, FormatOption(run.params));
    }
}

// The bare ".txt" keeps the report apart from the codeline and barcode files when all of them
// share a folder. The report is written even for a document without any items, and then holds just
// the index.
void SaveDocumentReport(const RunSettings& run, const CDovDoc& doc) {
    const std::string file =
        MakeFileName(run.params.text(QD_PAR__DOCUMENT_REPORT_PATH), doc, ".txt");
    if (!file.empty())
        WriteWholeFile(file, Block({{"Index", IndexText(doc)}}) + Blocks(doc.codelines) +
                                 Blocks(doc.barcodes) + Blocks(doc.images));
}

} // namespace dov::qo
