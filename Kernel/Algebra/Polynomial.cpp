/*
 * Flattens integer terms into a list of coefficient-term pairs, which can be subtracted, merged,
 * divided and negated, and folds the list back into a nested sum. A step that would overflow int
 * is not carried out: it is left symbolic in a term, left unmerged, or refused by negate. Removal
 * and sorting rearrange the list, so positions do not last across calls. addTerm and
 * mergeMonomials use static work storage and are not re-entrant.
 */
#include "Kernel/Algebra/Polynomial.hpp"

#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "Kernel/Interpretation.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Int.hpp"
#include "Lib/Sort.hpp"

namespace Kernel {
namespace Algebra {

using Lib::Int;

namespace {

struct TermWordHash {
  static unsigned hash(TermList t) { return Lib::Hash::hash(t.content()); }
};

TermList argument(TermList t, unsigned n) { return *t.term()->nthArgument(n); }

} // namespace

Polynomial::Polynomial(TermList t) : _monomials(8) { addTerm(t); }

// Carries the coefficient down to the leaves on a work stack. For 2 * (x + 3) - y it splits off -1
// * y, passes the 2 on to x and 3, and leaves the list -1 * y, 6, 2 * x. Like monomials are not
// merged here.
void Polynomial::addTerm(TermList t) {
  static Lib::Stack<Monomial> work(8);
  Theory* th = Theory::instance();
  work.reset();
  work.push(Monomial(1, t));
  while (work.isNonEmpty()) {
    Monomial m = work.pop();
    int d = m.coefficient;
    TermList s = m.term;
    int c;
    if (th->isInterpretedFunction(s)) {
      switch (th->interpretFunction(s)) {
      case Interpretation::SUCCESSOR:
        _monomials.push(Monomial(d, TermList::empty()));
        work.push(Monomial(d, argument(s, 0)));
        continue;
      case Interpretation::INT_UNARY_MINUS:
        if (Int::checkedNegate(d, c)) {
          work.push(Monomial(c, argument(s, 0)));
          continue;
        }
        break;
      case Interpretation::INT_PLUS:
        work.push(Monomial(d, argument(s, 0)));
        work.push(Monomial(d, argument(s, 1)));
        continue;
      case Interpretation::INT_MINUS:
        if (Int::checkedNegate(d, c)) {
          work.push(Monomial(d, argument(s, 0)));
          work.push(Monomial(c, argument(s, 1)));
          continue;
        }
        break;
      case Interpretation::INT_PRODUCT: {
        TermList a = argument(s, 0);
        TermList b = argument(s, 1);
        if (th->isInterpretedConstant(a) && Int::checkedMultiply(d, th->interpretConstant(a), c)) {
          // A zero factor makes the whole product vanish, so nothing is pushed.
          if (c != 0) {
            work.push(Monomial(c, b));
          }
          continue;
        }
        if (th->isInterpretedConstant(b) && Int::checkedMultiply(d, th->interpretConstant(b), c)) {
          if (c != 0) {
            work.push(Monomial(c, a));
          }
          continue;
        }
        break;
      }
      default:
        break;
      }
    } else if (th->isInterpretedConstant(s) && Int::checkedMultiply(d, th->interpretConstant(s), c)) {
      _monomials.push(Monomial(c, TermList::empty()));
      continue;
    }
    // Variables, other functions, products without a numeral factor and steps that would overflow
    // end here whole, with the coefficient gathered so far.
    _monomials.push(m);
  }
}

void Polynomial::subtract(const Polynomial& q) {
  Theory* th = Theory::instance();
  for (size_t i = q.size(); i-- > 0;) {
    const Monomial& m = q[i];
    int c;
    if (Int::checkedNegate(m.coefficient, c)) {
      _monomials.push(Monomial(c, m.term));
    } else if (m.term.isEmpty()) {
      // The smallest int has no int negation, so the coefficient stays and the minus moves into
      // the term, here the numeral -1.
      _monomials.push(Monomial(m.coefficient, TermList(th->minusOne())));
    } else {
      _monomials.push(
          Monomial(m.coefficient, TermList(th->unaryApplication(Interpretation::INT_UNARY_MINUS, m.term))));
    }
  }
}

void Polynomial::removeAt(size_t i) {
  Monomial last = _monomials.pop();
  if (i < _monomials.size()) {
    _monomials[i] = last;
  }
}

bool Polynomial::mergeMonomials() {
  static Lib::DHMap<TermList, int, TermWordHash, TermWordHash> sums;
  static Lib::Stack<TermList> terms(8);
  sums.reset();
  terms.reset();
  bool merged = false;
  // Going down keeps this in step with removeAt: the monomial it moves into slot i comes from
  // above and has been visited. 2x, 3, 5x ends as 3, 7x.
  for (size_t i = _monomials.size(); i-- > 0;) {
    Monomial m = _monomials[i];
    int* sum;
    if (sums.getValuePtr(m.term, sum)) {
      *sum = m.coefficient;
      terms.push(m.term);
      removeAt(i);
    } else if (Int::checkedAdd(*sum, m.coefficient, *sum)) {
      removeAt(i);
      merged = true;
    }
  }
  // Each sum returns even when it is 0, so x - x leaves 0 * x; monomials whose addition would have
  // overflowed are still in the list beside it.
  while (terms.isNonEmpty()) {
    TermList t = terms.pop();
    int sum = 0;
    sums.find(t, sum);
    _monomials.push(Monomial(sum, t));
  }
  return merged;
}

bool Polynomial::divideByGcd() {
  // Kept in 64 bits, so that a lone smallest int gives 2^31 and divides
  // to -1.
  int64_t g = 0;
  for (size_t i = _monomials.size(); i-- > 0;) {
    int64_t c = _monomials[i].coefficient;
    if (c != 0) {
      g = std::gcd(g, c < 0 ? -c : c);
    }
  }
  // g is 0 when no coefficient is non-zero, and would then divide by zero below. 6x - 9 has g = 3
  // and becomes 2x - 3; g is positive, so signs stay.
  if (g == 0 || g == 1) {
    return false;
  }
  for (Monomial& m : _monomials) {
    m.coefficient = static_cast<int>(m.coefficient / g);
  }
  return true;
}

bool Polynomial::negate() {
  // Checked for the whole list first, so that a refusal leaves each coefficient as it was.
  for (const Monomial& m : _monomials) {
    if (m.coefficient == INT32_MIN) {
      return false;
    }
  }
  for (Monomial& m : _monomials) {
    m.coefficient = -m.coefficient;
  }
  return true;
}

TermList Polynomial::toTerm() {
  size_t n = _monomials.size();
  if (n == 0) {
    return TermList(Theory::instance()->zero());
  }
  if (n >= 2) {
    Lib::randomizedQuicksort(_monomials.begin(), n,
                             [](const Monomial& a, const Monomial& b) { return Monomial::compare(a, b) < 0; });
  }
  unsigned plus = Theory::instance()->getFunctionNumber(Interpretation::INT_PLUS);
  TermList result = _monomials[0].toTerm();
  // The first monomial ends up innermost: 3, 2 * a, x becomes x + (2 * a + 3).
  for (size_t i = 1; i < n; i++) {
    TermList args[2] = {_monomials[i].toTerm(), result};
    result = TermList(Term::create(plus, 2, args));
  }
  return result;
}

bool Polynomial::isConstantOnly() const {
  // A term without arguments passes like a constant monomial, and so does an empty polynomial;
  // coefficients are ignored, so 0 * x does not pass.
  for (const Monomial& m : _monomials) {
    if (!m.term.isEmpty() && (m.term.isVar() || m.term.term()->arity() != 0)) {
      return false;
    }
  }
  return true;
}

void Polynomial::multiply(const Polynomial&) { throw Lib::NotImplementedException("Kernel/Algebra/Polynomial", 295); }

} // namespace Algebra
} // namespace Kernel
