/*
 * Registers routes that turn download commands into stored state. A font arrives either whole in
 * one payload or, after an announcing order, as one chunk of a sequence. Table blocks are recorded
 * and counted, and a status read reports the counts. A malformed chunk or table block throws
 * Breach before the stored data changes.
 */
#include "machine/downloads.h"

#include <algorithm>

namespace dov::sim {
namespace {

constexpr uint8_t kAnnounceChunk = 0x21;
constexpr uint8_t kFontDataIds[] = {19, 21, 23};
enum ChunkHeader : size_t { kChunkMark = 1, kChunkOffset = 4, kChunkHeaderSize = 32 };
constexpr size_t kChunkLimit = 4096;

constexpr uint8_t kTable = 0x70; // both the data page and its status register
enum TableField : size_t { kState = 0, kBlockNumber = 4, kLinesAccepted = 6, kStatusSize = 10 };

} // namespace

Downloads::Downloads(const Hardware& hardware, Routes& routes)
    : blockLimit_(hardware.older() ? 4093 : 1024) {
    // One announcement covers one font payload. It also clears the stored mark, which then speaks
    // for the chunk that is expected next.
    routes.OnOrder(Cmd::Control, kAnnounceChunk, [this](const Command&) {
        chunkAnnounced_ = true;
        chunkStored_ = false;
    });
    for (size_t printer = 0; printer < fonts_.size(); ++printer) {
        routes.OnOrder(Cmd::SendData, kFontDataIds[printer], [this, printer](const Command& c) {
            StoreFont(fonts_[printer], c.payload);
        });
    }
    routes.OnOrder(Cmd::SendData, kTable, [this](const Command& c) { StoreTableBlock(c.payload); });
    routes.OnRequest(Cmd::ReadRegister, kTable, [this](const Command&) { return TableStatus(); });
}

void Downloads::StoreFont(Bytes& font, const Bytes& payload) {
    // The announcement is spent whatever follows, so a refused chunk must be announced again. Sent
    // again without that, it would replace the whole font, header included.
    if (!std::exchange(chunkAnnounced_, false)) {
        font = payload;
        return;
    }
    if (payload.size() < kChunkHeaderSize || payload.size() > kChunkHeaderSize + kChunkLimit ||
        payload[kChunkMark] != 1)
        throw Breach{"malformed font chunk"};
    const uint32_t offset = GetBe32(payload, kChunkOffset);
    // Offset 0 starts the font afresh. Other chunks must begin where the stored bytes end: after
    // 4096 and 100 bytes, the next offset is 4196.
    if (offset == 0)
        font.clear();
    if (offset != font.size())
        throw Breach{"font chunk out of sequence"};
    font.insert(font.end(), payload.begin() + kChunkHeaderSize, payload.end());
    chunkStored_ = true;
}

void Downloads::StoreTableBlock(const Bytes& block) {
    if (block.empty() || block.size() > blockLimit_ || block.back() != '\n')
        throw Breach{"a table block is whole lines, within the block limit"};
    tableBlocks_.Add(ToText(block));
    linesAccepted_ += static_cast<uint16_t>(std::count(block.begin(), block.end(), '\n'));
    // Runs from 1 to 255 and skips 0 when it wraps: 255 % 255 + 1 = 1. So 0 means that no block
    // has come yet.
    blockNumber_ = static_cast<uint8_t>(blockNumber_ % 255 + 1);
}

Bytes Downloads::TableStatus() const {
    Bytes status(kStatusSize);
    status[kState] = 1;
    status[kBlockNumber] = blockNumber_;
    PutBe16(status, kLinesAccepted, linesAccepted_);
    return status;
}

} // namespace dov::sim
