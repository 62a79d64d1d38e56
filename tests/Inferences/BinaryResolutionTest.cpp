#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Indexing/GeneratingLiteralIndex.hpp"
#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/BinaryResolution.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/Limits.hpp"
#include "Saturation/AlgorithmDouble.hpp"

using namespace InferenceTestSupport;
using Inferences::BinaryResolution;
using Kernel::Inference;

namespace {

typedef std::vector<Literal*> Literals;

class BinaryResolutionTest : public ActiveClausesTest<BinaryResolution> {
protected:
  void SetUp() override {
    ActiveClausesTest::SetUp();
    a = app("a");
    b = app("b");
  }

  std::vector<Clause*> resolvents(Clause* premise) { return conclusions(premise); }

  TermList f(TermList t) { return app("f", {t}); }
  Literal* p(bool polarity, TermList t) { return lit(polarity, "p", {t}); }
  Literal* q(bool polarity, TermList s, TermList t) { return lit(polarity, "q", {s, t}); }

  TermList a;
  TermList b;
};

TEST_F(BinaryResolutionTest, ResolvesWithAnActivePartner) {
  Clause* partner = clause({p(false, a)}, 1, 7, Kernel::Unit::CONJECTURE);
  activate(partner);
  Clause* premise = clause({p(true, var(0)), lit(true, "p", {f(var(0))})}, 1, 2);
  stats().resolution = 0;

  std::vector<Clause*> result = resolvents(premise);

  ASSERT_EQ(1u, result.size());
  Clause* resolvent = result[0];
  ASSERT_EQ(1u, resolvent->length());
  EXPECT_EQ(p(true, f(a)), (*resolvent)[0]);
  expectInferredFrom(resolvent, {premise, partner}, Inference::RESOLUTION, 8, Kernel::Unit::CONJECTURE);
  EXPECT_EQ(1u, stats().resolution);
  EXPECT_EQ(0, resolvent->refCnt());
}

// The example of the rule: p(X) | q(X) with ~p(a) gives q(a), one older
// than the older premise.
TEST_F(BinaryResolutionTest, ResolventOfTheTextbookPair) {
  TermTestSupport::predicate("q1", 1);
  activate(clause({p(false, a)}, 1, 3));
  Clause* premise = clause({p(true, var(0)), lit(true, "q1", {var(0)})}, 1, 5);
  stats().resolution = 0;
  std::vector<Clause*> result = resolvents(premise);
  ASSERT_EQ(1u, result.size());
  ASSERT_EQ(1u, result[0]->length());
  EXPECT_EQ(lit(true, "q1", {a}), (*result[0])[0]);
  EXPECT_EQ(6, result[0]->age());
  EXPECT_EQ(1u, stats().resolution);
}

// An active clause meets itself; the two copies keep their variables
// apart, and each of its complementary selected literals starts one
// inference.
TEST_F(BinaryResolutionTest, ActiveClauseResolvesWithItself) {
  TermList X = var(0);
  TermList Y = var(1);
  Clause* premise = clause({p(true, X), p(false, f(Y)), q(true, X, Y)}, 2, 4);
  activate(premise);

  std::vector<Clause*> result = resolvents(premise);

  ASSERT_EQ(2u, result.size());
  // p(X) against ~p(f(V)): X = f(V).
  TermList U = var(10);
  TermList V = var(11);
  EXPECT_TRUE(VariantCheck::same(result[0], {p(false, f(Y)), q(true, f(V), Y), p(true, U), q(true, U, V)}))
      << result[0]->literalsToString();
  // ~p(f(Y)) against p(U): U = f(Y).
  EXPECT_TRUE(VariantCheck::same(result[1], {p(true, X), q(true, X, Y), p(false, f(V)), q(true, f(Y), V)}))
      << result[1]->literalsToString();
  for (Clause* c : result) {
    EXPECT_EQ(4u, c->length());
    EXPECT_EQ(5, c->age());
    EXPECT_EQ((std::vector<Clause*>{premise, premise}), premisesOf(c));
  }

  // Complementary units give the empty clause.
  deactivate(premise);
  Clause* unit = clause({p(true, var(0))}, 1);
  Clause* other = clause({p(false, a)}, 1);
  activate(other);
  std::vector<Clause*> empty = resolvents(unit);
  ASSERT_EQ(1u, empty.size());
  EXPECT_EQ(0u, empty[0]->length());
}

// Propositional literals unify without bindings; the premises' variables
// are still kept apart.
TEST_F(BinaryResolutionTest, PropositionalPartnersKeepVariablesApart) {
  activate(clause({lit(false, "r"), q(true, var(0), a)}, 1));
  std::vector<Clause*> result = resolvents(clause({lit(true, "r"), p(true, var(0))}, 1));
  ASSERT_EQ(1u, result.size());
  EXPECT_TRUE(VariantCheck::same(result[0], {p(true, var(0)), q(true, var(1), a)})) << result[0]->literalsToString();
}

TEST_F(BinaryResolutionTest, NothingWithoutSelectedOrActivePartners) {
  activate(clause({p(false, a)}, 1));
  EXPECT_TRUE(resolvents(clause({p(true, var(0))}, 0)).empty());
  // Unselected literals of active clauses are not partners.
  activate(clause({q(true, a, b), p(false, b)}, 1));
  EXPECT_TRUE(resolvents(clause({p(true, b)}, 1)).empty());
  EXPECT_EQ(1u, resolvents(clause({q(false, var(0), b)}, 1)).size());
  // Removed clauses are no partners any more.
  Clause* gone = clause({lit(false, "r")}, 1);
  activate(gone);
  EXPECT_EQ(1u, resolvents(clause({lit(true, "r")}, 1)).size());
  deactivate(gone);
  EXPECT_TRUE(resolvents(clause({lit(true, "r")}, 1)).empty());
}

// Past the age limit, resolvents heavier than the weight limit are
// discarded: by the weight of the remaining literals before anything is
// built, or as soon as the instantiated ones pass it. Only axioms use the
// non-goal weight limit (half the limit here).
TEST_F(BinaryResolutionTest, WeightLimitPastTheAgeLimit) {
  set("nongoal_weight_coefficient", "2");
  struct Case {
    const char* name;
    int maxAge;
    int maxWeight;
    Kernel::Unit::InputType type;
    bool heavyPartner;  // ~p(f(f(a))) instead of ~p(a) | q(a, a)
    bool expected;
  } cases[] = {
      // The remaining literals q(X, X) and q(a, a) weigh 6 at first.
      {"no limits", -1, -1, Kernel::Unit::AXIOM, false, true},
      {"no age limit", -1, 1, Kernel::Unit::AXIOM, false, true},
      {"age not passed", 5, 1, Kernel::Unit::AXIOM, false, true},
      {"no weight limit", 1, -1, Kernel::Unit::AXIOM, false, true},
      {"bound over the limit", 1, 5, Kernel::Unit::CONJECTURE, false, false},
      {"bound at the limit", 1, 6, Kernel::Unit::CONJECTURE, false, true},
      {"bound over the non-goal limit", 1, 11, Kernel::Unit::AXIOM, false, false},
      {"bound at the non-goal limit", 1, 12, Kernel::Unit::AXIOM, false, true},
      // q(X, X) weighs 3 and becomes q(f(f(a)), f(f(a))), 7.
      {"instance over the limit", 1, 6, Kernel::Unit::CONJECTURE, true, false},
      {"instance at the limit", 1, 7, Kernel::Unit::CONJECTURE, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    algorithm->getLimits()->setLimits(k.maxAge, k.maxWeight);
    Clause* partner = k.heavyPartner ? clause({p(false, f(f(a)))}, 1, 2)
                                     : clause({p(false, a), q(true, a, a)}, 1, 2);
    activate(partner);
    Clause* premise = clause({p(true, var(0)), q(true, var(0), var(0))}, 1, 1, k.type);
    unsigned discarded = stats().discardedNonRedundantClauses;
    unsigned resolved = stats().resolution;
    EXPECT_EQ(k.expected ? 1u : 0u, resolvents(premise).size());
    EXPECT_EQ(discarded + (k.expected ? 0 : 1), stats().discardedNonRedundantClauses);
    EXPECT_EQ(resolved + (k.expected ? 1 : 0), stats().resolution);
    // A resolvent abandoned half-built gave its premise references back.
    EXPECT_EQ(k.expected ? 1 : 0, partner->refCnt());
    deactivate(partner);
  }
}

TEST_F(BinaryResolutionTest, ColouredClausesMeetOnlyTheirOwnColour) {
  useColours();
  TermList L = app("l");
  TermList R = app("rt");
  activate(clause({p(false, var(0)), q(true, L, var(0))}, 1));
  activate(clause({p(false, var(0)), q(true, a, var(0))}, 1));

  struct Case {
    TermList argument;
    size_t expected;
  } cases[] = {{R, 1}, {L, 2}, {a, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.argument.toString());
    unsigned skipped = stats().inferencesSkippedDueToColors;
    EXPECT_EQ(k.expected, resolvents(clause({p(true, k.argument)}, 1)).size());
    EXPECT_EQ(skipped + 2 - k.expected, stats().inferencesSkippedDueToColors);
  }
}

TEST_F(BinaryResolutionTest, EnginesShareTheGeneratingIndex) {
  Indexing::IndexManager& manager = *algorithm->getIndexManager();
  Indexing::Index* index = manager.get(Indexing::GENERATING_LITERAL_INDEX);
  {
    BinaryResolution second;
    second.attach(algorithm);
    EXPECT_EQ(index, manager.get(Indexing::GENERATING_LITERAL_INDEX));
    second.detach();
    EXPECT_EQ(nullptr, second.salg());
  }
  EXPECT_EQ(index, manager.get(Indexing::GENERATING_LITERAL_INDEX));
  engine.detach();
  EXPECT_FALSE(manager.contains(Indexing::GENERATING_LITERAL_INDEX));
  engine.attach(algorithm);
}

// Random small clause pairs: the resolvents are, up to variable renaming,
// exactly those that the rule prescribes, recomputed here with a plain
// unifier over the partner's variables renamed apart; and every unifier
// the index hands out makes the two resolved literals complementary.
class BinaryResolutionSoundnessTest : public BinaryResolutionTest {
protected:
  // The resolvents of L (position i of c) with M (position j of d) by the
  // rule: both orientations for equalities.
  static void expectedResolvents(const Literals& c, size_t i, const Literals& d, size_t j,
                                 std::vector<Literals>& out) {
    Literal* L = c[i];
    Literal* M = d[j];
    if (L->predicate() != M->predicate() || L->polarity() == M->polarity()) {
      return;
    }
    const unsigned offset = 10;
    for (const ReferenceUnifier& u : unifyArguments(L, renamed(M, offset))) {
      Literals resolvent;
      for (size_t k = 0; k < c.size(); k++) {
        if (k != i) {
          resolvent.push_back(u.apply(c[k]));
        }
      }
      for (size_t k = 0; k < d.size(); k++) {
        if (k != j) {
          resolvent.push_back(u.apply(renamed(d[k], offset)));
        }
      }
      out.push_back(resolvent);
    }
  }

  // One to three distinct literals.
  Literals randomClause() { return random.clause(1 + random.below(3)); }

  RandomLiterals random{20250115, {2, 2, 1, 1, 1}};
};

TEST_F(BinaryResolutionSoundnessTest, ResolventsAreThoseTheRulePrescribes) {
  Indexing::GeneratingLiteralIndex* index = static_cast<Indexing::GeneratingLiteralIndex*>(
      algorithm->getIndexManager()->get(Indexing::GENERATING_LITERAL_INDEX));
  unsigned total = 0;
  for (unsigned round = 0; round < 300; round++) {
    Literals partnerLiterals = randomClause();
    Literals premiseLiterals = randomClause();
    unsigned partnerSelected = 1 + random.below(partnerLiterals.size());
    unsigned premiseSelected = 1 + random.below(premiseLiterals.size());
    bool premiseActive = random.below(3) == 0;
    Clause* partner = clause(partnerLiterals, partnerSelected, 2);
    Clause* premise = clause(premiseLiterals, premiseSelected, 5);
    activate(partner);
    if (premiseActive) {
      activate(premise);
    }
    std::string context = text(premiseLiterals) + " (" + std::to_string(premiseSelected) + " selected) with " +
                          text(partnerLiterals) + " (" + std::to_string(partnerSelected) + " selected)" +
                          (premiseActive ? ", premise active" : "");

    std::vector<Literals> wanted;
    for (size_t i = 0; i < premiseSelected; i++) {
      for (size_t j = 0; j < partnerSelected; j++) {
        expectedResolvents(premiseLiterals, i, partnerLiterals, j, wanted);
      }
      for (size_t j = 0; premiseActive && j < premiseSelected; j++) {
        expectedResolvents(premiseLiterals, i, premiseLiterals, j, wanted);
      }
    }
    unsigned before = stats().resolution;
    std::vector<Clause*> actual = resolvents(premise);

    ASSERT_EQ(wanted.size(), actual.size()) << context;
    std::vector<bool> used(actual.size(), false);
    for (const Literals& w : wanted) {
      bool found = false;
      for (size_t k = 0; k < actual.size() && !found; k++) {
        if (!used[k] && VariantCheck::same(actual[k], w)) {
          used[k] = found = true;
        }
      }
      EXPECT_TRUE(found) << context << ": no resolvent " << text(w);
    }
    for (Clause* c : actual) {
      EXPECT_EQ(6, c->age()) << context;
      std::vector<Clause*> premises = premisesOf(c);
      ASSERT_EQ(2u, premises.size());
      EXPECT_EQ(premise, premises[0]) << context;
      EXPECT_TRUE(premises[1] == partner || (premiseActive && premises[1] == premise)) << context;
    }
    EXPECT_EQ(before + wanted.size(), stats().resolution) << context;

    for (size_t i = 0; i < premiseSelected; i++) {
      Literal* L = premiseLiterals[i];
      for (Indexing::SLQueryResultIterator it = index->getUnifications(L, true, true); it.hasNext();) {
        Indexing::SLQueryResult r = it.next();
        Literal* queryInstance = r.substitution->applyToQuery(L);
        Literal* resultInstance = r.substitution->applyToResult(r.literal);
        EXPECT_EQ(queryInstance, Literal::complementary(resultInstance))
            << context << ": " << queryInstance->toString() << " against " << resultInstance->toString();
      }
    }

    total += static_cast<unsigned>(wanted.size());
    deactivate(partner);
    if (premiseActive) {
      deactivate(premise);
    }
  }
  // The random pairs must exercise the rule, not only its refusals.
  EXPECT_GT(total, 60u);
}

} // namespace
