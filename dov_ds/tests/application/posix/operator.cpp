#include "application/operator.h"

namespace dov::test {

Operator::Operator(Presses /*button*/) {}

} // namespace dov::test
