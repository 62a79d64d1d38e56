#ifndef TESTS_KERNEL_ALGEBRA_ARITHMETIC_TEST_SUPPORT_HPP
#define TESTS_KERNEL_ALGEBRA_ARITHMETIC_TEST_SUPPORT_HPP

// Shared pieces of the arithmetic tests: builders of terms and literals
// over the built-in symbols, a seeded generator of random integer terms, and
// three reference evaluators written independently of the code under test:
// one over 64-bit words with wrap-around (a ring homomorphism from the
// integers, so any rearrangement of sums and products by numerals keeps its
// value), one exact over rationals for small ground terms, and one over the
// integers where an inexact quotient is an unknown integer.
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
#include <tuple>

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
struct Environment {
  Assignment variables;
  std::map<unsigned, int64_t> constants;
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
    return rational(x.p * y.q, x.q * y.p);
  case Interpretation::INT_DIVISION:
    if (y.p == 0 || x.q != 1 || y.q != 1) {
      return undefined;
    }
    return Rational{true, x.p / y.p, 1};
  default:
    return undefined;
  }
}

// The truth, with its polarity, of an equality or comparison literal whose
// sides have the values a and b.
inline bool comparisonHolds(Literal* l, int64_t a, int64_t b) {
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
  return comparisonHolds(l, x.p * y.q, y.p * x.q);
}

// The integer reading of the built-in symbols: $div(a, b) is a / b when b
// divides a exactly and otherwise (b = 0 included) an unknown integer, as
// is $idiv(a, 0); $idiv rounds toward zero. An unknown is a function of the
// symbol and the argument values, chosen in `unknowns`.
using UnknownKey = std::tuple<unsigned, int64_t, int64_t>;

struct IntegerReading {
  Environment names;
  std::map<UnknownKey, int64_t> unknowns;
};

enum class IntegerOutcome { VALUE, UNDEFINED, UNCHOSEN };

// The value of a small term in the reading: UNDEFINED for an unassigned
// name or an uninterpreted function of arity above 0, UNCHOSEN (with
// `missing` set) when the value needs an unknown that `unknowns` lacks.
inline IntegerOutcome evalInteger(TermList t, const IntegerReading& r, int64_t& value, UnknownKey& missing) {
  if (t.isVar()) {
    auto found = r.names.variables.find(t.var());
    if (found == r.names.variables.end()) {
      return IntegerOutcome::UNDEFINED;
    }
    value = found->second;
    return IntegerOutcome::VALUE;
  }
  Term* s = t.term();
  Theory& theory = th();
  if (theory.isInterpretedConstant(s)) {
    value = theory.interpretConstant(s);
    return IntegerOutcome::VALUE;
  }
  if (!theory.isInterpretedFunction(s)) {
    auto found = r.names.constants.find(s->functor());
    if (s->arity() != 0 || found == r.names.constants.end()) {
      return IntegerOutcome::UNDEFINED;
    }
    value = found->second;
    return IntegerOutcome::VALUE;
  }
  int64_t x = 0;
  int64_t y = 0;
  for (unsigned i = 0; i < s->arity(); i++) {
    IntegerOutcome o = evalInteger(*s->nthArgument(i), r, i == 0 ? x : y, missing);
    if (o != IntegerOutcome::VALUE) {
      return o;
    }
  }
  Interpretation f = theory.interpretFunction(s);
  switch (f) {
  case Interpretation::SUCCESSOR:
    value = x + 1;
    return IntegerOutcome::VALUE;
  case Interpretation::INT_UNARY_MINUS:
    value = -x;
    return IntegerOutcome::VALUE;
  case Interpretation::INT_PLUS:
    value = x + y;
    return IntegerOutcome::VALUE;
  case Interpretation::INT_MINUS:
    value = x - y;
    return IntegerOutcome::VALUE;
  case Interpretation::INT_PRODUCT:
    value = x * y;
    return IntegerOutcome::VALUE;
  case Interpretation::DIVISION:
  case Interpretation::INT_DIVISION:
    if (y != 0 && (f == Interpretation::INT_DIVISION || x % y == 0)) {
      value = x / y;
      return IntegerOutcome::VALUE;
    }
    {
      UnknownKey key(s->functor(), x, y);
      auto found = r.unknowns.find(key);
      if (found == r.unknowns.end()) {
        missing = key;
        return IntegerOutcome::UNCHOSEN;
      }
      value = found->second;
      return IntegerOutcome::VALUE;
    }
  default:
    return IntegerOutcome::UNDEFINED;
  }
}

// The truth of an equality or comparison literal in the reading, with
// its polarity, in `value`.
inline IntegerOutcome integerLiteral(Literal* l, const IntegerReading& r, bool& value, UnknownKey& missing) {
  int64_t a;
  int64_t b;
  IntegerOutcome o = evalInteger(*l->nthArgument(0), r, a, missing);
  if (o == IntegerOutcome::VALUE) {
    o = evalInteger(*l->nthArgument(1), r, b, missing);
  }
  if (o != IntegerOutcome::VALUE) {
    return o;
  }
  value = comparisonHolds(l, a, b);
  return IntegerOutcome::VALUE;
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
