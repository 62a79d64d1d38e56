#ifndef TESTS_KERNEL_UNIFICATION_TEST_SUPPORT_HPP
#define TESTS_KERNEL_UNIFICATION_TEST_SUPPORT_HPP

// A reference unifier for tests, written independently of RobSubstitution:
// textbook Robinson unification with occurs check over variables of several
// banks, recursive and without any sharing of work. Bindings are kept
// triangular and applied by walking them.

#include <map>
#include <utility>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Term.hpp"

namespace UnificationTestSupport {

using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

class ReferenceUnifier {
public:
  typedef Kernel::RobSubstitution::BankTerm BankTerm;
  // A variable: its number and bank.
  typedef std::pair<unsigned, int> Key;

  bool unify(BankTerm s, BankTerm t) {
    s = walk(s);
    t = walk(t);
    if (s.term.isVar() && t.term.isVar() && keyOf(s) == keyOf(t)) {
      return true;
    }
    if (s.term.isVar()) {
      return bind(keyOf(s), t);
    }
    if (t.term.isVar()) {
      return bind(keyOf(t), s);
    }
    if (s.term.term()->functor() != t.term.term()->functor()) {
      return false;
    }
    for (unsigned i = 0; i < s.term.term()->arity(); i++) {
      if (!unify(BankTerm(*s.term.term()->nthArgument(i), s.bank), BankTerm(*t.term.term()->nthArgument(i), t.bank))) {
        return false;
      }
    }
    return true;
  }

  // Terms over one variable space, bank 0.
  bool unify(TermList s, TermList t) { return unify(BankTerm(s, 0), BankTerm(t, 0)); }

  // t with the bindings applied throughout, as a shared term whose unbound
  // variables are numbered 0, 1, ... in order of first occurrence across
  // all calls with the same `names`.
  TermList resolve(BankTerm t, std::map<Key, unsigned>& names) const {
    return substitute(t, [&names](const BankTerm& v) {
      auto found = names.emplace(keyOf(v), static_cast<unsigned>(names.size()));
      return TermList(found.first->second, false);
    });
  }

  // A term of bank 0 with the bindings applied throughout; unbound
  // variables stay as they are.
  TermList apply(TermList t) const {
    return substitute(BankTerm(t, 0), [](const BankTerm& v) { return v.term; });
  }

  Literal* apply(Literal* l) const {
    if (l->isEquality()) {
      return Literal::createEquality(l->polarity(), apply(*l->nthArgument(0)), apply(*l->nthArgument(1)));
    }
    std::vector<TermList> args;
    for (unsigned i = 0; i < l->arity(); i++) {
      args.push_back(apply(*l->nthArgument(i)));
    }
    return Literal::create(l, args.data());
  }

  // Unifications refused by the occurs check.
  unsigned occursFailures = 0;

private:
  static Key keyOf(const BankTerm& t) { return Key(t.term.var(), t.bank); }

  BankTerm walk(BankTerm t) const {
    while (t.term.isVar()) {
      auto found = _bindings.find(keyOf(t));
      if (found == _bindings.end()) {
        break;
      }
      t = found->second;
    }
    return t;
  }

  // t with the bindings applied and each unbound variable v replaced by
  // unbound(v).
  template <class Unbound>
  TermList substitute(BankTerm t, Unbound unbound) const {
    t = walk(t);
    if (t.term.isVar()) {
      return unbound(t);
    }
    Term* term = t.term.term();
    std::vector<TermList> args;
    for (unsigned i = 0; i < term->arity(); i++) {
      args.push_back(substitute(BankTerm(*term->nthArgument(i), t.bank), unbound));
    }
    return TermList(Term::create(term->functor(), term->arity(), args.data()));
  }

  bool occurs(Key v, BankTerm t) const {
    t = walk(t);
    if (t.term.isVar()) {
      return keyOf(t) == v;
    }
    for (unsigned i = 0; i < t.term.term()->arity(); i++) {
      if (occurs(v, BankTerm(*t.term.term()->nthArgument(i), t.bank))) {
        return true;
      }
    }
    return false;
  }

  bool bind(Key v, BankTerm t) {
    if (occurs(v, t)) {
      occursFailures++;
      return false;
    }
    _bindings[v] = t;
    return true;
  }

  std::map<Key, BankTerm> _bindings;
};

// Every unifier of the arguments of x and y (in bank 0): argument by
// argument, and for an equality then also with y's sides exchanged.
// Headers are not compared.
inline std::vector<ReferenceUnifier> unifyArguments(Literal* x, Literal* y) {
  std::vector<std::vector<unsigned>> pairings(1);
  for (unsigned k = 0; k < x->arity(); k++) {
    pairings[0].push_back(k);
  }
  if (x->isEquality()) {
    pairings.push_back({1, 0});
  }
  std::vector<ReferenceUnifier> result;
  for (const std::vector<unsigned>& pairing : pairings) {
    ReferenceUnifier u;
    bool unified = true;
    for (unsigned k = 0; unified && k < x->arity(); k++) {
      unified = u.unify(*x->nthArgument(k), *y->nthArgument(pairing[k]));
    }
    if (unified) {
      result.push_back(u);
    }
  }
  return result;
}

} // namespace UnificationTestSupport

#endif
