// From the bytes of a font file to fonts.
#pragma once

#include "recognition/engine/font.h"
#include "recognition/engine/font_format.h"

#include <optional>

namespace dov::ocr {

using Bytes = std::span<const uint8_t>;

inline constexpr int kRecordUnreadable = -1; // An unknown chunk, or the end of the file.
inline constexpr int kRecordCutShort = -3;

// The chunk's kind; its length is in the host's byte order.
int Ocr_ChunkKind(const DOV_OCR_CHUNK& chunk);

// Moves one record from the front of `file` to `record`, and returns the kind of its last chunk.
// 0 means that a chunk outside any record was skipped, and less that the file ends here.
int Ocr_ReadFontRecord(Bytes& file, std::vector<uint8_t>& record);

// Nothing when the record is in the other byte order, or its pieces do not fit each other.
std::optional<Font> ParseFont(Bytes record);

// The usable fonts of a file, up to its first damaged record.
std::vector<Font> ParseFontFile(Bytes file);

} // namespace dov::ocr
