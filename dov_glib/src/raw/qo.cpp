/*
 * Decodes a QO scan into a finished picture, and a QC container into the amplified difference of
 * its two QO members. DecodeQo checks the header before using its fields, locates pixel planes and
 * calibration rows, and settles the document's box and then its orientation, which depends on the
 * box. Assemble then asks for one shaded line at a time. Tone, type and resolution follow, and the
 * quality hook comes last, so it is offered the completed picture.
 */
#include "raw/assemble.h"
#include "raw/decode.h"
#include "raw/qo_crop.h"
#include "raw/quality_hook.h"

#include <cmath>
#include <cstdlib>

namespace dov::glib {
namespace {

using raw::DOV_QO_HEADER;
using raw::QoKind;
using raw::QoType;

// Later steps rely on these checks: shadingMode indexes a table, the sizes must not be zero, and
// the tone slopes stay positive only for amounts within 100. An int8_t is widened before std::abs,
// so -128 counts as 128 and is refused.
bool IsDecodable(const DOV_QO_HEADER& header) {
    const auto isSetting = [](uint8_t value) { return value == 1 || value == 2; };
    const auto isPercent = [](int8_t value) { return std::abs(value) <= 100; };
    const bool knownType = (header.type >= QoType::Grey && header.type <= QoType::UvGrey) ||
                           header.type == QoType::UvScaled;
    return header.magic == raw::kQoMagic && header.version() <= raw::kQoVersion &&
           header.layout == raw::kQoLayout && header.border <= raw::QoBorder::Keep &&
           header.kind >= QoKind::Front && header.kind <= QoKind::UvRear &&
           isSetting(header.orientationA) && isSetting(header.orientationB) && knownType &&
           header.shadingMode < raw::kShadingModes.size() && isPercent(header.brightness) &&
           isPercent(header.contrast) && header.scanLines > 0 && header.samples > 0;
}

QoScan ReadScan(RawBytes bytes, const DOV_QO_HEADER& header) {
    const uint32_t planes = header.planes();
    const raw::ShadingMode mode = raw::kShadingModes[header.shadingMode];
    const uint64_t planeBytes = uint64_t{header.scanLines} * header.samples;
    // Dividing the limit avoids multiplying past it. As neither size is zero, each is at most
    // their product, so the casts to int below lose nothing.
    Require(planeBytes <= INT32_MAX / planes, GRLIB_ERR_READ);
    const uint8_t* pixels = bytes.at(header.pixelOffset, planeBytes * planes);
    const auto rowOffset = [&](uint32_t row) {
        return sizeof header + uint64_t{row} * header.samples;
    };
    // Calibration rows lie between the header and the pixels, each as long as a scan line. The
    // offset of the row after the last is where they end, and they may not run into the pixels.
    Require(rowOffset(mode.rows(planes)) <= header.pixelOffset, GRLIB_ERR_BAD_HANDLE);

    QoScan scan{static_cast<int>(header.scanLines), static_cast<int>(header.samples), pixels, {}};
    const auto row = [&](uint32_t index) { return bytes.at(rowOffset(index), header.samples); };
    for (uint32_t plane = 0; plane < planes; ++plane) {
        // Dark rows follow the gain rows. After three gain rows, plane 1 takes dark row 4 when
        // each plane has its own, and row 3 when all share one.
        const uint32_t darkRow =
            mode.gainRows(planes) + (mode.dark == raw::DarkRows::PerPlane ? plane : 0);
        scan.shading.emplace_back(scan.samples, mode.hasGain ? row(plane) : nullptr, mode.gainShift,
                                  mode.dark != raw::DarkRows::None ? row(darkRow) : nullptr);
    }
    return scan;
}

// Any other kind is Unknown, and such a page is never turned.
Side SideOf(QoKind kind) {
    if (kind == QoKind::Front || kind == QoKind::BuFront || kind == QoKind::UvFront)
        return Side::Front;
    return kind == QoKind::Rear || kind == QoKind::BuRear || kind == QoKind::UvRear ? Side::Rear
                                                                                    : Side::Unknown;
}

// A page that is more than 157 mm high was fed on its side, unless it is a large upright one.
bool WasFedSideways(const DOV_QO_HEADER& header, Box box) {
    // 157 mm is 1570 / 254 inches, or 1236 dots at 200 dpi. Before turning, samples run down the
    // picture and lines across it. At that resolution 1700 high by 2200 wide counts as sideways,
    // as does 1700 by 1000, but 2200 high by 1700 wide is a large upright page.
    const auto dotsIn157mm = [](int dpi) { return dpi * 1570 / 254; };
    const int high = box.samples.size();
    const int wide = box.lines.size();
    return high > dotsIn157mm(header.dpiY) && (high < wide || wide < dotsIn157mm(header.dpiX));
}

Orientation ChooseOrientation(const DOV_QO_HEADER& header, Box box) {
    // The two settings use opposite codes for reversal: 2 for the lines, 1 for the samples.
    const bool linesReversed = header.orientationA == 2;
    const bool samplesReversed = header.orientationB == 1;
    const Side side = SideOf(header.kind);
    // Turning makes the lines rows instead of columns, which is a transpose. Reversing the samples
    // as well makes it a clockwise turn, and reversing the lines a counterclockwise one, so
    // exactly one flag is inverted.
    if (side == Side::Unknown || !WasFedSideways(header, box))
        return {false, linesReversed, samplesReversed};
    // The upright picture, with a front turned clockwise and a rear the other way.
    return side == Side::Front ? Orientation{true, linesReversed, !samplesReversed}
                               : Orientation{true, !linesReversed, samplesReversed};
}

// Both tone curves are straight lines, worked out in doubles. Where the true value is a half, the
// order of the operations decides which way it falls: rearranging them changes pixels.
int OnLine(int value, double slope, double offset) {
    // Adding 0.5 before the floor sends halves upwards. The clamp matters for steep contrast,
    // whose line leaves 0 to 255 at both ends.
    return std::clamp(static_cast<int>(std::floor(slope * value + offset + 0.5)), 0, 255);
}

// Through black when darkening, and through white when brightening.
int Brighten(int value, int amount) {
    // An amount of 50 gives slope 0.75 and offset 63.75, so 100 becomes 139 and 255 stays. With
    // -50 the offset is 0, and 100 becomes 75.
    const double slope = 1 - std::abs(amount) / 200.0;
    return OnLine(value, slope, amount < 0 ? 0 : 255 * (1 - slope));
}

// Through mid-grey.
int Contrast(int value, int amount) {
    // The slope runs from a third at -100 to 2.5 at 100, and 128 always maps to itself. At 100, a
    // value of 100 becomes 250 - 192 = 58.
    const double slope = 1 + (amount < 0 ? 2 * amount / 300.0 : 3 * amount / 200.0);
    return OnLine(value, slope, 128 * (1 - slope));
}

// Ultraviolet light leaves a faint image.
uint8_t Amplify(int value) {
    // Values from 64 up saturate at 255, and the negative differences that DecodeQc passes become
    // 0.
    return static_cast<uint8_t>(std::clamp(4 * value, 0, 255));
}

void ApplyTone(const DOV_QO_HEADER& header, Image& image) {
    const bool amplified = header.type == QoType::UvScaled;
    // With both amounts at zero the curves are the identity, so the pass over the pixels can be
    // skipped.
    if (header.brightness == 0 && header.contrast == 0 && !amplified)
        return;
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const int shaded = static_cast<int>(i);
        // The order shows because the first curve's result is rounded and clamped. With both
        // amounts at 100, a value of 100 ends as 253 with brightness first (178 on the way), and
        // as 157 with contrast first (58 on the way).
        const int value = header.toneFlags & raw::kQoBrightnessFirst
                              ? Contrast(Brighten(shaded, header.brightness), header.contrast)
                              : Brighten(Contrast(shaded, header.contrast), header.brightness);
        table[i] = amplified ? Amplify(value) : static_cast<uint8_t>(value);
    }
    for (uint8_t& byte : image.bytes())
        byte = table[byte];
}

Image DecodeMember(RawBytes container, raw::QcMember member) try {
    // An address in a file means nothing in this process, and could make it read anywhere.
    if (raw::kQcAddressesUsable && container.trusted() && member.address != 0)
        return DecodeQo(RawBytes(reinterpret_cast<const void*>(uintptr_t{member.address})));
    // The offset counts from the start of the container; one beyond the end of a file fails here,
    // inside the try.
    return DecodeQo(container.from(member.offset));
} catch (const Failure&) {
    // Whatever code a member fails with, the caller of DecodeQc gets this one. Exceptions of other
    // types pass through.
    throw Failure{DOV_CONV_ERR_FAILED};
}

} // namespace

Image DecodeQo(RawBytes bytes) {
    const auto header = bytes.header<DOV_QO_HEADER>();
    Require(IsDecodable(header), GRLIB_ERR_BAD_HANDLE);
    const QoScan scan = ReadScan(bytes, header);
    const Box box = header.border == raw::QoBorder::Find ? FindDocument(scan)
                                                         : Box{{0, scan.lines}, {0, scan.samples}};
    const Orientation orientation = ChooseOrientation(header, box);

    // The calibration rows are in the order of the channels, even where the planes are not.
    const auto planeOf =
        header.type == QoType::ColorSwapped ? std::array{0, 2, 1} : std::array{0, 1, 2};
    Image image = Assemble({box.lines.size(), box.samples.size(), scan.planes()}, orientation,
                           [&](int line, TargetRows out) {
                               // Assemble counts lines from 0 within the box, so its first line is
                               // added. For swapped colours, channel 1 reads plane 2 but keeps
                               // shading 1.
                               for (size_t channel = 0; channel < scan.shading.size(); ++channel)
                                   scan.shading[channel].shade(
                                       scan.line(box.lines.first + line, planeOf[channel]),
                                       box.samples, out[static_cast<ptrdiff_t>(channel)]);
                           });
    ApplyTone(header, image);

    image.traits.type = image.traits.color ? GRLIB_TYPE_QR_COLOR : GRLIB_TYPE_QO_GREY;
    // dpiX belongs to the direction of the lines, which runs down the picture once it is turned.
    image.traits.x = Resolution::FromDpi(orientation.turned ? header.dpiY : header.dpiX);
    image.traits.y = Resolution::FromDpi(orientation.turned ? header.dpiX : header.dpiY);
    OfferToQualityHook(image, SideOf(header.kind));
    return image;
}

Image DecodeQc(RawBytes bytes) {
    const auto header = bytes.header<raw::DOV_QC_HEADER>();
    Require(header.known(), GRLIB_ERR_BAD_MAGIC);
    const Image visible = DecodeMember(bytes, header.images[0]);
    Image ultraviolet = DecodeMember(bytes, header.images[1]);
    // Assemble packs its rows, so equal width, height and depth mean equal strides, and the loop
    // below can step through both images byte by byte.
    Require(visible.width() == ultraviolet.width() && visible.height() == ultraviolet.height() &&
                visible.bits() == ultraviolet.bits(),
            GRLIB_ERR_BAD_HANDLE);
    const uint8_t* subtrahend = visible.bytes().data();
    // The subtraction is done in int and may go negative. Ultraviolet 90 over visible 70 gives 80,
    // and a brighter visible pixel gives 0. The result replaces the ultraviolet pixels and keeps
    // that image's traits.
    for (uint8_t& byte : ultraviolet.bytes())
        byte = Amplify(byte - *subtrahend++);
    return ultraviolet;
}

} // namespace dov::glib
