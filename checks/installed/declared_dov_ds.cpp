/*
 * Pairs DS_Entry with a wrapper that casts its address to DSENTRYPROC for CallKeepsStack.
 */
#include <twain.h>

#include "stack_check.h"

namespace dov::check {

bool CallSourceEntry(void* address) {
    return CallKeepsStack(reinterpret_cast<DSENTRYPROC>(address));
}

extern const Declared kDovDs[] = {
    {"DS_Entry", &CallSourceEntry},
    {},
};

} // namespace dov::check
