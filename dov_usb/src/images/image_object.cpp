#include "images/image_object.h"

#include <algorithm>

namespace dov::usb {

ResampleRatios Dev_GetResampleRatios(uint8_t resamplingByte) {
    constexpr Ratio kRows[16] = {{1, 1}, {3, 2}, {3, 4}, {2, 3}, {4, 3}, {2, 1}};
    constexpr Ratio kColumns[16] = {{1, 1}, {3, 2}, {1, 1}, {2, 3}};
    return {kRows[resamplingByte & 0x0F], kColumns[resamplingByte >> 4]};
}

std::span<uint8_t> DOV_IMAGE_OBJECT::calibration() const {
    return bytes_.first(header_.pixelOffset).subspan(sizeof header_);
}

DOV_STATUS DOV_IMAGE_OBJECT::reset(const raw::DOV_QO_HEADER& header) {
    clear();
    const uint32_t calibrationRows = raw::kShadingModes[header.shadingMode].rows(header.planes());
    const uint64_t pixelOffset = sizeof header + uint64_t{calibrationRows} * header.samples;
    const uint64_t size =
        pixelOffset + uint64_t{header.scanLines} * header.planes() * header.samples;

    if (callerBuffer_ && size > callerBuffer_->size())
        return DOV_ST_BAD_VALUE;
    if (!callerBuffer_ && (size > INT32_MAX || !ownBuffer_.allocate(static_cast<size_t>(size))))
        return DOV_ST_IMAGE_MEMORY;

    bytes_ = callerBuffer_.value_or(ownBuffer_.bytes()).first(static_cast<size_t>(size));
    header_ = header;
    header_.pixelOffset = static_cast<uint32_t>(pixelOffset);
    raw::WriteHeader(bytes_.data(), header_);
    return DOV_ST_OK;
}

DOV_STATUS DOV_IMAGE_OBJECT::replaceWith(DOV_IMAGE_OBJECT&& other) {
    if (callerBuffer_) {
        DOV_TRY(reset(other.header_));
        std::copy(other.bytes_.begin(), other.bytes_.end(), bytes_.begin());
    } else {
        ownBuffer_ = std::move(other.ownBuffer_);
        bytes_ = other.bytes_;
        header_ = other.header_;
    }
    other.clear();
    return DOV_ST_OK;
}

void DOV_IMAGE_OBJECT::clear() {
    ownBuffer_ = {};
    bytes_ = {};
    header_ = {};
}

} // namespace dov::usb
