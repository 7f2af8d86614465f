#include "base/result_file.h"

#include "platform/paths.h"

namespace dov::usb {

DOV_STATUS WriteResultFile(const std::string& name, std::span<const uint8_t> content) {
    platform::File file = platform::OpenFile(platform::PathFromNarrow(name), "wb");
    if (!file)
        return DOV_ST_FILE_CREATE;
    const bool written = content.empty() || std::fwrite(content.data(), 1, content.size(),
                                                        file.get()) == content.size();
    // A full disk may show only when the stream's buffer goes out.
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed ? DOV_ST_OK : DOV_ST_FILE_WRITE;
}

} // namespace dov::usb
