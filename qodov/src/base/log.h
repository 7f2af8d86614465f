#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace dov::qo {

// As a default argument, the place of the call.
struct SourcePosition {
    constexpr SourcePosition(const char* atFile = __builtin_FILE(), int atLine = __builtin_LINE())
        : file(atFile), line(atLine) {}

    const char* file;
    int line;
};

// qodov.log. It is silent until it is opened, and never reports a failure of its own. Each line
// goes to the stream in one write, so lines of different threads do not mix.
class CLog {
public:
    // Keeps the last log, under another name, if it has anything in it.
    void Open(const std::string& path);
    void Close() noexcept;

    // `message` gives the text, and is called only when the line will be written.
    template <typename Message>
    void WriteLine(const Message& message, std::optional<SourcePosition> where = std::nullopt,
                   bool blankLine = false) noexcept {
        try {
            if (file_ != nullptr)
                Put(FormatLine(message(), where, blankLine));
        } catch (...) {
            // A line that cannot be made must not change the result of the call that it describes.
        }
    }

    void LogException(uint32_t code, const char* description, SourcePosition where) noexcept;

private:
    static std::string FormatLine(std::string message, std::optional<SourcePosition> where,
                                  bool blankLine);
    void Put(std::string_view text);

    std::atomic<std::FILE*> file_ = nullptr;
};

// The library's one log, which the environment opens at load and closes at unload.
CLog& Log() noexcept;

} // namespace dov::qo
