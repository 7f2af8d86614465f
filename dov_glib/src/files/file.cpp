/*
 * Reads at given offsets and buffered writes over C streams, with failures reported as GRLIB codes
 * through Require. The size is measured once, on opening, and later reads are checked against it.
 */
#include "files/file.h"

#include "dov_glib.h"
#include "image/failure.h"

namespace dov::glib {

InputFile::InputFile(const char* path) : file_(std::fopen(path, "rb")) {
    Require(file_ != nullptr, GRLIB_ERR_OPEN);
    const long end = std::fseek(file_.get(), 0, SEEK_END) == 0 ? std::ftell(file_.get()) : -1;
    Require(end >= 0, GRLIB_ERR_READ);
    // Measuring leaves the stream at its end, so position_ starts there and read() knows that it
    // must seek back.
    position_ = size_ = static_cast<uint64_t>(end);
}

void InputFile::expect(uint64_t offset, uint64_t count) const {
    // Subtracting, not adding, keeps a huge count from wrapping round: with size 100, offset 90
    // and count 20 fail because 20 > 10.
    Require(offset <= size_ && count <= size_ - offset, GRLIB_ERR_READ);
}

void InputFile::read(uint64_t offset, void* target, uint64_t count) {
    expect(offset, count);
    // A seek throws the stream's buffer away.
    Require(offset == position_ ||
                std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0,
            GRLIB_ERR_READ);
    Require(count == 0 || std::fread(target, static_cast<size_t>(count), 1, file_.get()) == 1,
            GRLIB_ERR_READ);
    position_ = offset + count;
}

std::vector<uint8_t> InputFile::readStart(uint64_t count) {
    expect(0, count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    read(0, bytes.data(), count);
    return bytes;
}

OutputFile::OutputFile(const char* path, int32_t codeIfNotCreated) : file_(std::fopen(path, "wb")) {
    Require(file_ != nullptr, codeIfNotCreated);
}

void OutputFile::write(const void* data, size_t count) {
    Require(std::fwrite(data, 1, count, file_.get()) == count, GRLIB_ERR_WRITE);
}

void OutputFile::close() {
    // release() gives up ownership first, so the destructor cannot close the stream a second time.
    Require(std::fclose(file_.release()) == 0, GRLIB_ERR_WRITE);
}

} // namespace dov::glib
