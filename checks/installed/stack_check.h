// Calls a 32-bit Windows function through its declared type, with harmless arguments, and tells
// whether the stack pointer came back where it was. A callee that clears the stack of another
// convention than its declaration says, or of another number of bytes, leaves it elsewhere.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <windows.h>

namespace dov::check {

// Zeroed memory that every pointer argument points to: an empty text, a record of zeros, a size of
// 0. It is cleared again before each call, since a callee may write to it.
inline unsigned char* Scratch() {
    alignas(16) static unsigned char scratch[1 << 20];
    return scratch;
}

template <class T>
T Harmless() {
    if constexpr (std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>)
        return nullptr; // A callback that is ever called must not be the scratch memory.
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(Scratch());
    else
        return T{};
}

// The two reads of the stack pointer must enclose the call and the adjustment that the compiler
// makes after it, and nothing else; so the caller is a function of its own that is never inlined.
template <class R, class... A>
[[gnu::noinline]] bool StackKept(R(__stdcall* function)(A...), A... arguments) {
    std::uintptr_t before = 0;
    std::uintptr_t after = 0;
    asm volatile("movl %%esp, %0" : "=r"(before)::"memory");
    function(arguments...);
    asm volatile("movl %%esp, %0" : "=r"(after)::"memory");
    return before == after;
}

template <class R, class... A>
bool CallKeepsStack(R(__stdcall* function)(A...)) {
    std::memset(Scratch(), 0, 1 << 20);
    return StackKept(function, Harmless<A>()...);
}

// One export as its library's public header declares it.
struct Declared {
    const char* name;
    bool (*call)(void* address);
};

// A thread's end is the one notice that DllMain may be given again without harm.
inline bool CallDllMain(void* address) {
    std::memset(Scratch(), 0, 1 << 20);
    return StackKept(reinterpret_cast<BOOL(__stdcall*)(HINSTANCE, DWORD, void*)>(address),
                     HINSTANCE{}, DWORD{DLL_THREAD_DETACH}, static_cast<void*>(nullptr));
}

template <class F>
bool CallAs(void* address) {
    return CallKeepsStack(reinterpret_cast<F>(address));
}

} // namespace dov::check

#define DOV_DECLARED(function)                                                                     \
    { #function, &dov::check::CallAs < decltype(&function)> }
