// The layout of a font file ("*.en"): records, each a sequence of chunks.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace dov::ocr {

// The tag's first letter: 'E' when numbers come least significant byte first, else 'e'.
constexpr char Ocr_HostOrderTag() {
    return std::endian::native == std::endian::little ? 'E' : 'e';
}

struct DOV_OCR_CHUNK {
    std::array<char, 2> tag{};
    uint16_t length = 0; // Of the whole chunk.
};

// The kinds of a chunk with its most significant bytes first are these plus `kChunkBigEndian`.
enum ChunkKind : int {
    kChunkUnknown = -1,
    kChunkEmpty = 0,
    kChunkHeader = 1,
    kChunkNetwork = 2,
    kChunkLabels = 3,
    kChunkEnd = 4,
};
inline constexpr int kChunkBigEndian = 10;

struct ChunkType {
    std::string_view tag;
    int kind;
    uint16_t minLength;
};

inline constexpr std::array<ChunkType, 8> kChunkTypes{{
    {"En", kChunkHeader, 30},
    {"Ed", kChunkNetwork, 40},
    {"Eo", kChunkLabels, 8},
    {"Ef", kChunkEnd, 0},
    {"eN", kChunkBigEndian + kChunkHeader, 30},
    {"eD", kChunkBigEndian + kChunkNetwork, 40},
    {"eO", kChunkBigEndian + kChunkLabels, 8},
    {"eF", kChunkBigEndian + kChunkEnd, 0},
}};

// What is added to a `ChunkKind` in the only fonts that this host can use.
inline constexpr int kHostChunks = Ocr_HostOrderTag() == 'E' ? 0 : kChunkBigEndian;

// Followed by the version text.
struct HeaderChunk {
    DOV_OCR_CHUNK chunk;
    uint8_t type = 0;
    uint8_t subtype = 0;
    std::array<char, 16> name{};
};
static_assert(sizeof(HeaderChunk) == 22);

// Followed by the biases and the weights. A record's first one only gives the cell size.
struct NetworkChunk {
    DOV_OCR_CHUNK chunk;
    uint8_t endsGroup = 0;
    uint8_t lastLayer = 0;
    std::array<uint8_t, 6> unused{};
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t windowWidth = 0;
    uint16_t windowHeight = 0;
    uint16_t stepX = 0;
    uint16_t stepY = 0;
    uint32_t planeMask = 0;
    uint32_t unused2 = 0;
    uint16_t outputCount = 0;
    uint16_t weightMode = 0; // Above 1: a weight for each tap of the window.
};
static_assert(sizeof(NetworkChunk) == 36);

// Followed by `kBytesPerLabel` bytes for each output, the first of which is its character.
struct LabelsChunk {
    DOV_OCR_CHUNK chunk;
    uint16_t unused = 0;
};
static_assert(sizeof(LabelsChunk) == 6);
inline constexpr size_t kBytesPerLabel = 2;

// The labels of a font that has no labels chunk.
inline constexpr std::string_view kDefaultLabels = "0123456789<+>ABCDEFGHIJKLMNOPQRSTUVWXYZ/&";

} // namespace dov::ocr
