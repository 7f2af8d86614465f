/*
 * Decodes one-dimensional fax lines into rows of packed bits, where a set bit is black.
 * DecodeFaxLines takes each row in turn: it skips the end-of-line code, then reads runs of
 * alternating colour until the width is filled. ReadRun finds each code with one look into a table
 * of 8192 entries, built once per colour from the code lists. Garbled or short data ends the whole
 * call with GRLIB_ERR_READ, and the rows decoded until then stay in the target.
 */
#include "files/fax_lines.h"

#include "dov_glib.h"
#include "image/failure.h"

#include <algorithm>
#include <array>

namespace dov::glib {
namespace {

// A code word of the modified Huffman tables: its bits, most significant first, and the run it
// stands for.
struct Code {
    // Leading zeros are part of a code, so the bits alone do not identify it: 0011 and 00011 are
    // different codes with the same value.
    uint8_t length;
    uint16_t bits;
    uint16_t run;
};

// Given as text so that the tables can be checked against the standard by eye.
struct CodeText {
    uint16_t run;
    const char* bits;
};

// Runs of 0 to 63 are terminating codes, and multiples of 64 are make-up codes that need a
// terminating code after them. No code may be the beginning of another of the same colour, or
// their ranges in the lookup table would overlap. The order of the lines does not matter.
constexpr CodeText kWhite[] = {
    {0, "00110101"},     {1, "000111"},       {2, "0111"},         {3, "1000"},
    {4, "1011"},         {5, "1100"},         {6, "1110"},         {7, "1111"},
    {8, "10011"},        {9, "10100"},        {10, "00111"},       {11, "01000"},
    {12, "001000"},      {13, "000011"},      {14, "110100"},      {15, "110101"},
    {16, "101010"},      {17, "101011"},      {18, "0100111"},     {19, "0001100"},
    {20, "0001000"},     {21, "0010111"},     {22, "0000011"},     {23, "0000100"},
    {24, "0101000"},     {25, "0101011"},     {26, "0010011"},     {27, "0100100"},
    {28, "0011000"},     {29, "00000010"},    {30, "00000011"},    {31, "00011010"},
    {32, "00011011"},    {33, "00010010"},    {34, "00010011"},    {35, "00010100"},
    {36, "00010101"},    {37, "00010110"},    {38, "00010111"},    {39, "00101000"},
    {40, "00101001"},    {41, "00101010"},    {42, "00101011"},    {43, "00101100"},
    {44, "00101101"},    {45, "00000100"},    {46, "00000101"},    {47, "00001010"},
    {48, "00001011"},    {49, "01010010"},    {50, "01010011"},    {51, "01010100"},
    {52, "01010101"},    {53, "00100100"},    {54, "00100101"},    {55, "01011000"},
    {56, "01011001"},    {57, "01011010"},    {58, "01011011"},    {59, "01001010"},
    {60, "01001011"},    {61, "00110010"},    {62, "00110011"},    {63, "00110100"},
    {64, "11011"},       {128, "10010"},      {192, "010111"},     {256, "0110111"},
    {320, "00110110"},   {384, "00110111"},   {448, "01100100"},   {512, "01100101"},
    {576, "01101000"},   {640, "01100111"},   {704, "011001100"},  {768, "011001101"},
    {832, "011010010"},  {896, "011010011"},  {960, "011010100"},  {1024, "011010101"},
    {1088, "011010110"}, {1152, "011010111"}, {1216, "011011000"}, {1280, "011011001"},
    {1344, "011011010"}, {1408, "011011011"}, {1472, "010011000"}, {1536, "010011001"},
    {1600, "010011010"}, {1664, "011000"},    {1728, "010011011"},
};

// Black has codes of up to 13 bits, and these set kLongestCode. A longer code would make the shift
// in Enter negative.
constexpr CodeText kBlack[] = {
    {0, "0000110111"},
    {1, "010"},
    {2, "11"},
    {3, "10"},
    {4, "011"},
    {5, "0011"},
    {6, "0010"},
    {7, "00011"},
    {8, "000101"},
    {9, "000100"},
    {10, "0000100"},
    {11, "0000101"},
    {12, "0000111"},
    {13, "00000100"},
    {14, "00000111"},
    {15, "000011000"},
    {16, "0000010111"},
    {17, "0000011000"},
    {18, "0000001000"},
    {19, "00001100111"},
    {20, "00001101000"},
    {21, "00001101100"},
    {22, "00000110111"},
    {23, "00000101000"},
    {24, "00000010111"},
    {25, "00000011000"},
    {26, "000011001010"},
    {27, "000011001011"},
    {28, "000011001100"},
    {29, "000011001101"},
    {30, "000001101000"},
    {31, "000001101001"},
    {32, "000001101010"},
    {33, "000001101011"},
    {34, "000011010010"},
    {35, "000011010011"},
    {36, "000011010100"},
    {37, "000011010101"},
    {38, "000011010110"},
    {39, "000011010111"},
    {40, "000001101100"},
    {41, "000001101101"},
    {42, "000011011010"},
    {43, "000011011011"},
    {44, "000001010100"},
    {45, "000001010101"},
    {46, "000001010110"},
    {47, "000001010111"},
    {48, "000001100100"},
    {49, "000001100101"},
    {50, "000001010010"},
    {51, "000001010011"},
    {52, "000000100100"},
    {53, "000000110111"},
    {54, "000000111000"},
    {55, "000000100111"},
    {56, "000000101000"},
    {57, "000001011000"},
    {58, "000001011001"},
    {59, "000000101011"},
    {60, "000000101100"},
    {61, "000001011010"},
    {62, "000001100110"},
    {63, "000001100111"},
    {64, "0000001111"},
    {128, "000011001000"},
    {192, "000011001001"},
    {256, "000001011011"},
    {320, "000000110011"},
    {384, "000000110100"},
    {448, "000000110101"},
    {512, "0000001101100"},
    {576, "0000001101101"},
    {640, "0000001001010"},
    {704, "0000001001011"},
    {768, "0000001001100"},
    {832, "0000001001101"},
    {896, "0000001110010"},
    {960, "0000001110011"},
    {1024, "0000001110100"},
    {1088, "0000001110101"},
    {1152, "0000001110110"},
    {1216, "0000001110111"},
    {1280, "0000001010010"},
    {1344, "0000001010011"},
    {1408, "0000001010100"},
    {1472, "0000001010101"},
    {1536, "0000001011010"},
    {1600, "0000001011011"},
    {1664, "0000001100100"},
    {1728, "0000001100101"},
};

// The make-up codes above 1728, the same for both colours.
constexpr CodeText kLongRuns[] = {
    {1792, "00000001000"},  {1856, "00000001100"},  {1920, "00000001101"},  {1984, "000000010010"},
    {2048, "000000010011"}, {2112, "000000010100"}, {2176, "000000010101"}, {2240, "000000010110"},
    {2304, "000000010111"}, {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"},
};

constexpr int kLongestCode = 13;
constexpr int kEndOfLineZeros = 11;
// Lies far above the longest run in the tables, 2560, so it cannot be mistaken for one.
constexpr uint16_t kNoCode = 0xFFFF;

// What the next 13 bits begin with: the run and the code's length, or kNoCode.
struct Entry {
    uint16_t run = kNoCode;
    uint8_t length = 0;
};
using Lookup = std::array<Entry, 1 << kLongestCode>;

// Enters each code at every index that begins with it, so that a lookup need not know the code's
// length beforehand. White run 2 is 0111, which leaves 9 spare bits: it fills the 512 entries from
// 7 << 9 = 3584 to 4095.
void Enter(Lookup& lookup, std::span<const CodeText> codes) {
    for (const CodeText& code : codes) {
        int length = 0;
        unsigned bits = 0;
        for (const char* bit = code.bits; *bit != 0; ++bit, ++length)
            bits = bits << 1 | unsigned(*bit == '1');
        const int spare = kLongestCode - length;
        for (unsigned tail = 0; tail < 1U << spare; ++tail)
            lookup[bits << spare | tail] = {code.run, static_cast<uint8_t>(length)};
    }
}

const Lookup& LookupOf(bool black) {
    // Built on the first call and shared from then on; the language makes this initialization run
    // once even when several threads arrive together. Indexes that no code claims keep kNoCode.
    static const std::array<Lookup, 2> lookups = [] {
        std::array<Lookup, 2> made{};
        Enter(made[0], kWhite);
        Enter(made[1], kBlack);
        for (Lookup& lookup : made)
            Enter(lookup, kLongRuns);
        return made;
    }();
    return lookups[black ? 1 : 0];
}

// Walks through the data bit by bit without copying it, so the data must outlive the reader.
class BitReader {
public:
    BitReader(std::span<const uint8_t> data, bool leastSignificantFirst)
        : data_(data), leastSignificantFirst_(leastSignificantFirst) {}

    // Unsigned, so it would wrap to a huge number if the position passed the end. The callers
    // therefore compare with it before they skip.
    uint64_t left() const { return uint64_t{data_.size()} * 8 - position_; }

    // The next `count` bits, the first the most significant; zeros beyond the end.
    unsigned peek(int count) const {
        unsigned bits = 0;
        for (int i = 0; i < count; ++i)
            bits = bits << 1 | bit(position_ + static_cast<uint64_t>(i));
        return bits;
    }
    void skip(int count) { position_ += static_cast<uint64_t>(count); }

private:
    unsigned bit(uint64_t at) const {
        // Lets ReadRun peek at a full 13 bits even when the last code is shorter and ends the
        // data.
        if (at >= uint64_t{data_.size()} * 8)
            return 0;
        const unsigned byte = data_[at / 8];
        // The first bit of a byte is 0x80 in the usual order, and 0x01 when the least significant
        // comes first.
        const unsigned shift = leastSignificantFirst_ ? at % 8 : 7 - at % 8;
        return byte >> shift & 1U;
    }

    std::span<const uint8_t> data_;
    bool leastSignificantFirst_;
    uint64_t position_ = 0;
};

// The end-of-line code that begins every row: eleven or more zeros (fill bits included) and a one.
// Without it the row boundaries would rest on counting pixels alone, and a code lost or gained
// would shift every row after it.
void SkipEndOfLine(BitReader& bits) {
    // The count of bits left is needed as well as the peek, since missing bits read as zeros and
    // an exhausted reader would look like the start of this code.
    Require(bits.left() >= kEndOfLineZeros + 1 && bits.peek(kEndOfLineZeros) == 0, GRLIB_ERR_READ);
    // Takes the eleven zeros and any fill before them together: 4 fill bits, 11 zeros and the one
    // make 16 bits in all.
    while (bits.left() > 0 && bits.peek(1) == 0)
        bits.skip(1);
    // Zeros up to the end of the data, with no one after them, are not an end-of-line code.
    Require(bits.left() > 0, GRLIB_ERR_READ);
    bits.skip(1);
}

// One run of a colour, of at most `room` pixels: any make-up codes and the terminating code that
// ends it. A run of 2560 or more takes make-up codes of 2560 until less is left, then at most one
// other make-up code; a code in any other order is garbled data.
uint32_t ReadRun(BitReader& bits, bool black, uint32_t room) {
    constexpr uint16_t kLongestMakeUp = 2560;
    const Lookup& lookup = LookupOf(black);
    uint32_t run = 0;
    bool madeUp = false;
    for (;;) {
        // No code begins with more than seven zeros, so an end-of-line code that comes too early
        // finds kNoCode here and the short row is refused.
        const Entry entry = lookup[bits.peek(kLongestCode)];
        // The length is checked against the real data, because zeros read beyond the end can
        // complete a code that is not all there.
        Require(entry.run != kNoCode && entry.length <= bits.left(), GRLIB_ERR_READ);
        bits.skip(entry.length);
        if (entry.run < 64) {
            // The run so far never exceeds the room, so this subtraction cannot wrap; adding first
            // and comparing afterwards would lose that guarantee.
            Require(entry.run <= room - run, GRLIB_ERR_READ);
            return run + entry.run;
        }
        Require(!madeUp && entry.run <= room - run, GRLIB_ERR_READ);
        // A run of 5200 is read as 2560, 2560, 64 and the terminating 16. The flag stays false
        // through the first two and turns true at 64, after which only a terminating code is
        // accepted.
        madeUp = entry.run != kLongestMakeUp;
        run += entry.run;
    }
}

// Sets bits and clears none, so the row must be zeroed beforehand. From 6 with a count of 3 it
// sets 0x02 and 0x01 in the first byte and 0x80 in the second.
void Paint(std::span<uint8_t> row, uint32_t from, uint32_t count) {
    for (uint32_t x = from; x < from + count; ++x)
        row[x / 8] |= static_cast<uint8_t>(0x80U >> (x % 8));
}

} // namespace

void DecodeFaxLines(std::span<const uint8_t> data, bool leastSignificantFirst, uint32_t width,
                    uint32_t rows, std::span<uint8_t> target) {
    // Rows start on whole bytes: a width of 1728 takes 216 bytes, and a width of 10 takes 2.
    const size_t rowBytes = (size_t{width} + 7) / 8;
    // Checked once for all rows, so every subspan below lies within the target.
    Require(target.size() >= rowBytes * rows, GRLIB_ERR_READ);
    BitReader bits(data, leastSignificantFirst);
    for (uint32_t y = 0; y < rows; ++y) {
        const std::span<uint8_t> row = target.subspan(rowBytes * y, rowBytes);
        std::fill(row.begin(), row.end(), uint8_t{0});
        SkipEndOfLine(bits);
        uint32_t x = 0;
        // Each row starts with white, so one that begins in black opens with a white run of 0.
        // Such a run leaves x in place but still uses up bits, so the loop cannot go on forever.
        // ReadRun keeps to the room it is given, so x ends exactly at the width.
        for (bool black = false; x < width; black = !black) {
            const uint32_t run = ReadRun(bits, black, width - x);
            if (black)
                Paint(row, x, run);
            x += run;
        }
    }
}

} // namespace dov::glib
