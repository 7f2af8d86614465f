#include "application/twain_application.h"

namespace dov::test {

// Wine's manager reaches the source through a library that forwards its entry, and Windows takes
// no reference for an export forwarded to a library that is loaded already. Wine's manager keeps
// its sources loaded after MSG_CLOSEDS in any case.
bool ManagerHoldsOpenSource() {
    return false;
}

} // namespace dov::test
