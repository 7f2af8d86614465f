#pragma once

#include "document/reading.h"

#include <optional>
#include <string_view>
#include <vector>

namespace dov::qo {

struct CDovCodeline {
    using Record = QODOV_CODELINE;

    QODOV_CODELINE_SOURCE source = QD_CS__UNKNOWN;
    Reading reading;
    std::string fileName;

    // The record points into this object.
    [[nodiscard]] Record ToApi() const;
};

struct CDovBarcode {
    using Record = QODOV_BARCODE;

    QODOV_BARCODE_SOURCE source = QD_BS__UNKNOWN;
    Reading reading;
    std::string fileName;

    [[nodiscard]] Record ToApi() const;
};

// The reader's text is the magnetic codeline, a tab and the optical codeline; either may be absent,
// and each begins with a letter for its font. `askedFont` stands in where the letter names none.
std::optional<CDovCodeline> ParseMagneticCodeline(std::string_view readerText);
std::optional<CDovCodeline> ParseOpticalCodeline(std::string_view readerText,
                                                 QODOV_CODELINE_FONT askedFont);

// Keeps the codeline with the fewest rejects, the earliest of equals. An empty one is the worst.
void KeepBestCodeline(std::vector<CDovCodeline>& codelines);

} // namespace dov::qo
