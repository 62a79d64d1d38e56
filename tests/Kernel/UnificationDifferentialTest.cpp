// Unification and matching of RobSubstitution against the plain recursive
// reference implementations, on random small terms in two banks; and
// unification, matching and application on terms far deeper than any
// recursive walk could take.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/UnificationTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using BankTerm = RobSubstitution::BankTerm;
using ClauseMatchingTestSupport::matchTerm;
using UnificationTestSupport::ReferenceUnifier;

constexpr unsigned VARIABLES = 4;
constexpr unsigned MAX_DEPTH = 3;
constexpr int PAIRS = 5000;

// Random shared terms over f/2, g/1, a, b and X0..X3.
class RandomTerms {
public:
  RandomTerms() : _random(20240611) {
    _f = function("f", 2);
    _g = function("g", 1);
    _a = app("a");
    _b = app("b");
  }

  TermList term(unsigned depth = MAX_DEPTH) {
    unsigned roll = _random() % 10;
    if (depth == 0 || roll < 4) {
      unsigned leaf = _random() % 6;
      return leaf < VARIABLES ? var(leaf) : (leaf == VARIABLES ? _a : _b);
    }
    if (roll < 6) {
      TermList arg = term(depth - 1);
      return TermList(Term::create(_g, 1, &arg));
    }
    TermList args[2] = {term(depth - 1), term(depth - 1)};
    return TermList(Term::create(_f, 2, args));
  }

  int bank() { return static_cast<int>(_random() % 2); }

  // t with each variable replaced by a random term, some of them variables.
  TermList instantiate(TermList t, std::map<unsigned, TermList>& chosen) {
    if (t.isVar()) {
      auto found = chosen.find(t.var());
      if (found == chosen.end()) {
        found = chosen.emplace(t.var(), term(1)).first;
      }
      return found->second;
    }
    Term* s = t.term();
    std::vector<TermList> args;
    for (unsigned i = 0; i < s->arity(); i++) {
      args.push_back(instantiate(*s->nthArgument(i), chosen));
    }
    return TermList(Term::create(s->functor(), s->arity(), args.data()));
  }

private:
  std::mt19937 _random;
  unsigned _f, _g;
  TermList _a, _b;
};

class UnificationDifferentialTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  RobSubstitution subst;
};

// Each case unifies a first pair, and on success a second pair on top of the
// first unifier. Both results are compared with the reference: the outcome,
// and the applied sides, numbered canonically, word for word (so the
// substitution must be a most general unifier, not just some unifier).
TEST_F(UnificationDifferentialTest, UnifyAgreesWithReference) {
  RandomTerms random;
  int unified = 0, failed = 0, failedOnTop = 0;
  unsigned occursFailures = 0;
  for (int i = 0; i < PAIRS; i++) {
    BankTerm p1(random.term(), random.bank()), p2(random.term(), random.bank());
    BankTerm q1(random.term(), random.bank()), q2(random.term(), random.bank());
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << p1.term << "@" << p1.bank << " = " << p2.term << "@"
                                    << p2.bank << ", then " << q1.term << "@" << q1.bank << " = " << q2.term << "@"
                                    << q2.bank);
    subst.reset();
    ReferenceUnifier reference;
    bool expected = reference.unify(p1, p2);
    ASSERT_EQ(expected, subst.unify(p1.term, p1.bank, p2.term, p2.bank));
    if (!expected) {
      failed++;
      occursFailures += reference.occursFailures;
      ASSERT_EQ(0u, subst.size());
      continue;
    }
    unified++;
    unsigned bound = subst.size();
    ReferenceUnifier onTop = reference;
    bool expectedOnTop = onTop.unify(q1, q2);
    ASSERT_EQ(expectedOnTop, subst.unify(q1.term, q1.bank, q2.term, q2.bank));
    std::vector<BankTerm> sides = {p1, p2};
    if (expectedOnTop) {
      sides.push_back(q1);
      sides.push_back(q2);
    } else {
      failedOnTop++;
      ASSERT_EQ(bound, subst.size());
    }
    const ReferenceUnifier& model = expectedOnTop ? onTop : reference;
    std::map<ReferenceUnifier::Key, unsigned> names;
    std::vector<TermList> applied;
    for (const BankTerm& side : sides) {
      applied.push_back(subst.applyToTerm(side.term, side.bank));
      ASSERT_EQ(model.resolve(side, names), applied.back());
    }
    ASSERT_EQ(applied[0], applied[1]);
    if (expectedOnTop) {
      ASSERT_EQ(applied[2], applied[3]);
    }
  }
  // The random pairs reach every outcome often enough to mean something.
  EXPECT_GT(unified, PAIRS / 10);
  EXPECT_GT(failed, PAIRS / 10);
  EXPECT_GT(failedOnTop, PAIRS / 20);
  EXPECT_GT(occursFailures, 50u);
}

// Half of the instances are made from their base, the others are random.
TEST_F(UnificationDifferentialTest, MatchAgreesWithReference) {
  RandomTerms random;
  int matched = 0, failed = 0;
  for (int i = 0; i < PAIRS; i++) {
    TermList base = random.term();
    std::map<unsigned, TermList> chosen;
    TermList instance = i % 2 ? random.instantiate(base, chosen) : random.term();
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << base << " onto " << instance);
    subst.reset();
    std::map<unsigned, TermList> expectedBindings;
    bool expected = matchTerm(base, instance, expectedBindings);
    ASSERT_EQ(expected, subst.match(base, 0, instance, 1));
    if (!expected) {
      failed++;
      ASSERT_EQ(0u, subst.size());
      continue;
    }
    matched++;
    ASSERT_EQ(expectedBindings.size(), subst.size());
    for (const auto& [v, value] : expectedBindings) {
      BankTerm bound = subst.derefBound(var(v), 0);
      // An instance variable is reported as itself; its bank must be the
      // instance bank either way.
      ASSERT_EQ(value, bound.term);
      ASSERT_EQ(1, bound.bank);
    }
    ASSERT_EQ(subst.applyToTerm(base, 0), subst.applyToTerm(instance, 1));
  }
  EXPECT_GT(matched, PAIRS / 4);
  EXPECT_GT(failed, PAIRS / 4);
}

constexpr unsigned DEEP = 50000;

// g(g(...g(inner)...)) with `depth` applications of g.
TermList tower(TermList inner, unsigned depth) {
  unsigned g = function("g", 1);
  for (unsigned i = 0; i < depth; i++) {
    inner = TermList(Term::create(g, 1, &inner));
  }
  return inner;
}

TEST_F(UnificationDifferentialTest, DeepTermsNeedNoRecursion) {
  TermList x = var(0), y = var(1);
  TermList deepX = tower(x, DEEP), deepY = tower(y, DEEP);
  // X in bank 0 becomes a tower over Y in bank 1, which becomes a tower over
  // a: applying X walks twice the depth through two bindings.
  ASSERT_TRUE(subst.unify(deepX, 0, tower(deepY, DEEP), 1));
  ASSERT_TRUE(subst.unify(y, 1, tower(app("a"), DEEP), 0));
  TermList expected = tower(app("a"), 3 * DEEP);
  EXPECT_EQ(expected, subst.applyToTerm(deepX, 0));
  Literal* applied = subst.applyToLiteral(lit(true, "p", {x, deepX}), 0);
  EXPECT_EQ(tower(app("a"), 2 * DEEP), *applied->nthArgument(0));
  EXPECT_EQ(expected, *applied->nthArgument(1));

  // The occurs check and matching walk the same depth.
  subst.reset();
  EXPECT_FALSE(subst.unify(x, 0, tower(deepX, 1), 0));
  EXPECT_EQ(0u, subst.size());
  EXPECT_TRUE(subst.match(deepX, 0, tower(deepY, 2), 1));
  EXPECT_EQ(tower(subst.applyToTerm(y, 1), DEEP + 2), subst.applyToTerm(deepX, 0));
}

} // namespace
