/*
 * Checks matching of a base literal onto an instance literal, where base variables get bound and
 * instance variables act as constants. The first tests drive Matcher, whose literalMatches
 * iterator writes a match into the matcher's own binder and takes it back when it advances, runs
 * out or is destroyed, so bindings are read while the iterator stands on a match. The later tests
 * drive AcyclicMatcher: setLiterals poses a problem, nextMatch steps through the matches whose
 * bindings form no cycle, and apply substitutes them. Shared terms with equal structure are one
 * object, which lets results be compared by address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Kernel/AcyclicMatcher.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Matcher.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

// The bindings of variables 0..3 as text ("-" when unbound), e.g.
// "X0->a X1->- X2->- X3->-".
using Snapshot = std::string;
// A binding of variable 4 or above would not show in a snapshot, so the literals in these tests
// keep to variables 0 to 3.
constexpr unsigned SNAPSHOT_VARS = 4;

// Bindings needs a find(variable, result) that returns whether the variable is bound. Both the
// binder of a Matcher and an AcyclicMatcher itself fit, which lets the two groups of tests share
// one text form.
template <class Bindings>
Snapshot snapshot(const Bindings& b) {
  Snapshot s;
  for (unsigned v = 0; v < SNAPSHOT_VARS; v++) {
    TermList t;
    // The term is read only after find has returned true, since t holds nothing useful for an
    // unbound variable.
    s += (v ? " X" : "X") + std::to_string(v) + "->" + (b.find(v, t) ? t.toString() : "-");
  }
  return s;
}

// Every match of base onto instance, as snapshots of the binder while the
// iterator stands on it.
std::vector<Snapshot> allMatches(Matcher& m, Literal* base, Literal* instance, bool complementary) {
  std::vector<Snapshot> result;
  Lib::VirtualIterator<Matcher*> it = m.literalMatches(base, instance, complementary);
  while (it.hasNext()) {
    // The iterator yields the matcher itself rather than a copy of the bindings, so the snapshot
    // has to be taken before hasNext is called again.
    EXPECT_EQ(it.next(), &m);
    result.push_back(snapshot(m.binder()));
  }
  return result;
}

Literal* eq(TermList l, TermList r) { return Literal::createEquality(true, l, r); }

// Short builders for the terms used below. The two overloads of f use the same name with arity 1
// and arity 2, which are separate function symbols.
class MatcherTest : public ::testing::Test {
protected:
  // The terms are built in the signature and sharing store, so these must exist before a test body
  // runs.
  void SetUp() override { ensureGlobals(); }

  TermList a() { return app("a"); }
  TermList b() { return app("b"); }
  TermList c() { return app("c"); }
  TermList f(TermList x) { return app("f", {x}); }
  TermList f(TermList x, TermList y) { return app("f", {x, y}); }
  TermList g(TermList x) { return app("g", {x}); }
};

const char* const NONE = "X0->- X1->- X2->- X3->-";

} // namespace

// Each row gives one pair of literals and the full list of matches expected from it. An empty list
// means that no match exists, while a list holding NONE means one match that binds nothing.
TEST_F(MatcherTest, LiteralMatchTable) {
  struct Case {
    const char* name;
    Literal* base;
    Literal* instance;
    bool complementary;
    // The list is compared with its duplicates, so f-free equalities such as X0 = X1 onto a = a
    // must give the same snapshot twice, once for each order of the sides.
    std::vector<Snapshot> expected;  // sorted
  };
  TermList x0 = var(0), x1 = var(1), x2 = var(2);
  // In the nested row p(f(X0, g(X1)), X1) meets p(f(a, g(b)), b): X0 gets a, X1 gets b inside g,
  // and the last argument then has to agree with X1 -> b. With c in that place the same walk fails
  // at the last step. A special variable on either side accepts the opposite term without looking
  // inside it, so f(X0) against one leaves X0 unbound.
  std::vector<Case> cases = {
      {"repeated variable, equal arguments", lit(true, "p", {x0, x0}), lit(true, "p", {a(), a()}),
       false, {"X0->a X1->- X2->- X3->-"}},
      {"repeated variable, different arguments", lit(true, "p", {x0, x0}),
       lit(true, "p", {a(), b()}), false, {}},
      {"instance variable is a constant", lit(true, "p", {x0}), lit(true, "p", {x1}), false,
       {"X0->X1 X1->- X2->- X3->-"}},
      {"base constant against instance variable", lit(true, "p", {a()}), lit(true, "p", {x0}),
       false, {}},
      {"base term against instance variable", lit(true, "p", {f(x0)}), lit(true, "p", {x1}),
       false, {}},
      {"nested", lit(true, "p", {f(x0, g(x1)), x1}), lit(true, "p", {f(a(), g(b())), b()}), false,
       {"X0->a X1->b X2->- X3->-"}},
      {"nested, later conflict", lit(true, "p", {f(x0, g(x1)), x1}),
       lit(true, "p", {f(a(), g(b())), c()}), false, {}},
      {"binding reused inside a term", lit(true, "p", {x0, f(x0)}), lit(true, "p", {a(), f(b())}),
       false, {}},
      {"ground base must be identical", lit(true, "p", {f(a()), x0}),
       lit(true, "p", {f(b()), a()}), false, {}},
      {"ground base identical", lit(true, "p", {f(a()), x0}), lit(true, "p", {f(a()), b()}), false,
       {"X0->b X1->- X2->- X3->-"}},
      {"different functors", lit(true, "p", {f(x0)}), lit(true, "p", {g(a())}), false, {}},
      {"special variable in the base binds nothing", lit(true, "p", {special(0), x0}),
       lit(true, "p", {a(), b()}), false, {"X0->b X1->- X2->- X3->-"}},
      {"special variable in the instance matches a term", lit(true, "p", {f(x0), x1}),
       lit(true, "p", {special(0), g(g(a()))}), false, {"X0->- X1->g(g(a)) X2->- X3->-"}},
      {"different predicates", lit(true, "p", {x0}), lit(true, "q", {a()}), false, {}},
      {"different polarities", lit(false, "p", {x0}), lit(true, "p", {a()}), false, {}},
      {"complementary", lit(false, "p", {x0}), lit(true, "p", {a()}), true,
       {"X0->a X1->- X2->- X3->-"}},
      {"complementary but same polarity", lit(true, "p", {x0}), lit(true, "p", {a()}), true, {}},
      {"propositional", lit(true, "r"), lit(true, "r"), false, {NONE}},
      {"propositional, polarities differ", lit(true, "r"), lit(false, "r"), false, {}},
      {"equality, only the swapped order fits", eq(x0, f(x1)), eq(f(a()), b()), false,
       {"X0->b X1->a X2->- X3->-"}},
      {"equality, both orders", eq(x0, x1), eq(a(), b()), false,
       {"X0->a X1->b X2->- X3->-", "X0->b X1->a X2->- X3->-"}},
      {"equality, both orders bind alike", eq(x0, x1), eq(a(), a()), false,
       {"X0->a X1->a X2->- X3->-", "X0->a X1->a X2->- X3->-"}},
      {"equality, no order fits", eq(x0, f(x2)), eq(a(), b()), false, {}},
      {"equality, same variable on both sides", eq(x0, x0), eq(a(), b()), false, {}},
  };
  for (const Case& c : cases) {
    // A new matcher for each row keeps a binding left by one row from changing the next.
    Matcher m;
    std::vector<Snapshot> got = allMatches(m, c.base, c.instance, c.complementary);
    // The order in which the two orientations of an equality are tried is not part of the contract
    // tested here, so the matches are sorted first.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.expected) << c.name;
    // Once the iterator is gone, nothing stays bound.
    EXPECT_EQ(m.binder().size(), 0u) << c.name;
  }
}

// The two matches of X0 = X1 onto a = b need opposite bindings. The second can succeed only if the
// first has been undone, because X0 -> a would clash with X0 -> b.
TEST_F(MatcherTest, SecondEqualityMatchReplacesTheFirst) {
  Matcher m;
  Lib::VirtualIterator<Matcher*> it = m.literalMatches(eq(var(0), var(1)), eq(a(), b()), false);
  ASSERT_TRUE(it.hasNext());
  EXPECT_TRUE(it.hasNext());  // asking again does not advance
  it.next();
  TermList first0, first1;
  ASSERT_TRUE(m.binder().find(0, first0));
  ASSERT_TRUE(m.binder().find(1, first1));
  ASSERT_TRUE(it.hasNext());
  it.next();
  EXPECT_EQ(m.binder().size(), 2u);
  TermList second0, second1;
  ASSERT_TRUE(m.binder().find(0, second0));
  ASSERT_TRUE(m.binder().find(1, second1));
  // The values are compared crosswise, which holds whichever orientation comes first: if the first
  // match was X0 -> a, X1 -> b, the second is X0 -> b, X1 -> a.
  EXPECT_EQ(second0, first1);
  EXPECT_EQ(second1, first0);
  EXPECT_FALSE(it.hasNext());
  EXPECT_FALSE(it.hasNext());
  // The iterator is still alive here, so it is running out of matches, not destruction, that has
  // emptied the binder.
  EXPECT_EQ(m.binder().size(), 0u);
}

// An iterator dropped while it stands on a match must undo its own bindings and no others. X2 -> c
// is made beforehand to show that older bindings survive.
TEST_F(MatcherTest, DestroyingAPositionedIteratorRestoresTheBinder) {
  Matcher m;
  // A match made with nothing recording stays for good.
  ASSERT_TRUE(m.matchStraight(lit(true, "p", {var(2)}), lit(true, "p", {c()})));
  Snapshot before = snapshot(m.binder());
  ASSERT_EQ(before, "X0->- X1->- X2->c X3->-");
  // Each iterator with the number of matches it has.
  std::vector<std::pair<std::function<Lib::VirtualIterator<Matcher*>()>, int>> makers = {
      {[&] { return m.literalMatches(lit(true, "p", {var(0), var(2)}), lit(true, "p", {a(), c()}), false); }, 1},
      {[&] { return m.literalMatches(eq(var(0), var(1)), eq(a(), b()), false); }, 2},
  };
  for (auto& maker : makers) {
    // Stopping after every possible number of steps covers destruction on the first equality match
    // as well as on the second.
    for (int steps = 1; steps <= maker.second; steps++) {
      {
        // The inner block ends the iterator's life before the last snapshot is compared. The
        // lambda makes a new iterator for each round, as an advanced one cannot be rewound.
        Lib::VirtualIterator<Matcher*> it = maker.first();
        for (int i = 0; i < steps; i++) {
          ASSERT_TRUE(it.hasNext());
          it.next();
        }
        // Both makers bind X0, which is unbound in the earlier snapshot, so a standing match must
        // show a difference.
        EXPECT_NE(snapshot(m.binder()), before);
      }
      EXPECT_EQ(snapshot(m.binder()), before);
    }
  }
}

// Iterators over one matcher share its binder and so must end in reverse order of creation. An
// inner iterator sees the outer bindings as fixed and removes just what it added.
TEST_F(MatcherTest, NestedIteratorsSeeTheOuterBindings) {
  Matcher m;
  Lib::VirtualIterator<Matcher*> outer = m.literalMatches(lit(true, "p", {var(0)}), lit(true, "p", {a()}), false);
  ASSERT_TRUE(outer.hasNext());
  outer.next();
  {
    // The inner match must agree with X0 -> a.
    Lib::VirtualIterator<Matcher*> clash =
        m.literalMatches(lit(true, "q", {var(0)}), lit(true, "q", {b()}), false);
    // X0 is already a and would have to be b. The failed attempt must leave the outer binding in
    // place.
    EXPECT_FALSE(clash.hasNext());
    EXPECT_EQ(snapshot(m.binder()), "X0->a X1->- X2->- X3->-");
  }
  {
    Lib::VirtualIterator<Matcher*> inner =
        m.literalMatches(eq(var(0), var(1)), eq(a(), b()), false);
    std::vector<Snapshot> seen;
    while (inner.hasNext()) {
      inner.next();
      seen.push_back(snapshot(m.binder()));
    }
    // Only the order with X0 -> a fits.
    EXPECT_EQ(seen, (std::vector<Snapshot>{"X0->a X1->b X2->- X3->-"}));
  }
  EXPECT_EQ(snapshot(m.binder()), "X0->a X1->- X2->- X3->-");
  // Assigning an empty iterator destroys the outer one while the matcher lives on, which retracts
  // X0 -> a.
  outer = Lib::VirtualIterator<Matcher*>();
  EXPECT_EQ(m.binder().size(), 0u);
}

// Bindings made by a direct matchStraight or matchSwapped call while an iterator stands on a match
// belong to that match, and go away with it.
TEST_F(MatcherTest, MatchInsideAContextIsRetractedWithIt) {
  Matcher m;
  {
    Lib::VirtualIterator<Matcher*> it = m.literalMatches(lit(true, "p", {var(0)}), lit(true, "p", {a()}), false);
    ASSERT_TRUE(it.hasNext());
    it.next();
    ASSERT_TRUE(m.matchStraight(lit(true, "q", {var(1)}), lit(true, "q", {b()})));
    // Swapped matching pairs the first base argument with the second instance argument: X2 meets
    // a, and c meets c.
    ASSERT_TRUE(m.matchSwapped(lit(true, "s", {var(2), c()}), lit(true, "s", {c(), a()})));
    EXPECT_EQ(snapshot(m.binder()), "X0->a X1->b X2->a X3->-");
    // Looking for the next match first undoes the current one, and with it X1 -> b and X2 -> a
    // from the direct calls.
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ(m.binder().size(), 0u);
  }
  EXPECT_EQ(m.binder().size(), 0u);
}

// A match either succeeds as a whole or leaves the binder as it was, even with no iterator around
// to undo a partial one.
TEST_F(MatcherTest, FailedMatchLeavesNoBinding) {
  Matcher m;
  // X0 and X1 are bound before the third argument fails.
  EXPECT_FALSE(m.matchStraight(lit(true, "p", {var(0), var(1), var(1)}),
                               lit(true, "p", {a(), b(), c()})));
  EXPECT_EQ(m.binder().size(), 0u);
  EXPECT_FALSE(m.matchSwapped(lit(true, "s", {var(0), var(0)}), lit(true, "s", {a(), b()})));
  EXPECT_EQ(m.binder().size(), 0u);
  // A failure keeps bindings made earlier.
  ASSERT_TRUE(m.matchStraight(lit(true, "q", {var(3)}), lit(true, "q", {a()})));
  // X0 gets a and X3 agrees with its earlier a, then X0 meets b and the match fails. X0 must be
  // unbound again while X3, bound before the call, stays.
  EXPECT_FALSE(m.matchStraight(lit(true, "p", {var(0), var(3), var(0)}),
                               lit(true, "p", {a(), a(), b()})));
  EXPECT_EQ(snapshot(m.binder()), "X0->- X1->- X2->- X3->a");
}

// Calling next without a match must throw, and so must asking for the size, because the number of
// matches is unknown until they have been tried.
TEST_F(MatcherTest, IteratorErrors) {
  Matcher m;
  Lib::VirtualIterator<Matcher*> empty = m.literalMatches(lit(true, "p", {var(0)}), lit(true, "q", {a()}), false);
  EXPECT_FALSE(empty.hasNext());
  EXPECT_THROW(empty.next(), Lib::InvalidOperationException);
  // One iterator each for a literal without arguments, an ordinary literal and an equality, so
  // that the three kinds give the same answer.
  std::vector<Lib::VirtualIterator<Matcher*>> iterators = {
      m.literalMatches(lit(true, "r"), lit(true, "r"), false),
      m.literalMatches(lit(true, "p", {var(0)}), lit(true, "p", {a()}), false),
      m.literalMatches(eq(var(0), var(1)), eq(a(), b()), false),
  };
  for (auto& it : iterators) {
    EXPECT_FALSE(it.knowsSize());
    EXPECT_THROW(it.size(), Lib::InvalidOperationException);
  }
}

TEST_F(MatcherTest, AcyclicMatchAndApply) {
  AcyclicMatcher m;
  // The variable X1 occurs on both sides. As part of the instance it is bound into X0's value, and
  // as part of the base it gets a value of its own.
  m.setLiterals(lit(true, "p", {var(0), var(1)}), lit(true, "p", {f(var(1)), a()}), false);
  ASSERT_TRUE(m.nextMatch());
  EXPECT_EQ(snapshot(m), "X0->f(X1) X1->a X2->- X3->-");
  // The stored binding is X0 -> f(X1), and apply follows X1 -> a inside it, which gives f(a). This
  // repeated replacement ends because the bindings have no cycle.
  EXPECT_EQ(m.apply(var(0)), f(a()));
  EXPECT_EQ(m.apply(var(1)), a());
  EXPECT_EQ(m.apply(var(2)), var(2));
  EXPECT_EQ(m.apply(special(0)), special(0));
  EXPECT_EQ(m.apply(lit(true, "p", {var(0), g(var(1)), var(3)})),
            lit(true, "p", {f(a()), g(a()), var(3)}));
  Term* ground = lit(true, "p", {a(), b(), c()});
  // A ground term has nothing to replace and comes back as the same object.
  EXPECT_EQ(m.apply(ground), ground);
  EXPECT_FALSE(m.nextMatch());
}

// A match is refused when following its bindings from some variable leads back to that variable,
// since apply would then not end.
TEST_F(MatcherTest, AcyclicMatcherRejectsCycles) {
  struct Case {
    const char* name;
    Literal* base;
    Literal* instance;
    bool matches;
  };
  TermList x0 = var(0), x1 = var(1), x2 = var(2);
  // In the three-step row X0 -> X1, X1 -> X2 and X2 -> f(X0) close a loop, while f(a) in the last
  // place makes it a chain. In the shared target row X2 is reached several times, which is no
  // cycle.
  std::vector<Case> cases = {
      {"self loop through a term", lit(true, "p", {x0}), lit(true, "p", {f(x0)}), false},
      {"two-step cycle", lit(true, "p", {x0, x1}), lit(true, "p", {f(x1), g(x0)}), false},
      {"three-step cycle", lit(true, "p", {x0, x1, x2}), lit(true, "p", {x1, x2, f(x0)}), false},
      {"chain", lit(true, "p", {x0, x1, x2}), lit(true, "p", {x1, x2, f(a())}), true},
      {"shared target", lit(true, "p", {x0, x1}), lit(true, "p", {f(x2, x2), g(x2)}), true},
  };
  for (const Case& c : cases) {
    AcyclicMatcher m;
    m.setLiterals(c.base, c.instance, false);
    EXPECT_EQ(m.nextMatch(), c.matches) << c.name;
    // These literals are no equalities and have one way to match at most, so a second call finds
    // nothing after a success or a refusal.
    EXPECT_FALSE(m.nextMatch()) << c.name;
  }
}

TEST_F(MatcherTest, AcyclicMatcherTriesBothEqualityOrders) {
  AcyclicMatcher m;
  // One order binds X0 -> f(X0); the other X0 -> c, X1 -> f(X0).
  m.setLiterals(eq(var(0), var(1)), eq(f(var(0)), c()), false);
  // The order with the self loop is skipped inside nextMatch, and the caller sees the acyclic one
  // as the first and last match.
  ASSERT_TRUE(m.nextMatch());
  EXPECT_EQ(snapshot(m), "X0->c X1->f(X0) X2->- X3->-");
  EXPECT_EQ(m.apply(var(1)), f(c()));
  EXPECT_FALSE(m.nextMatch());

  // Posing a new problem restarts the search after an exhausted one, and the earlier X1 -> f(X0)
  // must not show in the new matches.
  m.setLiterals(eq(var(0), var(1)), eq(a(), b()), false);
  std::vector<Snapshot> seen;
  while (m.nextMatch()) {
    seen.push_back(snapshot(m));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<Snapshot>{"X0->a X1->b X2->- X3->-", "X0->b X1->a X2->- X3->-"}));
}

// Literals whose predicate or polarity does not fit give no match. The third argument asks for
// opposite polarities, so p(X0) onto p(a) fails with it and the negated base succeeds.
TEST_F(MatcherTest, AcyclicMatcherHeadersAndCurrentBindings) {
  AcyclicMatcher m;
  m.setLiterals(lit(true, "p", {var(0)}), lit(true, "q", {a()}), false);
  EXPECT_FALSE(m.nextMatch());
  m.setLiterals(lit(true, "p", {var(0)}), lit(true, "p", {a()}), true);
  EXPECT_FALSE(m.nextMatch());
  m.setLiterals(lit(false, "p", {var(0)}), lit(true, "p", {a()}), true);
  ASSERT_TRUE(m.nextMatch());

  // matchOnCurrent extends X0 -> a.
  m.setLiterals(lit(true, "q", {var(0), var(1)}), lit(true, "q", {b(), b()}), false);
  // setLiterals has kept X0 -> a, which clashes with the b required here. After resetBindings the
  // pair is set up again with arguments that agree.
  EXPECT_FALSE(m.matchOnCurrent());
  m.resetBindings();
  EXPECT_EQ(snapshot(m), NONE);
  m.setLiterals(lit(false, "p", {var(0)}), lit(true, "p", {a()}), true);
  ASSERT_TRUE(m.nextMatch());
  m.setLiterals(lit(true, "q", {var(0), var(1)}), lit(true, "q", {a(), b()}), false);
  EXPECT_TRUE(m.matchOnCurrent());
  EXPECT_EQ(snapshot(m), "X0->a X1->b X2->- X3->-");
}

// Applying bindings to non-shared records may return a shared term, a new non-shared record or the
// argument itself. The caller has to know which, because it frees non-shared records by hand.
TEST_F(MatcherTest, AcyclicApplyToNonSharedTerms) {
  AcyclicMatcher m;
  m.setLiterals(lit(true, "p", {var(0)}), lit(true, "p", {a()}), false);
  ASSERT_TRUE(m.nextMatch());

  // All new arguments shared: the result is shared.
  Term* inner = nonShared("k", {var(0)});
  Term* outer = nonShared("h", {var(0), TermList(inner)});
  Term* applied = m.apply(outer);
  EXPECT_EQ(TermList(applied), app("h", {a(), app("k", {a()})}));
  outer->destroyNonShared();

  // An unchanged non-shared argument keeps the rebuilt term non-shared.
  Term* kept = nonShared("k", {var(2)});
  Term* mixed = nonShared("h", {var(0), TermList(kept)});
  Term* result = m.apply(mixed);
  // This has to stop the test on failure: if both were one record, the two releases below would
  // free it twice.
  ASSERT_NE(result, mixed);
  EXPECT_FALSE(result->shared());
  EXPECT_EQ(*result->nthArgument(0), a());
  EXPECT_EQ(result->nthArgument(1)->term(), kept);
  // The rebuilt record points to the same kept as mixed does, so just the record itself is
  // released here and kept is left to mixed.
  result->destroy();
  mixed->destroyNonShared();

  // Nothing bound inside: the record itself.
  Term* untouched = nonShared("h", {var(3), TermList(nonShared("k", {var(2)}))});
  EXPECT_EQ(m.apply(untouched), untouched);
  untouched->destroyNonShared();
}
