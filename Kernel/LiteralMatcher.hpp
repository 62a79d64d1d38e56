#ifndef KERNEL_LITERAL_MATCHER_HPP
#define KERNEL_LITERAL_MATCHER_HPP

#include "Kernel/Literal.hpp"

namespace Kernel {

// The one-literal instance test of the subsumption engines: whether one
// substitution of base's variables turns base into instance (into the
// complement of instance when complementary). An equality may also match
// with its two arguments crosswise. The bindings live in one static map,
// emptied before every attempt (those of the clause matcher), so the test
// is not re-entrant.
class LiteralMatcher {
public:
  // False unless the predicates agree and the polarities agree (differ,
  // when complementary); true for literals without arguments.
  static bool matchLiterals(Literal* base, Literal* instance, bool complementary);
};

} // namespace Kernel

#endif
