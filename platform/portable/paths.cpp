/*
 * Joining an empty name adds a separator unless the folder already ends in one.
 */
#include "platform/paths.h"

namespace dov::platform {

std::string FolderPrefix(const std::filesystem::path& folder) {
    return NarrowFromPath(folder / "");
}

} // namespace dov::platform
