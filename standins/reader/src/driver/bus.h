// The readers of this process.
#pragma once

#include "driver/device.h"

namespace dov::sim {

// In the order of attaching, plugged in or not. A process that has attached none gets the one that
// its environment describes.
std::vector<std::shared_ptr<Device>> AttachedDevices();

} // namespace dov::sim
