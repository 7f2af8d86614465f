#include "dov_glib.h"
#include "files/fax_lines.h"
#include "files/formats.h"
#include "files/tiff_stream.h"
#include "image/failure.h"
#include "image/operations.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace dov::glib {
namespace {

// A blank row takes one bit in group 4 however wide it is, so a file's length does not bound its
// image. These do: they allow an A3 page at 1200 dpi, and keep an image within 64 MiB.
constexpr uint32_t kWidestImage = 65535;
constexpr uint64_t kMostPixels = uint64_t{1} << 29;

template <class Value>
std::optional<Value> Tag(TIFF* tiff, uint32_t tag) {
    Value value{};
    return TIFFGetField(tiff, tag, &value) == 1 ? std::optional(value) : std::nullopt;
}

template <class Value>
Value RequiredTag(TIFF* tiff, uint32_t tag) {
    const std::optional<Value> value = Tag<Value>(tiff, tag);
    if (!value)
        throw Failure{GRLIB_ERR_READ};
    return *value;
}

// The fewest bytes in which the file's compression can hold the image.
uint64_t LeastData(TIFF* tiff, uint32_t height) {
    switch (Tag<uint16_t>(tiff, TIFFTAG_COMPRESSION).value_or(COMPRESSION_NONE)) {
    case COMPRESSION_NONE: return TIFFScanlineSize64(tiff) * height;
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return height / 8;
    default: return 0;
    }
}

uint32_t RowsPerStrip(TIFF* tiff, uint32_t height) {
    uint32_t rows = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp(rows, 1U, std::max(height, 1U));
}

uint32_t RowsInStrip(TIFF* tiff, uint32_t strip, uint32_t height) {
    const uint32_t rows = RowsPerStrip(tiff, height);
    return std::min(rows, height - std::min(height, strip * rows));
}

// libtiff reads a plain strip whole from its offset however short its count is, which takes in the
// next strip's bytes, so each count must cover its rows.
void ExpectStrips(TIFF* tiff, uint32_t height, const InputFile& file) {
    file.expect(0, LeastData(tiff, height));
    const bool plain =
        Tag<uint16_t>(tiff, TIFFTAG_COMPRESSION).value_or(COMPRESSION_NONE) == COMPRESSION_NONE;
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
        const uint64_t count = TIFFGetStrileByteCount(tiff, strip);
        file.expect(TIFFGetStrileOffset(tiff, strip), count);
        Require(!plain || count >= TIFFVStripSize64(tiff, RowsInStrip(tiff, strip, height)),
                GRLIB_ERR_READ);
    }
}

// Some releases of libtiff keep room for only as many runs as a row of one-dimensional group 3
// data has pixels, and refuse a row that begins black and changes at every pixel, which needs one
// more. Such a strip is decoded here instead.
bool OutOfRuns(TIFF* tiff, std::string_view complaint) {
    uint32_t options = 0;
    return Tag<uint16_t>(tiff, TIFFTAG_COMPRESSION) == COMPRESSION_CCITTFAX3 &&
           (TIFFGetFieldDefaulted(tiff, TIFFTAG_GROUP3OPTIONS, &options) != 1 ||
            (options & (GROUP3OPT_2DENCODING | GROUP3OPT_UNCOMPRESSED)) == 0) &&
           complaint.starts_with("Buffer overflow");
}

tmsize_t DecodeOwnStrip(const TiffStream& tiff, uint32_t strip, const Image& image,
                        std::span<uint8_t> target) {
    const uint32_t rows = RowsInStrip(tiff, strip, static_cast<uint32_t>(image.height()));
    const std::span<const uint8_t> data =
        std::span(tiff.bytes())
            .subspan(TIFFGetStrileOffset(tiff, strip), TIFFGetStrileByteCount(tiff, strip));
    const bool reversed = Tag<uint16_t>(tiff, TIFFTAG_FILLORDER) == FILLORDER_LSB2MSB;
    DecodeFaxLines(data, reversed, static_cast<uint32_t>(image.width()), rows, target);
    return static_cast<tmsize_t>(size_t{rows} * static_cast<size_t>(image.stride()));
}

// libtiff delivers the leftmost pixel in the most significant bit whatever the file's fill order.
// It makes do with damaged fax data and only complains, which here counts as a failure.
void ReadStrips(const TiffStream& tiff, Image& image) {
    std::span<uint8_t> rest = image.bytes();
    std::memset(rest.data(), 0, rest.size());
    int decodedHere = 0;
    for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
        tmsize_t count =
            TIFFReadEncodedStrip(tiff, strip, rest.data(), static_cast<tmsize_t>(rest.size()));
        if (count < 0 && tiff.complaints() == decodedHere + 1 &&
            OutOfRuns(tiff, tiff.lastComplaint())) {
            count = DecodeOwnStrip(tiff, strip, image, rest);
            ++decodedHere;
        }
        Require(count > 0 && tiff.complaints() == decodedHere, GRLIB_ERR_READ);
        rest = rest.subspan(static_cast<size_t>(count));
    }
    Require(rest.empty(), GRLIB_ERR_READ);
}

// How the stored rows and columns lie in the picture, for each orientation from 1 to 8: row 0 is
// the top, bottom, left or right side, column 0 the left, right, top or bottom side.
constexpr Placement kPlacements[] = {
    {false, false, false}, {false, true, false}, {false, true, true}, {false, false, true},
    {true, false, false},  {true, false, true},  {true, true, true},  {true, true, false},
};

void Describe(const Image& image, FaxGroup group, TIFF* tiff) {
    const std::pair<uint32_t, int> wholeNumbers[] = {
        {TIFFTAG_IMAGEWIDTH, image.width()},
        {TIFFTAG_IMAGELENGTH, image.height()},
        {TIFFTAG_BITSPERSAMPLE, 1},
        {TIFFTAG_SAMPLESPERPIXEL, 1},
        {TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH},
        {TIFFTAG_ROWSPERSTRIP, image.height()},
        {TIFFTAG_FILLORDER, FILLORDER_MSB2LSB},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_COMPRESSION,
         group == FaxGroup::Three ? COMPRESSION_CCITTFAX3 : COMPRESSION_CCITTFAX4},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE},
    };
    for (const auto& [tag, value] : wholeNumbers)
        TIFFSetField(tiff, tag, value);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<double>(image.traits.x.dpi));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<double>(image.traits.y.dpi));
}

// The unit is inches when it is not given.
Resolution ResolutionOf(TIFF* tiff, uint32_t tag) {
    const std::optional<float> value = Tag<float>(tiff, tag);
    switch (value ? Tag<uint16_t>(tiff, TIFFTAG_RESOLUTIONUNIT).value_or(RESUNIT_INCH)
                  : RESUNIT_NONE) {
    case RESUNIT_INCH: return Resolution::FromDpi(*value);
    case RESUNIT_CENTIMETER: return Resolution::FromDotsPerCentimetre(*value);
    default: return Resolution::FromDpi(0);
    }
}

// The kinds of one-sample image that can be shown the right way round, and whether a set bit
// stands for white in each. A palette must be black and white.
bool SetBitIsWhite(TIFF* tiff, uint16_t photometric) {
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_SEPARATED: // one ink: a set bit is ink
        return false;
    case PHOTOMETRIC_MINISBLACK: return true;
    case PHOTOMETRIC_PALETTE: {
        const uint16_t* red = nullptr;
        const uint16_t* green = nullptr;
        const uint16_t* blue = nullptr;
        Require(TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) == 1,
                GRLIB_ERR_BAD_FORMAT);
        // Some programs write the levels of a colour map from 0 to 255 instead of to 65535.
        const bool eightBit =
            std::max({red[0], red[1], green[0], green[1], blue[0], blue[1]}) <= 255;
        const auto level = [&](int entry) -> int {
            if (red[entry] != green[entry] || green[entry] != blue[entry])
                return -1;
            return eightBit ? red[entry] * 257 : red[entry];
        };
        const auto isWhite = [&](int entry) { return level(entry) >= 0xFF00; };
        const auto isBlack = [&](int entry) { return level(entry) == 0; };
        Require((isBlack(0) && isWhite(1)) || (isWhite(0) && isBlack(1)), GRLIB_ERR_BAD_FORMAT);
        return isWhite(1);
    }
    default: throw Failure{GRLIB_ERR_BAD_FORMAT};
    }
}

bool WithinBounds(uint32_t width, uint32_t height) {
    return width <= kWidestImage && uint64_t{std::max(width, 8U)} * height <= kMostPixels;
}

} // namespace

// libtiff mends a damaged directory as best it can and warns; a file that needs that is refused.
Image ReadTiff(InputFile& file) {
    const TiffStream tiff(file.readStart(file.size()), "r", GRLIB_ERR_READ);
    Require(tiff.complaints() == 0, GRLIB_ERR_READ);
    Require(Tag<uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE).value_or(1) == 1 &&
                Tag<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL).value_or(1) == 1 && !TIFFIsTiled(tiff),
            GRLIB_ERR_BAD_FORMAT);
    const bool setBitIsWhite =
        SetBitIsWhite(tiff, RequiredTag<uint16_t>(tiff, TIFFTAG_PHOTOMETRIC));
    RequiredTag<uint16_t>(tiff, TIFFTAG_FILLORDER);
    const auto width = RequiredTag<uint32_t>(tiff, TIFFTAG_IMAGEWIDTH);
    const auto height = RequiredTag<uint32_t>(tiff, TIFFTAG_IMAGELENGTH);
    const auto orientation = Tag<uint16_t>(tiff, TIFFTAG_ORIENTATION).value_or(ORIENTATION_TOPLEFT);
    Require(orientation >= 1 && orientation <= std::size(kPlacements), GRLIB_ERR_READ);
    const Placement placement = kPlacements[orientation - 1];
    ExpectStrips(tiff, height, file);
    Require(WithinBounds(width, height) && (!placement.transposed || WithinBounds(height, width)),
            GRLIB_ERR_BAD_FORMAT);

    Image image(width, height, 1);
    image.traits.type = GRLIB_TYPE_TIFF;
    image.traits.x = ResolutionOf(tiff, TIFFTAG_XRESOLUTION);
    image.traits.y = ResolutionOf(tiff, TIFFTAG_YRESOLUTION);
    ReadStrips(tiff, image);
    if (setBitIsWhite)
        for (uint8_t& byte : image.bytes())
            byte = static_cast<uint8_t>(~byte);
    if (placement.transposed || placement.columnsReversed || placement.rowsReversed)
        image = Upright(image, placement);
    return image;
}

void WriteTiff(const Image& image, const char* path, FaxGroup group) {
    Require(!image.traits.color, GRLIB_ERR_BAD_KIND);
    Require(image.bits() == 1, GRLIB_ERR_BAD_FORMAT);
    OutputFile file(path, GRLIB_ERR_OPEN);
    const TiffStream tiff({}, "w", GRLIB_ERR_OPEN);
    Describe(image, group, tiff);
    auto* pixels = const_cast<uint8_t*>(image.bytes().data()); // the fax encoders only read them
    Require(TIFFWriteEncodedStrip(tiff, 0, pixels, static_cast<tmsize_t>(image.size())) > 0 &&
                TIFFFlush(tiff) == 1,
            GRLIB_ERR_WRITE);
    file.write(tiff.bytes().data(), tiff.bytes().size());
    file.close();
}

} // namespace dov::glib
