/*
 * Looks up the names of public constants and of their enumeration types by linear search.
 * GetEnumeration picks the kRegistry entry for a type, and GetName searches that entry's table
 * through FindName. An unknown type and an unknown value raise different errors, whereas FindName
 * alone answers null.
 */
#include "base/names.h"

#include "base/error.h"

namespace dov::qo {
namespace {

struct Enumeration {
    QODOV_ENUM_TYPE type;
    const char* name;
    NameTable values;
};

// ENUMERATION(ERROR, kErrorNames) gives { QD_ET__ERROR, "QODOV_ERROR", kErrorNames }, so the first
// argument must be spelled as in the QD_ET__ constant.
#define ENUMERATION(type, values)                                                                  \
    { QD_ET__##type, "QODOV_" #type, values }
constexpr Enumeration kRegistry[] = {
    ENUMERATION(ERROR, kErrorNames),
    ENUMERATION(MACHINE_MODEL, kModelNames),
    ENUMERATION(MACHINE_INTERFACE, kInterfaceNames),
    ENUMERATION(CODELINE_SOURCE, kCodelineSourceNames),
    ENUMERATION(CODELINE_FONT, kFontNames),
    ENUMERATION(IMAGE_SOURCE, kImageSourceNames),
    ENUMERATION(IMAGE_TYPE, kImageTypeNames),
    ENUMERATION(IMAGE_FORMAT, kImageFormatNames),
    ENUMERATION(BARCODE_SOURCE, kBarcodeSourceNames),
    ENUMERATION(BARCODE_TYPE, kBarcodeTypeNames),
    ENUMERATION(COMMAND, kCommandNames),
    ENUMERATION(BEEP_FREQUENCY, kBeepNames),
    ENUMERATION(REFERENCE_CORNER, kCornerNames),
    ENUMERATION(FRAME_ORIENTATION, kFrameOrientationNames),
};
#undef ENUMERATION

// A new enumeration type needs an entry in kRegistry too, or it is refused here as invalid.
const Enumeration& GetEnumeration(QODOV_ENUM_TYPE type) {
    for (const Enumeration& enumeration : kRegistry)
        if (enumeration.type == type)
            return enumeration;
    throw CExceptionGeneric(QD_ERR__BAD_VALUE__INVALID_ENUMERATION_TYPE);
}

} // namespace

const char* FindName(NameTable names, int32_t value) noexcept {
    for (const NamedValue& entry : names)
        if (entry.value == value)
            return entry.name;
    return nullptr;
}

const char* GetName(NameTable names, int32_t value, QODOV_ERROR ifUnnamed, SourcePosition where) {
    const char* name = FindName(names, value);
    // Passing `where` on makes the log name the caller instead of this function.
    Require(name != nullptr, ifUnnamed, where);
    return name;
}

const char* GetEnumTypeName(QODOV_ENUM_TYPE type) {
    return GetEnumeration(type).name;
}

const char* GetEnumValueName(QODOV_ENUM_TYPE type, int32_t value) {
    return GetName(GetEnumeration(type).values, value,
                   QD_ERR__BAD_VALUE__INVALID_ENUMERATION_VALUE);
}

// FindName on the empty table gives null whatever the value.
NameTable InfoValueNames(QODOV_INFO info) noexcept {
    switch (info) {
    case QD_INF__MACHINE_MODEL: return kModelNames;
    case QD_INF__SCAN_SIZE: return kScanSizeNames;
    default: return {};
    }
}

} // namespace dov::qo
