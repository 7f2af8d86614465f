/*
 * Produces the image of one side of a sheet under a given light, from either a drawn sample or the
 * pages supplied with the sheet. An empty front image marks a sample. For supplied pages each
 * pixel is treated as an ink and asked for its brightness under the light. The endorsement is
 * added last, on the rear only, and sample pages can also be combined into views, including
 * colour.
 */
#include "paper/sheet.h"

#include "paper/lettering.h"
#include "paper/sample.h"

namespace dov::sim {
namespace {

// A given page has no ink that only the infrared or the lamp would show.
Image GivenPage(const Image& page, Light light) {
    // Relies on the order of `Light`: the values up to infrared come first. A grey page looks the
    // same under all of them.
    if (page.channels == 1 && light <= Light::Infrared)
        return page;
    Image lit = PlainImage(page.width, page.height, 0);
    lit.dpi = page.dpi;
    // With a step of 0 a grey pixel serves as red, green and blue at once.
    const int step = page.channels == 1 ? 0 : 1;
    const uint8_t* pixel = page.pixels.data();
    for (uint8_t& level : lit.pixels) {
        // The infrared level is taken from red, and the fluorescence is that of plain paper.
        const Ink ink{pixel[0], pixel[step], pixel[2 * step], pixel[0], kPaper.fluorescence};
        level = ink.under(light);
        pixel += page.channels;
    }
    return lit;
}

Image Unprinted(const Sheet& sheet, Side side, Light light) {
    if (sheet.front.empty())
        return DrawSample(sheet.number, sheet.format, side, light);
    if (side == Side::Front || !sheet.rear.empty())
        return GivenPage(side == Side::Front ? sheet.front : sheet.rear, light);
    // A front without a rear gets a blank back of the same size and resolution.
    Image blank = PlainImage(sheet.front.width, sheet.front.height, kPaper.under(light));
    blank.dpi = sheet.front.dpi;
    return blank;
}

} // namespace

SheetDots SheetSize(const Sheet& sheet) {
    const Image& page = sheet.front;
    if (page.empty())
        return {1.0 * SizeOf(sheet.format).width, 1.0 * SizeOf(sheet.format).height};
    // A page 2100 pixels wide at 300 dpi comes to 1400 dots.
    return {page.width * 200.0 / page.dpi, page.height * 200.0 / page.dpi};
}

Image Illuminate(const Sheet& sheet, Side side, Light light, const std::string& endorsement) {
    Image page = Unprinted(sheet, side, light);
    if (side == Side::Rear) {
        // Scales the text and its position to the page, so it has the same size on paper at any
        // resolution.
        const double dot = page.dpi / 200.0;
        Canvas canvas(page, light);
        DrawText(canvas, {90 * dot, page.height - 180 * dot}, endorsement,
                 {24 * dot, 3 * dot, kCarbon});
    }
    return page;
}

Sheet SampleSheet(int number, Format format) {
    const std::string codeline = SampleCodeline(number);
    return {
        .number = number, .format = format, .magnetic = 'E' + codeline, .optical = 'c' + codeline};
}

Image SamplePage(int number, Side side, View view, Format format) {
    const auto under = [&](Light light) { return DrawSample(number, format, side, light); };
    switch (view) {
    case View::Grey: return under(Light::White);
    case View::RedDropped: return under(Light::Red);
    case View::Infrared: return under(Light::Infrared);
    case View::Ultraviolet: return under(Light::Fluorescence);
    case View::Colour: break;
    }
    const Image planes[] = {under(Light::Red), under(Light::Green), under(Light::Blue)};
    Image colour{.width = planes[0].width, .height = planes[0].height, .channels = 3};
    colour.pixels.resize(3 * planes[0].pixels.size());
    // Interleaves the planes: byte 7 is the green of pixel 2.
    for (size_t i = 0; i < colour.pixels.size(); ++i)
        colour.pixels[i] = planes[i % 3].pixels[i / 3];
    return colour;
}

} // namespace dov::sim
