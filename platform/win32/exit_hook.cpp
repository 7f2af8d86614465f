#include "platform/exit_hook.h"

#include <utility>

namespace dov::platform {

ExitHook::ExitHook(std::function<void()> action) : action_(std::move(action)) {}

ExitHook::~ExitHook() = default;

} // namespace dov::platform
