// One session at the device library's door (open, register reads, one document with its codeline
// and both images, close) while the simulated reader's replies are altered as an input says.
//
// An input is a few bytes of choices, then alterations until its end:
//
//     byte  reader: an index in the list of readers, modulo its size
//     byte  bit 0: colour images; bit 1: a small buffer for images; bit 2: the session attaches
//           and opens the reader afresh, with the alterations from its first request on, and closes
//           it. Without bit 2 the open is left alone: a reader opened before is restarted, its
//           settings are read again, and the alterations start with the first register read
//           bit 3: both codelines, the optical one as tagged readings; bit 4: a window image too
//     each alteration:
//       byte  bits 0-1 Operation; bit 2 by kind, else by place; bit 3 a data page (0x94), else a
//             register (0x92); bits 4-5 how many replies of that kind in a row, less one
//       by kind: byte arg, byte occurrence (0 is the first reply of that kind)
//       by place: 2 bytes, the request's place among all the session's requests, from 0
//       3 bytes  offset: where to overwrite, the new length, or the transfer to spoil
//       byte  length, then that many bytes
//
// Numbers are big-endian. An alteration that the input cuts short is left out.
#pragma once

#include "dov_sim.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dov::fuzz {

using Bytes = std::vector<uint8_t>;

enum class Operation : uint8_t {
    Replace,       // the reply becomes the bytes
    Overwrite,     // the bytes go over the reply from the offset on (at most its end)
    Resize,        // the reply is cut or lengthened to the offset, with the first byte or 0
    SpoilTransfer, // the offset-th transfer from the start of the session fails as the first
                   // byte says: fail, short, garble or mislabel
};

struct Alteration {
    Operation operation = Operation::Overwrite;
    bool byKind = true;
    bool dataPage = false;
    uint8_t count = 1; // replies in a row, 1 to 4
    uint8_t arg = 0;
    uint8_t occurrence = 0;
    uint16_t place = 0;
    uint32_t offset = 0;
    Bytes bytes;
};

struct Session {
    uint8_t reader = 0;
    bool colour = false;
    bool smallBuffer = false;
    bool alterOpen = false;
    bool bothCodelines = false;
    bool window = false;
    std::vector<Alteration> alterations;
};

Session Parse(std::span<const uint8_t> input);
Bytes Encode(const Session& session);

size_t ReaderCount();

// A request and the reply that the reader served, before any alteration.
struct Served {
    sim::Exchange request;
    Bytes reply;
};

// Runs the session and gives the requests that the reader served. Aborts when the library breaks
// its own contract: a buffer overrun that the sanitizers would not see, a handle left open, a
// reader that cannot be closed or used again once it tells the truth.
std::vector<Served> Run(const Session& session);

} // namespace dov::fuzz
