// The unevenness of the sensor, and the tables that tell the host of it.
#pragma once

#include "machine/hardware.h"

namespace dov::sim {

// The tables that this reader holds.
std::vector<uint8_t> CalibrationTableIds(const Hardware& hardware);

// One byte for each sensor element. No two tables are alike, so a wrong one shows in the image.
Bytes CalibrationTable(const Hardware& hardware, uint8_t id);

// How a run of sensor elements answers to light: the inverse of the host's shading correction.
class Response {
public:
    Response(const Hardware& hardware, uint8_t gainTable, uint8_t darkTable, int firstElement,
             int step, int samples);

    // Turns one scan line of brightness values into raw samples, in place.
    void Apply(uint8_t* line) const;

private:
    std::vector<uint16_t> sensitivity_; // in 1/65536
    Bytes dark_;
};

} // namespace dov::sim
