// What the host stores in the reader: inkjet fonts and text tables.
#pragma once

#include "machine/command.h"
#include "machine/hardware.h"
#include "machine/record.h"

namespace dov::sim {

class Downloads {
public:
    Downloads(const Hardware& hardware, Routes& routes);

    bool chunkStored() const { return chunkStored_; }
    // Printers count from 1; a number outside 1 to 3 makes at() throw std::out_of_range.
    const Bytes& font(int printer) const { return fonts_.at(printer - 1); }
    std::vector<std::string> tableBlocks() const { return tableBlocks_.entries(); }

private:
    void StoreFont(Bytes& font, const Bytes& payload);
    void StoreTableBlock(const Bytes& block);
    Bytes TableStatus() const;

    // The most bytes in one table block: 4093 on the older generation, 1024 on the newer.
    size_t blockLimit_;
    std::array<Bytes, 3> fonts_;
    // Set by the announcing order and spent by the next font payload, whichever printer that is
    // for.
    bool chunkAnnounced_ = false;
    bool chunkStored_ = false;
    Record<std::string> tableBlocks_;
    uint8_t blockNumber_ = 0;
    uint16_t linesAccepted_ = 0;
};

} // namespace dov::sim
