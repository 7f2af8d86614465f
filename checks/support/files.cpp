/*
 * Gives tests a folder of their own, with helpers for files, environment and child programs that
 * work inside it. ScratchFolder switches the current and temporary folders of the whole process,
 * so relative paths, RunProgram's output file among them, land there until it is destroyed.
 * Scratch folders that overlap must therefore end in reverse order of their making.
 */
#include "support/files.h"

#include "platform/module.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <list>
#include <random>
#include <stdexcept>

namespace dov::test {

namespace fs = std::filesystem;

namespace {

void SetTemporaryFolder(const fs::path& folder) {
    for (const char* name : {"TMPDIR", "TMP"})
        SetEnvironment(name, platform::NarrowFromPath(folder));
}

} // namespace

fs::path BinFolder() {
    return platform::OwnModulePath().parent_path();
}

ScratchFolder::ScratchFolder()
    : formerCurrent_(fs::current_path()), formerTemporary_(platform::TemporaryFolder()) {
    std::random_device random;
    // create_directory gives false for a folder that already exists, so a taken name draws another
    // number; other failures throw.
    do
        path_ = formerTemporary_ / ("dov-" + std::to_string(random()));
    while (!fs::create_directory(path_));
    fs::current_path(path_);
    SetTemporaryFolder(path_);
}

ScratchFolder::~ScratchFolder() {
    SetTemporaryFolder(formerTemporary_);
    std::error_code ignored;
    // Leaves the folder before deleting it, as Windows refuses to remove a process's current
    // folder. Failures go to the error code, since a destructor must not throw.
    fs::current_path(formerCurrent_, ignored);
    fs::remove_all(path_, ignored);
}

fs::path Install(const fs::path& folder, std::initializer_list<std::string> names) {
    fs::create_directories(folder);
    for (const std::string& name : names)
        fs::copy(BinFolder() / name, folder / name, fs::copy_options::recursive);
    return fs::absolute(folder);
}

void SetEnvironment(const std::string& name, const std::string& value) {
    // putenv is what both systems have, and Linux keeps the very string that it is given.
    static auto* const settings = new std::list<std::string>;
    // A list never moves its elements and this one is never freed, so each pointer stays valid
    // until the process ends, even after its name is set again.
    putenv(settings->emplace_back(name + "=" + value).data());
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text(fs::file_size(file), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw std::runtime_error("cannot read " + file.string());
    return text;
}

Bytes ReadBytes(const fs::path& file) {
    const std::string text = ReadText(file);
    return {text.begin(), text.end()};
}

void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary);
    // Flushing here makes a full disk show as an error, which the stream's destructor would
    // swallow.
    if (!(out << text).flush())
        throw std::runtime_error("cannot write " + file.string());
}

void WriteBytes(const fs::path& file, std::span<const uint8_t> bytes) {
    WriteText(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::vector<std::string> FileNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

ProgramResult RunProgram(std::string_view name, const std::string& arguments,
                         const fs::path& folder) {
    const std::string program = platform::NarrowFromPath(folder / platform::ProgramFileName(name));
    // The cd does nothing, but Windows' shell strips the quotes of a line that begins with one.
    const std::string command =
        "cd . && \"" + program + "\" " + arguments + " >program-output.txt 2>&1";
    const bool succeeded = std::system(command.c_str()) == 0;
    // The output comes back for a failed run too; the next run overwrites the file.
    return {succeeded, ReadText("program-output.txt")};
}

} // namespace dov::test
