#ifndef TESTS_INFERENCES_CONDENSATION_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_CONDENSATION_TEST_SUPPORT_HPP

// Pieces shared by the two condensation tests: a generator of small random
// clauses over few symbols and variables, so that literals often unify and
// match. The plain subsumption check they compare with is the reference
// matcher of Kernel/ClauseMatchingTestSupport.hpp.

#include <random>
#include <vector>

#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"

namespace CondensationTestSupport {

using namespace InferenceTestSupport;
using ClauseMatchingTestSupport::Literals;

// Random clauses over p/1, q/2 and equality, the functions a, b, f/1, g/2
// and the variables X0 .. X2; each clause holds each literal once.
class RandomClauses {
public:
  explicit RandomClauses(unsigned seed) : _random(seed) {}

  Literals clause(unsigned maxLength) {
    return ClauseMatchingTestSupport::distinctLiterals(1 + pick(maxLength), [this] { return literal(); });
  }

private:
  unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(_random); }

  TermList term(unsigned depth) {
    unsigned kind = pick(depth == 0 ? 3 : 5);
    switch (kind) {
    case 0:
      return var(pick(3));
    case 1:
      return app("a");
    case 2:
      return pick(2) ? var(pick(3)) : app("b");
    case 3:
      return app("f", {term(depth - 1)});
    default:
      return app("g", {term(depth - 1), term(depth - 1)});
    }
  }

  Literal* literal() {
    bool polarity = pick(4) != 0;
    switch (pick(3)) {
    case 0:
      return lit(polarity, "p", {term(2)});
    case 1:
      return lit(polarity, "q", {term(1), term(1)});
    default:
      return eq(polarity, term(1), term(1));
    }
  }

  std::mt19937 _random;
};

} // namespace CondensationTestSupport

#endif
