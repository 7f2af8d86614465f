// The reader behind its USB port: the units, and the routes by which commands reach them.
//
// A unit adds its routes when it is built. One that behaves otherwise on some readers adds its own
// afterwards, in the constructor here, and so replaces them.
#pragma once

#include "machine/badge.h"
#include "machine/downloads.h"
#include "machine/loader.h"
#include "machine/paper_path.h"
#include "machine/recognition_module.h"
#include "machine/serial_port.h"
#include "machine/text_channel.h"

namespace dov::sim {

struct Machine {
    explicit Machine(const Config& config);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The reply data, at its full length. Throws `Breach`.
    Bytes Serve(const Command& command);
    void PowerOn();

    Routes routes;
    Hardware hardware;
    Settings settings;
    TextChannel text;
    Downloads downloads;
    PaperPath path;
    BadgeReader badge;
    Bytes debugData;
    SerialPort serial{settings};
    Loader loader;
    RecognitionModule module;
};

// The read-only registers: reader status, sorter, document block and document information.
void AddStatusRoutes(Machine& machine);

// The image pages, the strip and the calibration tables.
void AddImageRoutes(Machine& machine);

// The older generation's image pages, in place of the newer ones.
void AddOlderImageRoutes(Machine& machine);

// The older generation's strip for the host, in place of the newer one.
void AddOlderStripRoutes(Machine& machine);

// The older colour sensor lights each scan line in one colour, red first; the host takes the other
// two from the neighbouring lines. Keeps that colour's plane of each line of `planes` planes.
// With half as many samples, blue comes before green.
Bytes OneColourALine(const Bytes& lines, size_t planes, size_t samples, bool halfSamples);

// One read of a page that the host takes in pieces. `sense` makes the whole page at its first read.
Bytes ServePiece(Document& document, uint8_t page, size_t size,
                 const std::function<Bytes()>& sense);

// The serial port's settings and data. The older generation keeps its settings where the newer
// has the document information.
void AddSerialRoutes(Machine& machine);

} // namespace dov::sim
