#include "platform/system.h"

#include "platform/driver_module.h"
#include "platform/thread_priority.h"

namespace dov::platform {

std::string SystemErrorText(uint32_t code) {
    switch (code) {
    case kDriverFileNotFound: return "No such device.";
    case kDriverInvalidHandle: return "Invalid handle.";
    case kDriverGeneralFailure: return "The device is not functioning.";
    case kDriverInvalidParameter: return "Invalid parameter.";
    case kDriverTimeout: return "The wait timed out.";
    case kDriverNoMoreItems: return "No more data is available.";
    case kDriverNotConnected: return "The device is not connected.";
    default: return {};
    }
}

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

bool SetPriority(ThreadPriority /*priority*/) {
    return true;
}

} // namespace dov::platform
