#ifndef KERNEL_LITERAL_VARIANT_TEST_HPP
#define KERNEL_LITERAL_VARIANT_TEST_HPP

#include "Kernel/Literal.hpp"

namespace Kernel {

// Whether two literals become each other by a one-to-one renaming of
// variables. Neither test looks at the predicate or the polarity: callers
// compare the headers first. Each function keeps two static maps (first
// literal's variable -> second's, and back), emptied at every call, so the
// functions allocate nothing in steady use and are not re-entrant.
class LiteralVariantTest {
public:
  // Argument i of a against argument i of b.
  static bool isVariant(Literal* a, Literal* b);
  // a's first argument against b's second and a's second against b's
  // first, under one common renaming. Meant for two-argument literals.
  static bool isSwappedVariant(Literal* a, Literal* b);
};

} // namespace Kernel

#endif
