/*
 * Turns the reader's description of one image, the calibration tables and the pixel stream into a
 * QO image. Build works out the extent, cutting it down for a window, then fills the header, and
 * only after image.reset does it write the calibration rows and read the pixels into place.
 * Img_BuildRawContainer wraps it so that a failure leaves no half-made image, and
 * Img_ReceiveFinished adds plane reduction and resampling. Img_ToPlainBuffer takes a shorter way
 * for grey rows already in memory.
 */
#include "images/raw_container.h"

#include "images/image_pages.h"
#include "images/resample.h"
#include "images/sensor.h"

#include <algorithm>

namespace dov::usb {
namespace {

using raw::QoType;

constexpr uint32_t kWindowUnit = ImageWindow::kUnitDots;
constexpr uint16_t kCutoutDpi = 200; // of the strip, and of windows unless the side has 300

// The part of the side that the image's page holds.
struct Extent {
    uint32_t scanLines;
    uint32_t samples;
    uint32_t firstSample; // the index of its first sample in a whole scan line
    Margins margins;
};

// Subtracts but stops at zero, since the unsigned counts would wrap: 24 less 16 is 8, and 10 less
// 16 is 0.
uint32_t Less(uint32_t count, uint32_t taken) {
    return count - std::min(count, taken);
}

// The reader counts the side at the resolution asked for, but cuts windows at 200 dpi or more.
void AtFullResolution(Extent& side, Dpi dpi) {
    if (dpi.x == 100)
        side.scanLines *= 2;
    if (dpi.y == 100) {
        side.samples *= 2;
        side.margins = {side.margins.left * 2, side.margins.right * 2};
    }
}

// Narrows `extent` from the whole side to the window. x and w run along the transport, y and h
// along the sensor with y counted from the bottom; source.ratios turns them into the reader's own
// counts.
DOV_STATUS CutWindow(Extent& extent, const ImageWindow& window, const RawSource& source,
                     uint32_t planes) {
    const Ratio rows = source.ratios.rows;
    const Ratio columns = source.ratios.columns;
    const auto wholeUnits = [](uint32_t samples) { return samples / kWindowUnit * kWindowUnit; };

    // The reader counts a window in lines of one plane, and only then drops a broken scan line.
    const uint32_t allLines = extent.scanLines * planes;
    const uint32_t firstLine = rows.original(window.x * kWindowUnit * planes);
    const uint32_t lines = rows.original(window.w * kWindowUnit * planes);
    const uint32_t fromBottom = wholeUnits(columns.original(window.y * kWindowUnit));
    // Must precede the subtractions below, which would wrap for a window that starts beyond the
    // side.
    if (firstLine >= allLines || fromBottom >= extent.samples)
        return DOV_ST_IMAGE_EMPTY;

    const uint32_t samples =
        wholeUnits(std::min(columns.original(window.h * kWindowUnit), extent.samples - fromBottom));
    const uint32_t fromTop = extent.samples - fromBottom - samples;
    const bool bottomFirst = source.orientation.b == 1;
    // firstSample counts from the end where the scan line starts. With 1000 samples, 200 below the
    // window and 300 in it, fromTop is 500; the window starts at sample 200 if orientation.b is 1,
    // and otherwise at 500.
    const uint32_t before = bottomFirst ? fromBottom : fromTop;
    const uint32_t after = bottomFirst ? fromTop : fromBottom;
    // Only the part of a margin that reaches into the window stays: 24 samples on the left, with
    // 16 cut off before the window, leave 8.
    extent = {
        .scanLines = std::min(lines, allLines - firstLine) / planes,
        .samples = samples,
        .firstSample = before,
        .margins = {Less(extent.margins.left, before), Less(extent.margins.right, after)},
    };
    return DOV_ST_OK;
}

// The three plain modes decide before the kind is looked at, so the kind matters just for the
// modes that remain. `dpi` is the header's resolution, so a cutout set to 200 is not typed as
// swapped even when its side is at 100.
QoType TypeOf(ImageKind kind, ImageMode mode, UnitKind unit, Dpi dpi) {
    const bool swapped = dpi.x == 100; // the reader then takes the colours in another order
    if (mode == ImageMode::Grey)
        return QoType::Grey;
    if (mode == ImageMode::SecondGrey)
        return QoType::SecondGrey;
    if (mode == ImageMode::Colour)
        return swapped ? QoType::ColorSwapped : QoType::Color;
    if (IsCompanion(kind))
        return QoType::BuGrey;
    if (IsUltraviolet(kind)) {
        const bool scaled = mode == ImageMode::UvGrey && unit == UnitKind::Ultraviolet;
        return scaled ? QoType::UvScaled : QoType::UvGrey;
    }
    if (mode == ImageMode::UvGrey)
        return QoType::Grey;
    return swapped ? QoType::FivePlaneSwapped : QoType::FivePlane;
}

raw::QoBorder BorderOf(ImageKind kind, const DocumentInfo& info) {
    const bool side = kind == DOV_IMG_FRONT || kind == DOV_IMG_REAR;
    return side && info.cropsBorder() ? raw::QoBorder::Find : raw::QoBorder::Keep;
}

// The reader's ratios lead to 300 dpi, and the recognition engine needs 200.
DOV_STATUS AimStripAt200(ResampleRatios& ratios) {
    const auto aim = [](Ratio& ratio, uint32_t mostDpi) {
        // `original` undoes the ratio to find the resolution delivered. Three outputs from four
        // inputs mean 400 dpi, so the new ratio is one from two, which gives 200. An axis already
        // at 200 gets the empty ratio, which changes nothing.
        const uint32_t dpi = ratio.original(300);
        ratio = dpi == 400 ? Ratio{1, 2} : dpi == 300 ? Ratio{2, 3} : Ratio{};
        return dpi <= mostDpi && (dpi == 200 || dpi == 300 || dpi == 400);
    };
    return aim(ratios.rows, 400) && aim(ratios.columns, 300) ? DOV_ST_OK : DOV_ST_BAD_VALUE;
}

// At 100 dpi the sensor delivers every second element.
size_t TableStep(const raw::DOV_QO_HEADER& header) {
    return header.dpiY == 100 ? 2 : 1;
}

bool FitsTables(const raw::DOV_QO_HEADER& header, uint32_t firstSample) {
    // Relies on Build having refused zero samples, as samples - 1 would wrap. From sample 0, 800
    // samples at 100 dpi end at entry 1598.
    const size_t lastEntry = firstSample + (header.samples - 1) * TableStep(header);
    return lastEntry < std::tuple_size_v<DOV_CAL_TABLE>;
}

// The gain rows come before the dark rows, the order in which Img_ReorderPlanes picks them apart.
// `out` is not bounded here, so image.reset must come first with the same header.
void FillCalibration(DOV_IMAGE_OBJECT& image, const SensorPlanes& sensor, uint32_t firstSample) {
    const raw::DOV_QO_HEADER& header = image.header();
    uint8_t* out = image.calibration().data();
    const auto append = [&](const DOV_CAL_TABLE& table) {
        for (size_t sample = 0; sample < header.samples; ++sample)
            *out++ = table[firstSample + sample * TableStep(header)];
    };
    const raw::ShadingMode& shading = raw::kShadingModes[header.shadingMode];
    for (size_t plane = 0; plane < shading.gainRows(sensor.planes); ++plane)
        append(*sensor.gain[plane]);
    for (size_t plane = 0; plane < shading.darkRows(sensor.planes); ++plane)
        append(*sensor.dark[plane]);
}

// `rows` must hold whole rows of a non-zero length, because each step writes up to its row's end.
// Of 100 samples with margins 16 and 8, samples 0 to 15 and 92 to 99 become 0.
void BlackenMargins(std::span<uint8_t> rows, uint32_t samples, Margins margins) {
    const uint32_t left = std::min(margins.left, samples);
    const uint32_t right = std::min(margins.right, samples);
    for (size_t start = 0; start < rows.size(); start += samples) {
        std::fill_n(rows.data() + start, left, 0);
        std::fill_n(rows.data() + start + samples - right, right, 0);
    }
}

DOV_STATUS ReadPixels(DOV_DEVICE& device, DOV_IMAGE_OBJECT& image, const RawSource& source,
                      const DocumentInfo& info, Margins margins) {
    const raw::DOV_QO_HEADER& header = image.header();
    // Pixels land straight in the image: the first callback offers the front of `unread`, and the
    // second blackens what arrived and moves `unread` past it.
    std::span<uint8_t> unread = image.pixels();
    return Img_ReadPage(
        device, info,
        {source.id, source.kind, header.scanLines, size_t{header.planes()} * header.samples},
        [&](size_t size) { return unread.first(size); },
        [&](std::span<uint8_t> chunk) {
            BlackenMargins(chunk, header.samples, margins);
            unread = unread.subspan(chunk.size());
        });
}

DOV_STATUS Build(DOV_DEVICE& device, DOV_IMAGE_OBJECT& image, const RawSource& source,
                 const DocumentInfo& info) {
    const ImageKind kind = source.kind;
    const std::optional<raw::QoKind>& headerKind = TraitsOf(kind).headerKind;
    SensorPlanes sensor;
    DOV_TRY(Img_DescribePlanes(device, kind, info, sensor));
    std::optional<Dpi> dpi = DpiOf(info.resolution);
    if (!headerKind || !dpi || info.mode > ImageMode::UvColour)
        return DOV_ST_BAD_VALUE;

    // The division drops an incomplete scan line: 1000 readings at 3 for each make 333.
    Extent extent{source.readings / sensor.readings, source.samples, source.firstSample,
                  IsStrip(kind) ? Margins{} : Img_Margins(device, info)};
    if (IsWindow(kind)) {
        AtFullResolution(extent, *dpi);
        DOV_TRY(CutWindow(extent, WindowOf(kind, info), source, sensor.planes));
    }
    if (extent.scanLines == 0 || extent.samples == 0)
        return DOV_ST_IMAGE_EMPTY;

    image.kind = kind;
    image.ratios = source.ratios;
    // Must come before `dpi` is replaced below, since it asks for the side's own resolution.
    if (IsStrip(kind) && dpi->x == 300)
        DOV_TRY(AimStripAt200(image.ratios));
    // For a window, 200 also makes TableStep return 1, which fits the counts that AtFullResolution
    // has doubled.
    if (IsStrip(kind) || (IsWindow(kind) && dpi->x != 300))
        dpi = Dpi{kCutoutDpi, kCutoutDpi};

    raw::DOV_QO_HEADER header{
        .border = BorderOf(kind, info),
        .kind = *headerKind,
        .orientationA = source.orientation.a,
        .orientationB = source.orientation.b,
        .type = TypeOf(kind, info.mode, device.config.unit(IsRear(kind)), *dpi),
        .scanLines = extent.scanLines,
        .samples = extent.samples,
        .dpiX = dpi->x,
        .dpiY = dpi->y,
        .brightness = info.brightness,
        .contrast = info.contrast,
        .toneFlags = static_cast<uint8_t>(info.bf & raw::kQoBrightnessFirst),
    };
    // The shading mode decides how many calibration rows there are, so the header needs it before
    // image.reset.
    DOV_TRY(Img_ShadingMode(device, info, header.shadingMode));
    if (!source.orientation.valid() || !FitsTables(header, extent.firstSample))
        return DOV_ST_BAD_VALUE;

    DOV_TRY(image.reset(header));
    FillCalibration(image, sensor, extent.firstSample);
    return ReadPixels(device, image, source, info, extent.margins);
}

} // namespace

RawSource RawSource::FromBlock(uint8_t id, ImageKind kind, const DocumentBlock& block) {
    return {.id = id,
            .kind = kind,
            .readings = block.lines.get(),
            .samples = block.samples.get(),
            .orientation = Orientation::FromNibble(block.orientation(IsRear(kind))),
            .ratios = Dev_GetResampleRatios(block.resampling)};
}

DOV_STATUS Img_BuildRawContainer(DOV_DEVICE& device, DOV_IMAGE_OBJECT& image,
                                 const RawSource& source, const DocumentInfo& info) {
    const DOV_STATUS status = Build(device, image, source, info);
    // Build can fail after the reset, with part of the pixels already written.
    if (Failed(status))
        image.clear();
    return status;
}

DOV_STATUS Img_ReceiveFinished(DOV_DEVICE& device, DOV_IMAGE_OBJECT& image, const RawSource& source,
                               const DocumentInfo& info) {
    DOV_TRY(Img_BuildRawContainer(device, image, source, info));
    DOV_TRY(Img_ReorderPlanes(image));
    return Img_Resample(image);
}

DOV_STATUS Img_ToPlainBuffer(DOV_IMAGE_OBJECT& image, std::span<const uint8_t> grey,
                             uint32_t samples, Orientation orientation) {
    if (samples == 0 || grey.size() < samples)
        return DOV_ST_WRONG_STATE;
    if (!orientation.valid())
        return DOV_ST_BAD_VALUE;
    DOV_TRY(image.reset({.border = raw::QoBorder::Keep,
                         .kind = raw::QoKind::Strip,
                         .orientationA = orientation.a,
                         .orientationB = orientation.b,
                         .type = QoType::Grey,
                         .scanLines = static_cast<uint32_t>(grey.size() / samples),
                         .samples = samples,
                         .dpiX = kCutoutDpi,
                         .dpiY = kCutoutDpi}));
    image.kind = DOV_IMG_STRIP_I;
    image.ratios = {};
    // The size follows the header's whole scan lines, so a partial last row is left out: 2050
    // bytes at 1000 samples give 2 rows and 50 unused bytes.
    std::copy_n(grey.begin(), image.pixels().size(), image.pixels().begin());
    return DOV_ST_OK;
}

} // namespace dov::usb
