// Straightening the strip of a cheque fed askew, before the engine reads it.
#pragma once

#include <cstdint>
#include <span>

namespace dov::usb {

// A cheque fed askew shows the reader's dark bed beyond its edge, in wedges above or below the
// line, and a codeline that climbs or falls from one end of the strip to the other. The engine
// takes the dark bed for ink and fits its boxes to level lines, so that it loses characters on
// such a line (the dash first, whose box is too small to hold a line together).
//
// `samples` holds `width` scan lines of `height` samples, 255 where the strip's margins were made
// white. When the line's ink lies askew by more than six rows from end to end, the bed beyond the
// paper becomes white and each scan line is moved up or down so that the line runs level along the
// strip's middle row, with white where a scan line is moved away from; otherwise nothing changes.
void Ocr_StraightenStrip(std::span<uint8_t> samples, uint32_t width, uint32_t height);

} // namespace dov::usb
