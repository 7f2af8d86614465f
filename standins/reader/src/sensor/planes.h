// The reader's image pages, and the light and calibration of each of their planes.
#pragma once

#include "machine/settings.h"
#include "paper/light.h"

namespace dov::sim {

enum class Content { Visible, Strip, Window1, Window2, LampOff, Ultraviolet, Infrared };

struct ImagePage {
    uint8_t number;
    Side side;
    Content content;
    int kindBit; // in the document information
};

inline constexpr uint8_t kStripPage = 0x30;

inline constexpr ImagePage kImagePages[] = {
    {0x20, Side::Front, Content::Visible, 0},     {0x21, Side::Rear, Content::Visible, 0},
    {0x22, Side::Front, Content::LampOff, 4},     {0x23, Side::Rear, Content::LampOff, 4},
    {0x24, Side::Front, Content::Ultraviolet, 5}, {0x25, Side::Rear, Content::Ultraviolet, 5},
    {0x26, Side::Front, Content::Infrared, 6},    {0x27, Side::Rear, Content::Infrared, 6},
    {kStripPage, Side::Front, Content::Strip, 1}, {0x31, Side::Front, Content::Window1, 2},
    {0x32, Side::Front, Content::Window2, 3},
};

struct Plane {
    Light light;
    uint8_t gainTable;
    uint8_t darkTable;
};

bool IsScanned(const Hardware& hardware, const Job& job, const ImagePage& page);

// In the order of the wire. At half speed along the transport the colours come in another order.
std::vector<Plane> PlanesOf(const Hardware& hardware, const Job& job, const ImagePage& page,
                            bool halfResolution);

} // namespace dov::sim
