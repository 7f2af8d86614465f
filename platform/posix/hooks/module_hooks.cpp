#include "platform/module_hooks.h"

#include <utility>

namespace dov::platform {
namespace {

constinit bool attached = false;

// When a library is unloaded this runs before its static destructors; when the process exits it
// may run after them, and Attachment gets there first.
__attribute__((destructor)) void Detach() {
    if (std::exchange(attached, false))
        OnDetach(false);
}

// This file is linked last, so this is the last static object made and the first destroyed.
const struct Attachment {
    Attachment() { attached = OnAttach(); }
    ~Attachment() { Detach(); }
} attachment;

} // namespace
} // namespace dov::platform
