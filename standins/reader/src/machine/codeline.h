// What the magnetic head, the recognition module and the host's reading make of a document.
#pragma once

#include "machine/paper_path.h"

namespace dov::sim {

enum class CodelineState : uint8_t { NotWanted = 0, Pending = 1, Good = 3, Rejects = 5, Empty = 7 };

// The host is to read this document's optical codeline from the strip.
bool OffersStrip(const Hardware& hardware, const Job& job);

// The reader still waits for the host's reading of this document's strip.
bool WaitsForHost(const Hardware& hardware, const Document& document);

CodelineState CodelineStateOf(const Hardware& hardware, const Document& document);

// What the magnetic head picks up from a codeline, font letter first.
Bytes MagneticSignal(const std::string& codeline);

void AddCodelineRoutes(const Hardware& hardware, PaperPath& path, Routes& routes);

} // namespace dov::sim
