/*
 * Lets libtiff work on a TIFF held in a byte vector, through callbacks that get the TiffStream as
 * their handle. Read, Write and Seek share position_, while Complain keeps a count that ReadTiff
 * and ReadStrips check to refuse damaged files.
 */
#include "files/tiff_stream.h"

#include "dov_glib.h"
#include "image/failure.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace dov::glib {
namespace {

// Several times the largest image that is loaded; it stops a forged count in a directory.
constexpr tmsize_t kLargestAllocation = 256 << 20;

TiffStream& StreamOf(thandle_t handle) {
    return *static_cast<TiffStream*>(handle);
}

} // namespace

TiffStream::TiffStream(std::vector<uint8_t> bytes, const char* mode, int32_t codeIfRefused)
    : bytes_(std::move(bytes)) {
    const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
        TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    Require(options != nullptr, GRLIB_ERR_NO_MEMORY);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Complain, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Complain, this);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLargestAllocation);
    const auto close = [](thandle_t) { return 0; };
    // libtiff keeps `this` for its callbacks, so the object must stay at one address while the
    // TIFF is open.
    tiff_ = TIFFClientOpenExt("", mode, this, Read, Write, Seek, close, Size, nullptr, nullptr,
                              options.get());
    Require(tiff_ != nullptr, codeIfRefused);
}

TiffStream::~TiffStream() {
    // Closing may still flush through Write, which works because bytes_ outlives the destructor's
    // body.
    TIFFClose(tiff_);
}

tmsize_t TiffStream::Read(thandle_t handle, void* target, tmsize_t count) {
    TiffStream& self = StreamOf(handle);
    // Seek sets no upper limit, so the position may lie past the end; this test keeps the
    // subtraction below from wrapping. A read across the end is cut short: at position 90 of 100
    // bytes, a request for 20 gets 10.
    if (count <= 0 || self.position_ >= self.bytes_.size())
        return 0;
    const auto position = static_cast<size_t>(self.position_);
    const size_t available = std::min(static_cast<size_t>(count), self.bytes_.size() - position);
    std::memcpy(target, &self.bytes_[position], available);
    self.position_ += available;
    return static_cast<tmsize_t>(available);
}

tmsize_t TiffStream::Write(thandle_t handle, void* source, tmsize_t count) try {
    TiffStream& self = StreamOf(handle);
    const auto position = static_cast<size_t>(self.position_);
    // Grows the vector only when the write passes its end, so going back to fill in an earlier
    // offset keeps what follows. A gap left by a seek is filled with zeros.
    self.bytes_.resize(std::max(self.bytes_.size(), position + static_cast<size_t>(count)));
    std::copy_n(static_cast<const uint8_t*>(source), count, self.bytes_.data() + position);
    self.position_ += static_cast<uint64_t>(count);
    return count;
} catch (const std::exception&) {
    // An exception must not unwind through libtiff's C frames, so running out of memory becomes a
    // failed write.
    return -1;
}

toff_t TiffStream::Seek(thandle_t handle, toff_t offset, int origin) {
    TiffStream& self = StreamOf(handle);
    if (origin != SEEK_CUR)
        self.position_ = origin == SEEK_END ? self.bytes_.size() : 0;
    return self.position_ += offset;
}

toff_t TiffStream::Size(thandle_t handle) {
    return StreamOf(handle).bytes_.size();
}

int TiffStream::Complain(TIFF* /*tiff*/, void* handle, const char* /*module*/, const char* format,
                         va_list /*arguments*/) {
    static constexpr std::string_view kHarmless[] = {
        "Unknown field with tag",
        "Invalid TIFF directory; tags are not sorted",
        "ASCII value for tag",
    };
    // Matches the format string with its arguments not filled in, so the prefixes here and in
    // OutOfRuns must be libtiff's literal wording.
    const std::string_view text(format);
    if (std::none_of(std::begin(kHarmless), std::end(kHarmless),
                     [&](std::string_view harmless) { return text.starts_with(harmless); })) {
        TiffStream& self = StreamOf(handle);
        ++self.complaints_;
        self.lastComplaint_ = format;
    }
    return 1; // dealt with
}

} // namespace dov::glib
