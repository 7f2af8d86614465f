#pragma once

#include <string>
#include <string_view>

namespace dov::qo {

// Creates or overwrites the file. What a failed write got onto the disk stays there.
void WriteWholeFile(const std::string& path, std::string_view bytes);

} // namespace dov::qo
