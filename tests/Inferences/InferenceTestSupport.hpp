#ifndef TESTS_INFERENCES_INFERENCE_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_INFERENCE_TEST_SUPPORT_HPP

// Shared pieces of the engine tests: a fixture with its own signature,
// sharing store, options and global ordering; an algorithm double to attach
// engines to; clause builders; a variant check for conclusions, whose
// variables are renamed by the engines; and a plain Robinson unifier over one
// variable space, written independently of the banked substitution, that the
// tests use to recompute what a rule prescribes.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseIterator.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace InferenceTestSupport {

using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

// The algorithm the engines are attached to in the tests: no containers,
// no indexes.
class AlgorithmDouble : public Saturation::SaturationAlgorithm {
public:
  AlgorithmDouble() : SaturationAlgorithm(nullptr) {}
};

inline Literal* eq(bool polarity, TermList lhs, TermList rhs) { return Literal::createEquality(polarity, lhs, rhs); }

// A clause of the given literals, the first `selected` of them selected.
inline Clause* clause(std::initializer_list<Literal*> literals, unsigned selected, int age = 0,
                      Kernel::Unit::InputType inputType = Kernel::Unit::AXIOM) {
  Lib::Stack<Literal*> stack;
  for (Literal* l : literals) {
    stack.push(l);
  }
  Clause* c = Clause::fromStack(stack, inputType, new Kernel::Inference(Kernel::Inference::INPUT));
  c->setSelected(selected);
  c->setAge(age);
  return c;
}

inline Clause* clause(const std::vector<Literal*>& literals, unsigned selected, int age = 0) {
  Lib::Stack<Literal*> stack;
  for (Literal* l : literals) {
    stack.push(l);
  }
  Clause* c = Clause::fromStack(stack, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
  c->setSelected(selected);
  c->setAge(age);
  return c;
}

// Every clause the iterator yields, in order.
inline std::vector<Clause*> drain(ClauseIterator it) {
  std::vector<Clause*> result;
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

inline std::string text(const std::vector<Literal*>& literals) {
  std::string result;
  for (Literal* l : literals) {
    result += (result.empty() ? "" : " | ") + l->toString();
  }
  return result.empty() ? "$false" : result;
}

// Whether two literal sequences are equal up to one bijective renaming of
// variables, position by position; the two sides of equalities may stand
// either way round, since sharing orders them.
class VariantCheck {
public:
  static bool same(const Clause* actual, const std::vector<Literal*>& expected) {
    if (actual->length() != expected.size()) {
      return false;
    }
    std::vector<Literal*> literals(actual->literals(), actual->literals() + actual->length());
    return from(literals, expected, 0, Renaming());
  }

private:
  struct Renaming {
    std::map<unsigned, unsigned> forward;
    std::map<unsigned, unsigned> backward;
    bool bind(unsigned a, unsigned b) {
      auto f = forward.find(a);
      auto g = backward.find(b);
      if (f == forward.end() && g == backward.end()) {
        forward[a] = b;
        backward[b] = a;
        return true;
      }
      return f != forward.end() && g != backward.end() && f->second == b;
    }
  };

  static bool terms(TermList a, TermList b, Renaming& r) {
    if (a.isVar() || b.isVar()) {
      return a.isOrdinaryVar() && b.isOrdinaryVar() && r.bind(a.var(), b.var());
    }
    const Term* s = a.term();
    const Term* t = b.term();
    if (s->functor() != t->functor() || s->arity() != t->arity()) {
      return false;
    }
    for (unsigned i = 0; i < s->arity(); i++) {
      if (!terms(*s->nthArgument(i), *t->nthArgument(i), r)) {
        return false;
      }
    }
    return true;
  }

  static bool from(const std::vector<Literal*>& a, const std::vector<Literal*>& b, size_t k, const Renaming& r) {
    if (k == a.size()) {
      return true;
    }
    Literal* x = a[k];
    Literal* y = b[k];
    if (x->predicate() != y->predicate() || x->polarity() != y->polarity() || x->arity() != y->arity()) {
      return false;
    }
    Renaming straight = r;
    bool ok = true;
    for (unsigned i = 0; ok && i < x->arity(); i++) {
      ok = terms(*x->nthArgument(i), *y->nthArgument(i), straight);
    }
    if (ok && from(a, b, k + 1, straight)) {
      return true;
    }
    if (!x->isEquality()) {
      return false;
    }
    Renaming swapped = r;
    return terms(*x->nthArgument(0), *y->nthArgument(1), swapped) &&
           terms(*x->nthArgument(1), *y->nthArgument(0), swapped) && from(a, b, k + 1, swapped);
  }
};

// Robinson unification with occurs check over the variables of one clause;
// bindings are kept triangular and applied recursively.
class NaiveUnifier {
public:
  bool unify(TermList a, TermList b) {
    a = walk(a);
    b = walk(b);
    if (a.isVar() && b.isVar() && a.var() == b.var()) {
      return true;
    }
    if (a.isVar()) {
      return bindChecked(a.var(), b);
    }
    if (b.isVar()) {
      return bindChecked(b.var(), a);
    }
    Term* s = a.term();
    Term* t = b.term();
    if (s->functor() != t->functor()) {
      return false;
    }
    for (unsigned i = 0; i < s->arity(); i++) {
      if (!unify(*s->nthArgument(i), *t->nthArgument(i))) {
        return false;
      }
    }
    return true;
  }

  TermList apply(TermList t) {
    t = walk(t);
    if (t.isVar()) {
      return t;
    }
    Term* s = t.term();
    std::vector<TermList> args;
    for (unsigned i = 0; i < s->arity(); i++) {
      args.push_back(apply(*s->nthArgument(i)));
    }
    return TermList(Term::create(s->functor(), s->arity(), args.data()));
  }

  Literal* apply(Literal* l) {
    if (l->isEquality()) {
      return Literal::createEquality(l->polarity(), apply(*l->nthArgument(0)), apply(*l->nthArgument(1)));
    }
    std::vector<TermList> args;
    for (unsigned i = 0; i < l->arity(); i++) {
      args.push_back(apply(*l->nthArgument(i)));
    }
    return Literal::create(l, args.data());
  }

private:
  TermList walk(TermList t) {
    while (t.isVar()) {
      auto found = _bindings.find(t.var());
      if (found == _bindings.end()) {
        break;
      }
      t = found->second;
    }
    return t;
  }

  bool occurs(unsigned v, TermList t) {
    t = walk(t);
    if (t.isVar()) {
      return t.var() == v;
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      if (occurs(v, *t.term()->nthArgument(i))) {
        return true;
      }
    }
    return false;
  }

  bool bindChecked(unsigned v, TermList t) {
    if (occurs(v, t)) {
      return false;
    }
    _bindings[v] = t;
    return true;
  }

  std::map<unsigned, TermList> _bindings;
};

// Each test declares its own symbols over a fresh signature; the ordering
// is rebuilt over them by useOrdering. The literal selection polarity is
// put back afterwards.
class EngineTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    _polarityReversed = Kernel::LiteralSelector::polarityReversed;
    Kernel::LiteralSelector::polarityReversed = false;
  }
  void TearDown() override {
    Kernel::LiteralSelector::polarityReversed = _polarityReversed;
    FreshSignatureTest::TearDown();
  }

  // Installs an ordering over the symbols declared so far: of symbols with
  // the same arity, the one declared later is the greater.
  static void useOrdering() { Kernel::Ordering::createGlobal(false); }

  static Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

private:
  bool _polarityReversed = false;
};

} // namespace InferenceTestSupport

#endif
