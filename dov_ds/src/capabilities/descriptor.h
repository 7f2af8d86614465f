#pragma once

#include <twain.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/named.h"
#include "capabilities/units.h"
#include "capabilities/value.h"

namespace dov::ds {

class CCap;

inline constexpr TW_UINT32 kReadOnly = TWQC_GET | TWQC_GETDEFAULT | TWQC_GETCURRENT;
inline constexpr TW_UINT32 kNegotiable = kReadOnly | TWQC_SET | TWQC_RESET;

// What a capability is and may be. Each live capability has a copy of its own, so that neither a
// change of unit nor a reader's model leaves a trace in the next opening.
struct CDescCap {
    enum class Family : uint8_t { SingleScalar, MultiScalar, SingleVector };

    TW_UINT16 id = 0;
    std::string_view name; // Also its key in the settings file.
    Family family = Family::SingleScalar;
    TW_UINT16 itemType = TWTY_UINT16;
    TW_UINT32 operations = kNegotiable;

    // The allowed values, in the order shown. Empty: a single value may be anything from
    // `minimum` to `maximum`, and a vector's elements anything at all.
    CValVector allowed;
    CVal minimum;
    CVal maximum;
    CValVector defaults; // One value, but any number for a vector.

    UnitKind unitKind = UnitKind::None;
    Units writtenIn = Units::Inches; // The unit of the four fields above.

    std::vector<Named> valueNames; // Empty: the settings file takes numbers.
    std::vector<TW_UINT16> dependents;

    bool narrowable = false; // The application may set a TW_ENUMERATION.
    // A value that is not allowed is put right instead of refused: an enumeration takes its
    // nearest entry, a vector drops the element.
    bool adjusts = false;
    bool registered = true; // False: known by name, answered as unsupported.

    [[nodiscard]] std::unique_ptr<CCap> CreateCap() const;
};

} // namespace dov::ds
