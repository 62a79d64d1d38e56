#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/LookaheadLiteralSelector.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/AlgorithmDouble.hpp"

using namespace InferenceTestSupport;
using Kernel::LookaheadLiteralSelector;

namespace {

using Literals = std::vector<Literal*>;

// Symbols a, b, c, f/1, g/1, p/1, q/1, r/1, p2/2, in this order (of equal
// arities the later one is the greater). An algorithm with its generating
// indexes exists only while a test asks for it.
class LookaheadLiteralSelectorTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"a", "b", "c"}) {
      TermTestSupport::function(name, 0);
    }
    TermTestSupport::function("f", 1);
    TermTestSupport::function("g", 1);
    for (const char* name : {"p", "q", "r"}) {
      TermTestSupport::predicate(name, 1);
    }
    TermTestSupport::predicate("p2", 2);
    useOrdering();
  }
  void TearDown() override {
    stopAlgorithm();
    EngineTest::TearDown();
  }

  // A running algorithm whose generation container has fed the generating
  // literal index and the two superposition indexes with `active`.
  void startAlgorithm(const std::vector<Clause*>& active) {
    algorithm.reset(new SaturationTestSupport::AlgorithmDouble(nullptr, nullptr, &generation, &simplification));
    for (Indexing::IndexType t : kGenerating) {
      algorithm->getIndexManager()->request(t);
    }
    for (Clause* c : active) {
      generation.addedEvent.fire(c);
    }
  }
  void stopAlgorithm() {
    if (algorithm && algorithm->getIndexManager()->contains(Indexing::GENERATING_LITERAL_INDEX)) {
      for (Indexing::IndexType t : kGenerating) {
        algorithm->getIndexManager()->release(t);
      }
    }
    algorithm.reset();
  }

  // The selected literals after selection `selection`, in clause order.
  static Literals select(int selection, const Literals& literals) {
    std::unique_ptr<Kernel::LiteralSelector> selector(Kernel::LiteralSelector::createSelector(selection));
    Clause* c = clause(std::vector<Literal*>(literals), 0);
    selector->select(c);
    return Literals(c->literals(), c->literals() + c->selected());
  }

  static size_t inferences(Literal* l) {
    size_t n = 0;
    for (Lib::VirtualIterator<void> it = LookaheadLiteralSelector::inferenceIterator(l); it.hasNext(); it.next()) {
      n++;
    }
    return n;
  }

  static Literal* pick(const Literals& candidates) {
    return LookaheadLiteralSelector::pickFewestInferences(candidates.data(), static_cast<unsigned>(candidates.size()));
  }

  static TermList a() { return app("a"); }
  static TermList b() { return app("b"); }
  static TermList c() { return app("c"); }
  static TermList f(TermList t) { return app("f", {t}); }
  static TermList g(TermList t) { return app("g", {t}); }
  static Literal* p(bool polarity, TermList t) { return lit(polarity, "p", {t}); }
  static Literal* q(bool polarity, TermList t) { return lit(polarity, "q", {t}); }
  static Literal* r(bool polarity, TermList t) { return lit(polarity, "r", {t}); }

  static constexpr Indexing::IndexType kGenerating[] = {Indexing::GENERATING_LITERAL_INDEX,
                                                        Indexing::SUPERPOSITION_SUBTERM_INDEX,
                                                        Indexing::SUPERPOSITION_LHS_INDEX};

  Saturation::ClauseContainer generation;
  Saturation::ClauseContainer simplification;
  std::unique_ptr<Saturation::SaturationAlgorithm> algorithm;
};

// Each phase counts what the indexes hold for it: resolution partners,
// superposition from the literal's oriented sides into indexed subterms,
// superposition into its subterms from indexed left-hand sides, and the
// equality resolution of a negative equality whose sides unify.
TEST_F(LookaheadLiteralSelectorTest, InferenceCountsFollowTheIndexes) {
  // Generating literals p(a), f(a) = b, ~p(X): subterms a, f(a), a;
  // left-hand side f(a).
  startAlgorithm({clause({p(true, a())}, 1), clause({eq(true, f(a()), b())}, 1), clause({p(false, var(0))}, 1)});
  struct Case {
    Literal* literal;
    size_t expected;
  } cases[] = {
      {p(false, a()), 1},              // p(a)
      {p(true, f(var(1))), 2},         // ~p(X); f(a) into f(Y)
      {p(true, b()), 1},               // ~p(X)
      {eq(true, f(var(1)), c()), 2},   // f(Y) into the subterm f(a); f(a) into f(Y)
      {eq(false, f(var(1)), c()), 1},  // f(a) into f(Y); sides do not unify
      {eq(false, var(1), f(a())), 3},  // f(a) = b swapped; f(a) into f(a); Y and f(a) unify
      {q(true, a()), 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.literal->toString());
    EXPECT_EQ(k.expected, inferences(k.literal));
  }
}

// Without a running algorithm nothing is counted, not even an equality
// resolution; with an algorithm but no index only that one is.
TEST_F(LookaheadLiteralSelectorTest, WithoutIndexesOnlyEqualityResolutionCounts) {
  Literal* unifiable = eq(false, var(0), f(a()));
  EXPECT_EQ(0u, inferences(unifiable));
  EXPECT_EQ(0u, inferences(p(false, a())));
  SaturationTestSupport::AlgorithmDouble bare;
  EXPECT_EQ(1u, inferences(unifiable));
  EXPECT_EQ(0u, inferences(eq(false, a(), f(a()))));
  EXPECT_EQ(0u, inferences(p(false, a())));
}

// The finalists are the candidates with the fewest inferences, and only
// among them the comparison decides: fewer top-level variables, fewer
// distinct variables, positive equalities last, then the greater header.
TEST_F(LookaheadLiteralSelectorTest, RaceGoesToTheFewestThenTheComparison) {
  Literal* ground = eq(false, f(a()), f(a()));  // preferred, but unifiable sides
  Literal* open = eq(false, f(var(0)), g(var(1)));
  EXPECT_EQ(ground, pick({ground, open}));
  EXPECT_EQ(ground, pick({open, ground}));
  {
    SaturationTestSupport::AlgorithmDouble bare;
    EXPECT_EQ(open, pick({ground, open}));
    EXPECT_EQ(open, pick({open, ground}));
  }

  // No algorithm: the comparison alone.
  struct Case {
    Literals candidates;
    Literal* expected;
  } cases[] = {
      {{p(true, var(0)), p(true, a())}, p(true, a())},                   // top-level variables
      {{p(true, f(var(0))), p(true, f(a()))}, p(true, f(a()))},          // distinct variables
      {{eq(true, a(), b()), p(true, a())}, p(true, a())},                // positive equality last
      {{p(true, a()), q(true, a()), p(false, a())}, q(true, a())},       // greater header
      {{p(false, f(var(0))), p(false, g(var(0)))}, p(false, g(var(0)))}, // greater functor
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected->toString());
    EXPECT_EQ(k.expected, pick(k.candidates));
  }
}

TEST_F(LookaheadLiteralSelectorTest, DuplicateCandidatesAreDropped) {
  auto dropped = [](const Literals& candidates) {
    Lib::Stack<Literal*> stack;
    for (Literal* l : candidates) {
      stack.push(l);
    }
    LookaheadLiteralSelector::dropDuplicateCandidates(stack);
    return Literals(stack.begin(), stack.end());
  };
  Literal* px = p(true, var(0));
  Literal* py = p(true, var(1));
  Literal* pz = p(true, var(2));
  Literal* pa = p(true, a());
  Literal* npx = p(false, var(0));
  Literal* qx = q(true, var(0));
  // The first of each group stays; a freed slot takes the last candidate.
  EXPECT_EQ((Literals{px}), dropped({px, py, pz}));
  EXPECT_EQ((Literals{px, qx, pa}), dropped({px, py, pa, qx}));
  EXPECT_EQ((Literals{px, pa, qx}), dropped({px, pa, py, qx}));
  EXPECT_EQ((Literals{px, npx, qx, pa}), dropped({px, npx, qx, pa}));
  EXPECT_EQ((Literals{pa}), dropped({pa, pa}));
  // Variants of each other with the sides swapped.
  Literal* one = eq(true, f(var(0)), g(var(1)));
  Literal* other = eq(true, g(var(2)), f(var(3)));
  EXPECT_EQ((Literals{one}), dropped({one, other}));
  Literal* twoArgs = lit(true, "p2", {var(0), var(1)});
  Literal* swappedArgs = lit(true, "p2", {var(1), var(0)});
  EXPECT_EQ((Literals{twoArgs}), dropped({twoArgs, swappedArgs}));
  EXPECT_EQ(2u, dropped({twoArgs, lit(true, "p2", {var(0), var(0)})}).size());
}

TEST_F(LookaheadLiteralSelectorTest, CompleteVariantSelection) {
  // No literal counts as negative: every maximal literal, in clause order.
  Literal* px = p(true, var(0));
  Literal* qy = q(true, var(1));
  Literal* qfy = q(true, f(var(1)));
  EXPECT_EQ((Literals{px, qfy}), select(11, {px, qfy, qy}));
  // One negative literal among several maximal ones: that one, no race
  // needed even though it has partners and the others have none.
  startAlgorithm({clause({p(true, a())}, 1)});
  Literal* npa = p(false, a());
  EXPECT_EQ((Literals{npa}), select(11, {px, npa, qy}));
  stopAlgorithm();

  // One negative literal and a single maximal positive one: they race.
  Literal* nqa = q(false, a());
  Literal* pfa = p(true, f(a()));  // the only maximal literal
  startAlgorithm({clause({q(true, var(0))}, 1), clause({q(true, b())}, 1)});
  EXPECT_EQ((Literals{pfa}), select(11, {nqa, pfa}));
  stopAlgorithm();
  startAlgorithm({clause({q(true, var(0))}, 1), clause({p(false, var(0))}, 1), clause({p(false, f(var(0)))}, 1)});
  EXPECT_EQ((Literals{nqa}), select(11, {nqa, pfa}));
  stopAlgorithm();

  // Reversed polarity: positive non-equality literals are the negative
  // ones; negative equalities too. Here q(a) races the single maximal
  // ~p(f(a)), and wins by its header.
  Literal* qa = q(true, a());
  Literal* npfa = p(false, f(a()));
  EXPECT_EQ((Literals{qa}), select(-11, {npfa, qa}));
  EXPECT_EQ(2u, select(-11, {p(false, var(0)), q(false, var(1))}).size());
  Literal* neq = eq(false, a(), b());
  EXPECT_EQ((Literals{neq}), select(-11, {p(false, var(0)), neq, q(false, var(1))}));
}

// The incomplete variant selects exactly one literal, of any polarity.
TEST_F(LookaheadLiteralSelectorTest, IncompleteVariantSelectsOneLiteral) {
  Literal* px = p(true, var(0));
  Literal* qa = q(true, a());
  Literal* nra = r(false, a());
  EXPECT_EQ((Literals{qa}), select(1011, {px, qa}));
  // By the comparison ~r(a) has the greater header.
  EXPECT_EQ((Literals{nra}), select(1011, {qa, nra, px}));
  // But r(a) has two partners, q(a) none, and then one.
  startAlgorithm({clause({r(true, var(0))}, 1), clause({r(true, a())}, 1)});
  EXPECT_EQ((Literals{qa}), select(1011, {nra, qa}));
  generation.addedEvent.fire(clause({q(false, var(0))}, 1));
  EXPECT_EQ((Literals{qa}), select(1011, {nra, qa}));
  // Two each: the comparison again.
  generation.addedEvent.fire(clause({q(false, b())}, 1));
  generation.addedEvent.fire(clause({q(false, a())}, 1));
  EXPECT_EQ((Literals{nra}), select(1011, {nra, qa}));
}

// In a coloured clause whose winner is uncoloured, the first coloured
// eligible literal joins it.
TEST_F(LookaheadLiteralSelectorTest, ColouredLiteralJoinsTheSelection) {
  Lib::globalContext.colorsUsed = true;
  sig().getPredicate(TermTestSupport::predicate("cl", 1))->addColor(Kernel::COLOR_LEFT);
  Literal* coloured = lit(true, "cl", {a()});
  Literal* plain = q(true, a());
  ASSERT_EQ(Kernel::COLOR_LEFT, coloured->color());
  // The comparison puts coloured literals first.
  EXPECT_EQ((Literals{coloured}), select(1011, {plain, coloured}));
  // Fewer inferences make the uncoloured one the winner; the coloured one
  // joins it.
  startAlgorithm({clause({lit(false, "cl", {var(0)})}, 1)});
  EXPECT_EQ((Literals{plain, coloured}), select(1011, {plain, coloured}));
}

} // namespace
