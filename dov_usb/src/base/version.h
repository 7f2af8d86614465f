#pragma once

#include "base/text.h"
#include "platform/module.h"

namespace dov::usb {

// A file version as callers compare it: 5.2.6.0 is 5 and 26.
struct LibraryVersion {
    uint32_t major = 0;
    uint32_t minor = 0;

    // A part that does not fit its place makes the version read as older than any real one.
    static constexpr LibraryVersion Of(const platform::FileVersion& file) {
        if (file.build > 9)
            return {};
        if (file.minor > 9)
            return {0, file.build};
        return {file.major > 255 ? 0U : file.major, file.minor * 10U + file.build};
    }

    constexpr uint32_t word() const { return major << 16 | minor; }
    constexpr uint16_t shortWord() const { return static_cast<uint16_t>(major << 8 | minor); }
};
static_assert(LibraryVersion::Of({5, 2, 6, 0}).word() == 5 * 65536 + 26);
static_assert(LibraryVersion::Of({5, 10, 0, 0}).word() == 0);

inline std::string VersionText(const platform::FileVersion& file) {
    return Format("%d.%d.%d.%d", file.major, file.minor, file.build, file.revision);
}

inline LibraryVersion OwnVersion() {
    static const LibraryVersion version =
        LibraryVersion::Of(platform::OwnModuleVersion().value_or(platform::FileVersion{}));
    return version;
}

} // namespace dov::usb
