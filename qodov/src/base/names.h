// The name of every public constant, made from the lists in qodov.h.
#pragma once

#include "base/log.h"
#include "qodov.h"

#include <span>

namespace dov::qo {

// `name` points to a string literal, so it stays valid for the whole run and is not to be freed.
struct NamedValue {
    int32_t value;
    const char* name;
};

using NameTable = std::span<const NamedValue>;

// Takes the first field of a list entry and ignores the rest, so lists with different numbers of
// fields can share it. An entry named QD_CF__CMC7 becomes {QD_CF__CMC7, "QD_CF__CMC7"}, and the
// comma after the last one is allowed in an initialiser.
#define QO_NAMED(name, ...) {name, #name},
// A new entry in a qodov.h list reaches its table without a change here. FindName goes through a
// table in list order, so of two entries with the same value the first gives the name.
inline constexpr NamedValue kErrorNames[] = {QODOV_ERRORS(QO_NAMED)};
inline constexpr NamedValue kModelNames[] = {QODOV_MACHINE_MODELS(QO_NAMED)};
inline constexpr NamedValue kInterfaceNames[] = {QODOV_MACHINE_INTERFACES(QO_NAMED)};
inline constexpr NamedValue kCodelineSourceNames[] = {QODOV_CODELINE_SOURCES(QO_NAMED)};
inline constexpr NamedValue kFontNames[] = {QODOV_CODELINE_FONTS(QO_NAMED)};
inline constexpr NamedValue kImageSourceNames[] = {QODOV_IMAGE_SOURCES(QO_NAMED)};
inline constexpr NamedValue kImageTypeNames[] = {QODOV_IMAGE_TYPES(QO_NAMED)};
inline constexpr NamedValue kImageFormatNames[] = {QODOV_IMAGE_FORMATS(QO_NAMED)};
inline constexpr NamedValue kBarcodeSourceNames[] = {QODOV_BARCODE_SOURCES(QO_NAMED)};
inline constexpr NamedValue kBarcodeTypeNames[] = {QODOV_BARCODE_TYPES(QO_NAMED)};
inline constexpr NamedValue kCommandNames[] = {QODOV_COMMANDS(QO_NAMED)};
inline constexpr NamedValue kBeepNames[] = {QODOV_BEEP_FREQUENCIES(QO_NAMED)};
inline constexpr NamedValue kCornerNames[] = {QODOV_REFERENCE_CORNERS(QO_NAMED)};
inline constexpr NamedValue kFrameOrientationNames[] = {QODOV_FRAME_ORIENTATIONS(QO_NAMED)};
// This table and those below are not in the registry of names.cpp, so GetEnumValueName does not
// reach them; InfoValueNames hands out this one.
inline constexpr NamedValue kScanSizeNames[] = {QODOV_SCAN_SIZES(QO_NAMED)};
inline constexpr NamedValue kWorkModeNames[] = {QODOV_WORK_MODES(QO_NAMED)};
inline constexpr NamedValue kSelectionNames[] = {QODOV_CODELINE_SELECTIONS(QO_NAMED)};
inline constexpr NamedValue kImageModeNames[] = {QODOV_IMAGE_MODES(QO_NAMED)};
inline constexpr NamedValue kResolutionNames[] = {QODOV_IMAGE_RESOLUTIONS(QO_NAMED)};
inline constexpr NamedValue kScanOrientationNames[] = {QODOV_SCAN_ORIENTATIONS(QO_NAMED)};
inline constexpr NamedValue kDoubleFeedModeNames[] = {QODOV_DOUBLE_FEED_MODES(QO_NAMED)};
inline constexpr NamedValue kInfoNames[] = {QODOV_INFOS(QO_NAMED)};
inline constexpr NamedValue kParameterNames[] = {QODOV_PARAMETERS(QO_NAMED)};
#undef QO_NAMED

// Written by hand, with 0 and 1 alone: a value of 2 has no name and makes GetName raise its error.
inline constexpr NamedValue kSwitchNames[] = {{0, "FALSE"}, {1, "TRUE"}};

// Null when the value has no name.
const char* FindName(NameTable names, int32_t value) noexcept;

// Raises `ifUnnamed` when the value has no name.
const char* GetName(NameTable names, int32_t value, QODOV_ERROR ifUnnamed,
                    SourcePosition where = {});

const char* GetEnumTypeName(QODOV_ENUM_TYPE type);
// The type is checked before the value, and the two have different errors.
const char* GetEnumValueName(QODOV_ENUM_TYPE type, int32_t value);

// Empty for the items that are texts.
NameTable InfoValueNames(QODOV_INFO info) noexcept;

} // namespace dov::qo
