/*
 * Builds the log lines for capability values. A value's text is chosen by its item type in
 * ValueText, and the three writers wrap that text in a VAL or VALS label that also names the type.
 * Each writer passes Log().Write a callable that builds the whole line, ending in a carriage
 * return and line feed.
 */
#include "capabilities/value_log.h"

#include "base/log.h"
#include "base/named.h"
#include "base/text.h"

namespace dov::ds {
namespace {

constexpr Named kItemTypes[] = {
    {"UINT16/BOOL", TWTY_UINT16}, {"UINT16/BOOL", TWTY_BOOL}, {"INT16", TWTY_INT16},
    {"UINT32", TWTY_UINT32},      {"FIX32", TWTY_FIX32},      {"STR255", TWTY_STR255},
    {"FRAME", TWTY_FRAME},
};

std::string TypeLabel(TW_UINT16 itemType) {
    return " (" + NameOrHex(kItemTypes, itemType) + "):";
}

std::string FrameText(const TW_FRAME& frame) {
    return Format("(%f, %f)->(%f, %f)", Fix32ToDouble(frame.Left), Fix32ToDouble(frame.Top),
                  Fix32ToDouble(frame.Right), Fix32ToDouble(frame.Bottom));
}

std::string ValueText(TW_UINT16 itemType, const CVal& value) {
    switch (itemType) {
    case TWTY_FIX32: return Format("%f", Fix32ToDouble(value.fix32()));
    case TWTY_FRAME: return FrameText(value.frame());
    case TWTY_STR255: return value.text();
    // Types other than the three above are printed as whole numbers; the cast gives the argument
    // the width that %d reads.
    default: return Format("%d", static_cast<int32_t>(value.integer()));
    }
}

std::string ValuesText(TW_UINT16 itemType, const CValVector& values) {
    std::string text = "VALS" + TypeLabel(itemType);
    // A comma follows each value, the last one too: INT16 values 1 and 2 give "VALS (INT16): 1,
    // 2,".
    for (const CVal& value : values)
        text += Format(" %s,", ValueText(itemType, value).c_str());
    return text;
}

} // namespace

void WriteVal(TW_UINT16 itemType, const CVal& value) {
    Log().Write(
        [&] { return "VAL" + TypeLabel(itemType) + " " + ValueText(itemType, value) + "\r\n"; });
}

void WriteVals(TW_UINT16 itemType, const CValVector& values) {
    Log().Write([&] { return ValuesText(itemType, values) + "\r\n"; });
}

void WriteList(TW_UINT16 itemType, const CValVector& values, size_t currentIndex) {
    Log().Write([&] {
        // An index past the end, as with an empty list, is logged as unknown instead of being used
        // to read the vector.
        const std::string current =
            currentIndex < values.size() ? ValueText(itemType, values[currentIndex]) : "unknown";
        return ValuesText(itemType, values) + " CURR: " + current + "\r\n";
    });
}

} // namespace dov::ds
