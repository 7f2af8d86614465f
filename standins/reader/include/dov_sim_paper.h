// The paper that tests feed to the simulated reader, and the means to judge what comes back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dov_sim_api.h"

namespace dov::sim {

// An upright picture: rows from the top, without padding; grey, or red, green and blue.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 1;
    int dpi = 200;
    std::vector<uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
    uint8_t at(int x, int y, int channel = 0) const {
        return pixels[(static_cast<size_t>(y) * width + x) * channels + channel];
    }
};

enum class Side { Front, Rear };
enum class Format { Cheque, A4 }; // 1400 x 640 and 1654 x 2339 dots at 200 dpi

// How a page is looked at. `Ultraviolet` is its fluorescence, as the decoded image should show it.
enum class View { Grey, RedDropped, Colour, Infrared, Ultraviolet };

// What goes wrong when a sheet is fed.
enum class Mishap {
    None,
    Jam,        // sticks before it is read; the reader stops until it is reset
    DoubleFeed, // stops the reader, is flagged or passes unseen, as the general register says
    NoPick,     // stays in the hopper this once, and the feed reports "no document"
    Stall,      // is never read, and no error is raised; a reset, or a free of its id, removes it
};

// One sheet in the hopper. Start from `SampleSheet` and change what the test is about.
struct Sheet {
    int number = 0; // which sample is drawn when `front` is empty; also the sheet's name in
                    // `Reader::pocketed`
    Format format = Format::Cheque;
    Image front;          // a page of the test's own
    Image rear;           // blank paper when only `front` is given
    std::string magnetic; // font letter ('E', 'C'), then the text; empty without magnetic ink
    std::string optical;  // what a recognition module reads: font letter ('a', 'b', 'c', 'f'),
                          // then the text
    double skew = 0;      // degrees, clockwise as the front is seen
    Mishap mishap = Mishap::None;
    uint8_t errorId = 0; // what the error-id register reports for it
    uint8_t form = 0;    // the form that the document block reports
};

// Sample `number`, 1 to 65535. Its pages are drawn only when they are read.
DOV_SIM_API Sheet SampleSheet(int number, Format format = Format::Cheque);

// The original of one side of a sample, at 200 dpi.
DOV_SIM_API Image SamplePage(int number, Side side, View view = View::Grey,
                             Format format = Format::Cheque);

// The E13B line printed on a sample, without a font letter. The magnetic codeline is "E" and this.
DOV_SIM_API std::string SampleCodeline(int number);

// The twelve digits of a sample's Code 128 barcode.
DOV_SIM_API std::string SampleBarcode(int number);

// A rectangle on a page, in dots at 200 dpi from its top left corner.
struct Frame {
    int x, y, width, height;
};
DOV_SIM_API Frame SampleCodelineFrame(Format format = Format::Cheque);
DOV_SIM_API Frame SampleBarcodeFrame(Format format = Format::Cheque);

struct PageIdentity {
    int number;
    Side side;
    bool operator==(const PageIdentity&) const = default;
};

// Which side of which sample an image shows, read from the marks along its top edge. Any
// resolution and depth will do, but the image must be cropped to the page; a mirrored or turned
// page gives nothing.
DOV_SIM_API std::optional<PageIdentity> Identify(const Image& image);

// The mean absolute difference in grey levels, at the best alignment within 3 pixels, leaving out
// a rim of that width. Images whose channels differ, or whose sizes differ by more than 6 pixels,
// give 255.
// Samples share their printed form, so use `Identify` to tell one from another.
DOV_SIM_API double Difference(const Image& a, const Image& b);

DOV_SIM_API Image Crop(const Image& image, Frame frame);

// The rectangle around every pixel that is lit, in the first channel: in an image that shows the
// black background, the paper. An image that shows nothing lit comes back as it was.
DOV_SIM_API Image CutToPaper(const Image& image);

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits. The image is empty when the data is anything else.
DOV_SIM_API Image DecodeBmp(std::span<const uint8_t> file);
DOV_SIM_API Image ReadBmp(const std::filesystem::path& path);
DOV_SIM_API bool WriteBmp(const std::filesystem::path& path, const Image& image);

} // namespace dov::sim
