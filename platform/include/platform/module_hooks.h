// The attach and detach hook. A library built with HOOKS (cmake/Dov.cmake) defines both functions;
// on Windows they are the body of its DllMain.
//
// Both run under the loader's lock, so they must not wait for a thread to start or to end.
#pragma once

namespace dov::platform {

// Runs after the library's static objects are constructed. On Windows, false fails the load.
bool OnAttach() noexcept;

// Runs before the library's static objects are destroyed. A function-local static that was first
// reached after OnAttach may be gone already when a Linux process exits.
//
// Windows kills all other threads before it detaches the libraries of an ending process: then
// `otherThreadsKilled` is true, and a lock that one of them held is never released.
void OnDetach(bool otherThreadsKilled) noexcept;

} // namespace dov::platform
