#pragma once

#include <twain.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "base/site.h"
#include "platform/paths.h"

namespace dov::ds {

// dov_ds.log. Any thread may write; nothing that goes wrong here reaches the caller.
class CLog {
public:
    // Moves an overgrown log aside, opens the file and writes the banner. Called before any
    // other thread can write.
    void OpenFile(const std::filesystem::path& file, bool overwrite);

    // Writes the text that `compose` gives, which is not even composed while the log is closed.
    template <class Compose>
    void Write(const Compose& compose) noexcept {
        try {
            if (file_)
                Append(compose());
        } catch (...) {
            // No memory for the line.
        }
    }

    void WriteTriplet(const TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg);
    void WriteReturn(TW_UINT16 returnCode, int state);
    void WriteConditionCode(TW_UINT16 conditionCode, Site site);
    void WriteCap(const TW_CAPABILITY* record);

private:
    void Append(const std::string& text);

    std::mutex mutex_;
    platform::File file_;
};

CLog& Log();

// The line for an exception or a condition code.
std::string FailureLine(const char* label, const std::string& what, Site site);

} // namespace dov::ds
