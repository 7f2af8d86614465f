// Stands in for the outside image-quality library. It accepts every image, and records what it is
// given, one line for each, in the file named like its settings file with ".log" appended:
//
//     init
//     event CATEGORY EVENT VALUE1 VALUE2 [TEXT1] [TEXT2]
//     image front|rear WIDTH HEIGHT BITS mean=LEVEL
#include <gsrms.h>
#include <platform/paths.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <numeric>

namespace {

// Nothing here has a destructor: the device library reports its own unloading, which at the end of
// a process comes after this library's.
std::mutex journalMutex;
constinit char journalPath[512] = {};

template <typename... Pieces>
int32_t Record(const Pieces&... pieces) noexcept try {
    const std::lock_guard lock(journalMutex);
    std::ofstream journal(dov::platform::PathFromNarrow(journalPath),
                          std::ios::binary | std::ios::app);
    (journal << ... << pieces) << '\n' << std::flush;
    return journal.good() ? 1 : 0;
} catch (...) {
    return 0;
}

int32_t RecordImage(const char* side, const void* block) {
    if (block == nullptr)
        return 1;
    RMS_IMAGE image;
    std::memcpy(&image, block, sizeof image);
    if (image.width <= 0 || image.height <= 0 || image.bits < 8)
        return 0;
    const auto* pixels = static_cast<const uint8_t*>(block) + sizeof image;
    const size_t size =
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * (image.bits / 8U);
    const uint64_t mean = std::accumulate(pixels, pixels + size, uint64_t{0}) / size;
    return Record("image ", side, ' ', image.width, ' ', image.height, ' ', image.bits,
                  " mean=", mean);
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

int32_t RMS_CALL RMSInit(int32_t /*reserved1*/, const char* settingsFile, int32_t /*reserved2*/) {
    if (settingsFile == nullptr)
        return 0;
    {
        const std::lock_guard lock(journalMutex);
        if (std::snprintf(journalPath, sizeof journalPath, "%s.log", settingsFile) >=
            int{sizeof journalPath})
            return 0;
    }
    return Record("init");
}

int32_t RMS_CALL RMSIqa(void* /*first*/, void* /*second*/) {
    return Record("assess");
}

int32_t RMS_CALL RMSIqaMem(void* front, void* rear) {
    return RecordImage("front", front) & RecordImage("rear", rear);
}

int32_t RMS_CALL RMSLog(uint32_t category, uint32_t event, uint32_t value1, uint32_t value2) {
    return RMSLogExt(category, event, value1, value2, nullptr, nullptr, 0, 0);
}

int32_t RMS_CALL RMSLogExt(uint32_t category, uint32_t event, uint32_t value1, uint32_t value2,
                           const char* text1, const char* text2, uint32_t /*reserved1*/,
                           uint32_t /*reserved2*/) {
    return Record("event ", category, ' ', event, ' ', value1, ' ', value2, " [", OrEmpty(text1),
                  "] [", OrEmpty(text2), ']');
}
