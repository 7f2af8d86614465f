/*
 * Takes the size of a file first, then reads that many bytes into a string in one call.
 */
#include "base/read_file.h"

#include "platform/paths.h"

#include <limits>

namespace dov::usb {

DOV_STATUS ReadWholeFile(std::string_view name, std::string& content) {
    const std::filesystem::path path = platform::PathFromNarrow(name);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > uintmax_t{std::numeric_limits<int32_t>::max()})
        return DOV_ST_FILE_OPEN;
    const platform::File file = platform::OpenFile(path, "rb");
    if (!file)
        return DOV_ST_FILE_OPEN;

    content.resize(static_cast<size_t>(size));
    const size_t count = std::fread(content.data(), 1, content.size(), file.get());
    // A file that shrank in between gives DOV_ST_FILE_READ, one that grew is cut at the old size,
    // and an empty one succeeds with 0 of 0.
    return count == content.size() ? DOV_ST_OK : DOV_ST_FILE_READ;
}

} // namespace dov::usb
