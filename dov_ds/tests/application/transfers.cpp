/*
 * Fetches scanned images from the source by file, native handle or memory strips, and turns them
 * all into the same image type for comparison. Scan drives a whole session: it chooses the
 * mechanism, enables the source, lets TransferEach take side after side, and disables it again.
 * Transfer handles one side in a fixed order, first the image information, then the pixels, then
 * the magnetic codeline. An unexpected outcome at any step throws.
 */
#include "application/transfers.h"

#include <cstring>
#include <ostream>
#include <stdexcept>

#include "support/files.h"

namespace dov::test {
namespace {

void Expect(bool condition, const char* what) {
    if (!condition)
        throw std::runtime_error(what);
}

sim::Image TransferFile(TwainApplication& application) {
    // The same name serves for every side, so the file is read back before the next transfer can
    // replace it.
    TW_SETUPFILEXFER setup{"side.bmp", TWFF_BMP};
    Require(application.Call(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup));
    // A finished transfer answers TWRC_XFERDONE, so plain success would be an error here.
    Require(application.Call(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr), kTransferDone);
    return sim::ReadBmp("side.bmp");
}

// A native image is a BMP file without its first 14 bytes.
sim::Image TransferNative(TwainApplication& application, const TW_IMAGEINFO& info) {
    TW_HANDLE handle = nullptr;
    Require(application.Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle), kTransferDone);
    // A native image belongs to the application once it is delivered; this frees it on return and
    // also when decoding throws.
    const platform::GlobalBlock block(handle);
    // File header, info header and palette, at four bytes a colour. One bit per pixel gives 14 +
    // 40 + 8 = 62, eight bits give 14 + 40 + 1024 = 1078, and 24 bits have no palette, which gives
    // 54.
    const uint32_t pixelsAt = 14 + 40 + (info.BitsPerPixel == 24 ? 0 : 4 << info.BitsPerPixel);
    Bytes file(14 + platform::GlobalBlockSize(handle));
    // File size, reserved field and pixel offset fill bytes 2 to 13, behind the "BM" mark.
    const uint32_t header[] = {static_cast<uint32_t>(file.size()), 0, pixelsAt};
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(&file[2], header, sizeof header);
    // Reads through the handle as a pointer, which requires the source to have allocated fixed
    // memory.
    std::memcpy(&file[14], handle, file.size() - 14);
    return sim::DecodeBmp(file);
}

void AppendRow(sim::Image& image, const uint8_t* row, int bitsPerPixel) {
    if (bitsPerPixel != 1) {
        // Copies only the bytes that hold pixels; padding at the end of the row is left behind.
        image.pixels.insert(image.pixels.end(), row, row + image.width * image.channels);
        return;
    }
    // The first pixel is the highest bit, and 0 is black.
    for (int x = 0; x < image.width; ++x)
        image.pixels.push_back((row[x / 8] << x % 8 & 0x80) != 0 ? 255 : 0);
}

sim::Image TransferMemory(TwainApplication& application, const TW_IMAGEINFO& info) {
    TW_SETUPMEMXFER setup{};
    Require(application.Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup));
    Bytes buffer(setup.Preferred);
    sim::Image image{.width = info.ImageWidth, .channels = info.SamplesPerPixel};
    // A new Outcome means success, so the loop is entered. The last strip arrives together with
    // TWRC_XFERDONE and is still unpacked before the condition ends the loop.
    for (Outcome outcome; outcome != kTransferDone;) {
        TW_IMAGEMEMXFER strip{
            .Memory = {TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()}};
        outcome = application.Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
        if (outcome != kTransferDone)
            Require(outcome);
        // image.height is the number of rows taken so far, so after two strips of 64 rows the next
        // must start at 128. A gap, an overlap or a wrong byte count throws.
        Expect(strip.Rows > 0 && static_cast<int>(strip.YOffset) == image.height &&
                   static_cast<int>(strip.Columns) == image.width &&
                   strip.BytesWritten == strip.Rows * strip.BytesPerRow,
               "a strip does not follow from the last one");
        for (TW_UINT32 row = 0; row < strip.Rows; ++row, ++image.height)
            AppendRow(image, &buffer[row * strip.BytesPerRow], info.BitsPerPixel);
    }
    return image;
}

ExtInfo Read(const TW_INFO& entry) {
    // An entry that failed has no item to read, so only its code is kept.
    if (entry.ReturnCode != TWRC_SUCCESS)
        return {entry.ReturnCode};
    // A TW_FIX32 lies in the item itself, Whole in the low half and Frac above it: 0x80000002
    // reads as 2 + 32768 / 65536 = 2.5.
    if (entry.ItemType == TWTY_FIX32) {
        return {.number = ToDouble(
                    {static_cast<TW_INT16>(entry.Item), static_cast<TW_UINT16>(entry.Item >> 16)})};
    }
    if (entry.ItemType != TWTY_STR255 && entry.ItemType != TWTY_FRAME)
        return {.number = static_cast<double>(entry.Item)};
    // For strings and frames the item is a memory handle, which the application has to free.
    const platform::GlobalBlock block(reinterpret_cast<void*>(entry.Item));
    // Of a frame, only the right edge is reported.
    if (entry.ItemType == TWTY_FRAME)
        return {.number = ToDouble(static_cast<const TW_FRAME*>(block.get())->Right)};
    return {.text = static_cast<const char*>(block.get())};
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ExtInfo& info) {
    return out << "return code " << info.code << ", " << info.number << " \"" << info.text << '"';
}

std::vector<ExtInfo> GetExtInfo(TwainApplication& application, const std::vector<TW_UINT16>& ids) {
    // TW_EXTIMAGEINFO already contains one TW_INFO, so three ids need room for two more. The list
    // must not be empty.
    Bytes request(sizeof(TW_EXTIMAGEINFO) + (ids.size() - 1) * sizeof(TW_INFO));
    reinterpret_cast<TW_EXTIMAGEINFO*>(request.data())->NumInfos =
        static_cast<TW_UINT32>(ids.size());
    // The entries follow the count directly. The source writes its answers into these same
    // entries, in the order of the ids.
    auto* const entries = reinterpret_cast<TW_INFO*>(&request[sizeof(TW_UINT32)]);
    for (size_t i = 0; i < ids.size(); ++i)
        entries[i].InfoID = ids[i];
    Require(application.Call(DG_IMAGE, DAT_EXTIMAGEINFO, MSG_GET, request.data()));
    std::vector<ExtInfo> answers;
    for (size_t i = 0; i < ids.size(); ++i)
        answers.push_back(Read(entries[i]));
    return answers;
}

ScannedSide Transfer(TwainApplication& application, TW_UINT16 mechanism) {
    ScannedSide side;
    Require(application.Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &side.info));
    switch (mechanism) {
    case TWSX_NATIVE: side.image = TransferNative(application, side.info); break;
    case TWSX_MEMORY: side.image = TransferMemory(application, side.info); break;
    default: side.image = TransferFile(application);
    }
    // Extended information belongs to the image just transferred, so it is asked for before
    // MSG_ENDXFER moves on.
    side.codeline = GetExtInfo(application, {CTWEI_MAGNETIC_CODELINE}).front().text;
    return side;
}

void TransferEach(TwainApplication& application, TW_UINT16 mechanism,
                  const std::function<void(ScannedSide)>& take) {
    // The first side must already be pending. MSG_ENDXFER gives the number still to come, so four
    // sides give 3, 2, 1 and then 0, which stops the loop.
    do
        take(Transfer(application, mechanism));
    while (application.Pending(MSG_ENDXFER) != 0);
}

std::vector<ScannedSide> Scan(TwainApplication& application, TW_UINT16 mechanism) {
    // Has to come before Enable, as capabilities are normally negotiated in state 4.
    application.Choose(ICAP_XFERMECH, mechanism);
    Require(application.Enable());
    Expect(application.Messages() == std::vector<TW_UINT16>{MSG_XFERREADY}, "no MSG_XFERREADY");
    std::vector<ScannedSide> sides;
    TransferEach(application, mechanism,
                 [&](ScannedSide side) { sides.push_back(std::move(side)); });
    Require(application.Disable());
    return sides;
}

std::string PagesOf(const std::vector<ScannedSide>& sides) {
    std::string pages;
    for (const ScannedSide& side : sides) {
        if (!pages.empty())
            pages += ' ';
        const auto page = sim::Identify(side.image);
        pages += page ? std::to_string(page->number) + (page->side == sim::Side::Front ? 'F' : 'R')
                      : "?";
    }
    return pages;
}

} // namespace dov::test
