/*
 * Runs numbered literal selections on small clauses and checks which literals end up selected,
 * along with the polarity switch and the comparator that selection relies on. Most tests build
 * shared literals, pass them to selectWith and compare the returned pointers with the expected
 * ones, so equal literals are the same object. The selection number also sets a static polarity
 * flag: a negative number turns it on, and it stays on until something resets it. Symbols are
 * registered as literals are built, so the order of construction matters where a test depends on
 * which predicate is later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralComparators.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using Literals = std::vector<Literal*>;

class LiteralSelectorTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void TearDown() override {
    // The flag is static and a negative selection number leaves it true, so without this reset it
    // would carry over into the next test.
    LiteralSelector::polarityReversed = false;
    OrderingTestSupport::FreshSignatureTest::TearDown();
  }

  // Runs selector `selection` on a clause of the given literals; returns the
  // selected literals in clause order and checks that the clause still holds
  // the same literals, with the position map pointing at each of them.
  static Literals selectWith(int selection, const Literals& literals) {
    // The caller has already built the literals, so their symbols are in the signature when the
    // ordering is created.
    Ordering::createGlobal(false);
    std::unique_ptr<LiteralSelector> selector(LiteralSelector::createSelector(selection));
    Lib::Stack<Literal*> stack;
    for (Literal* l : literals) {
      stack.push(l);
    }
    Clause* c = Clause::fromStack(stack, Unit::AXIOM, new Inference(Inference::INPUT));
    selector->select(c);

    Literals all;
    for (unsigned i = 0; i < c->length(); i++) {
      all.push_back((*c)[i]);
      // Compares literals, not indexes, so a clause such as {na, na} passes whichever of the two
      // positions the map returns.
      EXPECT_EQ((*c)[c->literalPosition((*c)[i])], (*c)[i]);
    }
    Literals sortedAll = all;
    Literals sortedInput = literals;
    // Selection may reorder the clause. Sorting both sides by pointer compares them as multisets,
    // which catches a literal that was lost or written twice.
    std::sort(sortedAll.begin(), sortedAll.end());
    std::sort(sortedInput.begin(), sortedInput.end());
    EXPECT_EQ(sortedAll, sortedInput);

    // The selected literals are the first selected() entries of the reordered clause. The count
    // has to be read before the clause is discarded.
    Literals selected(all.begin(), all.begin() + c->selected());
    ClauseTestSupport::discard(c);
    return selected;
  }

  static Literal* pos(TermList arg) { return lit(true, "p", {arg}); }
  static Literal* neg(TermList arg) { return lit(false, "p", {arg}); }
  static TermList a() { return app("a"); }
  static TermList f(TermList t) { return app("f", {t}); }
};

// In `mixed` the heaviest literal, p(f(f(a))), is positive; in `lightPositive` the heaviest is
// negative. Selection 1 on `mixed` ignores p(f(f(a))) and takes ~p(f(a)), the heavier of the two
// negatives. Selection -1 reverses the roles, so p(f(f(a))) is the one literal counting as
// negative and is taken.
TEST_F(LiteralSelectorTest, SelectionNumbersOnGroundClauses) {
  // One predicate, so the ordering decides by weight alone.
  Literal* na = neg(a());
  Literal* nfa = neg(f(a()));
  Literal* pffa = pos(f(f(a())));
  Literal* pa = pos(a());
  Literal* nffa = neg(f(f(a())));
  const Literals mixed = {na, pffa, nfa};
  const Literals lightPositive = {nffa, pa};

  struct Case {
    int selection;
    Literals clause;
    Literals expected;
  } cases[] = {
      {0, mixed, {na, pffa, nfa}},
      {1, mixed, {nfa}},
      {-1, mixed, {pffa}},
      {2, mixed, {pffa}},
      {1002, mixed, {pffa}},
      {10, mixed, {pffa}},
      {-10, mixed, {pffa}},
      {0, lightPositive, {nffa, pa}},
      {1, lightPositive, {nffa}},
      {-1, lightPositive, {pa}},
      {2, lightPositive, {nffa}},
      {1002, lightPositive, {nffa}},
      // The positive literal is preferred, but the maximal one counts as
      // negative and comes after it: that one alone.
      {3, lightPositive, {nffa}},
      {1003, lightPositive, {pa}},
      {-3, lightPositive, {pa}},
      {4, lightPositive, {nffa}},
      {1004, lightPositive, {nffa}},
      {10, lightPositive, {nffa}},
      {-10, lightPositive, {nffa}},
      {1010, lightPositive, {nffa}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    Literals selected = selectWith(c.selection, c.clause);
    // The table fixes which literals are selected, not their order, so both sides are sorted by
    // pointer.
    std::sort(selected.begin(), selected.end());
    Literals expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(selected, expected);
  }
}

// Putting a for x makes p(x) lighter than p(f(a)), while f(f(a)) makes it heavier, so neither is
// greater. With no negative literal to choose, selection 1 has to take both.
TEST_F(LiteralSelectorTest, IncomparableMaximalLiteralsAreSelectedTogether) {
  Literal* pa = pos(a());
  Literal* px = pos(var(0));
  Literal* pfa = pos(f(a()));
  // p(x) and p(f(a)) are incomparable and both above p(a).
  EXPECT_EQ(selectWith(1, {pa, px, pfa}), (Literals{px, pfa}));
  Literals complete = selectWith(3, {pa, px, pfa});
  std::sort(complete.begin(), complete.end());
  Literals expected = {px, pfa};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(complete, expected);
  // Fewest top-level variables first.
  EXPECT_EQ(selectWith(1003, {px, pfa}), (Literals{pfa}));
  // Selection 1003 settles for one literal of this same clause, while 3 must keep every maximal
  // one.
  EXPECT_EQ(selectWith(3, {px, pfa}).size(), 2u);
}

TEST_F(LiteralSelectorTest, MaximalSelectionComparesNegativeLiteralsOnlyWithEachOther) {
  Literal* na = neg(a());
  Literal* na2 = neg(app("b"));
  Literal* pffa = pos(f(f(a())));
  Literal* nfa = neg(f(a()));
  EXPECT_EQ(selectWith(1, {pffa, na, nfa}), (Literals{nfa}));
  // Of two literals the ordering cannot separate, the first in clause order.
  Literals one = selectWith(1, {na, na2});
  ASSERT_EQ(one.size(), 1u);
  // Both entries are the same shared literal and equally great, yet just one occurrence is
  // selected.
  EXPECT_EQ(selectWith(1, {na, na}), (Literals{na}));
}

TEST_F(LiteralSelectorTest, ShortClausesSelectEverything) {
  Literal* pa = pos(a());
  for (int selection : {0, 1, 2, 1002, -10}) {
    SCOPED_TRACE(selection);
    EXPECT_EQ(selectWith(selection, {pa}), (Literals{pa}));
    // An empty clause must pass through each selector with a selected count of zero.
    EXPECT_TRUE(selectWith(selection, {}).empty());
  }
}

TEST_F(LiteralSelectorTest, PriorityKeepsClaimAndSplitLiteralsBack) {
  Literal* pa = pos(a());
  Literal* pfa = pos(f(a()));
  Literal* claim = lit(false, "claim", {});
  // The mark sits on the predicate symbol, not on the literal, so it holds for both polarities.
  // That is why ~split is held back below although the mark was set through `split`.
  sig().getPredicate(claim->predicate())->markClaim();
  Literal* split = lit(true, "split", {});
  sig().getPredicate(split->predicate())->markSplitName();
  Literal* negSplit = lit(false, "split", {});

  // Selection 0 otherwise takes everything, so a literal missing from the result was held back by
  // priority alone.
  EXPECT_EQ(selectWith(0, {claim, pa}), (Literals{pa}));
  EXPECT_EQ(selectWith(0, {claim, pa, pfa}), (Literals{pa, pfa}));
  // Holding back applies only while something else is available: when both literals are of that
  // kind, both are selected.
  Literals bothClaims = selectWith(0, {claim, split});
  EXPECT_EQ(bothClaims.size(), 2u);
  EXPECT_EQ(selectWith(0, {pa, negSplit}), (Literals{pa}));

  set("splitting_with_blocking", "on");
  // With this option on, the positive split literal moves from last place to first and is selected
  // alone. The negative one still stays behind.
  EXPECT_EQ(selectWith(0, {pa, split, pfa}), (Literals{split}));
  EXPECT_EQ(selectWith(0, {pa, negSplit}), (Literals{pa}));
}

TEST_F(LiteralSelectorTest, FactorySetsPolarityAndRejectsUnknownNumbers) {
  for (int selection : {0, 1, 2, 3, 4, 10, 11, 1002, 1003, 1004, 1010, 1011}) {
    SCOPED_TRACE(selection);
    // The negative number goes first so that the positive one must actively clear the flag. For 0
    // both calls are the same and the flag stays false.
    delete LiteralSelector::createSelector(-selection);
    EXPECT_EQ(LiteralSelector::polarityReversed, selection != 0);
    delete LiteralSelector::createSelector(selection);
    EXPECT_FALSE(LiteralSelector::polarityReversed);
  }
  for (int selection : {5, 1005, 12, -5}) {
    SCOPED_TRACE(selection);
    try {
      LiteralSelector::createSelector(selection);
      ADD_FAILURE() << "no exception";
    } catch (const Lib::InvalidOperationException& e) {
      EXPECT_STREQ(e.message().c_str(), "Undefined selection function");
    }
    // The flag follows the sign even when the number is rejected: after -5 throws, it is true.
    EXPECT_EQ(LiteralSelector::polarityReversed, selection < 0);
  }
}

TEST_F(LiteralSelectorTest, ReversedPolarityKeepsEqualities) {
  Literal* eq = Literal::createEquality(false, a(), app("b"));
  Literal* peq = Literal::createEquality(true, a(), app("b"));
  Literal* pa = pos(a());
  Literal* na = neg(a());
  LiteralSelector::polarityReversed = true;
  // Equalities keep their own sign under reversal, while p(a) and ~p(a) trade places.
  EXPECT_TRUE(LiteralSelector::countsAsNegative(eq));
  EXPECT_FALSE(LiteralSelector::countsAsNegative(peq));
  EXPECT_TRUE(LiteralSelector::countsAsNegative(pa));
  EXPECT_FALSE(LiteralSelector::countsAsNegative(na));
  LiteralSelector::polarityReversed = false;
  EXPECT_TRUE(LiteralSelector::countsAsNegative(na));
  EXPECT_FALSE(LiteralSelector::countsAsNegative(pa));
}

TEST_F(LiteralSelectorTest, LexComparatorWalksArguments) {
  LiteralComparators::LexComparator lex;
  Literal* px = pos(var(0));
  Literal* py = pos(var(1));
  Literal* pfy = pos(f(var(1)));
  // Built after the first p literals, which makes q the later predicate that the header check
  // below needs.
  Literal* qa = lit(true, "q", {a()});
  EXPECT_EQ(lex.compareForSelection(px, pfy), -1);
  EXPECT_EQ(lex.compareForSelection(pfy, px), 1);
  EXPECT_EQ(lex.compareForSelection(px, py), -1);
  EXPECT_EQ(lex.compareForSelection(px, px), 0);
  // Headers first: the later predicate, then positive before negative.
  EXPECT_EQ(lex.compareForSelection(qa, pfy), 1);
  EXPECT_EQ(lex.compareForSelection(neg(a()), pos(a())), -1);
  // Same functor: the walk goes into the arguments.
  EXPECT_EQ(lex.compareForSelection(pos(f(var(0))), pfy), -1);
}

TEST_F(LiteralSelectorTest, ColouredLiteralJoinsAnUncolouredSelection) {
  Lib::globalContext.colorsUsed = true;
  sig().getPredicate(predicate("c", 1))->addColor(COLOR_LEFT);
  Literal* na = neg(a());
  Literal* nfa = neg(f(a()));
  Literal* ca = lit(true, "c", {a()});
  ASSERT_EQ(ca->color(), COLOR_LEFT);
  // ~p(f(a)) wins as the heaviest negative, then c(a) joins it. The expected order shows the
  // winner placed ahead of c(a), although it came later in the input.
  EXPECT_EQ(selectWith(1, {na, ca, nfa}), (Literals{nfa, ca}));
  // The winner is already coloured, so nothing joins it.
  EXPECT_EQ(selectWith(1002, {na, nfa, ca}), (Literals{ca}));
  EXPECT_EQ(selectWith(0, {na, ca, nfa}).size(), 3u);
  for (int selection : {2, 3, 4, 10}) {
    SCOPED_TRACE(selection);
    Literals selected = selectWith(selection, {na, nfa, ca});
    EXPECT_NE(std::find(selected.begin(), selected.end(), ca), selected.end());
  }
}

} // namespace
