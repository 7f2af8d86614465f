#include "base/files.h"

#include "base/error.h"
#include "platform/paths.h"

namespace dov::qo {

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    platform::File file = platform::OpenFile(platform::PathFromNarrow(path), "wb");
    Require(file != nullptr, QD_ERR__FILE_ERROR__CANNOT_OPEN_FILE);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // A full disk shows only when the stream's buffer is flushed.
    const bool closed = std::fclose(file.release()) == 0;
    Require(written && closed, QD_ERR__FILE_ERROR__WRITE_FAILED);
}

} // namespace dov::qo
