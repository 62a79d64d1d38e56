/*
 * Checks which sides and subterms of a literal EqHelper offers for rewriting, and how it replaces
 * one term by another. The helpers return iterators, which are drained into lists of strings, so
 * the comparisons cover order as well as content. Several tests write the side order into the
 * literal's cache by hand; those that need a computed one create the global ordering first. Since
 * the sides may be stored exchanged, many expectations are read from the stored literal instead of
 * being fixed in advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/EqHelper.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using Order = Literal::ArgumentOrder;
using EqHelperTest = OrderingTestSupport::FreshSignatureTest;

// Uses the iterator up and keeps its order, so a result with the right terms in the wrong sequence
// fails too.
std::vector<std::string> texts(Lib::VirtualIterator<TermList> it) {
  std::vector<std::string> out;
  while (it.hasNext()) {
    out.push_back(it.next().toString());
  }
  return out;
}

using Texts = std::vector<std::string>;

// A positive equality whose cached side order is set by hand, so that the
// cases do not depend on the ordering's precedence. Sharing may swap the
// sides, so the order is given for the sides as stored.
Literal* orientedEquality(bool polarity, TermList lhs, TermList rhs, Order order) {
  Literal* eq = Literal::createEquality(polarity, lhs, rhs);
  // GREATER means that stored argument 0 is the greater side, LESS that argument 1 is. Building
  // the same equality again can return the same shared literal, and setting its order would then
  // overwrite the earlier value.
  eq->setArgumentOrder(order);
  return eq;
}

std::string first(Literal* eq) { return eq->nthArgument(0)->toString(); }
std::string second(Literal* eq) { return eq->nthArgument(1)->toString(); }

TEST_F(EqHelperTest, OtherSideAndBothSides) {
  Literal* eq = Literal::createEquality(true, app("f", {var(0)}), app("a"));
  // Read back from the literal, not taken from the call above, because f(X0) may have ended up as
  // argument 1.
  TermList s = *eq->nthArgument(0);
  TermList t = *eq->nthArgument(1);
  EXPECT_EQ(EqHelper::otherSide(eq, s), t);
  EXPECT_EQ(EqHelper::otherSide(eq, t), s);
  EXPECT_EQ(texts(EqHelper::bothSides(eq)), (Texts{s.toString(), t.toString()}));
}

TEST_F(EqHelperTest, OrientedSidesFollowTheCachedOrder) {
  TermList fx = app("f", {var(0)});
  TermList gy = app("g", {var(1)});
  struct Case {
    Order order;
    bool firstSide, secondSide;
  } cases[] = {
      {Order::GREATER, true, false},
      {Order::LESS, false, true},
      {Order::INCOMPARABLE, true, true},
      {Order::EQUAL, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.order));
    // A fresh literal per case: the cache of a shared literal is never reset.
    Literal* eq = orientedEquality(true, fx, app("h", {gy}), c.order);
    // Filled in stored order, argument 0 before argument 1, which is the order the iterator must
    // follow when both sides qualify.
    Texts expected;
    if (c.firstSide) {
      expected.push_back(first(eq));
    }
    if (c.secondSide) {
      expected.push_back(second(eq));
    }
    EXPECT_EQ(texts(EqHelper::orientedSides(eq)), expected);
    // Reading the sides must leave a known order as it was.
    EXPECT_EQ(eq->argumentOrder(), c.order);
    // The left side grows from f(X0) to f(f(X0)) and so on, which gives each case an equality of
    // its own with an unset cache.
    fx = app("f", {fx});
  }
}

TEST_F(EqHelperTest, OnlyPositiveEqualitiesHaveOrientedSides) {
  function("a", 0);
  function("f", 1);
  // Created after a and f are declared, so the signature already holds them when the ordering is
  // built.
  Ordering::createGlobal(false);
  // f(X0) is greater than its own subterm X0, so the sides could be ordered. The empty results
  // below thus come from the polarity, not from an undecided comparison.
  Literal* negative = Literal::createEquality(false, app("f", {var(0)}), var(0));
  Literal* atom = lit(true, "p", {app("a"), var(0)});
  EXPECT_TRUE(texts(EqHelper::orientedSides(negative)).empty());
  EXPECT_TRUE(texts(EqHelper::superpositionLhsSides(negative)).empty());
  EXPECT_TRUE(texts(EqHelper::demodulationLhsSides(negative)).empty());
  EXPECT_TRUE(texts(EqHelper::orientedSides(atom)).empty());
  EXPECT_TRUE(texts(EqHelper::demodulationLhsSides(atom)).empty());
  // Still unknown: a negative equality is turned away before its order is computed.
  EXPECT_EQ(negative->argumentOrder(), Order::UNKNOWN);
}

TEST_F(EqHelperTest, TheOrderIsComputedOnceAndCached) {
  function("a", 0);
  function("f", 1);
  Ordering::createGlobal(false);
  Literal* eq = Literal::createEquality(true, app("f", {var(0)}), var(0));
  ASSERT_EQ(eq->argumentOrder(), Order::UNKNOWN);
  Order computed = Ordering::equalitySidesOrder(eq);
  // A simplification ordering puts a term above its proper subterms, so f(X0) beats X0; which of
  // the two values comes out depends only on how the sides are stored.
  ASSERT_TRUE(computed == Order::GREATER || computed == Order::LESS);
  Texts bigger{computed == Order::GREATER ? first(eq) : second(eq)};
  EXPECT_EQ(texts(EqHelper::orientedSides(eq)), bigger);
  EXPECT_EQ(eq->argumentOrder(), computed);
  EXPECT_EQ(bigger, Texts{"f(X0)"});

  // The cache is read from now on, not the ordering.
  eq->setArgumentOrder(Order::INCOMPARABLE);
  // The ordering itself would give one side here. Getting both shows that the overwritten cache
  // decides.
  EXPECT_EQ(texts(EqHelper::orientedSides(eq)), (Texts{first(eq), second(eq)}));
}

TEST_F(EqHelperTest, SuperpositionFromVariablesDecidesOnVariableSides) {
  Literal* vars = orientedEquality(true, var(0), var(1), Order::INCOMPARABLE);
  Literal* mixed = orientedEquality(true, app("f", {var(0)}), var(1), Order::INCOMPARABLE);
  // Finds the side that is not a variable, wherever sharing stored it; this is the one expected to
  // remain once the option is off.
  std::string mixedTerm = mixed->nthArgument(0)->isTerm() ? first(mixed) : second(mixed);

  EXPECT_EQ(texts(EqHelper::superpositionLhsSides(vars)), (Texts{first(vars), second(vars)}));
  EXPECT_EQ(texts(EqHelper::superpositionLhsSides(mixed)), (Texts{first(mixed), second(mixed)}));
  set("superposition_from_variables", "off");
  // Both sides are variables, so switching the option off leaves nothing, while the mixed equality
  // below keeps its term side.
  EXPECT_TRUE(texts(EqHelper::superpositionLhsSides(vars)).empty());
  EXPECT_EQ(texts(EqHelper::superpositionLhsSides(mixed)), Texts{mixedTerm});
}

// An unordered equality can rewrite from a side only if matching that side binds everything in the
// other. In f(X0) = g(X0,X1), g(X0,X1) qualifies, but f(X0) would leave X1 unbound. With f(X0) =
// g(X1) neither side qualifies.
TEST_F(EqHelperTest, DemodulationSidesOfIncomparableEqualities) {
  TermList x = var(0);
  TermList y = var(1);
  struct Case {
    const char* what;
    TermList lhs, rhs;
    // Which stored side binds all variables of the other one.
    std::vector<std::string> usable;
  } cases[] = {
      {"f(X) = g(X,Y)", app("f", {x}), app("g", {x, y}), {"g(X0,X1)"}},
      {"f(X,Y) = g(Y,X)", app("f", {x, y}), app("g", {y, x}), {"f(X0,X1)", "g(X1,X0)"}},
      {"f(X) = g(Y)", app("f", {x}), app("g", {y}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Literal* eq = orientedEquality(true, c.lhs, c.rhs, Order::INCOMPARABLE);
    Texts expected;
    // The outer loop runs over the stored sides, so the expected list follows their order and not
    // the order in the table.
    for (const std::string& side : {first(eq), second(eq)}) {
      for (const std::string& usable : c.usable) {
        if (side == usable) {
          expected.push_back(side);
        }
      }
    }
    EXPECT_EQ(texts(EqHelper::demodulationLhsSides(eq)), expected);
  }
  Literal* eq = orientedEquality(true, app("f", {x}), app("g", {x, y}), Order::INCOMPARABLE);
  set("forward_demodulation", "preordered");
  // The side g(X0,X1) qualified above, but the preordered setting accepts no equality whose sides
  // are incomparable.
  EXPECT_TRUE(texts(EqHelper::demodulationLhsSides(eq)).empty());
}

TEST_F(EqHelperTest, DemodulationSidesOfOrderedEqualities) {
  TermList x = var(0);
  // The three equalities differ from each other, so each has its own cache and setting one order
  // does not disturb another.
  Literal* greater = orientedEquality(true, app("f", {x}), app("g", {x}), Order::GREATER);
  Literal* less = orientedEquality(true, app("f", {app("f", {x})}), app("g", {x}), Order::LESS);
  Literal* equal = orientedEquality(true, app("h", {x}), app("k", {x}), Order::EQUAL);
  set("forward_demodulation", "preordered");
  // Preordered still admits ordered equalities and gives their greater side: argument 0 for
  // GREATER, argument 1 for LESS, none for EQUAL.
  EXPECT_EQ(texts(EqHelper::demodulationLhsSides(greater)), Texts{first(greater)});
  EXPECT_EQ(texts(EqHelper::demodulationLhsSides(less)), Texts{second(less)});
  EXPECT_TRUE(texts(EqHelper::demodulationLhsSides(equal)).empty());
}

TEST_F(EqHelperTest, RewritableSubtermsComeLastMetFirst) {
  TermList a = app("a");
  TermList b = app("b");
  TermList x = var(0);
  TermList fa = app("f", {a});
  TermList gfa = app("g", {fa});

  // Not a positive equality: every non-variable subterm of the arguments,
  // each once; the order is never computed.
  Literal* atom = lit(true, "p", {fa, fa});
  EXPECT_EQ(texts(EqHelper::rewritableSubterms(atom)), (Texts{"a", "f(a)"}));
  Literal* negative = Literal::createEquality(false, fa, b);
  // The walk meets a side before its subterms, and the result is that walk reversed. With f(a)
  // stored first it meets f(a), a, b and returns b, a, f(a).
  Texts negativeExpected = first(negative) == "f(a)" ? Texts{"b", "a", "f(a)"} : Texts{"a", "f(a)", "b"};
  EXPECT_EQ(texts(EqHelper::rewritableSubterms(negative)), negativeExpected);
  EXPECT_EQ(negative->argumentOrder(), Order::UNKNOWN);
  EXPECT_TRUE(texts(EqHelper::rewritableSubterms(lit(true, "q", {x}))).empty());

  // Ordered equalities: the greater side and its subterms, the side last.
  Literal* toB = orientedEquality(true, app("f", {gfa}), b, Order::INCOMPARABLE);
  bool fgfaFirst = first(toB) == "f(g(f(a)))";
  toB->setArgumentOrder(fgfaFirst ? Order::GREATER : Order::LESS);
  EXPECT_EQ(texts(EqHelper::rewritableSubterms(toB)), (Texts{"a", "f(a)", "g(f(a))", "f(g(f(a)))"}));
  // Flipping the cached order makes b the greater side, so the long term and its subterms drop
  // out.
  toB->setArgumentOrder(fgfaFirst ? Order::LESS : Order::GREATER);
  EXPECT_EQ(texts(EqHelper::rewritableSubterms(toB)), Texts{"b"});

  // Incomparable: both sides' subterms as for any literal.
  Literal* incomparable = orientedEquality(true, app("h", {x, a}), app("k", {b}), Order::INCOMPARABLE);
  // X0 inside h(X0,a) is skipped, since variables are not rewritable. The two alternatives differ
  // only in which side was stored first.
  Texts incomparableExpected = first(incomparable) == "h(X0,a)" ? Texts{"b", "k(b)", "a", "h(X0,a)"}
                                                                : Texts{"a", "h(X0,a)", "b", "k(b)"};
  EXPECT_EQ(texts(EqHelper::rewritableSubterms(incomparable)), incomparableExpected);

  // A variable greater side (X = X is ordered equal) has nothing to rewrite.
  EXPECT_TRUE(texts(EqHelper::rewritableSubterms(orientedEquality(true, x, x, Order::EQUAL))).empty());
  // The variable side adds nothing, so only f(a) and its subterm are left.
  EXPECT_EQ(texts(EqHelper::rewritableSubterms(orientedEquality(true, x, fa, Order::INCOMPARABLE))),
            (Texts{"a", "f(a)"}));
}

// Matching occurrences are replaced whole and the inserted term is not entered. Replacing f(X0) by
// f(f(X0)) therefore stops after one step, although the new term contains the old one.
TEST_F(EqHelperTest, Replace) {
  TermList x = var(0);
  TermList y = var(1);
  TermList a = app("a");
  TermList fx = app("f", {x});
  TermList gxy = app("g", {x, y});
  struct Case {
    const char* what;
    Literal* literal;
    TermList from, to;
    const char* expected;
  } cases[] = {
      {"variable everywhere", lit(true, "p", {x, fx}), x, a, "p(a,f(a))"},
      {"a whole argument, not entered", lit(false, "p", {fx, app("f", {fx})}), fx, y, "~p(X1,f(X1))"},
      {"a deep subterm", lit(true, "q", {app("h", {gxy, app("h", {a, gxy})})}), gxy, a, "q(h(a,h(a,a)))"},
      {"the replacement is not searched", lit(true, "q", {fx}), fx, app("f", {fx}), "q(f(f(X0)))"},
      {"variables are told apart", lit(true, "p", {x, y}), y, x, "p(X0,X0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Literal* result = EqHelper::replace(c.literal, c.from, c.to);
    EXPECT_EQ(result->toString(), c.expected);
    // The second case is negative, so this also shows that replacing keeps the sign.
    EXPECT_EQ(result->polarity(), c.literal->polarity());
  }

  Literal* untouched = lit(true, "p", {x, fx});
  // Compares pointers: when the searched term does not occur, the very same literal comes back.
  EXPECT_EQ(EqHelper::replace(untouched, a, y), untouched);
  EXPECT_EQ(EqHelper::replace(untouched, y, a), untouched);

  Literal* eq = Literal::createEquality(true, fx, app("f", {a}));
  Literal* replaced = EqHelper::replace(eq, x, a);
  // f(X0) = f(a) becomes an equality with identical sides and stays a literal; it is not
  // simplified away. Identical sides also make the text independent of their stored order.
  EXPECT_EQ(replaced->toString(), "f(a) = f(a)");
  EXPECT_TRUE(replaced->isEquality());
  EXPECT_TRUE(replaced->polarity());
}

} // namespace
