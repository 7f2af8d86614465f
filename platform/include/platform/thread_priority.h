#pragma once

namespace dov::platform {

enum class ThreadPriority { Normal, AboveNormal, Highest };

// For the calling thread. Linux lets no ordinary process raise a priority: there it changes nothing
// and succeeds.
bool SetPriority(ThreadPriority priority);

} // namespace dov::platform
