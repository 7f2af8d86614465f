// The texts of codelines: choosing between readings, joining them, and telling their fonts.
#pragma once

#include "base/status.h"
#include "device/status_blocks.h"

#include <string>
#include <string_view>

namespace dov::usb {

// A codeline's first character says where it comes from.
inline constexpr char kCmc7Letter = 'C';
inline constexpr char kE13bLetter = 'E';
inline constexpr char kTaggedLetter = 'O'; // a record of several readings
inline constexpr char kOpticalLetter = 'o';

inline constexpr std::string_view kNothingRead = "-";
inline constexpr char kReject = '?'; // in place of a character that could not be read

enum class Choice { Neither, First, Second };

// An empty reading loses. Otherwise the one with fewer rejects for each good character wins, and
// of two equal ones the second.
Choice ChooseBetterReading(std::string_view first, std::string_view second);

// The winner itself; empty when both are.
std::string_view BetterReading(std::string_view first, std::string_view second);

// The reader's codeline and the host's reading: the better one, or with `combined` both, parted by
// a tab. DOV_ST_BAD_VALUE when the result would not fit DOV_CODELINE_SIZE.
DOV_STATUS MergeReadings(std::string_view reader, std::string_view host, bool combined,
                         std::string& text);

// Replaces a tagged record by its best segment, with that segment's letter in front.
CodelineState Dev_ParseCodelineRecord(uint16_t fontCode, std::string& text);

// The optical font code in bits 0 to 7, cleared of what has no meaning, and the magnetic one above.
uint16_t CodelineFontCode(const DecodeBlock& decode);

// A bit for each font that these decode settings select.
uint32_t DecodeFlags(uint8_t magneticFonts, uint8_t opticalFonts);

// The bits of the fonts that the codeline may be in.
uint32_t Dev_GetCodelineFlags(std::string_view text, uint32_t decodeFlags);

} // namespace dov::usb
