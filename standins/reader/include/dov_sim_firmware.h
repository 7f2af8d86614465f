// The conventions of firmware files and of the recognition module's loader, as the simulated
// reader's firmware keeps them: the twin of what the device library holds. Tests write firmware
// files with them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dov::sim::firmware {

// Boot formats, named at the start of an S0 record's data. Those for a model have its name
// kModelNameOffset hex digits into the data, ended by a zero byte.
inline constexpr std::string_view kFormatClassic = "DVBOOT0";  // reader kind 0x80 (0x81: DOV5200)
inline constexpr std::string_view kFormatCompactA = "DVBOOT2"; // 0x82
inline constexpr std::string_view kFormatCompactB = "DVBOOT3"; // 0x83
inline constexpr std::string_view kFormatDual = "DVBOOT4";     // 0x84
inline constexpr std::string_view kFormatA4 = "DVBOOT5";       // 0x85
inline constexpr std::string_view kFormatUnified = "DVBOOT6";  // 0x86
inline constexpr std::string_view kFormatA4Host = "DVBOOT8";   // 0x88
inline constexpr std::string_view kFormatCompactC = "DVBOOT7"; // 0x87
inline constexpr size_t kModelNameOffset = 16;

inline constexpr std::string_view kFormatAuxiliary = "DVAUX";
inline constexpr std::string_view kFormatModule9302 = "DVOCR2";
inline constexpr std::string_view kFormatModule9300 = "DVOCR0";
inline constexpr std::string_view kFormatModule9300Old = "DVMOD0";
inline constexpr std::string_view kFormatModule9303 = "DVOCR3";

// The first record of an image for recognition module 9300, which names it without an S0 record.
inline constexpr std::string_view kModule9300FirstRecord =
    "S2250040005A514C7B766D181702393423DED5C0FFEAE19C8B86BDA8A7524944736E65100F3A10";

// The module's loader starts an application only behind its marker.
inline constexpr std::array<uint8_t, 4> kModuleMarker9300 = {0x4F, 0x4B, 0x93, 0x00};
inline constexpr std::array<uint8_t, 4> kModuleMarker9303 = {0x4F, 0x4B, 0x93, 0x03};
inline constexpr uint32_t kMarkerAddress9300 = 114684;
inline constexpr uint32_t kMarkerAddress9303 = 0x10000;

} // namespace dov::sim::firmware
