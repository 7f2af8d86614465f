#pragma once

#include <filesystem>

namespace dov::usb {

// The folder that holds this library.
std::filesystem::path ModuleFolder();

// dov_dll.ini: in the Windows folder, else beside this library, else in the current folder.
std::filesystem::path FindSettingsFile();

} // namespace dov::usb
