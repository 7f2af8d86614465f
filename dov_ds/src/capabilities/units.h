#pragma once

#include <twain.h>

#include <cstdint>

#include "capabilities/value.h"

namespace dov::ds {

inline constexpr double kCentimetersPerInch = 2.54;

// The values of ICAP_UNITS that the source offers.
enum class Units : uint8_t { Inches = TWUN_INCHES, Centimeters = TWUN_CENTIMETERS };

// How a capability's values follow a change of unit.
enum class UnitKind : uint8_t { None, Length, Resolution };

TW_FIX32 ConvertFix32Units(TW_FIX32 value, UnitKind kind, Units from, Units to);
TW_FRAME ConvertFrameUnits(const TW_FRAME& frame, Units from, Units to);
CVal ConvertUnits(const CVal& value, UnitKind kind, Units from, Units to);
CValVector ConvertUnits(CValVector values, UnitKind kind, Units from, Units to);

} // namespace dov::ds
