/*
 * Cuts a font file into records, splits a record into chunks, and builds a font from their numbers
 * and texts. ParseFontFile copies one record at a time into a buffer, and ParseFont reads it
 * through views that hold until the next record replaces it. A record that yields no font is
 * dropped and reading goes on, while a negative result ends the file. Chunk lengths are turned to
 * the host's byte order but the numbers inside are not, so a record in the other order can be
 * stepped over but not used.
 */
#include "recognition/engine/font_record.h"

#include "recognition/engine/network.h"

namespace dov::ocr {
namespace {

constexpr size_t kChunkHead = sizeof(DOV_OCR_CHUNK);

// Copies the bytes out, since a chunk may start at an address that does not suit T. At least
// sizeof(T) bytes must be there; the minimum lengths in kChunkTypes ensure that for headers and
// networks.
template <typename T>
T Load(Bytes bytes) {
    std::array<uint8_t, sizeof(T)> copy{};
    std::copy_n(bytes.begin(), copy.size(), copy.begin());
    return std::bit_cast<T>(copy);
}

Bytes Take(Bytes& bytes, size_t count) {
    const Bytes taken = bytes.first(count);
    bytes = bytes.subspan(count);
    return taken;
}

DOV_OCR_CHUNK LoadChunkHead(Bytes bytes) {
    auto chunk = Load<DOV_OCR_CHUNK>(bytes);
    if (chunk.tag[0] != Ocr_HostOrderTag()) {
        // On a little-endian host, the length bytes 00 1E after the tag "eN" load as 0x1E00 and
        // become 0x001E, which is 30.
        chunk.length = static_cast<uint16_t>(chunk.length << 8 | chunk.length >> 8);
    }
    return chunk;
}

std::string LoadText(Bytes bytes) {
    return {bytes.begin(), std::find(bytes.begin(), bytes.end(), 0)};
}

std::vector<int16_t> LoadNumbers(Bytes bytes) {
    std::vector<int16_t> numbers(bytes.size() / sizeof(int16_t));
    for (int16_t& number : numbers) {
        number = Load<int16_t>(Take(bytes, sizeof number));
    }
    return numbers;
}

struct Chunk {
    int kind; // A `ChunkKind` only when in the host's byte order.
    Bytes bytes;
};

std::vector<Chunk> SplitChunks(Bytes record) {
    std::vector<Chunk> chunks;
    while (record.size() >= kChunkHead) {
        const DOV_OCR_CHUNK head = LoadChunkHead(record);
        const int kind = Ocr_ChunkKind(head);
        // The kind alone does not promise a full head: an end chunk has no minimum length, and one
        // of length 0 would keep this loop in place.
        if (kind <= kChunkEmpty || head.length < kChunkHead || head.length > record.size()) {
            break;
        }
        // Chunks in the host's order land on 1 to 4; those in the other order fall outside, which
        // makes ParseFont refuse the record.
        chunks.push_back({kind - kHostChunks, Take(record, head.length)});
    }
    return chunks;
}

// A chunk that is too short gives a layer that lacks numbers, which `IsSoundNetwork` refuses.
Layer ParseLayer(Bytes bytes) {
    const auto head = Load<NetworkChunk>(Take(bytes, sizeof(NetworkChunk)));
    // The output count sets where the biases end, and the rest of the chunk becomes weights. With
    // 10 outputs and 60 bytes after the head, 20 bytes give 10 biases and 40 give 20 weights.
    const Bytes biases = Take(bytes, std::min(bytes.size(), head.outputCount * sizeof(int16_t)));
    return {.output = {head.width, head.height},
            .planeMask = head.planeMask,
            .window = {head.windowWidth, head.windowHeight},
            .step = {head.stepX, head.stepY},
            .weightPerTap = head.weightMode > 1,
            .endsGroup = head.endsGroup != 0,
            .biases = LoadNumbers(biases),
            .weights = LoadNumbers(bytes)};
}

auto FindChunk(const std::vector<Chunk>& chunks, ChunkKind kind) {
    return std::find_if(chunks.begin(), chunks.end(),
                        [&](const Chunk& chunk) { return chunk.kind == kind; });
}

// Takes the cell size from the first network chunk and the layers from those directly behind it,
// up to one marked as last. A different chunk in between, or no such mark, fails the font. Success
// means at least one layer, which ParseLabels needs.
bool ParseNetwork(const std::vector<Chunk>& chunks, Font& font) {
    auto chunk = FindChunk(chunks, kChunkNetwork);
    if (chunk == chunks.end()) {
        return false;
    }
    const auto input = Load<NetworkChunk>(chunk->bytes);
    font.cell = {input.width, input.height};
    while (++chunk != chunks.end() && chunk->kind == kChunkNetwork) {
        font.layers.push_back(ParseLayer(chunk->bytes));
        if (Load<NetworkChunk>(chunk->bytes).lastLayer != 0) {
            return IsSoundNetwork(font);
        }
    }
    return false;
}

bool ParseLabels(const std::vector<Chunk>& chunks, Font& font) {
    const size_t classes = font.layers.back().biases.size();
    const auto chunk = FindChunk(chunks, kChunkLabels);
    if (chunk == chunks.end()) {
        // With more outputs than default labels the string stays shorter, and Ocr_EvaluateOutputs
        // rejects a winner that has no label.
        font.labels = kDefaultLabels.substr(0, classes);
        return true;
    }
    const Bytes labels = chunk->bytes.subspan(sizeof(LabelsChunk));
    for (size_t i = 0; i < labels.size() && font.labels.size() < classes; i += kBytesPerLabel) {
        font.labels += static_cast<char>(labels[i]);
    }
    return font.labels.size() == classes;
}

} // namespace

int Ocr_ChunkKind(const DOV_OCR_CHUNK& chunk) {
    const std::string_view tag(chunk.tag.data(), chunk.tag.size());
    for (const ChunkType& type : kChunkTypes) {
        if (tag == type.tag && chunk.length >= type.minLength) {
            return type.kind;
        }
    }
    // A known tag with too short a length gets here too: "En" with length 20 is unknown, with
    // length 0 empty.
    return chunk.length == 0 || chunk.tag == DOV_OCR_CHUNK{}.tag ? kChunkEmpty : kChunkUnknown;
}

int Ocr_ReadFontRecord(Bytes& file, std::vector<uint8_t>& record) {
    record.clear();
    const auto store = [&](Bytes bytes) {
        record.insert(record.end(), bytes.begin(), bytes.end());
    };
    int lastKind = kChunkEmpty;
    while (file.size() >= kChunkHead) {
        const Bytes head = Take(file, kChunkHead);
        const DOV_OCR_CHUNK chunk = LoadChunkHead(head);
        const int kind = Ocr_ChunkKind(chunk);
        if (kind <= kChunkEmpty) {
            return kind == kChunkEmpty ? lastKind : kRecordUnreadable;
        }
        // An end chunk of length 0 to 3 counts as a bare head, which keeps the subtraction from
        // wrapping.
        const size_t bodySize = std::max<size_t>(chunk.length, kChunkHead) - kChunkHead;
        if (bodySize > file.size()) {
            return kRecordCutShort;
        }
        const Bytes body = Take(file, bodySize);
        if (record.empty() && kind % kChunkBigEndian != kChunkHeader) {
            return kChunkEmpty;
        }
        if (kind % kChunkBigEndian == kChunkEnd) {
            store(body);
            return kind;
        }
        store(head);
        store(body);
        lastKind = kind;
    }
    return kRecordUnreadable;
}

std::optional<Font> ParseFont(Bytes record) {
    const std::vector<Chunk> chunks = SplitChunks(record);
    const auto foreign = [](const Chunk& chunk) {
        return chunk.kind < kChunkHeader || chunk.kind > kChunkEnd;
    };
    if (chunks.empty() || chunks[0].kind != kChunkHeader ||
        std::any_of(chunks.begin(), chunks.end(), foreign)) {
        return std::nullopt;
    }
    const auto header = Load<HeaderChunk>(chunks[0].bytes);
    Font font;
    font.id = {header.type, header.subtype};
    font.name.assign(header.name.begin(), std::find(header.name.begin(), header.name.end(), '\0'));
    font.version = LoadText(chunks[0].bytes.subspan(sizeof header));
    if (!ParseNetwork(chunks, font) || !ParseLabels(chunks, font)) {
        return std::nullopt;
    }
    return font;
}

std::vector<Font> ParseFontFile(Bytes file) {
    std::vector<Font> fonts;
    std::vector<uint8_t> record;
    // A result of 0 or more means that at least a chunk head was taken from the file, so the loop
    // ends.
    while (Ocr_ReadFontRecord(file, record) >= 0) {
        if (std::optional<Font> font = ParseFont(record)) {
            fonts.push_back(std::move(*font));
        }
    }
    return fonts;
}

} // namespace dov::ocr
