/*
 * Flips, turns, binarises, joins and halves images, working on rows of bytes. Flip and the half
 * turn change the pixels in place, while quarter turns, Upright, ToBilevel, Merge and Split build
 * a new image and leave their source's pixels alone. Public codes are checked on conversion to an
 * enum, and depths before any pixel is touched, so a refused request changes nothing. A new image
 * starts with uninitialised pixels: code that sets single bits with OR has to clear it first.
 */
#include "image/operations.h"

#include "image/failure.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dov::glib {
namespace {

// Exchanges nibbles, then pairs, then neighbouring bits: 0x13 becomes 0x31, then 0xC4, then 0xC8.
uint8_t ReverseBits(uint8_t byte) {
    unsigned bits = byte;
    bits = (bits & 0xF0) >> 4 | (bits & 0x0F) << 4;
    bits = (bits & 0xCC) >> 2 | (bits & 0x33) << 2;
    return static_cast<uint8_t>((bits & 0xAA) >> 1 | (bits & 0x55) << 1);
}

// 1- and 8-bit rows carry no padding here: loading aligns the width, and the threshold fills it up.
void Mirror(Image& image) {
    for (int y = 0; y < image.height(); ++y)
        ReverseBytes(image.rows()[y], image.stride());
    // Reversing the bytes moves groups of eight pixels to their new place, but leaves each group
    // in its old order.
    if (image.bits() == 1)
        for (uint8_t& byte : image.bytes())
            byte = ReverseBits(byte);
}

// `up` has a negative stride, so up[y] is row height - 1 - y. Stopping at half the height keeps
// rows from being swapped back: of five, 0 and 4, then 1 and 3 change places, and the middle one
// stays.
void TurnUpsideDown(Image& image) {
    const TargetRows down = image.rows();
    const TargetRows up = down.upsideDown(image.height());
    for (int y = 0; y < image.height() / 2; ++y)
        std::swap_ranges(down[y], down[y] + image.stride(), up[y]);
}

Image QuarterTurn(const Image& image, bool clockwise) {
    Image turned(image.height(), image.width(), image.bits());
    turned.traits = image.traits;
    std::swap(turned.traits.x, turned.traits.y);
    // A plain transpose would also mirror the picture, so one side is walked from the bottom.
    // Reading the source upwards puts its bottom left pixel at the top left, which is clockwise;
    // writing the target upwards makes the rightmost column the top row. Transpose moves single
    // bytes, hence only 8-bit images may come here.
    Transpose(clockwise ? image.rows().upsideDown(image.height()) : image.rows(), image.width(),
              image.height(),
              clockwise ? turned.rows() : turned.rows().upsideDown(turned.height()));
    return turned;
}

// A pixel is black when it lies 15 % or more below the running mean of its surroundings. The mean
// is kept eight times too large, and blends the pixel before this one in its column with the one
// before it in its row. Columns are walked alternately down and up, so that the former is always a
// neighbour.
void Threshold(const Image& grey, Image& bilevel) {
    constexpr unsigned kMeanScale = 8;
    constexpr unsigned kFirstMean = 127 * kMeanScale;
    constexpr unsigned kPercentBelow = 15;

    const int height = grey.height();
    const SourceRows in = grey.rows();
    const TargetRows out = bilevel.rows();
    std::vector<unsigned> rowMeans(static_cast<size_t>(height), kFirstMean);
    unsigned mean = kFirstMean;
    for (int x = 0; x < grey.width(); ++x) {
        const int step = x % 2 == 0 ? 1 : -1;
        const unsigned bit = 0x80U >> (x % 8);
        // `left` ends the walk in either direction, as y finishes at height going down and at -1
        // going up.
        for (int y = step > 0 ? 0 : height - 1, left = height; left > 0; y += step, --left) {
            const unsigned pixel = in[y][x];
            unsigned& rowMean = rowMeans[static_cast<size_t>(y)];
            // Taking off an eighth and adding the pixel keeps the scale, so an even area settles
            // near eight times its grey. A first pixel of 0 gives (1016 + 0 + 1016 - 127) / 2 =
            // 952, hence level 119 and a limit of 119 - 17 = 102: black.
            rowMean = mean = (rowMean + pixel + mean - mean / kMeanScale) / 2;
            const unsigned level = mean / kMeanScale;
            const bool black = pixel <= level - level * kPercentBelow / 100;
            // Only ever sets bits, so the caller must hand over a cleared image.
            out[y][x / 8] |= static_cast<uint8_t>(black * bit);
        }
    }
}

// Merged and split images inherit their source's type and resolution, but not its palette.
Image ImageLike(const Image& source, int width, int64_t height) {
    Image image(width, height, source.bits());
    image.traits.type = source.traits.type;
    image.traits.x = source.traits.x;
    image.traits.y = source.traits.y;
    return image;
}

void CopyRows(SourceRows source, int bytes, int count, TargetRows target) {
    for (int y = 0; y < count; ++y)
        std::memcpy(target[y], source[y], static_cast<size_t>(bytes));
}

} // namespace

FlipKind ToFlipKind(uint8_t code) {
    // Checked before the cast, so that a FlipKind made here is one of the named values.
    Require(code == GRLIB_FLIP_MIRROR || code == GRLIB_FLIP_UPSIDE_DOWN, GRLIB_ERR_BAD_KIND);
    return static_cast<FlipKind>(code);
}

Rotation ToRotation(uint8_t code) {
    Require(code == GRLIB_ROTATE_CLOCKWISE || code == GRLIB_ROTATE_HALF ||
                code == GRLIB_ROTATE_COUNTERCLOCKWISE,
            GRLIB_ERR_BAD_KIND);
    return static_cast<Rotation>(code);
}

void Flip(Image& image, FlipKind kind) {
    Require(image.bits() != 24, GRLIB_ERR_BAD_KIND);
    if (kind == FlipKind::Mirror)
        Mirror(image);
    else
        TurnUpsideDown(image);
}

void Rotate(Image& image, Rotation kind) {
    if (kind == Rotation::Half) {
        // Mirroring and turning upside down together make a half turn. A 24-bit image is refused
        // by the first Flip, before anything has changed.
        Flip(image, FlipKind::Mirror);
        Flip(image, FlipKind::UpsideDown);
        return;
    }
    Require(image.bits() == 8, GRLIB_ERR_BAD_KIND);
    image = QuarterTurn(image, kind == Rotation::Clockwise);
}

// One pixel at a time: files other than the reader's own seldom need it.
Image Upright(const Image& stored, Placement placement) {
    const auto [transposed, columnsReversed, rowsReversed] = placement;
    Image upright(transposed ? stored.height() : stored.width(),
                  transposed ? stored.width() : stored.height(), 1);
    upright.traits = stored.traits;
    if (transposed)
        std::swap(upright.traits.x, upright.traits.y);
    // The loop below ORs in single bits, and unused bits at the end of a row stay 0.
    std::memset(upright.bytes().data(), 0, upright.size());
    const SourceRows in = stored.rows();
    const TargetRows out = upright.rows();
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            const int column = transposed ? y : x;
            const int row = transposed ? x : y;
            // Reversal counts along the stored axes, after any transposition. In a stored image 32
            // pixels wide with its columns reversed, column 0 becomes u = 31, the lowest bit of
            // byte 3.
            const int u = columnsReversed ? stored.width() - 1 - column : column;
            const int v = rowsReversed ? stored.height() - 1 - row : row;
            const unsigned bit = in[v][u / 8] >> (7 - u % 8) & 1U;
            out[y][x / 8] |= static_cast<uint8_t>(bit << (7 - x % 8));
        }
    return upright;
}

Image ToBilevel(const Image& image) {
    if (image.bits() == 1)
        return image.clone();
    Require(image.bits() == 8, GRLIB_ERR_BAD_FORMAT);
    // Rounds the width up to whole 32-bit words, 100 pixels to 128, so that rows need no padding.
    // Threshold visits only the source's columns, and the added ones stay 0, which is white. The
    // sum is 64-bit because a width near INT32_MAX would overflow an int.
    Image bilevel((int64_t{image.width()} + 31) / 32 * 32, image.height(), 1);
    // The bilevel image keeps its own palette, as the source's belongs to 8-bit pixels.
    bilevel.traits = {image.traits.type, false, image.traits.x, image.traits.y,
                      bilevel.traits.palette};
    std::memset(bilevel.bytes().data(), 0, bilevel.size());
    Threshold(image, bilevel);
    return bilevel;
}

Image Merge(const Image& top, const Image& bottom, int gapRows) {
    Require(gapRows >= 0 && top.bits() == bottom.bits() && top.traits.type == bottom.traits.type &&
                top.traits.x.dpi == bottom.traits.x.dpi && top.traits.y.dpi == bottom.traits.y.dpi,
            GRLIB_ERR_BAD_HANDLE);
    // The height is summed in 64 bits, so that too tall a result is refused by the Image
    // constructor instead of overflowing. Once that has passed, the int sum for the bottom image's
    // first row fits too.
    Image merged = ImageLike(top, std::max(top.width(), bottom.width()),
                             int64_t{top.height()} + gapRows + bottom.height());
    std::memset(merged.bytes().data(), 0xFF, merged.size());
    CopyRows(top.rows(), top.stride(), top.height(), merged.rows());
    CopyRows(bottom.rows(), bottom.stride(), bottom.height(),
             merged.rows().at(0, top.height() + gapRows));
    return merged;
}

std::pair<Image, Image> Split(const Image& image, int gapRows) {
    Require(gapRows >= 0 && gapRows <= image.height(), GRLIB_ERR_BAD_HANDLE);
    // Both halves get the same height, so an odd row is dropped at the bottom: 101 rows with a gap
    // of 10 give rows 0 to 44 and 55 to 99.
    const int height = (image.height() - gapRows) / 2;
    const auto halfFrom = [&](int firstRow) {
        Image half = ImageLike(image, image.width(), height);
        // The half is packed, so its stride is the number of bytes to take; any padding in the
        // source is left behind.
        CopyRows(image.rows().at(0, firstRow), half.stride(), height, half.rows());
        return half;
    };
    return {halfFrom(0), halfFrom(height + gapRows)};
}

void SwapRedBlue(const uint8_t* source, int count, uint8_t* target) {
    for (int i = 0; i < count; ++i, source += 3, target += 3) {
        // Saved first, because in place the next line overwrites it.
        const uint8_t first = source[0];
        target[0] = source[2];
        target[1] = source[1];
        target[2] = first;
    }
}

// Eight bytes from either end at a time: compilers do not vectorise std::reverse for plain SSE2.
void ReverseBytes(uint8_t* bytes, int count) {
    constexpr ptrdiff_t kWord = sizeof(uint64_t);
    uint8_t* end = bytes + count;
    // Needs 16 bytes, so that the two words never overlap. Both are loaded before either is
    // stored. Of 20 bytes, one round exchanges 0 to 7 with 12 to 19, and std::reverse does the
    // four left in the middle.
    for (; end - bytes >= 2 * kWord; bytes += kWord, end -= kWord) {
        uint64_t head = 0;
        uint64_t tail = 0;
        std::memcpy(&head, bytes, kWord);
        std::memcpy(&tail, end - kWord, kWord);
        head = __builtin_bswap64(head);
        tail = __builtin_bswap64(tail);
        std::memcpy(bytes, &tail, kWord);
        std::memcpy(end - kWord, &head, kWord);
    }
    std::reverse(bytes, end);
}

} // namespace dov::glib
