// One raw image of a document, as a QO container.
#pragma once

#include "base/byte_buffer.h"
#include "images/kinds.h"

namespace dov::usb {

// `out` lines, or samples, are made of every `in`.
struct Ratio {
    uint8_t out = 1;
    uint8_t in = 1;

    constexpr uint32_t resampled(uint32_t count) const { return count * out / in; }
    constexpr uint32_t original(uint32_t count) const { return count * in / out; }
    bool operator==(const Ratio&) const = default;
};

// What brings the sensor's data to the resolution that was asked for.
struct ResampleRatios {
    Ratio rows;    // scan lines
    Ratio columns; // samples
};
ResampleRatios Dev_GetResampleRatios(uint8_t resamplingByte);

// How a side passed the sensor. Each setting is 1 or 2; see raw::DOV_QO_HEADER.
struct Orientation {
    uint8_t a = 2;
    uint8_t b = 2;

    static constexpr Orientation FromNibble(uint8_t nibble) {
        return {static_cast<uint8_t>(nibble & 3), static_cast<uint8_t>(nibble >> 2 & 3)};
    }
    constexpr bool valid() const { return (a == 1 || a == 2) && (b == 1 || b == 2); }
};

class DOV_IMAGE_OBJECT {
public:
    DOV_IMAGE_OBJECT() = default;

    // The image then lives in the caller's buffer, and cannot outgrow it.
    explicit DOV_IMAGE_OBJECT(std::span<uint8_t> callerBuffer) : callerBuffer_(callerBuffer) {}

    bool holdsImage() const { return !bytes_.empty(); }

    // The whole container, and its three parts.
    std::span<uint8_t> bytes() const { return bytes_; }
    const raw::DOV_QO_HEADER& header() const { return header_; }
    std::span<uint8_t> calibration() const;
    std::span<uint8_t> pixels() const { return bytes_.subspan(header_.pixelOffset); }

    // Makes room for the image that `header` describes, whose pixel offset it works out itself.
    // DOV_ST_BAD_VALUE when the caller's buffer is too small, or DOV_ST_IMAGE_MEMORY.
    DOV_STATUS reset(const raw::DOV_QO_HEADER& header);

    // Takes over the container of `other`, which has a buffer of its own.
    DOV_STATUS replaceWith(DOV_IMAGE_OBJECT&& other);

    void clear();

    ImageKind kind = DOV_IMG_FRONT;
    ResampleRatios ratios; // what Img_Resample has still to do

private:
    std::optional<std::span<uint8_t>> callerBuffer_;
    ByteBuffer ownBuffer_;
    std::span<uint8_t> bytes_;
    raw::DOV_QO_HEADER header_;
};

} // namespace dov::usb
