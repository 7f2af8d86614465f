#include "platform/module_hooks.h"

namespace dov::platform {

bool OnAttach() noexcept {
    return true;
}

void OnDetach(bool) noexcept {}

} // namespace dov::platform
