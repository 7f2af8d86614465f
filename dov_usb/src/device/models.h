#pragma once

#include <cstdint>
#include <string_view>

namespace dov::usb {

// The value is the model code.
enum class Model : uint32_t {
    Unknown = 0,
    DOV1350 = 1350,
    DOV5200 = 5200,
    DOV5205 = 5205,
    DOV5205AF = 5700,
    DOV6203 = 6203,
    DOV6203AF = 6500,
    DOV6204 = 6204,
    DOV6204AF = 6600,
    DOV6205 = 6205,
    DOV6205AF = 6700,
    DOV6210 = 6210,
    DOV7200 = 7200,
    DOV7205 = 7205,
    DOV7206 = 7206,
    DOV7210 = 7210,
    DOV7211 = 7211,
    DOV8200 = 8200,
    DOV8205 = 8205,
    DOV8210 = 8210,
    DOV9200 = 9200,
};

Model ModelNamed(std::string_view productName);

} // namespace dov::usb
