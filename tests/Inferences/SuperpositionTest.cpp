#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SmallModelsTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Inferences/Superposition.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/Limits.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

using namespace InferenceTestSupport;
using Inferences::Superposition;
using Kernel::Inference;
using Kernel::Ordering;
using SmallModelsTestSupport::SmallModels;
using SubsumptionTestSupport::Rewriting;

namespace {

typedef std::vector<Literal*> Literals;

class SuperpositionTest : public ActiveClausesTest<Superposition> {
protected:
  void SetUp() override {
    ActiveClausesTest::SetUp();
    a = app("a");
    b = app("b");
  }

  // The three counters of the rule together.
  unsigned superpositions() {
    return stats().forwardSuperposition + stats().backwardSuperposition + stats().selfSuperposition;
  }

  TermList f(TermList t) { return app("f", {t}); }
  TermList g(TermList s, TermList t) { return app("g", {s, t}); }
  Literal* p(TermList t) { return lit(true, "p", {t}); }
  Literal* q(TermList s, TermList t) { return lit(true, "q", {s, t}); }

  TermList a;
  TermList b;
  TermList X = var(0);
  TermList Y = var(1);
};

TEST_F(SuperpositionTest, IndexesRequestedAndReleasedWithTheEngine) {
  expectIndexesFollowTheEngine(engine, *algorithm,
                               {Indexing::SUPERPOSITION_SUBTERM_INDEX, Indexing::SUPERPOSITION_LHS_INDEX});
}

// The premise rewritten by an active equation, and the same pair met from
// the equation's side: the new literal first, then the rewritten clause's
// other literals, then the equation clause's; the older age plus one and
// the larger input type.
TEST_F(SuperpositionTest, ForwardAndBackwardConclusionLayout) {
  Literal* equation = eq(true, f(X), X);
  struct Case {
    const char* name;
    bool equationActive;
    uint32_t Shell::Statistics::*counter;
  } cases[] = {{"forward", true, &Shell::Statistics::forwardSuperposition},
               {"backward", false, &Shell::Statistics::backwardSuperposition}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Clause* eqClause = clause({equation, q(X, b)}, 1, 7, Kernel::Unit::CONJECTURE);
    Clause* rwClause = clause({p(f(a)), p(b)}, 1, 2);
    Clause* active = k.equationActive ? eqClause : rwClause;
    Clause* premise = k.equationActive ? rwClause : eqClause;
    activate(active);
    unsigned before = stats().*k.counter;
    unsigned all = superpositions();

    std::vector<Clause*> result = conclusions(premise);

    ASSERT_EQ(1u, result.size());
    EXPECT_TRUE(VariantCheck::same(result[0], {p(a), p(b), q(a, b)})) << result[0]->literalsToString();
    expectInferredFrom(result[0], {rwClause, eqClause}, Inference::SUPERPOSITION, 8, Kernel::Unit::CONJECTURE);
    EXPECT_EQ("superposition", Inference::ruleName(result[0]->inference()->rule()));
    EXPECT_EQ(0u, result[0]->selected());
    EXPECT_EQ(before + 1, stats().*k.counter);
    EXPECT_EQ(all + 1, superpositions());
    deactivate(active);
  }
}

// An active clause whose equation rewrites its own literal: the forward
// part builds the conclusion, the backward part skips the same pairing.
TEST_F(SuperpositionTest, SelfSuperpositionIsBuiltOnce) {
  Clause* premise = clause({p(f(a)), eq(true, f(X), X)}, 2, 4);
  activate(premise);
  unsigned self = stats().selfSuperposition;
  unsigned all = superpositions();

  std::vector<Clause*> result = conclusions(premise);

  ASSERT_EQ(1u, result.size());
  EXPECT_TRUE(VariantCheck::same(result[0], {p(a), eq(true, f(X), X), p(f(a))})) << result[0]->literalsToString();
  EXPECT_EQ((std::vector<Clause*>{premise, premise}), premisesOf(result[0]));
  EXPECT_EQ(5, result[0]->age());
  EXPECT_EQ(self + 1, stats().selfSuperposition);
  EXPECT_EQ(all + 1, superpositions());
}

TEST_F(SuperpositionTest, NothingWithoutSelectedLiteralsOrPartners) {
  activate(clause({eq(true, f(X), X)}, 1));
  activate(clause({p(f(a))}, 1));
  unsigned all = superpositions();
  expectNoConclusions(engine,
                      {{"no selected literal", clause({p(f(b)), eq(true, f(X), X)}, 0)},
                       {"no unifiable partner", clause({p(g(a, b))}, 1)}},
                      &Shell::Statistics::forwardSuperposition);
  EXPECT_EQ(all, superpositions());
}

// Conclusions are built as the caller draws them: making the iterator
// creates no clause, and each next creates one.
TEST_F(SuperpositionTest, ConclusionsAreBuiltOnDemand) {
  activate(clause({eq(true, f(X), X)}, 1));
  Clause* premise = clause({p(f(f(a)))}, 1);
  unsigned lastNumber = Kernel::Unit::lastNumber;

  Kernel::ClauseIterator it = engine.generate(premise);
  EXPECT_EQ(lastNumber, Kernel::Unit::lastNumber);
  ASSERT_TRUE(it.hasNext());
  it.next();
  EXPECT_EQ(lastNumber + 1, Kernel::Unit::lastNumber);
  EXPECT_EQ(1u, drain(it).size());
}

TEST_F(SuperpositionTest, ColouredPremisesMeetOnlyTheirOwnColourOrTransparentOnes) {
  useColours();
  useOrdering();
  TermList L = app("l");
  TermList R = app("rt");
  struct Case {
    const char* name;
    Literals equation;
    Literals rewritten;
    bool built;
  } cases[] = {
      {"left with right", {eq(true, f(X), X), p(L)}, {p(f(R))}, false},
      {"left with left", {eq(true, f(X), X), p(L)}, {p(f(L))}, true},
      {"left with transparent", {eq(true, f(X), X), p(L)}, {p(f(a))}, true},
      {"transparent with right", {eq(true, f(X), X)}, {p(f(R))}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Clause* eqClause = clause(k.equation, 1);
    activate(eqClause);
    unsigned skipped = stats().inferencesSkippedDueToColors;
    EXPECT_EQ(k.built ? 1u : 0u, conclusions(clause(k.rewritten, 1)).size());
    EXPECT_EQ(skipped + (k.built ? 0 : 1), stats().inferencesSkippedDueToColors);
    deactivate(eqClause);
  }
}

// Past the age limit, conclusions heavier than the weight limit are given
// up: by the weight of the premises' other literals before anything is
// built (the rewritten literal left out), or as soon as the instances
// placed after the new literal pass it. Only two axioms use the non-goal
// limit (half the limit here).
TEST_F(SuperpositionTest, WeightLimitPastTheAgeLimit) {
  set("nongoal_weight_coefficient", "2");
  struct Case {
    const char* name;
    int maxAge;
    int maxWeight;
    Kernel::Unit::InputType type;
    bool growing;  // f(X) = X | p(X) into p(f(g(a, b)))
    bool built;
  } cases[] = {
      // f(X) = X | p(g(a, b)) into p(f(a)) | p(b): the other literals weigh
      // 4 + 2, the rewritten one 3 and the new one p(a) 2.
      {"no age limit", -1, 1, Kernel::Unit::CONJECTURE, false, true},
      {"age not passed", 6, 1, Kernel::Unit::CONJECTURE, false, true},
      {"no weight limit", 1, -1, Kernel::Unit::CONJECTURE, false, true},
      {"estimate at the limit", 5, 6, Kernel::Unit::CONJECTURE, false, true},
      {"estimate over the limit", 5, 5, Kernel::Unit::CONJECTURE, false, false},
      {"estimate over the non-goal limit", 5, 11, Kernel::Unit::AXIOM, false, false},
      {"estimate at the non-goal limit", 5, 12, Kernel::Unit::AXIOM, false, true},
      {"one premise not an axiom", 5, 11, Kernel::Unit::CONJECTURE, false, true},
      // p(X) weighs 2 and becomes p(g(a, b)), 4.
      {"instance over the limit", 5, 3, Kernel::Unit::CONJECTURE, true, false},
      {"instance at the limit", 5, 4, Kernel::Unit::CONJECTURE, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    algorithm->getLimits()->setLimits(-1, -1);
    algorithm->getLimits()->setLimits(k.maxAge, k.maxWeight);
    Clause* eqClause = k.growing ? clause({eq(true, f(X), X), p(X)}, 1, 3)
                                 : clause({eq(true, f(X), X), p(g(a, b))}, 1, 3);
    Clause* premise = k.growing ? clause({p(f(g(a, b)))}, 1, 5, k.type) : clause({p(f(a)), p(b)}, 1, 5, k.type);
    activate(eqClause);
    unsigned discarded = stats().discardedNonRedundantClauses;

    std::vector<Clause*> result = conclusions(premise);

    EXPECT_EQ(k.built ? 1u : 0u, result.size());
    EXPECT_EQ(discarded + (k.built ? 0 : 1), stats().discardedNonRedundantClauses);
    // A conclusion given up half-built gave its premise references back.
    EXPECT_EQ(k.built ? 1 : 0, eqClause->refCnt());
    deactivate(eqClause);
  }
}

// g(X, Y) = g(Y, X) cannot be oriented: with b above a it rewrites g(b, a)
// (by either side) into g(a, b), never the other way.
TEST_F(SuperpositionTest, NoConclusionWhenTheRightHandSideBecomesGreater) {
  activate(clause({eq(true, g(X, Y), g(Y, X))}, 1));
  ASSERT_EQ(Ordering::GREATER, Ordering::globalInstance()->compareTerms(g(b, a), g(a, b)));

  std::vector<Clause*> descending = conclusions(clause({p(g(b, a))}, 1));
  ASSERT_EQ(2u, descending.size());
  for (Clause* c : descending) {
    EXPECT_TRUE(VariantCheck::same(c, {p(g(a, b))})) << c->literalsToString();
  }
  unsigned all = superpositions();
  EXPECT_TRUE(conclusions(clause({p(g(a, b))}, 1)).empty());
  EXPECT_EQ(all, superpositions());
}

// b = a rewrites b in an ordered equality only where b stands in the
// larger side.
TEST_F(SuperpositionTest, TermsOnlyInTheSmallerSideAreNotRewritten) {
  activate(clause({eq(true, b, a)}, 1));
  struct Case {
    Literal* rewritten;
    Literals expected;  // empty: no conclusion
  } cases[] = {
      {eq(false, f(f(a)), b), {}},
      {eq(false, f(f(b)), b), {eq(false, f(f(a)), a)}},
      {eq(false, f(b), a), {eq(false, f(a), a)}},
      {eq(false, a, f(b)), {eq(false, a, f(a))}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rewritten->toString());
    std::vector<Clause*> result = conclusions(clause({k.rewritten}, 1));
    ASSERT_EQ(k.expected.empty() ? 0u : 1u, result.size());
    if (!k.expected.empty()) {
      EXPECT_TRUE(VariantCheck::same(result[0], k.expected)) << result[0]->literalsToString();
    }
  }
}

// A positive s = s, made as the new literal or as an instance of another
// literal, gives no conclusion and counts nothing; a negative s != s stays.
TEST_F(SuperpositionTest, TrivialEquationsGiveNoConclusion) {
  activate(clause({eq(true, f(X), X)}, 1));
  activate(clause({eq(true, f(a), b)}, 1));
  struct Case {
    Literals rewritten;
    std::vector<Literals> expected;
  } cases[] = {
      {{eq(true, f(b), b)}, {}},
      {{eq(false, f(b), b)}, {{eq(false, b, b)}}},
      {{p(f(X)), eq(true, X, a)}, {{p(X), eq(true, X, a)}}},
      {{p(f(X)), eq(false, X, a)}, {{p(X), eq(false, X, a)}, {p(b), eq(false, a, a)}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(text(k.rewritten));
    unsigned all = superpositions();
    std::vector<Clause*> result = conclusions(clause(k.rewritten, 1));
    ASSERT_EQ(k.expected.size(), result.size());
    for (size_t i = 0; i < result.size(); i++) {
      bool found = false;
      for (const Literals& e : k.expected) {
        found = found || VariantCheck::same(result[i], e);
      }
      EXPECT_TRUE(found) << result[i]->literalsToString();
    }
    EXPECT_EQ(all + k.expected.size(), superpositions());
  }
}

// The semantic check below tells sound steps from unsound ones.
TEST_F(SuperpositionTest, SmallModelsTellSoundFromUnsoundSteps) {
  Clause* identity = clause({eq(true, f(X), X)}, 0);
  EXPECT_TRUE(SmallModels::entails({identity, clause({p(f(a))}, 0)}, clause({p(a)}, 0)));
  EXPECT_TRUE(SmallModels::entails({clause({eq(true, g(X, Y), g(Y, X))}, 0)}, clause({eq(true, g(a, b), g(b, a))}, 0)));
  EXPECT_FALSE(SmallModels::entails({clause({p(b)}, 0)}, clause({p(a)}, 0)));
  EXPECT_FALSE(SmallModels::entails({identity}, clause({eq(true, a, b)}, 0)));
  // f(f(X)) = X holds in a model of size 2 where f swaps: f(X) = X does not.
  EXPECT_FALSE(SmallModels::entails({clause({eq(true, f(f(X)), X)}, 0)}, identity));
  EXPECT_FALSE(SmallModels::entails({}, clause({}, 0)));
}

// Random small equational clause sets: the conclusions for a premise are,
// as a multiset up to variable renaming, those of every pairing of the
// premise with an active clause (itself included) by the rule's
// conditions, recomputed here with a plain unifier and the same ordering;
// and each conclusion holds in every interpretation of size 1 or 2 where
// its premises hold.
class SuperpositionDifferentialTest : public SuperpositionTest {
protected:
  static const unsigned OFFSET = 10;

  static bool positiveEquality(Literal* l) { return l->isEquality() && l->polarity(); }

  static TermList otherSide(Literal* l, TermList side) {
    return side == *l->nthArgument(0) ? *l->nthArgument(1) : *l->nthArgument(0);
  }

  // The distinct non-variable subterms of t, added to out.
  static void nonVariableSubterms(TermList t, std::vector<TermList>& out) {
    if (t.isVar()) {
      return;
    }
    if (std::find(out.begin(), out.end(), t) == out.end()) {
      out.push_back(t);
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      nonVariableSubterms(*t.term()->nthArgument(i), out);
    }
  }

  static Ordering::Result compare(TermList s, TermList t) {
    return Ordering::globalInstance()->compareTerms(s, t);
  }

  // Where an equality may rewrite into the literal: inside the larger side
  // of an ordered positive equality, anywhere otherwise.
  static std::vector<TermList> rewritable(Literal* l) {
    std::vector<TermList> result;
    if (positiveEquality(l)) {
      Ordering::Result order = compare(*l->nthArgument(0), *l->nthArgument(1));
      if (order == Ordering::GREATER || order == Ordering::EQUAL) {
        nonVariableSubterms(*l->nthArgument(0), result);
        return result;
      }
      if (order == Ordering::LESS) {
        nonVariableSubterms(*l->nthArgument(1), result);
        return result;
      }
    }
    for (unsigned i = 0; i < l->arity(); i++) {
      nonVariableSubterms(*l->nthArgument(i), result);
    }
    return result;
  }

  // The sides of a positive equality that may rewrite: not the smaller one
  // (variables too: superposition from variables is on).
  static std::vector<TermList> leftHandSides(Literal* l) {
    std::vector<TermList> result;
    if (!positiveEquality(l)) {
      return result;
    }
    TermList s = *l->nthArgument(0);
    TermList t = *l->nthArgument(1);
    Ordering::Result order = compare(s, t);
    if (order != Ordering::LESS && order != Ordering::EQUAL) {
      result.push_back(s);
    }
    if (order != Ordering::GREATER && order != Ordering::EQUAL) {
      result.push_back(t);
    }
    return result;
  }

  static bool trivial(Literal* l) { return positiveEquality(l) && *l->nthArgument(0) == *l->nthArgument(1); }

  // The conclusion of rewriting t in literal i of rw with side s of literal
  // j of eqc (its variables already renamed apart), if the rule gives one.
  static void conclusion(const Literals& rw, size_t i, TermList t, const Literals& eqc, size_t j, TermList s,
                         std::vector<Literals>& out) {
    ReferenceUnifier u;
    if (!u.unify(t, s)) {
      return;
    }
    TermList lhs = u.apply(s);
    TermList rhs = u.apply(otherSide(eqc[j], s));
    if (compare(rhs, lhs) == Ordering::GREATER) {
      return;
    }
    Literal* rwLit = u.apply(rw[i]);
    TermList term = u.apply(t);
    if (rwLit->isEquality()) {
      TermList first = *rwLit->nthArgument(0);
      TermList second = *rwLit->nthArgument(1);
      Ordering::Result order = compare(first, second);
      if (!first.containsSubterm(term) && order == Ordering::GREATER) {
        return;
      }
      if (first.containsSubterm(term) && !second.containsSubterm(term) && order == Ordering::LESS) {
        return;
      }
    }
    Literals result{Rewriting::replace(rwLit, term, rhs)};
    for (size_t k = 0; k < rw.size(); k++) {
      if (k != i) {
        result.push_back(u.apply(rw[k]));
      }
    }
    for (size_t k = 0; k < eqc.size(); k++) {
      if (k != j) {
        result.push_back(u.apply(eqc[k]));
      }
    }
    for (Literal* l : result) {
      if (trivial(l)) {
        return;
      }
    }
    out.push_back(result);
  }

  static Literals renamedAll(const Literals& c) {
    Literals result;
    for (Literal* l : c) {
      result.push_back(renamed(l, OFFSET));
    }
    return result;
  }

  // Every conclusion of the premise with the active clauses (the premise
  // among them when it is active), forward and backward.
  static std::vector<Literals> expected(Clause* premise, const std::vector<Clause*>& active) {
    std::vector<Literals> result;
    Literals c = literalsOf(premise);
    for (Clause* d : active) {
      Literals other = renamedAll(literalsOf(d));
      for (size_t i = 0; i < premise->selected(); i++) {
        for (size_t j = 0; j < d->selected(); j++) {
          // premise rewritten by d
          for (TermList s : leftHandSides(other[j])) {
            for (TermList t : rewritable(c[i])) {
              conclusion(c, i, t, other, j, s, result);
            }
          }
          // d rewritten by the premise, unless d is the premise
          if (d == premise) {
            continue;
          }
          for (TermList s : leftHandSides(c[i])) {
            for (TermList t : rewritable(other[j])) {
              conclusion(other, j, t, c, i, s, result);
            }
          }
        }
      }
    }
    return result;
  }

  Literals randomClause() { return random.clause(1 + random.below(3)); }

  Clause* randomSelectedClause(int age) {
    Literals literals = randomClause();
    return clause(literals, 1 + random.below(literals.size()), age);
  }

  // a, b, f, g, p and equality only, so that the small models stay few.
  RandomLiterals random{20261215, {1, 0, 0, 3, 2}};
};

TEST_F(SuperpositionDifferentialTest, ConclusionsAreThoseTheRulePrescribesAndSound) {
  unsigned total = 0;
  unsigned selfPairs = 0;
  for (unsigned round = 0; round < 150; round++) {
    std::vector<Clause*> active;
    for (unsigned k = 0; k < 3; k++) {
      active.push_back(randomSelectedClause(2));
      activate(active.back());
    }
    Clause* premise = randomSelectedClause(3);
    if (random.below(2) == 0) {
      activate(premise);
      active.push_back(premise);
    }
    std::vector<Literals> wanted = expected(premise, active);
    unsigned before = superpositions();

    std::vector<Clause*> actual = conclusions(premise);

    std::string context = "premise " + premise->literalsToString();
    for (Clause* d : active) {
      context += "; active " + d->literalsToString() + " (" + std::to_string(d->selected()) + " selected)";
    }
    ASSERT_EQ(wanted.size(), actual.size()) << context;
    std::vector<bool> used(wanted.size(), false);
    for (Clause* c : actual) {
      bool found = false;
      for (size_t k = 0; k < wanted.size() && !found; k++) {
        if (!used[k] && VariantCheck::same(c, wanted[k])) {
          used[k] = true;
          found = true;
        }
      }
      EXPECT_TRUE(found) << context << ": unexpected " << c->literalsToString();
      std::vector<Clause*> premises = premisesOf(c);
      EXPECT_EQ(SmallModels::counterModel(premises, c), "") << context << ": " << c->literalsToString();
      selfPairs += premises[0] == premises[1] ? 1 : 0;
    }
    EXPECT_EQ(before + actual.size(), superpositions()) << context;
    total += static_cast<unsigned>(actual.size());
    for (Clause* d : active) {
      deactivate(d);
    }
  }
  // The random sets must exercise the rule, also a clause with itself.
  EXPECT_GT(total, 100u);
  EXPECT_GT(selfPairs, 5u);
}

} // namespace
