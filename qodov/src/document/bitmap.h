#pragma once

#include "document/adjust.h"

#include <memory>
#include <span>
#include <string_view>

namespace dov::qo {

// A whole BMP file in memory.
class Bitmap {
public:
    // Decodes what DOV_ReceiveImage delivered.
    static Bitmap Convert(std::span<const uint8_t> raw);

    [[nodiscard]] std::string_view file() const;
    [[nodiscard]] const void* header() const;
    [[nodiscard]] const uint8_t* pixels() const;
    [[nodiscard]] ImageGeometry geometry() const;

private:
    std::unique_ptr<uint8_t[]> bytes_;
};

// The count of colours in a bitmap information header.
uint32_t ColoursUsed(const void* header);

} // namespace dov::qo
