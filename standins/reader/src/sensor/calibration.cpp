#include "sensor/calibration.h"

#include "paper/scramble.h"

#include <algorithm>

namespace dov::sim {
namespace {

struct IdRange {
    int first, last;
    bool contains(int id) const { return id >= first && id <= last; }
};

constexpr IdRange kOlderTables = {96, 105};
constexpr IdRange kNewerTables[] = {{96, 105}, {128, 143}, {176, 183}, {192, 203}, {208, 219}};
constexpr IdRange kSecondSet[] = {{144, 153}, {160, 171}};
constexpr IdRange kDarkTables[] = {{128, 143}, {160, 171}, {208, 219}};

bool Among(std::span<const IdRange> ranges, int id) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const IdRange& range) { return range.contains(id); });
}

int GainShift(const Hardware& hardware) {
    const int mode = hardware.shadingMode();
    return mode == 6 ? 2 : mode >= 4 ? 1 : 0;
}

// 32 to 158 in 1/256: the light falls off towards both ends, and each element differs. With at
// least 32, white paper on the highest dark level still fits a byte.
int ExtraGain(int table, int element, int elements) {
    const int fromMiddle = 2 * element - elements;
    const int fallOff = 48 * fromMiddle * fromMiddle / (elements * elements);
    return 32 + fallOff + static_cast<int>(Scramble(table) % 32) +
           static_cast<int>(Scramble(table << 16 | element) % 48);
}

// 4 to 26.
int DarkLevel(int table, int element) {
    return 4 + static_cast<int>(Scramble(table) % 8 + Scramble(table << 16 | element) % 16);
}

} // namespace

std::vector<uint8_t> CalibrationTableIds(const Hardware& hardware) {
    std::vector<uint8_t> ids;
    for (int id = 0; id < 256; ++id) {
        const bool second = hardware.hasSecondScanUnit() && Among(kSecondSet, id);
        if (hardware.older() ? kOlderTables.contains(id) : second || Among(kNewerTables, id))
            ids.push_back(static_cast<uint8_t>(id));
    }
    return ids;
}

Bytes CalibrationTable(const Hardware& hardware, uint8_t id) {
    const int size = Among(kSecondSet, id) ? hardware.secondTableSize() : hardware.sensorElements();
    const bool dark = Among(kDarkTables, id);
    const int shift = GainShift(hardware);
    Bytes table(size);
    for (int i = 0; i < size; ++i)
        table[i] = static_cast<uint8_t>(dark ? DarkLevel(id, i) : ExtraGain(id, i, size) >> shift);
    return table;
}

Response::Response(const Hardware& hardware, uint8_t gainTable, uint8_t darkTable, int firstElement,
                   int step, int samples)
    : sensitivity_(samples), dark_(samples) {
    const Bytes gain = CalibrationTable(hardware, gainTable);
    // The older sensor takes off its own dark level.
    const Bytes dark =
        hardware.older() ? Bytes(gain.size()) : CalibrationTable(hardware, darkTable);
    for (int s = 0; s < samples; ++s) {
        const int element = firstElement + s * step;
        const int factor = 256 + (gain.at(element) << GainShift(hardware));
        sensitivity_[s] = static_cast<uint16_t>(256 * 65536 / factor);
        dark_[s] = dark.at(element);
    }
}

// The host computes floor((raw - dark) x factor / 256). It comes closest to a brightness v with
// raw - dark = round((v + 1/2) x 256 / factor), which is worked out here in 1/256.
void Response::Apply(uint8_t* line) const {
    const uint16_t* sensitivity = sensitivity_.data();
    const uint8_t* dark = dark_.data();
    for (size_t s = 0, samples = dark_.size(); s < samples; ++s) {
        const auto light = static_cast<uint16_t>(line[s] << 8 | 128);
        const auto signal = static_cast<uint16_t>(uint32_t{light} * sensitivity[s] >> 16);
        line[s] = static_cast<uint8_t>(dark[s] + ((signal + 128) >> 8));
    }
}

} // namespace dov::sim
