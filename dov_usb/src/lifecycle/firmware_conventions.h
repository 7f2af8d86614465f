// What firmware files and the recognition module's loader agree on that the host cannot find out.
// These are this build's own values: each must be set to those of a real reader's firmware before
// that reader is flashed. docs/firmware.md lists them, and
// standins/reader/include/dov_sim_firmware.h holds the simulated reader's twin.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dov::usb::fw {

// The boot formats that an S0 record names at the start of its data. A format that names a model
// has its name kModelNameOffset hex digits into the data, as text like the format's, ended by a
// zero byte or by the end of the data.
inline constexpr std::string_view kFormatClassic = "DVBOOT0";  // reader kind 0x80, 0x81 for 5200
inline constexpr std::string_view kFormatCompactA = "DVBOOT2"; // 0x82
inline constexpr std::string_view kFormatCompactB = "DVBOOT3"; // 0x83
inline constexpr std::string_view kFormatDual = "DVBOOT4";     // 0x84
inline constexpr std::string_view kFormatA4 = "DVBOOT5";       // 0x85
inline constexpr std::string_view kFormatUnified = "DVBOOT6";  // 0x86
inline constexpr std::string_view kFormatA4Host = "DVBOOT8";   // 0x88
inline constexpr std::string_view kFormatCompactC = "DVBOOT7"; // 0x87
inline constexpr size_t kModelNameOffset = 16;

// The formats that name no model but a target of their own.
inline constexpr std::string_view kFormatAuxiliary = "DVAUX";
inline constexpr std::string_view kFormatModule9302 = "DVOCR2";
inline constexpr std::string_view kFormatModule9300 = "DVOCR0";
inline constexpr std::string_view kFormatModule9300Old = "DVMOD0";
inline constexpr std::string_view kFormatModule9303 = "DVOCR3";

// The target code of the auxiliary firmware, which has no model name.
inline constexpr uint32_t kAuxiliaryTarget = 9400;

// An image for recognition module 9300 may lack an S0 record: this, its first record, names it.
inline constexpr std::string_view kModule9300FirstRecord =
    "S2250040005A514C7B766D181702393423DED5C0FFEAE19C8B86BDA8A7524944736E65100F3A10";

// Written last into a recognition module's memory: the loader starts an image only behind it.
inline constexpr std::array<uint8_t, 4> kModuleMarker9300 = {0x4F, 0x4B, 0x93, 0x00};
inline constexpr std::array<uint8_t, 4> kModuleMarker9303 = {0x4F, 0x4B, 0x93, 0x03};

} // namespace dov::usb::fw
