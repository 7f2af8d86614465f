#pragma once

#include "platform/paths.h"

#include <cstdint>
#include <vector>

namespace dov::glib {

class InputFile {
public:
    // Fails with GRLIB_ERR_OPEN.
    explicit InputFile(const char* path);

    uint64_t size() const { return size_; }

    // These fail with GRLIB_ERR_READ, before anything is allocated, unless the bytes lie in the
    // file.
    void expect(uint64_t offset, uint64_t count) const;
    void read(uint64_t offset, void* target, uint64_t count);
    std::vector<uint8_t> readStart(uint64_t count);

    template <class Record>
    Record read(uint64_t offset) {
        Record record;
        read(offset, &record, sizeof record);
        return record;
    }

private:
    platform::File file_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};

// Writes are buffered, so a file is not known to be whole until close() has returned.
class OutputFile {
public:
    OutputFile(const char* path, int32_t codeIfNotCreated);

    std::FILE* stream() const { return file_.get(); }

    // These fail with GRLIB_ERR_WRITE.
    void write(const void* data, size_t count);
    void close();

private:
    platform::File file_;
};

} // namespace dov::glib
