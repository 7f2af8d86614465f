#pragma once

#include "platform/sync.h"

namespace dov::usb {

using platform::Guarded;
using platform::Immortal;
using platform::Semaphore;
using platform::SemaphoreHold;

} // namespace dov::usb
