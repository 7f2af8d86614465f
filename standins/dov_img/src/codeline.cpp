#include "reading.h"

namespace dov::img {

// No fonts are installed yet, so no line is ever found.
void StartCodelineEngines(const DI_INIT_PARAMS&) {}

std::vector<Reading> ReadCodeline(const Image&, const DI_OCR_PARAMS&) {
    return {};
}

} // namespace dov::img
