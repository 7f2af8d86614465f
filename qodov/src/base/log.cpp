/*
 * Writes a text log through one shared stream pointer, which is null while the log is closed.
 * Opening moves a used log aside, starts a new file and writes a banner; closing adds an end
 * banner and takes the pointer back. In between, lines are built whole by FormatLine and handed to
 * Put, which drops them if there is no stream.
 */
#include "base/log.h"

#include "base/text.h"
#include "platform/paths.h"
#include "platform/system.h"

#include <array>
#include <chrono>

namespace dov::qo {
namespace {

// The start banner takes 60 bytes and the end banner 59, so a log without lines has at most 119; a
// single line adds at least 129.
constexpr uintmax_t kLongestEmptyLog = 128;
constexpr size_t kMessageWidth = 96;
constexpr size_t kLineNumberWidth = 6;

constinit CLog theLog;

std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    // Rounding down leaves a remainder of 0 to 999 for the milliseconds.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
    const std::tm local = platform::LocalTime(std::chrono::system_clock::to_time_t(seconds));
    std::array<char, 96> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d_%02d:%02d:%02d.%03d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec,
                  static_cast<int>((now - seconds) / std::chrono::milliseconds(1)));
    return text.data();
}

std::string Banner(const char* event, const char* lastLine) {
    return std::string("+++") + kLineEnd + "+++ QODOV LOG " + event + " ON " + Timestamp() +
           kLineEnd + lastLine + kLineEnd;
}

void Rotate(const std::string& path) {
    const size_t dot = path.rfind('.');
    const auto current = platform::PathFromNarrow(path);
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(current, failure);
    if (failure || size <= kLongestEmptyLog || dot == std::string::npos)
        return;
    // qodov.log becomes qodov_old.log. An older copy is removed first, and errors here are ignored
    // so that opening goes on.
    const auto rotated = platform::PathFromNarrow(std::string(path).insert(dot, "_old"));
    std::filesystem::remove(rotated, failure);
    std::filesystem::rename(current, rotated, failure);
}

std::string_view RelativePath(std::string_view file) {
    const size_t start = file.rfind("qodov/src/");
    return start == std::string_view::npos ? file : file.substr(start);
}

} // namespace

void CLog::Open(const std::string& path) {
    Rotate(path);
    // Binary mode keeps kLineEnd as written. If the file cannot be opened, the pointer is null and
    // the log stays silent. file_ owns the stream until Close.
    file_ = platform::OpenFile(platform::PathFromNarrow(path), "wb").release();
    Put(Banner("STARTED", "+++"));
}

void CLog::Close() noexcept {
    try {
        Put(Banner("ENDED", " +++"));
    } catch (...) {
        // The lines before it are still worth flushing.
    }
    // The pointer is cleared before the stream is closed, so a later Put finds null.
    const platform::File closing(file_.exchange(nullptr));
}

void CLog::LogException(uint32_t code, const char* description, SourcePosition where) noexcept {
    const auto message = [&] {
        std::array<char, 16> number{};
        std::snprintf(number.data(), number.size(), "0x%x", code);
        return std::string("***EXCEPT ") + number.data() + " (" + description + ")";
    };
    WriteLine(message, where);
}

std::string CLog::FormatLine(std::string message, std::optional<SourcePosition> where,
                             bool blankLine) {
    std::string line = "QODOV@" + Timestamp() + ": " + PadRight(std::move(message), kMessageWidth);
    if (where) {
        line += " (line " + PadRight(std::to_string(where->line), kLineNumberWidth) + " in ";
        line += RelativePath(where->file);
        line += ')';
    }
    line += kLineEnd;
    if (blankLine)
        line += kLineEnd;
    return line;
}

void CLog::Put(std::string_view text) {
    // One read of the atomic pointer, so the stream tested is the stream written.
    if (std::FILE* file = file_)
        std::fwrite(text.data(), 1, text.size(), file);
}

CLog& Log() noexcept {
    return theLog;
}

} // namespace dov::qo
