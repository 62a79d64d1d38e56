/*
 * Answers each query with false, the reply for an unknown fact, and looks at neither term nor
 * number.
 */
#include "Kernel/Algebra/ArithmeticKB.hpp"

namespace Kernel {
namespace Algebra {

bool ArithmeticKB::isNonEqual(TermList, int, Clause*&) { return false; }

bool ArithmeticKB::isGreater(TermList, int, Clause*&) { return false; }

bool ArithmeticKB::isLess(TermList, int, Clause*&) { return false; }

} // namespace Algebra
} // namespace Kernel
