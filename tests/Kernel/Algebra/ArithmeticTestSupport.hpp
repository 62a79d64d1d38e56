#ifndef TESTS_KERNEL_ALGEBRA_ARITHMETIC_TEST_SUPPORT_HPP
#define TESTS_KERNEL_ALGEBRA_ARITHMETIC_TEST_SUPPORT_HPP

// Shared pieces of the arithmetic tests: builders of terms and literals
// over the built-in symbols, a seeded generator of random integer terms, and
// two reference evaluators written independently of the code under test:
// one over 64-bit words with wrap-around (a ring homomorphism from the
// integers, so any rearrangement of sums and products by numerals keeps its
// value) and one exact over rationals for small ground terms.
//
// Numerals are cached by Kernel::Theory for the whole process, so these
// tests work on the global signature and sharing store.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <numeric>
#include <random>
#include <string>

#include "Kernel/Interpretation.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/GlobalContext.hpp"

namespace ArithmeticTestSupport {

using Kernel::Interpretation;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Kernel::Theory;
using TermTestSupport::var;

inline Theory& th() {
  TermTestSupport::ensureGlobals();
  return *Theory::instance();
}

inline TermList num(int v) { return TermList(th().representConstant(v)); }

inline TermList fn(Interpretation itp, std::initializer_list<TermList> args) {
  unsigned f = th().getFunctionNumber(itp);
  return TermList(Term::create(f, static_cast<unsigned>(args.size()), args.begin()));
}

inline TermList succ(TermList a) { return fn(Interpretation::SUCCESSOR, {a}); }
inline TermList neg(TermList a) { return fn(Interpretation::INT_UNARY_MINUS, {a}); }
inline TermList plus(TermList a, TermList b) { return fn(Interpretation::INT_PLUS, {a, b}); }
inline TermList minus(TermList a, TermList b) { return fn(Interpretation::INT_MINUS, {a, b}); }
inline TermList mul(TermList a, TermList b) { return fn(Interpretation::INT_PRODUCT, {a, b}); }
inline TermList dvd(TermList a, TermList b) { return fn(Interpretation::DIVISION, {a, b}); }
inline TermList idiv(TermList a, TermList b) { return fn(Interpretation::INT_DIVISION, {a, b}); }

inline Literal* pred(Interpretation itp, bool polarity, TermList a, TermList b) {
  TermList args[2] = {a, b};
  if (itp == Interpretation::EQUAL) {
    return Literal::createEquality(polarity, a, b);
  }
  return Literal::create(th().getPredicateNumber(itp), 2, polarity, false, args);
}
inline Literal* gt(bool polarity, TermList a, TermList b) { return pred(Interpretation::GREATER, polarity, a, b); }
inline Literal* eq(bool polarity, TermList a, TermList b) { return pred(Interpretation::EQUAL, polarity, a, b); }

// Values of variables by number; unassigned ones read 0.
using Assignment = std::map<unsigned, int64_t>;

// Evaluation over 64-bit words modulo 2^64. Symbols that the polynomial
// code treats as opaque ($div, $idiv, uninterpreted functions) get a
// value that depends only on the symbol and the argument values; with
// smallOpaque that value lies in -5 .. 5, so that small terms keep small
// values and their signs mean something.
inline uint64_t evalWrapped(TermList t, const Assignment& a, bool smallOpaque = false) {
  if (t.isVar()) {
    auto found = a.find(t.var());
    return static_cast<uint64_t>(found == a.end() ? 0 : found->second);
  }
  Term* s = t.term();
  Theory& theory = th();
  if (theory.isInterpretedConstant(s)) {
    return static_cast<uint64_t>(static_cast<int64_t>(theory.interpretConstant(s)));
  }
  uint64_t x = s->arity() > 0 ? evalWrapped(*s->nthArgument(0), a, smallOpaque) : 0;
  uint64_t y = s->arity() > 1 ? evalWrapped(*s->nthArgument(1), a, smallOpaque) : 0;
  if (theory.isInterpretedFunction(s)) {
    switch (theory.interpretFunction(s)) {
    case Interpretation::SUCCESSOR:
      return x + 1;
    case Interpretation::INT_UNARY_MINUS:
      return 0 - x;
    case Interpretation::INT_PLUS:
      return x + y;
    case Interpretation::INT_MINUS:
      return x - y;
    case Interpretation::INT_PRODUCT:
      return x * y;
    default:
      break;
    }
  }
  uint64_t h = 1469598103934665603ull ^ s->functor();
  for (unsigned i = 0; i < s->arity(); i++) {
    h = (h ^ evalWrapped(*s->nthArgument(i), a, smallOpaque)) * 1099511628211ull;
  }
  return smallOpaque ? static_cast<uint64_t>(static_cast<int64_t>((h >> 7) % 11) - 5) : h;
}

// An exact rational p/q (q > 0), or undefined (a division by 0, or an
// integer division of a non-integer).
struct Rational {
  bool defined;
  int64_t p;
  int64_t q;
};

inline Rational rational(int64_t p, int64_t q) {
  if (q < 0) {
    p = -p;
    q = -q;
  }
  int64_t g = std::gcd(p < 0 ? -p : p, q);
  if (g == 0) {
    g = 1;
  }
  return Rational{true, p / g, q / g};
}

// Values of variables and of uninterpreted constants (by function number).
// With integersOnly, an inexact $div has no value, as the integers give it
// none.
struct Environment {
  Assignment variables;
  std::map<unsigned, int64_t> constants;
  bool integersOnly = false;
};

// Exact value of a small integer term: $div is the rational quotient,
// $idiv rounds toward zero; variables and uninterpreted constants take
// their values from the environment (a missing one is undefined), other
// uninterpreted terms are undefined. Only meant for values far from the
// 64-bit limits.
inline Rational evalExact(TermList t, const Environment& env) {
  const Rational undefined{false, 0, 1};
  if (t.isVar()) {
    auto found = env.variables.find(t.var());
    return found == env.variables.end() ? undefined : Rational{true, found->second, 1};
  }
  Term* s = t.term();
  Theory& theory = th();
  if (theory.isInterpretedConstant(s)) {
    return Rational{true, theory.interpretConstant(s), 1};
  }
  if (!theory.isInterpretedFunction(s)) {
    auto found = env.constants.find(s->functor());
    return s->arity() != 0 || found == env.constants.end() ? undefined : Rational{true, found->second, 1};
  }
  Rational x = evalExact(*s->nthArgument(0), env);
  Rational y = s->arity() > 1 ? evalExact(*s->nthArgument(1), env) : Rational{true, 0, 1};
  if (!x.defined || !y.defined) {
    return undefined;
  }
  switch (theory.interpretFunction(s)) {
  case Interpretation::SUCCESSOR:
    return rational(x.p + x.q, x.q);
  case Interpretation::INT_UNARY_MINUS:
    return rational(-x.p, x.q);
  case Interpretation::INT_PLUS:
    return rational(x.p * y.q + y.p * x.q, x.q * y.q);
  case Interpretation::INT_MINUS:
    return rational(x.p * y.q - y.p * x.q, x.q * y.q);
  case Interpretation::INT_PRODUCT:
    return rational(x.p * y.p, x.q * y.q);
  case Interpretation::DIVISION:
    if (y.p == 0) {
      return undefined;
    }
    {
      Rational q = rational(x.p * y.q, x.q * y.p);
      return env.integersOnly && q.q != 1 ? undefined : q;
    }
  case Interpretation::INT_DIVISION:
    if (y.p == 0 || x.q != 1 || y.q != 1) {
      return undefined;
    }
    return Rational{true, x.p / y.p, 1};
  default:
    return undefined;
  }
}

// The truth of a comparison literal over exact values; false in
// `defined` when a side is undefined.
inline bool exactLiteral(Literal* l, bool& defined, const Environment& env = Environment()) {
  Rational x = evalExact(*l->nthArgument(0), env);
  Rational y = evalExact(*l->nthArgument(1), env);
  defined = x.defined && y.defined;
  if (!defined) {
    return false;
  }
  // Denominators are positive, so cross-multiplying keeps the order.
  int64_t a = x.p * y.q;
  int64_t b = y.p * x.q;
  bool value;
  switch (l->predicate() == 0 ? Interpretation::EQUAL : th().interpretPredicate(l)) {
  case Interpretation::EQUAL:
    value = a == b;
    break;
  case Interpretation::GREATER:
  case Interpretation::INT_GREATER:
    value = a > b;
    break;
  case Interpretation::GREATER_EQUAL:
  case Interpretation::INT_GREATER_EQUAL:
    value = a >= b;
    break;
  case Interpretation::LESS:
  case Interpretation::INT_LESS:
    value = a < b;
    break;
  default:
    value = a <= b;
    break;
  }
  return value == l->polarity();
}

// Random integer terms over $plus, $minus, $uminus, $mul, $s, numerals
// (among them the int limits), the variables X0 .. X2, and the opaque
// $idiv and f/1, from a seeded mt19937 taken modulo.
class RandomTerms {
public:
  explicit RandomTerms(unsigned seed, bool smallNumerals = false) : _random(seed), _small(smallNumerals) {}

  unsigned below(unsigned n) { return static_cast<unsigned>(_random() % n); }

  int numeral() {
    static const int values[] = {0, 1, -1, 2, -2, 3, 6, -4, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1,
                                 65536, -65537};
    unsigned count = _small ? 8 : sizeof(values) / sizeof(values[0]);
    return values[below(count)];
  }

  TermList term(unsigned depth) {
    unsigned choice = below(depth == 0 ? 2 : 10);
    switch (choice) {
    case 0:
      return var(below(3));
    case 1:
      return num(numeral());
    case 2:
      return plus(term(depth - 1), term(depth - 1));
    case 3:
      return minus(term(depth - 1), term(depth - 1));
    case 4:
      return neg(term(depth - 1));
    case 5:
      return mul(num(numeral()), term(depth - 1));
    case 6:
      return mul(term(depth - 1), below(2) ? num(numeral()) : term(depth - 1));
    case 7:
      return succ(term(depth - 1));
    case 8:
      return idiv(term(depth - 1), term(depth - 1));
    default:
      return TermTestSupport::app("f", {term(depth - 1)});
    }
  }

  Assignment assignment(int range) {
    Assignment a;
    for (unsigned v = 0; v < 3; v++) {
      a[v] = static_cast<int64_t>(below(2 * range + 1)) - range;
    }
    return a;
  }

private:
  std::mt19937 _random;
  bool _small;
};

} // namespace ArithmeticTestSupport

#endif
