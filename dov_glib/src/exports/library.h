// The library's state, and the frame around every exported function.
#pragma once

#include "dov_glib.h"
#include "image/failure.h"
#include "image/image.h"
#include "platform/sync.h"

#include <atomic>
#include <optional>

namespace dov::glib {

// What a handle stands for: settings that last, and an image that comes and goes.
struct GRLIB_BITMAPINFO {
    uint8_t jpegQuality;
    GRLIB_COLOR_COEFF matrix;
    std::optional<Image> content;

    Image& image() {
        if (!content)
            throw Failure{GRLIB_ERR_BAD_HANDLE};
        return *content;
    }

    void setJpegQuality(uint8_t quality);
    void load(const char* path);
    void save(GRLIB_FILE_TYPE type, const char* path);
};

inline constexpr uint8_t kLowestJpegQuality = 10;

class HandleTable {
public:
    GRLIB_HANDLE add(GRLIB_BITMAPINFO record);
    void remove(GRLIB_HANDLE handle);
    GRLIB_BITMAPINFO& operator[](GRLIB_HANDLE handle) { return *liveSlot(handle); }

private:
    using Slot = std::unique_ptr<GRLIB_BITMAPINFO>;

    Slot& liveSlot(GRLIB_HANDLE handle);

    std::array<Slot, 256> slots_; // the first is never used
};

struct Library {
    Library();

    // With the default quality and matrix, and no image.
    GRLIB_BITMAPINFO newRecord() const;

    platform::Semaphore turn;
    HandleTable handles; // under `turn`

    // VBGL_* functions read these without taking a turn.
    platform::Guarded<GRLIB_PARAMS> params;
    platform::Guarded<GRLIB_COLOR_COEFF> defaultMatrix;

    std::atomic<GRLIB_CONVERT_IMAGE_FUNC> bitmapConverter;
    std::optional<GRLIB_BITMAPINFO> vbglRecord;
};

Library& TheLibrary();

// Runs an export's work, which returns its result or, for plain success, nothing.
template <class Work>
int32_t Guard(const Work& work) noexcept {
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return GRLIB_OK;
        } else {
            return work();
        }
    } catch (const Failure& failure) {
        return failure.code;
    } catch (const std::exception&) {
        return GRLIB_ERR_NO_MEMORY;
    }
}

// Guard, for work on the handle table.
template <class Work>
int32_t InTurn(const Work& work,
               std::chrono::milliseconds patience = std::chrono::seconds(10)) noexcept {
    return Guard([&] {
        const platform::SemaphoreHold turn(TheLibrary().turn, patience);
        Require(static_cast<bool>(turn), GRLIB_ERR_TIMEOUT);
        return work(TheLibrary().handles);
    });
}

template <class Value>
Value& Required(Value* argument) {
    Require(argument != nullptr, GRLIB_ERR_NULL_ARG);
    return *argument;
}

template <class Value>
void Deliver(Value* output, std::type_identity_t<Value> value) {
    if (output)
        *output = value;
}

} // namespace dov::glib
