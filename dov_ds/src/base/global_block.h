#pragma once

#include <twain.h>

#include <cstddef>

#include "base/exceptions.h"
#include "platform/global_memory.h"

namespace dov::ds {

// A new zero-filled block for the application, which is freed again unless it is handed over.
class GlobalBlock {
public:
    GlobalBlock(size_t size, Site site) : block_(platform::AllocateGlobal(size)) {
        if (!block_)
            throw CExceptionGeneric(EXGEN_LOWMEMORY, site);
    }

    [[nodiscard]] char* data() const { return static_cast<char*>(block_.get()); }
    [[nodiscard]] TW_HANDLE HandOver() { return block_.release(); }

private:
    platform::GlobalBlock block_;
};

// Keeps a block of the application's locked. The data is null if the handle is none.
class GlobalView {
public:
    explicit GlobalView(TW_HANDLE handle)
        : handle_(handle), data_(handle != nullptr ? platform::LockGlobal(handle) : nullptr) {}
    GlobalView(const GlobalView&) = delete;
    GlobalView& operator=(const GlobalView&) = delete;
    ~GlobalView() {
        if (data_ != nullptr)
            platform::UnlockGlobal(handle_);
    }

    [[nodiscard]] char* data() const { return static_cast<char*>(data_); }

private:
    TW_HANDLE handle_;
    void* data_;
};

} // namespace dov::ds
