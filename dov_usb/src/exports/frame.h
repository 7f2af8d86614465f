// What every exported function is made of:
//
//     return Export(__func__, [&] {
//         TraceArguments("pock:%d\n", pock);
//         return ByGeneration(Reg_SetPocketV3, Reg_SetPocketV2, pock);
//     });
//
// A worker takes the open reader and then the export's arguments, and returns a PublicCode or a
// DOV_STATUS.
#pragma once

#include "base/log.h"
#include "device/device.h"
#include "dov_usb.h"

#include <new>

namespace dov::usb {

// Counts a call in progress, and writes its enter and exit lines.
class CallTrace {
public:
    explicit CallTrace(const char* name) noexcept;
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;
    ~CallTrace();

    DOV_RESULT finish(PublicCode result) const noexcept;

private:
    const char* name_;
    int depth_;
    int32_t start_ = 0;
};

[[gnu::format(printf, 1, 2)]] void TraceArguments(const char* format, ...);

// The one barrier: no exception leaves the library.
template <class Body>
DOV_RESULT Export(const char* name, Body body) noexcept {
    const CallTrace trace(name);
    try {
        return trace.finish(body());
    } catch (const std::bad_alloc&) {
        return trace.finish(DOV_ERR_OUT_OF_MEMORY);
    } catch (...) {
        return trace.finish(DOV_ERR_INTERNAL);
    }
}

template <class Newer, class Older, class... Arguments>
PublicCode ByGeneration(Newer newer, Older older, const Arguments&... arguments) {
    const std::shared_ptr<DOV_DEVICE> device = Dev_Current();
    if (!device)
        return DOV_ERR_COMM;
    if (device->isNewer())
        return newer(*device, arguments...);
    return older(*device, arguments...);
}

template <class Worker, class... Arguments>
PublicCode OnEitherGeneration(Worker worker, const Arguments&... arguments) {
    return ByGeneration(worker, worker, arguments...);
}

template <class Worker, class... Arguments>
PublicCode OnNewerOnly(Worker worker, const Arguments&... arguments) {
    constexpr auto refuse = [](const auto&...) { return DOV_ST_NOT_SUPPORTED; };
    if (!Dev_LastOpenedIsNewer())
        return refuse();
    return ByGeneration(worker, refuse, arguments...);
}

// For argument lines: what a pointer refers to, or zeros, or an empty text, when it is null.
template <class T>
const T& Shown(const T* pointer) {
    static constexpr T kZeros{};
    return pointer ? *pointer : kZeros;
}

inline const char* Shown(const char* text) {
    return text ? text : "";
}

// An output buffer holds a text only once the call has written one.
inline const char* ShownIf(bool written, const char* text) {
    return written ? Shown(text) : "";
}

inline unsigned ShownAddress(const void* pointer) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

} // namespace dov::usb
