/*
 * Converts values between inches and centimeters; the list and frame forms come down to
 * ConvertFix32Units for each number. With a unit kind other than None, a value must be a frame or
 * a fixed-point number, or fix32() throws.
 */
#include "capabilities/units.h"

namespace dov::ds {

TW_FIX32 ConvertFix32Units(TW_FIX32 value, UnitKind kind, Units from, Units to) {
    if (kind == UnitKind::None || from == to)
        return value;
    // Lengths grow towards centimeters and resolutions shrink: 10 inches become 25.4 cm, but 300
    // dots per inch become about 118.11 per cm. Towards inches both turn round.
    const bool grows = (kind == UnitKind::Length) == (to == Units::Centimeters);
    const double number = Fix32ToDouble(value);
    return DoubleToFix32(grows ? number * kCentimetersPerInch : number / kCentimetersPerInch);
}

TW_FRAME ConvertFrameUnits(const TW_FRAME& frame, Units from, Units to) {
    const auto edge = [=](TW_FIX32 value) {
        return ConvertFix32Units(value, UnitKind::Length, from, to);
    };
    return {edge(frame.Left), edge(frame.Top), edge(frame.Right), edge(frame.Bottom)};
}

CVal ConvertUnits(const CVal& value, UnitKind kind, Units from, Units to) {
    if (kind == UnitKind::None)
        return value;
    if (value.isFrame())
        return ConvertFrameUnits(value.frame(), from, to);
    return ConvertFix32Units(value.fix32(), kind, from, to);
}

CValVector ConvertUnits(CValVector values, UnitKind kind, Units from, Units to) {
    for (CVal& value : values)
        value = ConvertUnits(value, kind, from, to);
    return values;
}

} // namespace dov::ds
