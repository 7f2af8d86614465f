/*
 * Reports that this platform's source manager keeps an opened source loaded.
 */
#include "application/twain_application.h"

namespace dov::test {

bool ManagerHoldsOpenSource() {
    return true;
}

} // namespace dov::test
