// The term substitution tree: where variable entries go in the answers,
// the queries by a bare variable, constants at leaf roots, roots for
// symbols made after the tree, and removal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/TermSubstitutionTree.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::TermQueryResult;
using Indexing::TermQueryResultIterator;
using Indexing::TermSubstitutionTree;

namespace {

// Sees the size of the root array.
class ProbedTree : public TermSubstitutionTree {
public:
  // Gives the capacity of the array, which counts slots whether or not a root stands in them, so
  // it can be compared with symbol numbers.
  size_t rootSlots() const { return _nodes.capacity(); }
};

// Inserts in the order listed and keeps duplicates. Literal and clause are null, so these entries
// differ by term alone.
ProbedTree& fill(ProbedTree& tree, const Terms& entries) {
  for (TermList t : entries) {
    tree.insert(t, nullptr, nullptr);
  }
  return tree;
}

// Drains the iterator and keeps the order of the answers. Comparing the result with a plain Terms
// value therefore checks order and multiplicity; tests that leave the order open wrap it in
// sorted.
Terms terms(TermQueryResultIterator it) {
  Terms found;
  while (it.hasNext()) {
    found.push_back(it.next().term);
  }
  return found;
}

} // namespace

TEST(TermSubstitutionTreeTest, VariableEntryComesFirstForACompoundUnificationQuery) {
  ProbedTree tree;
  fill(tree, {f(a()), f(var(0)), var(5), f(b())});
  // Three of the four entries unify with f(a): f(a) itself, f(X0) with X0 bound to a, and X5. The
  // entry f(b) clashes on its argument. X5 was inserted third, so coming first is not insertion
  // order.
  TermQueryResultIterator it = tree.getUnifications(f(a()), true);
  ASSERT_TRUE(it.hasNext());
  TermQueryResult first = it.next();
  EXPECT_EQ(var(5), first.term);
  EXPECT_EQ(f(a()), first.substitution->applyToResult(var(5)));
  EXPECT_EQ(f(a()), first.substitution->applyToQuery(f(a())));
  Terms rest;
  while (it.hasNext()) {
    rest.push_back(it.next().term);
  }
  EXPECT_EQ(sorted({f(a()), f(var(0))}), sorted(rest));
}

TEST(TermSubstitutionTreeTest, RepeatedVariableOnlyMeetsEqualArguments) {
  ProbedTree tree;
  fill(tree, {f(var(3), var(3))});
  // Both occurrences of X3 must take the same value. Against f(a, b) the first asks for a and the
  // second for b, so every kind of query fails; against f(a, a) below, X3 becomes a.
  EXPECT_TRUE(terms(tree.getInstances(f(a(), b()), true)).empty());
  EXPECT_TRUE(terms(tree.getUnifications(f(a(), b()), true)).empty());
  EXPECT_TRUE(terms(tree.getGeneralizations(f(a(), b()), true)).empty());

  TermQueryResultIterator it = tree.getUnifications(f(a(), a()), true);
  ASSERT_TRUE(it.hasNext());
  TermQueryResult r = it.next();
  EXPECT_EQ(f(var(3), var(3)), r.term);
  EXPECT_EQ(a(), r.substitution->applyToResult(var(3)));
  EXPECT_FALSE(it.hasNext());

  EXPECT_EQ(Terms{f(var(3), var(3))}, terms(tree.getGeneralizations(f(b(), b()), false)));
}

TEST(TermSubstitutionTreeTest, VariableQueriesAnswerRootByRootThenTheVariableEntries) {
  ProbedTree tree;
  Terms compound = {g(b()), c(), f(a(), var(1)), a(), f(b())};
  fill(tree, compound);
  fill(tree, {var(7), var(3)});
  // Roots in increasing symbol number; the variable entries in entry order.
  Terms expected = compound;
  // std::sort leaves the order of equal keys open, so the expected list is only determined because
  // each compound entry has a top symbol of its own; f with one argument and f with two count as
  // different symbols.
  std::sort(expected.begin(), expected.end(),
            [](TermList x, TermList y) { return x.term()->functor() < y.term()->functor(); });
  // X7 was inserted before X3, yet X3 is expected first: insertion time does not decide.
  expected.push_back(var(3));
  expected.push_back(var(7));

  // Everything stored unifies with a bare variable and is also an instance of it, so both query
  // kinds must give the same list, with or without substitutions.
  for (bool instances : {false, true}) {
    for (bool withSubstitutions : {false, true}) {
      TermQueryResultIterator it =
          instances ? tree.getInstances(var(0), withSubstitutions) : tree.getUnifications(var(0), withSubstitutions);
      Terms found;
      while (it.hasNext()) {
        TermQueryResult r = it.next();
        found.push_back(r.term);
        if (withSubstitutions) {
          // The query variable is bound to the entry.
          EXPECT_EQ(r.substitution->applyToQuery(var(0)), r.substitution->applyToResult(r.term));
        } else {
          EXPECT_TRUE(r.substitution.isEmpty());
        }
      }
      EXPECT_EQ(expected, found) << "instances " << instances << ", substitutions " << withSubstitutions;
    }
  }

  // A compound term cannot generalise a variable, so only the variable entries answer. The number
  // of the query variable plays no part: X9 is stored nowhere and gets the same answers as X0.
  EXPECT_EQ((Terms{var(3), var(7)}), terms(tree.getGeneralizations(var(0), true)));
  EXPECT_EQ((Terms{var(3), var(7)}), terms(tree.getGeneralizations(var(9), false)));
}

TEST(TermSubstitutionTreeTest, InstanceQueriesNeverAnswerVariableEntries) {
  ProbedTree tree;
  fill(tree, {var(2), f(a(), b()), f(var(0), b())});
  // X4 takes b in f(a, b). The entry f(X0, b) is no instance, because the query's a cannot be
  // matched onto X0, and X2 is none because a compound query has no variable as an instance.
  EXPECT_EQ(Terms{f(a(), b())}, terms(tree.getInstances(f(a(), var(4)), true)));
  EXPECT_EQ(sorted({f(a(), b()), f(var(0), b())}), sorted(terms(tree.getInstances(f(var(1), var(4)), false))));
  // X2 generalises anything, and f(X0, b) does with X0 bound to b. The entry f(a, b) fails on its
  // first argument.
  EXPECT_EQ((Terms{var(2), f(var(0), b())}), terms(tree.getGeneralizations(f(b(), b()), false)));
}

TEST(TermSubstitutionTreeTest, ConstantsLiveInLeafRoots) {
  ProbedTree tree;
  // The constant c goes in twice on purpose: equal entries are kept apart, and each gives an
  // answer of its own below.
  fill(tree, {c(), c(), a()});
  TermQueryResultIterator it = tree.getGeneralizations(c(), true);
  int answers = 0;
  while (it.hasNext()) {
    TermQueryResult r = it.next();
    answers++;
    EXPECT_EQ(c(), r.term);
    // Equal constants meet without binding any variable, so the substitution stays empty even
    // though one was asked for.
    EXPECT_EQ(0u, r.substitution->getRobSubstitution()->size());
    EXPECT_EQ(c(), r.substitution->applyToQuery(c()));
  }
  EXPECT_EQ(2, answers);
  EXPECT_EQ((Terms{c(), c()}), terms(tree.getInstances(c(), false)));
  EXPECT_EQ((Terms{c(), c()}), terms(tree.getUnifications(c(), true)));
  EXPECT_TRUE(terms(tree.getUnifications(b(), true)).empty());

  // Variable entries join the constant's own entries for generalisations.
  tree.insert(var(1), nullptr, nullptr);
  EXPECT_EQ((Terms{var(1), a()}), terms(tree.getGeneralizations(a(), true)));
  EXPECT_EQ((Terms{a()}), terms(tree.getInstances(a(), true)));
}

TEST(TermSubstitutionTreeTest, SymbolsMadeAfterTheTreeGrowTheRootArray) {
  // Gives each repetition of the test within one process a new symbol name. A reused name would
  // have a number the tree already covers.
  static int round = 0;
  // The entries are built before the tree, so that their symbols are already counted when the root
  // array gets its size.
  Terms entries = {f(a(), b()), var(0)};
  ProbedTree tree;
  fill(tree, entries);
  size_t before = tree.rootSlots();
  EXPECT_EQ(Lib::globalContext.signature->functions(), before);

  std::string name = "termtree_late_" + std::to_string(round++);
  unsigned late = function(name, 2);
  TermList q = app(name, {a(), var(1)});
  // Symbol numbers start at zero, so a number of at least the old slot count has no slot yet.
  ASSERT_GE(late, before);
  EXPECT_TRUE(terms(tree.getInstances(q, true)).empty());
  // No entry with the late symbol has been inserted so far; the query alone must have made room
  // for it.
  EXPECT_GT(tree.rootSlots(), late);
  EXPECT_EQ(Terms{var(0)}, terms(tree.getUnifications(q, true)));
  EXPECT_EQ(Terms{var(0)}, terms(tree.getGeneralizations(q, false)));

  TermList lateEntry = app(name, {var(2), b()});
  tree.insert(lateEntry, nullptr, nullptr);
  // The late entry unifies by X2 to a and X1 to b. The older variable entry still comes first.
  EXPECT_EQ((Terms{var(0), lateEntry}), terms(tree.getUnifications(q, false)));
}

TEST(TermSubstitutionTreeTest, GeneralizationExists) {
  struct Case {
    const char* name;
    Terms entries;
    TermList query;
    bool expected;
  };
  // In the case with two tree entries, f(X1, a) fails on the second argument and f(b, X0) succeeds
  // with X0 bound to b. The case with f(a, a) stored fails because the query's X0 must not be
  // bound.
  std::vector<Case> cases = {
      {"empty tree", {}, f(a()), false},
      {"a variable entry generalises any term", {var(4)}, f(a()), true},
      {"a variable entry generalises a variable", {var(4)}, var(0), true},
      {"only compound entries, variable query", {f(var(0))}, var(0), false},
      {"no root for the symbol", {g(a())}, f(a()), false},
      {"a constant's leaf root", {c()}, c(), true},
      {"matching tree entry", {f(b(), var(0)), f(var(1), a())}, f(b(), b()), true},
      {"only an instance is stored", {f(a(), a())}, f(a(), var(0)), false},
      {"repeated variable", {f(var(0), var(0))}, f(a(), b()), false},
  };
  for (const Case& k : cases) {
    ProbedTree tree;
    fill(tree, k.entries);
    EXPECT_EQ(k.expected, tree.generalizationExists(k.query)) << k.name;
  }
}

TEST(TermSubstitutionTreeTest, RemovalTakesOutOneEqualEntry) {
  ProbedTree tree;
  Literal* p = lit(true, "p", {a()});
  Literal* q = lit(true, "q", {a()});
  // Each term is stored twice under different literals, so removal has to match the literal as
  // well as the term.
  tree.insert(f(a(), b()), p, nullptr);
  tree.insert(f(a(), b()), q, nullptr);
  tree.insert(var(1), p, nullptr);
  tree.insert(var(1), q, nullptr);

  tree.remove(f(a(), b()), p, nullptr);
  tree.remove(var(1), q, nullptr);
  std::vector<Literal*> left;
  TermQueryResultIterator it = tree.getUnifications(var(0), false);
  while (it.hasNext()) {
    left.push_back(it.next().literal);
  }
  // What remains is f(a, b) with q and X1 with p. A bare variable query answers compound entries
  // before variable ones, hence q before p.
  EXPECT_EQ((std::vector<Literal*>{q, p}), left);

  tree.remove(f(a(), b()), q, nullptr);
  tree.remove(var(1), p, nullptr);
  EXPECT_TRUE(terms(tree.getUnifications(var(0), true)).empty());
  EXPECT_FALSE(tree.generalizationExists(f(a(), b())));
}

TEST(TermSubstitutionTreeTest, RemovingWhatIsNotStoredRaises) {
  ProbedTree tree;
  fill(tree, {var(1), f(a(), b())});
  // Three ways to miss: X2 is not X1 although they differ only in name, nothing is stored under g,
  // and f has entries but none with these arguments.
  EXPECT_THROW(tree.remove(var(2), nullptr, nullptr), Lib::InvalidOperationException);
  EXPECT_THROW(tree.remove(g(a()), nullptr, nullptr), Lib::InvalidOperationException);
  EXPECT_THROW(tree.remove(f(b(), b()), nullptr, nullptr), Lib::InvalidOperationException);
  // The stored entries are untouched.
  EXPECT_EQ((Terms{f(a(), b()), var(1)}), terms(tree.getUnifications(var(0), false)));
}
