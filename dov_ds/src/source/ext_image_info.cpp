/*
 * Answers a request for extended image information one entry at a time. The id of an entry is
 * looked up in a table, which gives the type to report and a function that reads the value from
 * the image, the page numbers or the capabilities. Values travel as plain bytes, and an empty one
 * means that there is nothing to report. The bytes then go into the entry itself or into a memory
 * block, and an entry that fails does not stop the ones after it.
 */
#include "source/ext_image_info.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "base/global_block.h"
#include "base/text.h"

namespace dov::ds {
namespace {

// An item's bytes; none when the data is not available.
using Value = std::vector<char>;

// Copies the object as it lies in memory, so T must be trivially copyable. The result is never
// empty: a number that is 0 still counts as available.
template <class T>
Value BytesOf(T value) {
    Value bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// The value has the full size of the field however short the text is, so it goes to the
// application in a block.
Value Str255(std::string_view text) {
    if (text.empty())
        return {};
    Value bytes(sizeof(TW_STR255));
    SetFieldText(bytes, text);
    return bytes;
}

Value Text(const Codeline& line) {
    return Str255(line.text);
}
// An empty line has the length 0, which is reported as a value, although its text is reported as
// not available.
Value Length(const Codeline& line) {
    return BytesOf(static_cast<TW_UINT32>(line.text.size()));
}
Value Font(const Codeline& line) {
    return BytesOf(line.font);
}

// A frame of all zeros stands for an unknown position. If only the left edge is 0, it is reported
// as 0.
template <TW_FIX32 TW_FRAME::*edge>
Value Edge(const Codeline& line) {
    return FramesEqual(line.frame, {}) ? Value{} : BytesOf(line.frame.*edge);
}

// With two lines read, indexes 0 and 1 give a value, and a third entry for the same item gets
// none.
template <std::vector<Codeline> Codelines::*kind, Value (*part)(const Codeline&)>
Value OfCodeline(const ImageFacts& facts, size_t index) {
    const std::vector<Codeline>& lines = facts.image.codelines.*kind;
    return index < lines.size() ? part(lines[index]) : Value{};
}

template <TW_UINT32 (PageNumbers::*number)() const>
Value Number(const ImageFacts& facts, size_t /*index*/) {
    return BytesOf((facts.numbers.*number)());
}

Value Camera(const ImageFacts& facts, size_t /*index*/) {
    return Str255(facts.image.side == Side::Front ? "TOP" : "BOTTOM");
}

Value Frame(const ImageFacts& facts, size_t /*index*/) {
    return BytesOf(facts.caps.Current(ICAP_FRAMES).frame());
}

// The cast fixes the size at two bytes, as the TWTY_UINT16 in the table promises.
Value PixelFlavor(const ImageFacts& facts, size_t /*index*/) {
    return BytesOf(static_cast<TW_UINT16>(facts.caps.Current(ICAP_PIXELFLAVOR).integer()));
}

// This version of the source reads no barcodes.
Value NoBarcode(const ImageFacts& /*facts*/, size_t /*index*/) {
    return {};
}

// The bytes that `read` returns must have the size of `type`; nothing checks this.
struct Item {
    TW_UINT16 id;
    TW_UINT16 type;
    Value (*read)(const ImageFacts&, size_t index);
};

constexpr auto kOptical = &Codelines::optical;
constexpr auto kMagnetic = &Codelines::magnetic;

constexpr Item kItems[] = {
    {TWEI_BARCODETEXT, TWTY_STR255, NoBarcode},
    {TWEI_BARCODETYPE, TWTY_INT16, NoBarcode},
    {TWEI_BARCODETEXTLENGTH, TWTY_UINT32, NoBarcode},
    {TWEI_DOCUMENTNUMBER, TWTY_UINT32, Number<&PageNumbers::document>},
    {TWEI_PAGENUMBER, TWTY_UINT32, Number<&PageNumbers::page>},
    {TWEI_FRAMENUMBER, TWTY_UINT32, Number<&PageNumbers::frame>},
    {TWEI_CAMERA, TWTY_STR255, Camera},
    {TWEI_FRAME, TWTY_FRAME, Frame},
    {TWEI_PIXELFLAVOR, TWTY_UINT16, PixelFlavor},
    {CTWEI_OPTICAL_CODELINE_LENGTH, TWTY_UINT32, OfCodeline<kOptical, Length>},
    {CTWEI_OPTICAL_CODELINE_FONT, TWTY_INT16, OfCodeline<kOptical, Font>},
    {CTWEI_OPTICAL_CODELINE, TWTY_STR255, OfCodeline<kOptical, Text>},
    {CTWEI_OPTICAL_CODELINE_LEFT, TWTY_FIX32, OfCodeline<kOptical, Edge<&TW_FRAME::Left>>},
    {CTWEI_OPTICAL_CODELINE_TOP, TWTY_FIX32, OfCodeline<kOptical, Edge<&TW_FRAME::Top>>},
    {CTWEI_MAGNETIC_CODELINE_LENGTH, TWTY_UINT32, OfCodeline<kMagnetic, Length>},
    {CTWEI_MAGNETIC_CODELINE_FONT, TWTY_INT16, OfCodeline<kMagnetic, Font>},
    {CTWEI_MAGNETIC_CODELINE, TWTY_STR255, OfCodeline<kMagnetic, Text>},
};

// Up to four bytes travel in Item itself, more in a block that the application frees.
TW_UINTPTR ItemOf(const Value& value) {
    if (value.size() <= sizeof(TW_UINT32)) {
        // Zeroed first, because a shorter value fills only the first bytes of the item.
        TW_UINTPTR item = 0;
        std::memcpy(&item, value.data(), value.size());
        return item;
    }
    GlobalBlock block(value.size(), Module::DataSource);
    std::memcpy(block.data(), value.data(), value.size());
    // Handed over only once it is filled; from then on the block is the application's to free.
    return reinterpret_cast<TW_UINTPTR>(block.HandOver());
}

void FillExtImageInfoItem(TW_INFO& entry, size_t index, const ImageFacts& facts) {
    const Item* const item = std::ranges::find(kItems, entry.InfoID, &Item::id);
    if (item == std::end(kItems)) {
        entry.ReturnCode = TWRC_INFONOTSUPPORTED;
        return;
    }
    entry.ItemType = item->type;
    entry.NumItems = 1;
    // Set before the read, so that it stands if the value is empty or if reading or allocating
    // raises. Success is written last, when Item is valid.
    entry.ReturnCode = TWRC_DATANOTAVAILABLE;
    IgnoringFailure(Module::DataSource, [&] {
        const Value value = item->read(facts, index);
        if (value.empty())
            return;
        entry.Item = ItemOf(value);
        entry.ReturnCode = TWRC_SUCCESS;
    });
}

} // namespace

// The caller must provide room for NumInfos entries, as the count is taken from the request.
void FillExtImageInfo(TW_EXTIMAGEINFO& request, const ImageFacts& facts) {
    // The entries run on past the one that the record declares.
    auto* const entries = reinterpret_cast<TW_INFO*>(reinterpret_cast<char*>(&request) +
                                                     offsetof(TW_EXTIMAGEINFO, Info));
    // Counts per id, from 0. Entries for text, length, text, length get the indexes 0, 0, 1, 1, so
    // each pair describes the same line.
    std::map<TW_UINT16, size_t> timesAsked;
    for (TW_UINT32 i = 0; i < request.NumInfos; ++i)
        FillExtImageInfoItem(entries[i], timesAsked[entries[i].InfoID]++, facts);
}

} // namespace dov::ds
