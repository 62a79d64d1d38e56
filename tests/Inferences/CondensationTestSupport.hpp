#ifndef TESTS_INFERENCES_CONDENSATION_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_CONDENSATION_TEST_SUPPORT_HPP

// Pieces shared by the two condensation tests: a plain backtracking
// subsumption check over one binding map, written independently of the
// engines' matchers, and a generator of small random clauses over few
// symbols and variables, so that literals often unify and match.

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Inferences/InferenceTestSupport.hpp"

namespace CondensationTestSupport {

using InferenceTestSupport::eq;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

typedef std::vector<Literal*> Literals;

// Whether one substitution maps every literal of `base` onto some literal
// of `instance` (several may go to the same one; equalities either way
// round). Variables for which `fixed` holds may only map to themselves.
class PlainSubsumption {
public:
  typedef std::function<bool(unsigned)> VariableTest;

  static bool subsumes(const Literals& base, const Literals& instance, VariableTest fixed = nullptr) {
    PlainSubsumption search(instance, fixed);
    return search.from(base, 0, Bindings());
  }

  // Whether one literal maps onto another under a substitution that leaves
  // the fixed variables alone.
  static bool matches(Literal* base, Literal* instance, VariableTest fixed = nullptr) {
    return subsumes({base}, {instance}, fixed);
  }

private:
  typedef std::map<unsigned, TermList> Bindings;

  PlainSubsumption(const Literals& instance, VariableTest fixed) : _instance(instance), _fixed(fixed) {}

  bool term(TermList b, TermList i, Bindings& bindings) const {
    if (b.isVar()) {
      if (_fixed && _fixed(b.var())) {
        return i.isVar() && i.var() == b.var();
      }
      auto found = bindings.find(b.var());
      if (found == bindings.end()) {
        bindings[b.var()] = i;
        return true;
      }
      return found->second == i;
    }
    if (i.isVar() || b.term()->functor() != i.term()->functor()) {
      return false;
    }
    for (unsigned k = 0; k < b.term()->arity(); k++) {
      if (!term(*b.term()->nthArgument(k), *i.term()->nthArgument(k), bindings)) {
        return false;
      }
    }
    return true;
  }

  bool literal(Literal* b, Literal* i, const std::vector<unsigned>& pairing, Bindings& bindings) const {
    for (unsigned k = 0; k < b->arity(); k++) {
      if (!term(*b->nthArgument(k), *i->nthArgument(pairing[k]), bindings)) {
        return false;
      }
    }
    return true;
  }

  bool from(const Literals& base, size_t k, const Bindings& bindings) const {
    if (k == base.size()) {
      return true;
    }
    Literal* b = base[k];
    std::vector<unsigned> straight;
    for (unsigned a = 0; a < b->arity(); a++) {
      straight.push_back(a);
    }
    for (Literal* i : _instance) {
      if (i->predicate() != b->predicate() || i->polarity() != b->polarity()) {
        continue;
      }
      Bindings extended = bindings;
      if (literal(b, i, straight, extended) && from(base, k + 1, extended)) {
        return true;
      }
      extended = bindings;
      if (b->isEquality() && literal(b, i, {1, 0}, extended) && from(base, k + 1, extended)) {
        return true;
      }
    }
    return false;
  }

  const Literals& _instance;
  VariableTest _fixed;
};

// Random clauses over p/1, q/2 and equality, the functions a, b, f/1, g/2
// and the variables X0 .. X2; each clause holds each literal once.
class RandomClauses {
public:
  explicit RandomClauses(unsigned seed) : _random(seed) {}

  Literals clause(unsigned maxLength) {
    unsigned length = 1 + pick(maxLength);
    Literals result;
    std::set<Literal*> seen;
    while (result.size() < length) {
      Literal* l = literal();
      if (seen.insert(l).second) {
        result.push_back(l);
      }
    }
    return result;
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

inline Literals literalsOf(const Kernel::Clause* c) { return Literals(c->literals(), c->literals() + c->length()); }

} // namespace CondensationTestSupport

#endif
