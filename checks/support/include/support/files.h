// Files and surroundings for tests, fuzzers and benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dov::test {

using Bytes = std::vector<uint8_t>;

// Where the libraries, stand-ins, fonts and programs of this build lie.
std::filesystem::path BinFolder();

// While it lives, a new empty folder is the current folder and the temporary folder. Every test
// and benchmark runs inside one.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path formerCurrent_;
    std::filesystem::path formerTemporary_;
    std::filesystem::path path_;
};

// Copies the named files and folders of BinFolder() into a new folder of the current one, and gives
// its full path: an installation of the test's own, to put settings beside or leave a library out
// of.
std::filesystem::path Install(const std::filesystem::path& folder,
                              std::initializer_list<std::string> names);

void SetEnvironment(const std::string& name, const std::string& value);

// These throw when the file cannot be read or written.
Bytes ReadBytes(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::span<const uint8_t> bytes);
void WriteText(const std::filesystem::path& file, std::string_view text);

// Sorted; empty when there is no such folder.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);

// Runs a program of BinFolder(), or of another installation, to its end.
struct ProgramResult {
    bool succeeded = false;
    std::string output; // standard output and standard error
};
ProgramResult RunProgram(std::string_view name, const std::string& arguments,
                         const std::filesystem::path& folder = BinFolder());

} // namespace dov::test
