#ifndef TESTS_INFERENCES_INFERENCE_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_INFERENCE_TEST_SUPPORT_HPP

// Shared pieces of the engine tests: a fixture with its own signature,
// sharing store, options and global ordering; an algorithm double to attach
// engines to, and a double that logs what a composite does with its members;
// clause builders; checks of a conclusion's record and of premises that give
// nothing; a variant check for conclusions, whose variables are renamed by
// the engines; the reference unifier (Kernel/UnificationTestSupport.hpp)
// that the tests use to recompute what a rule prescribes; and random
// literals over a small signature.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseIterator.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Color.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/UnificationTestSupport.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace InferenceTestSupport {

using ClauseMatchingTestSupport::literalsOf;
using Kernel::Clause;
using Kernel::ClauseIterator;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;
using UnificationTestSupport::ReferenceUnifier;
using UnificationTestSupport::unifyArguments;

// The algorithm the engines are attached to in the tests: no containers,
// no indexes.
using SaturationTestSupport::AlgorithmDouble;

inline Literal* eq(bool polarity, TermList lhs, TermList rhs) { return Literal::createEquality(polarity, lhs, rhs); }

// A clause of the given literals, the first `selected` of them selected.
inline Clause* clause(const std::vector<Literal*>& literals, unsigned selected, int age = 0,
                      Kernel::Unit::InputType inputType = Kernel::Unit::AXIOM) {
  Clause* c = ClauseMatchingTestSupport::clauseOf(literals, inputType);
  c->setSelected(selected);
  c->setAge(age);
  return c;
}

inline Clause* clause(std::initializer_list<Literal*> literals, unsigned selected, int age = 0,
                      Kernel::Unit::InputType inputType = Kernel::Unit::AXIOM) {
  return clause(std::vector<Literal*>(literals), selected, age, inputType);
}

// Every clause the iterator yields, in order.
inline std::vector<Clause*> drain(ClauseIterator it) {
  std::vector<Clause*> result;
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

// The premises of a clause's inference, in order.
inline std::vector<Clause*> premisesOf(const Clause* c) {
  std::vector<Clause*> result;
  Kernel::Inference::Cursor cursor = c->inference()->premiseCursor();
  while (c->inference()->hasNextPremise(cursor)) {
    result.push_back(static_cast<Clause*>(c->inference()->nextPremise(cursor)));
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

// t with every variable Xn renamed to Xn+offset, to keep the variables
// of two premises apart.
inline TermList renamed(TermList t, unsigned offset) {
  if (t.isVar()) {
    return var(t.var() + offset);
  }
  std::vector<TermList> args;
  for (unsigned i = 0; i < t.term()->arity(); i++) {
    args.push_back(renamed(*t.term()->nthArgument(i), offset));
  }
  return TermList(Term::create(t.term()->functor(), t.term()->arity(), args.data()));
}

inline Literal* renamed(Literal* l, unsigned offset) {
  std::vector<TermList> args;
  for (unsigned n = 0; n < l->arity(); n++) {
    args.push_back(renamed(*l->nthArgument(n), offset));
  }
  return l->isEquality() ? eq(l->polarity(), args[0], args[1]) : Literal::create(l, args.data());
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
    return from(literalsOf(actual), expected, 0, Renaming());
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

// What a conclusion drawn from `premises` by `rule` records: the rule and
// the premises in order, the given age and input type, no propositional
// part; and each premise holds only the test's reference.
inline void expectInferredFrom(Clause* conclusion, const std::vector<Clause*>& premises, Kernel::Inference::Rule rule,
                               int age, Kernel::Unit::InputType inputType) {
  EXPECT_EQ(rule, conclusion->inference()->rule());
  EXPECT_EQ(premises, premisesOf(conclusion));
  EXPECT_EQ(age, conclusion->age());
  EXPECT_EQ(inputType, conclusion->inputType());
  EXPECT_EQ(nullptr, conclusion->prop());
  for (Clause* premise : premises) {
    EXPECT_EQ(1, premise->refCnt());
  }
}

// The same for a conclusion from one premise, which also names the rule
// and the premise as "[ruleName N]".
inline void expectDerivedFrom(Clause* conclusion, Clause* premise, Kernel::Inference::Rule rule,
                              const std::string& ruleName, int age, Kernel::Unit::InputType inputType) {
  expectInferredFrom(conclusion, {premise}, rule, age, inputType);
  EXPECT_EQ("[" + ruleName + " " + std::to_string(premise->number()) + "]", conclusion->inferenceAsString());
}

// The value of one of the statistics' counters.
inline uint32_t counted(uint32_t Shell::Statistics::*counter) { return (*Lib::globalContext.statistics).*counter; }

// A simplifier gives the premise back and makes no clause: no unit number
// is used up, and its counter stays put.
template <class Engine>
void expectLeftAlone(Engine& engine, Clause* premise, uint32_t Shell::Statistics::*counter) {
  unsigned lastNumber = Kernel::Unit::lastNumber;
  uint32_t before = counted(counter);
  EXPECT_EQ(premise, engine.simplify(premise));
  EXPECT_EQ(lastNumber, Kernel::Unit::lastNumber);
  EXPECT_EQ(before, counted(counter));
}

// A premise that a generating engine must draw nothing from, and why.
struct BarrenPremise {
  const char* name;
  Clause* premise;
};

// Each premise gives no conclusion, and the engine's counter stays put.
template <class Engine>
void expectNoConclusions(Engine& engine, std::initializer_list<BarrenPremise> cases,
                         uint32_t Shell::Statistics::*counter) {
  uint32_t before = counted(counter);
  for (const BarrenPremise& c : cases) {
    EXPECT_FALSE(engine.generate(c.premise).hasNext()) << c.name;
  }
  EXPECT_EQ(before, counted(counter));
}

// A member of a composite engine, derived from its base `Engine`, that logs
// "attach NAME", "detach NAME" and "delete NAME" into a log the test keeps.
template <class Engine>
class LoggingEngine : public Engine {
public:
  LoggingEngine(const std::string& name, std::vector<std::string>* log) : _name(name), _log(log) {}
  ~LoggingEngine() override { note("delete"); }

  void attach(Saturation::SaturationAlgorithm* salg) override {
    Engine::attach(salg);
    note("attach");
  }
  void detach() override {
    Engine::detach();
    note("detach");
  }

protected:
  void note(const std::string& call) { _log->push_back(call + " " + _name); }

private:
  std::string _name;
  std::vector<std::string>* _log;
};

// Registers a, b, f/1, g/2, p/1, q/2 and r/0 in this order, so that an
// ordering made afterwards knows them (and, of equal arities, takes the
// later one as the greater).
inline void declareRandomSymbols() {
  app("a");
  app("b");
  TermTestSupport::function("f", 1);
  TermTestSupport::function("g", 2);
  TermTestSupport::predicate("p", 1);
  TermTestSupport::predicate("q", 2);
  TermTestSupport::predicate("r", 0);
}

// Random terms and literals over the symbols of declareRandomSymbols, equality
// and the variables X0 .. X2, drawn from a seeded mt19937 taken modulo, the
// same on every platform.
class RandomLiterals {
public:
  // How many of the draws for a literal's kind give p(t), q(s, t), r and an
  // equality, and how deep the sides of an equality go.
  struct Mix {
    unsigned p;
    unsigned q;
    unsigned r;
    unsigned equality;
    unsigned equalityDepth;
  };

  RandomLiterals(unsigned seed, Mix mix) : _random(seed), _mix(mix) {}

  unsigned below(size_t n) { return static_cast<unsigned>(_random() % n); }

  TermList term(unsigned depth) {
    unsigned choice = below(depth == 0 ? 5 : 7);
    switch (choice) {
    case 0:
    case 1:
    case 2:
      return var(choice);
    case 3:
      return app("a");
    case 4:
      return app("b");
    case 5:
      return app("f", {term(depth - 1)});
    default:
      return app("g", {term(depth - 1), term(depth - 1)});
    }
  }

  Literal* literal() {
    bool polarity = below(2) == 0;
    unsigned kind = below(_mix.p + _mix.q + _mix.r + _mix.equality);
    if (kind < _mix.p) {
      return lit(polarity, "p", {term(2)});
    }
    if (kind < _mix.p + _mix.q) {
      return lit(polarity, "q", {term(1), term(1)});
    }
    if (kind < _mix.p + _mix.q + _mix.r) {
      return lit(polarity, "r");
    }
    return eq(polarity, term(_mix.equalityDepth), term(_mix.equalityDepth));
  }

  std::vector<Literal*> clause(unsigned length) {
    return ClauseMatchingTestSupport::distinctLiterals(length, [this] { return literal(); });
  }

private:
  std::mt19937 _random;
  Mix _mix;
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

  // Declares the constants l, of the left colour, and rt, of the right
  // one, and turns colours on.
  static void useColours() {
    sig().getFunction(TermTestSupport::function("l", 0))->addColor(Kernel::COLOR_LEFT);
    sig().getFunction(TermTestSupport::function("rt", 0))->addColor(Kernel::COLOR_RIGHT);
    Lib::globalContext.colorsUsed = true;
  }

private:
  bool _polarityReversed = false;
};

// An engine attached to an algorithm double for the whole test.
template <class Engine>
class AttachedEngineTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.attach(&algorithm);
  }
  void TearDown() override {
    engine.detach();
    EngineTest::TearDown();
  }

  AlgorithmDouble algorithm;
  Engine engine;
};

// An attached engine holds the indexes of the given types; detached, it
// has released them (no other user holds them here) and forgotten the
// algorithm. It is attached again afterwards.
template <class Engine>
void expectIndexesFollowTheEngine(Engine& engine, Saturation::SaturationAlgorithm& algorithm,
                                  std::initializer_list<Indexing::IndexType> types) {
  Indexing::IndexManager& manager = *algorithm.getIndexManager();
  for (Indexing::IndexType t : types) {
    EXPECT_NE(nullptr, manager.get(t)) << t;
  }
  engine.detach();
  for (Indexing::IndexType t : types) {
    EXPECT_FALSE(manager.contains(t)) << t;
  }
  EXPECT_EQ(nullptr, engine.salg());
  engine.attach(&algorithm);
}

// A generating engine attached to an algorithm over two container doubles,
// with the symbols of declareRandomSymbols and an ordering over them;
// clauses become active by announcing them on the generation container,
// which the generating indexes follow.
template <class Engine>
class ActiveClausesTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    declareRandomSymbols();
    useOrdering();
    algorithm = new AlgorithmDouble(nullptr, nullptr, &generation, &simplification);
    engine.attach(algorithm);
  }
  void TearDown() override {
    engine.detach();
    delete algorithm;
    EngineTest::TearDown();
  }

  void activate(Clause* c) { generation.addedEvent.fire(c); }
  void deactivate(Clause* c) { generation.removedEvent.fire(c); }
  std::vector<Clause*> conclusions(Clause* premise) { return drain(engine.generate(premise)); }

  Saturation::ClauseContainer generation;
  Saturation::ClauseContainer simplification;
  Saturation::SaturationAlgorithm* algorithm = nullptr;
  Engine engine;
};

} // namespace InferenceTestSupport

#endif
