#include "dov_glib.h"
#include "files/formats.h"
#include "image/failure.h"

#include <algorithm>
#include <csetjmp>
#include <span>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace dov::glib {
namespace {

// The density unit of a JFIF header. Without a unit, the two densities give only the shape of a
// pixel.
enum JfifUnit : UINT8 { kAspectRatio = 0, kDotsPerInch = 1, kDotsPerCentimetre = 2 };

// Owns a compressor or a decompressor. Left to itself, libjpeg prints its troubles and ends the
// process.
template <class Info>
class Codec {
public:
    explicit Codec(int32_t failureCode) : failureCode_(failureCode) {
        info_.err = jpeg_std_error(&errors_);
        info_.client_data = this;
        errors_.error_exit = Escape;
        errors_.emit_message = OnWarning;
    }
    ~Codec() { jpeg_destroy(reinterpret_cast<j_common_ptr>(&info_)); }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    const Info* operator->() const { return &info_; }

    // An exception cannot be relied on to cross libjpeg's frames, so an error leaves `calls` by a
    // long jump: it must hold nothing that has a destructor.
    template <class Calls>
    void run(const Calls& calls) {
        if (setjmp(escape_) != 0)
            throw Failure{failureCode_};
        calls(&info_);
    }

private:
    [[noreturn]] static void Escape(j_common_ptr info) {
        std::longjmp(static_cast<Codec*>(info->client_data)->escape_, 1);
    }

    // libjpeg makes up grey for data that is missing or garbled, skips what it cannot place, and
    // only warns. Half a cheque must not pass for a whole one, so every warning is a failure but
    // the one about a newer JFIF revision, which changes no pixel. Levels of 0 and up are traces.
    static void OnWarning(j_common_ptr info, int level) {
        if (level < 0 && info->err->msg_code != JWRN_JFIF_MAJOR)
            Escape(info);
    }

    Info info_{};
    jpeg_error_mgr errors_{};
    std::jmp_buf escape_{};
    int32_t failureCode_;
};

using Decompressor = Codec<jpeg_decompress_struct>;

// Hands libjpeg a file in memory a little at a time. With a whole block's worth of data in its
// buffer, libjpeg-turbo decodes by a faster way that takes a bad Huffman code for a zero without a
// warning; it goes the way that warns while its buffer holds less than 512 bytes for each block of
// a unit. At the end it gets an end-of-image marker, and the warning of a file cut short.
class ChunkedSource : public jpeg_source_mgr {
public:
    explicit ChunkedSource(std::span<const uint8_t> bytes) : rest_(bytes) {
        next_input_byte = nullptr;
        bytes_in_buffer = 0;
        init_source = [](j_decompress_ptr) {};
        fill_input_buffer = Fill;
        skip_input_data = Skip;
        resync_to_restart = jpeg_resync_to_restart;
        term_source = [](j_decompress_ptr) {};
    }

private:
    static constexpr size_t kChunk = 256;

    static boolean Fill(j_decompress_ptr info) {
        static constexpr JOCTET kEnd[] = {0xFF, JPEG_EOI};
        auto& self = *static_cast<ChunkedSource*>(info->src);
        if (self.rest_.empty()) {
            WARNMS(info, JWRN_JPEG_EOF);
            self.next_input_byte = kEnd;
            self.bytes_in_buffer = sizeof kEnd;
            return TRUE;
        }
        const size_t count = std::min(kChunk, self.rest_.size());
        self.next_input_byte = self.rest_.data();
        self.bytes_in_buffer = count;
        self.rest_ = self.rest_.subspan(count);
        return TRUE;
    }

    static void Skip(j_decompress_ptr info, long count) {
        auto& self = *static_cast<ChunkedSource*>(info->src);
        while (count > static_cast<long>(self.bytes_in_buffer)) {
            count -= static_cast<long>(self.bytes_in_buffer);
            Fill(info);
        }
        if (count > 0) {
            self.next_input_byte += count;
            self.bytes_in_buffer -= static_cast<size_t>(count);
        }
    }

    std::span<const uint8_t> rest_;
};

// Huffman coding spends at least one bit on every block. Arithmetic coding has no such floor.
bool CanHoldItsImage(const Decompressor& jpeg, uint64_t fileSize) {
    uint64_t blocks = 0;
    for (int i = 0; i < jpeg->num_components; ++i)
        blocks +=
            uint64_t{jpeg->comp_info[i].width_in_blocks} * jpeg->comp_info[i].height_in_blocks;
    return !jpeg->arith_code && blocks / 8 <= fileSize;
}

Resolution JfifResolution(UINT8 unit, UINT16 density) {
    switch (unit) {
    case kDotsPerInch: return Resolution::FromDpi(density);
    case kDotsPerCentimetre: return Resolution::FromDotsPerCentimetre(density);
    default: return Resolution::FromDpi(0);
    }
}

} // namespace

Image ReadJpeg(InputFile& file) {
    const std::vector<uint8_t> bytes = file.readStart(file.size());
    Decompressor jpeg(GRLIB_ERR_READ);
    ChunkedSource source(bytes);
    jpeg.run([&](j_decompress_ptr info) {
        jpeg_create_decompress(info);
        info->src = &source;
        jpeg_read_header(info, TRUE);
        jpeg_calc_output_dimensions(info);
    });
    const bool color = jpeg->output_components == 3;
    Require(color || jpeg->output_components == 1, GRLIB_ERR_BAD_FORMAT);
    Require(CanHoldItsImage(jpeg, bytes.size()), GRLIB_ERR_READ);

    Image image(jpeg->output_width, jpeg->output_height, 8 * jpeg->output_components);
    image.traits.type = color ? GRLIB_TYPE_JPEG_COLOR : GRLIB_TYPE_JPEG_GREY;
    image.traits.color = color;
    image.traits.x = JfifResolution(jpeg->density_unit, jpeg->X_density);
    image.traits.y = JfifResolution(jpeg->density_unit, jpeg->Y_density);
    jpeg.run([&](j_decompress_ptr info) {
        jpeg_start_decompress(info);
        for (int y = 0; y < image.height(); ++y) {
            JSAMPROW row = image.rows()[y];
            jpeg_read_scanlines(info, &row, 1);
        }
        jpeg_finish_decompress(info);
    });
    return image;
}

void WriteJpeg(const Image& image, const char* path, int quality) {
    Require(image.bits() != 1, GRLIB_ERR_BAD_FORMAT);
    OutputFile file(path, GRLIB_ERR_WRITE);
    Codec<jpeg_compress_struct> jpeg(GRLIB_ERR_WRITE);
    jpeg.run([&](j_compress_ptr info) {
        jpeg_create_compress(info);
        jpeg_stdio_dest(info, file.stream());
        info->image_width = static_cast<JDIMENSION>(image.width());
        info->image_height = static_cast<JDIMENSION>(image.height());
        info->input_components = image.bits() / 8;
        info->in_color_space = image.bits() == 8 ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(info);
        info->density_unit = kDotsPerInch;
        info->X_density = image.traits.x.dpi;
        info->Y_density = image.traits.y.dpi;
        jpeg_set_quality(info, quality, TRUE);
        jpeg_start_compress(info, TRUE);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = const_cast<JSAMPROW>(image.rows()[y]); // libjpeg only reads it
            jpeg_write_scanlines(info, &row, 1);
        }
        jpeg_finish_compress(info);
    });
    file.close();
}

} // namespace dov::glib
