// The fast generalisation and instance iterators of the substitution tree:
// the cases that exercise their choice points and matchers, the result
// substitutions, and a differential run against brute-force matching.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/SubstitutionTreeFastGen.hpp"
#include "Indexing/SubstitutionTreeFastInst.hpp"
#include "Indexing/SubstitutionTreeTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::SubstitutionTree;
using SubstitutionTreeTestSupport::TestTree;

namespace {

using Gen = SubstitutionTree::FastGeneralizationsIterator;
using Inst = SubstitutionTree::FastInstancesIterator;
using LeafData = SubstitutionTree::LeafData;
using Node = SubstitutionTree::Node;

// Entries go in one by one in list order; callers that care about the shape of the tree, such as
// InstancesOfQueries, vary that order. The same tree is returned, so a call can be chained.
TestTree& fill(TestTree& tree, const Terms& entries) {
  for (TermList t : entries) {
    tree.insertTerm(t);
  }
  return tree;
}

// A retrieval from the tree the way the owning trees ask it: no root gives
// nothing, a leaf root (a constant) all of its entries, an intermediate
// root the fast iterator. With substitutions, each answer is checked by
// applying its substitution: a generalisation's entry becomes the query
// (swapped when reversed), the query becomes an instance's entry.
template <class It>
Terms retrieve(TestTree& tree, TermList query, bool withSubstitutions = false, bool reversed = false) {
  // Term entries are kept under a root chosen by their top functor, so query must be a compound
  // term or a constant; a plain variable has no functor to look up.
  Node* root = tree.root(query.term()->functor());
  Terms found;
  if (!root) {
    return found;
  }
  // Without arguments there is nothing to match: each entry under a constant's root equals the
  // query. This path returns before the substitution checks, so withSubstitutions and reversed
  // have no effect on it.
  if (root->isLeaf()) {
    SubstitutionTree::LDIterator entries = static_cast<SubstitutionTree::Leaf*>(root)->allEntries();
    while (entries.hasNext()) {
      found.push_back(entries.next().term);
    }
    return found;
  }
  // The iterator receives the address of this local copy, so it is declared first and is destroyed
  // after the iterator.
  int nextVar = tree.nextVar();
  SubstitutionTree::QueryResultIterator it(new It(&nextVar, root, query.term(), withSubstitutions, reversed));
  // The iterator is given the query unswapped and exchanges the arguments itself. The checks below
  // therefore need the swapped form: for f(a, b) reversed, an entry f(X0, a) has to become f(b,
  // a).
  TermList expectedQuery = reversed ? swapped(query) : query;
  while (it.hasNext()) {
    SubstitutionTree::QueryResult r = it.next();
    found.push_back(r.first->term);
    if (!withSubstitutions) {
      EXPECT_TRUE(r.second.isEmpty());
      continue;
    }
    // The two iterators bind opposite sides. A generalisation binds the entry's variables and
    // leaves the query alone, so the entry is turned into the query; an instance binds the query's
    // variables, so the query is turned into the entry. The identity flag that must hold changes
    // sides with it.
    if constexpr (std::is_same<It, Gen>::value) {
      EXPECT_TRUE(r.second->isIdentityOnQueryWhenResultBound());
      EXPECT_EQ(r.second->applyToBoundResult(r.first->term), expectedQuery)
          << "entry " << r.first->term << " query " << query;
    } else {
      EXPECT_TRUE(r.second->isIdentityOnResultWhenQueryBound());
      EXPECT_EQ(r.second->applyToBoundQuery(expectedQuery), r.first->term)
          << "entry " << r.first->term << " query " << query;
    }
  }
  // An exhausted iterator stays exhausted.
  EXPECT_FALSE(it.hasNext());
  EXPECT_FALSE(it.hasNext());
  return found;
}

// Substitutions are requested here and in instances, so these helpers check each answer's bindings
// in retrieve as well as returning the matched entries.
Terms generalizations(TestTree& tree, TermList query, bool reversed = false) {
  return retrieve<Gen>(tree, query, true, reversed);
}
Terms instances(TestTree& tree, TermList query, bool reversed = false) {
  return retrieve<Inst>(tree, query, true, reversed);
}

} // namespace

// ---------------------------------------------------------------- generalisations

TEST(FastRetrievalTest, GeneralizationsOfGroundQuery) {
  TestTree tree;
  // For f(a, b) the entry f(X0, X0) drops out, since X0 would have to be both a and b, and f(b,
  // X0) fails on its first argument. That leaves two answers, whose order is compared too.
  fill(tree, {f(var(0), var(1)), f(var(0), var(0)), f(a(), var(0)), f(b(), var(0))});
  // The functor child a comes before the variable child X0.
  EXPECT_EQ(generalizations(tree, f(a(), b())), Terms({f(a(), var(0)), f(var(0), var(1))}));
  // With equal arguments f(X0, X0) does match, and now f(a, X0) is the one that fails. Sorting
  // both sides leaves the order of the answers open.
  EXPECT_EQ(sorted(generalizations(tree, f(b(), b()))),
            sorted({f(var(0), var(1)), f(var(0), var(0)), f(b(), var(0))}));
}

TEST(FastRetrievalTest, GeneralizationsTreatQueryVariablesAsConstants) {
  struct Case {
    const char* name;
    Terms entries;
    TermList query;
    Terms expected;
  };
  // Only entry variables may be bound. Entry g(a) fails against g(X3) because X3 would have to
  // become a, while f(X0, X0) accepts f(g(X5), g(X5)) by binding X0 to the whole subterm g(X5) and
  // then comparing the second argument with it.
  std::vector<Case> cases = {
      {"a query variable is matched only by a variable", {g(var(0)), g(a())}, g(var(3)), {g(var(0))}},
      {"equal query subterms meet a repeated variable", {f(var(0), var(0))}, f(g(var(5)), g(var(5))),
       {f(var(0), var(0))}},
      {"different query subterms fail a repeated variable", {f(var(0), var(0))}, f(g(var(5)), g(var(6))), {}},
      {"a repeated query variable does not make the entry's variables equal", {f(var(0), var(1))},
       f(var(2), var(2)), {f(var(0), var(1))}},
      {"a node term heavier than the query subterm", {f(g(g(var(0))), a())}, f(g(a()), a()), {}},
      {"entry variables in any numbering", {f(var(7), g(var(3)))}, f(b(), g(a())), {f(var(7), g(var(3)))}},
  };
  for (const Case& c : cases) {
    TestTree tree;
    fill(tree, c.entries);
    // No sorting is needed, as each case expects at most one answer.
    EXPECT_EQ(generalizations(tree, c.query), c.expected) << c.name;
  }
}

TEST(FastRetrievalTest, GeneralizationsSearchFunctorChildThenVariableChild) {
  // Functor and variable children at both argument nodes, so that the
  // walk backtracks from the functor child into the variable children.
  TestTree tree;
  // For f(a, g(a)) the entries starting with a give three answers, and stepping back to those
  // starting with X0 gives f(X0, X1); f(X0, g(b)) fails on the inner constant. For f(b, g(b)) no
  // entry starts with b, so all answers come from the variable side.
  fill(tree, {f(a(), var(0)), f(a(), g(var(0))), f(a(), g(a())), f(var(0), g(b())), f(var(0), var(1))});
  EXPECT_EQ(sorted(generalizations(tree, f(a(), g(a())))),
            sorted({f(a(), var(0)), f(a(), g(var(0))), f(a(), g(a())), f(var(0), var(1))}));
  EXPECT_EQ(sorted(generalizations(tree, f(b(), g(b())))), sorted({f(var(0), g(b())), f(var(0), var(1))}));
}

TEST(FastRetrievalTest, ReversedGeneralizationsMatchTheSwappedQuery) {
  TestTree tree;
  fill(tree, {f(var(0), a()), f(a(), var(0)), f(b(), a())});
  // f(X0, a) generalises f(b, a), the query with its arguments swapped.
  EXPECT_EQ(sorted(generalizations(tree, f(a(), b()), true)), sorted({f(var(0), a()), f(b(), a())}));
  // Unswapped, the second argument is b, which rules out both entries ending in a; f(a, X0)
  // matches with X0 bound to b.
  EXPECT_EQ(generalizations(tree, f(a(), b()), false), Terms({f(a(), var(0))}));
}

TEST(FastRetrievalTest, GeneralizationSubstitutionOnLiterals) {
  TestTree tree;
  unsigned p = predicate("p", 2);
  Literal* entry = lit(true, "p", {var(4), g(var(9))});
  Literal* other = lit(true, "p", {var(1), var(1)});
  // Literals are stored under an explicit root number: 2 * p + 1 for these positive ones, 2 * p
  // for the negative ones in ReversedInstancesAndLiteralQueries. The retrieval has to ask for the
  // root with the same number.
  tree.insert(entry, LeafData(nullptr, entry), 2 * p + 1);
  tree.insert(other, LeafData(nullptr, other), 2 * p + 1);
  // Matching p(X4, g(X9)) binds X4 to f(a, X2) and X9 to b. The other entry, p(X1, X1), fails
  // because f(a, X2) and g(b) differ, so exactly one answer is expected.
  Literal* query = lit(true, "p", {f(a(), var(2)), g(b())});
  int nextVar = tree.nextVar();
  SubstitutionTree::QueryResultIterator it(new Gen(&nextVar, tree.root(2 * p + 1), query, true));
  ASSERT_TRUE(it.hasNext());
  SubstitutionTree::QueryResult r = it.next();
  EXPECT_EQ(r.first->literal, entry);
  // This is a reference to the substitution held by r, so r must stay alive while s is used.
  Indexing::ResultSubstitution& s = *r.second;
  EXPECT_EQ(s.applyToBoundResult(entry), query);
  // Each variable of the entry, also twice, and inside other terms.
  EXPECT_EQ(s.applyToBoundResult(var(4)), f(a(), var(2)));
  EXPECT_EQ(s.applyToBoundResult(var(4)), f(a(), var(2)));
  // The X2 inside the result belongs to the query. Bindings are put in once and their contents are
  // not substituted again.
  EXPECT_EQ(s.applyToBoundResult(f(var(9), var(4))), f(b(), f(a(), var(2))));
  // Special variables and ground terms pass through unchanged.
  EXPECT_EQ(s.applyToBoundResult(special(3)), special(3));
  EXPECT_EQ(s.applyToBoundResult(a()), a());
  // The query side needs nothing and is not supported.
  EXPECT_TRUE(s.isIdentityOnQueryWhenResultBound());
  EXPECT_FALSE(s.isIdentityOnResultWhenQueryBound());
  EXPECT_EQ(s.getRobSubstitution(), nullptr);
  // The failure after the call is reached only if nothing was thrown. The value of line() is
  // compared as well, which tells the TermList overload from the Literal* one below.
  try {
    s.applyToQuery(var(0));
    ADD_FAILURE() << "applyToQuery(TermList) did not throw";
  } catch (const Lib::NotImplementedException& e) {
    EXPECT_EQ(e.line(), 35);
  }
  try {
    s.applyToQuery(query);
    ADD_FAILURE() << "applyToQuery(Literal*) did not throw";
  } catch (const Lib::NotImplementedException& e) {
    EXPECT_EQ(e.line(), 36);
  }
  EXPECT_FALSE(it.hasNext());
}

TEST(FastRetrievalTest, BindingArrayStampWrapClearsEveryCell) {
  using BindingArray = SubstitutionTree::GenMatcher::BindingArray;
  // Four cells, with the stamp at the largest 32-bit value, so that the very next nextStamp()
  // wraps around.
  BindingArray cells(4, 0xFFFFFFFFu);
  cells.set(0, a());
  cells.set(3, b());
  ASSERT_TRUE(cells.isSet(0));
  cells.nextStamp();
  // The wrap lands on 1, not on 0.
  EXPECT_EQ(cells.stamp(), 1u);
  // Cells 0 and 3 were set under the old stamp, 1 and 2 were not set at all; after the wrap all
  // four must read as unset.
  for (size_t i = 0; i < 4; i++) {
    EXPECT_FALSE(cells.isSet(i)) << i;
  }
  // A cell set in the stamp before the wrap must not come back either.
  cells.set(1, a());
  cells.nextStamp();
  EXPECT_FALSE(cells.isSet(1));
  // Growing beyond the capacity gives fresh unset cells.
  cells.set(2, a());
  // Growing does not carry bindings over: cell 2 was set just before and reads as unset
  // afterwards. The size therefore has to be ensured before anything is bound.
  cells.ensure(10);
  EXPECT_EQ(cells.capacity(), 10u);
  for (size_t i = 0; i < 10; i++) {
    EXPECT_FALSE(cells.isSet(i)) << i;
  }
}

TEST(FastRetrievalTest, GenMatcherUndoStopsAtSeparators) {
  Term* query = f(a(), b()).term();
  SubstitutionTree::GenMatcher m(query, 2);
  // The special variables stand for the argument positions of the query. They are filled by hand
  // here because matchChild compares the node's term with what its special variable is bound to.
  m.specialBinding(0) = a();
  m.specialBinding(1) = b();
  // X0 is bound to a without a separator, then X1 to b behind one. These two groups are what the
  // undo calls below take back in turn.
  ASSERT_TRUE(m.matchChild(0, var(0), false));
  ASSERT_TRUE(m.matchChild(1, var(1), true));
  EXPECT_TRUE(m.isBound(0));
  EXPECT_TRUE(m.isBound(1));
  // A failing separate match takes back only what it bound.
  EXPECT_FALSE(m.matchChild(1, var(0), true));
  EXPECT_TRUE(m.isBound(1));
  // The first undo removes X1, stops at its separator and returns true. The second finds no
  // separator left, so it removes X0 as well and returns false: nothing remains to backtrack to.
  EXPECT_TRUE(m.tryUndoToSeparator());
  EXPECT_FALSE(m.isBound(1));
  EXPECT_TRUE(m.isBound(0));
  EXPECT_FALSE(m.tryUndoToSeparator());
  EXPECT_FALSE(m.isBound(0));
  // Variables past the query's weight never match.
  EXPECT_FALSE(m.matchChild(0, var(query->weight()), false));
}

// ---------------------------------------------------------------- instances

TEST(FastRetrievalTest, InstancesOfQueries) {
  struct Case {
    const char* name;
    Terms entries;
    TermList query;
    Terms expected;
  };
  // The last entry, g(a), has another top functor, so it lies under a different root and no query
  // for f may return it.
  Terms standard = {f(a(), b()), f(a(), var(0)), f(var(0), var(0)), g(a())};
  // Here the query's variables are bound and the entry's are fixed. For f(X1, b), the entry f(a,
  // X0) fails because its X0 cannot become b. For f(g(X2), X2), the entry f(g(a), a) gives X2 = a
  // in both places, while f(g(b), a) asks for b and a at once.
  std::vector<Case> cases = {
      {"a ground argument selects", standard, f(var(1), b()), {f(a(), b())}},
      {"two variables take every entry under f", standard, f(var(1), var(2)),
       {f(a(), b()), f(a(), var(0)), f(var(0), var(0))}},
      {"a repeated query variable needs equal subterms", standard, f(var(1), var(1)), {f(var(0), var(0))}},
      {"equal non-ground subterms", {f(g(var(0)), g(var(0))), f(g(var(0)), g(var(1)))}, f(var(3), var(3)),
       {f(g(var(0)), g(var(0)))}},
      {"entry variables are rigid", {f(var(0), var(1)), f(a(), a())}, f(a(), var(3)), {f(a(), a())}},
      {"a query variable meets a deeper special variable",
       {f(g(a()), a()), f(g(a()), b()), f(g(b()), a()), f(var(0), a())}, f(g(var(2)), var(2)), {f(g(a()), a())}},
      {"the same, the other way round", {f(a(), g(a())), f(b(), g(a())), f(a(), g(b())), f(a(), var(0))},
       f(var(2), g(var(2))), {f(a(), g(a()))}},
  };
  for (const Case& c : cases) {
    // The shape of the tree must not matter: both insertion orders.
    for (bool backwards : {false, true}) {
      // Each order gets its own empty tree. The entries are copied because the case is const and
      // the second round reverses them.
      TestTree tree;
      Terms entries = c.entries;
      if (backwards) {
        std::reverse(entries.begin(), entries.end());
      }
      fill(tree, entries);
      // The order of answers may depend on the shape of the tree, so only the sorted lists are
      // compared.
      EXPECT_EQ(sorted(instances(tree, c.query)), sorted(c.expected)) << c.name << (backwards ? " (backwards)" : "");
    }
  }
}

TEST(FastRetrievalTest, InstanceSubstitutionGivesTheEntryInItsOwnVariables) {
  TestTree tree;
  // X7 occurs twice and the numbers are not in order of occurrence, so a substitution that
  // answered in some internal numbering would not reproduce the entry. For the query f(X0, f(X1,
  // X2)) the bindings must be X0 = g(X7), X1 = X3 and X2 = X7.
  TermList entry = f(g(var(7)), f(var(3), var(7)));
  TermList ground = f(g(a()), f(b(), a()));
  fill(tree, {entry, ground});
  TermList query = f(var(0), f(var(1), var(2)));
  int nextVar = tree.nextVar();
  SubstitutionTree::QueryResultIterator it(new Inst(&nextVar, tree.root(query.term()->functor()), query.term(), true));
  int answers = 0;
  while (it.hasNext()) {
    SubstitutionTree::QueryResult r = it.next();
    Indexing::ResultSubstitution& s = *r.second;
    TermList e = r.first->term;
    ASSERT_TRUE(e == entry || e == ground);
    EXPECT_EQ(s.applyToBoundQuery(query), e);
    EXPECT_EQ(s.applyToBoundQuery(var(0)), *e.term()->nthArgument(0));
    EXPECT_EQ(s.applyToBoundQuery(var(0)), *e.term()->nthArgument(0));
    // X2 stands for the second argument of the inner f, so g(X2) must become g(X7) for the first
    // entry and g(a) for the ground one.
    EXPECT_EQ(s.applyToBoundQuery(g(var(2))), g(*(*e.term()->nthArgument(1)).term()->nthArgument(1)));
    EXPECT_EQ(s.applyToBoundQuery(special(1)), special(1));
    EXPECT_TRUE(s.isIdentityOnResultWhenQueryBound());
    EXPECT_FALSE(s.isIdentityOnQueryWhenResultBound());
    // Only the query side can be applied for instances; the result side throws. Inside the
    // handler, e is the exception and hides the term e.
    try {
      s.applyToResult(var(0));
      ADD_FAILURE() << "applyToResult did not throw";
    } catch (const Lib::NotImplementedException& e) {
      EXPECT_EQ(e.line(), 37);
    }
    answers++;
  }
  // The loop accepts either entry, so the count is needed to notice a lost or an extra answer.
  EXPECT_EQ(answers, 2);
}

TEST(FastRetrievalTest, ReversedInstancesAndLiteralQueries) {
  TestTree tree;
  unsigned p = predicate("p", 2);
  Literal* e1 = lit(false, "p", {g(var(2)), a()});
  Literal* e2 = lit(false, "p", {a(), g(var(2))});
  unsigned key = 2 * p;
  tree.insert(e1, LeafData(nullptr, e1), key);
  tree.insert(e2, LeafData(nullptr, e2), key);
  // Straight, X0 = a and X1 = X2 turn the query into e2, while e1 fails because its second
  // argument is a. Reversed, the pattern is p(g(X1), X0), which fits e1 with the same bindings and
  // fails on e2.
  Literal* query = lit(false, "p", {var(0), g(var(1))});
  for (bool reversed : {false, true}) {
    int nextVar = tree.nextVar();
    SubstitutionTree::QueryResultIterator it(new Inst(&nextVar, tree.root(key), query, true, reversed));
    ASSERT_TRUE(it.hasNext());
    SubstitutionTree::QueryResult r = it.next();
    // Straight, p(a, g(X2)) is the instance; reversed, p(g(X2), a).
    EXPECT_EQ(r.first->literal, reversed ? e1 : e2);
    // The swapped literal is built by hand for the check only; the iterator still receives the
    // original query.
    Literal* expectedQuery = reversed ? lit(false, "p", {g(var(1)), var(0)}) : query;
    EXPECT_EQ(r.second->applyToBoundQuery(TermList(expectedQuery)), TermList(r.first->literal));
    EXPECT_FALSE(it.hasNext());
  }
}

TEST(FastRetrievalTest, SidedTermText) {
  using SidedTerm = SubstitutionTree::InstMatcher::SidedTerm;
  // The flag selects the prefix, q| for true and n| for false, and the term's own text follows it.
  EXPECT_EQ(SidedTerm(true, var(1)).toString(), "q|" + var(1).toString());
  EXPECT_EQ(SidedTerm(false, g(a())).toString(), "n|" + g(a()).toString());
}

TEST(FastRetrievalTest, IteratorsAdvancedInTurn) {
  TestTree tree;
  Terms entries;
  // Three first arguments times five second ones give 15 entries, among them variants such as f(a,
  // X0) and f(a, X1) that differ only in a variable's number.
  for (TermList x : {a(), b(), var(0)}) {
    for (TermList y : {a(), b(), var(0), var(1), g(a())}) {
      entries.push_back(f(x, y));
    }
  }
  fill(tree, entries);
  TermList q1 = f(a(), b());
  TermList q2 = f(var(5), var(6));
  // The reference runs finish one after the other, before any of the interleaved iterators exists.
  Terms alone1 = retrieve<Gen>(tree, q1);
  Terms alone2 = retrieve<Inst>(tree, q2);
  int nextVar = tree.nextVar();
  // All three iterators are alive at once over the same tree and share nextVar. The first and
  // third ask the same query, with and without substitutions, so they must give the same sequence.
  SubstitutionTree::QueryResultIterator it1(new Gen(&nextVar, tree.root(q1.term()->functor()), q1.term(), true));
  SubstitutionTree::QueryResultIterator it2(new Inst(&nextVar, tree.root(q2.term()->functor()), q2.term(), true));
  SubstitutionTree::QueryResultIterator it3(new Gen(&nextVar, tree.root(q1.term()->functor()), q1.term(), false));
  Terms turn1, turn2, turn3;
  // The loop ends after a round in which no iterator advanced. The shorter ones are thus asked
  // hasNext() again long after they ran out.
  bool more = true;
  while (more) {
    more = false;
    if (it1.hasNext()) {
      SubstitutionTree::QueryResult r = it1.next();
      turn1.push_back(r.first->term);
      // The substitution is used before another iterator moves, and r goes out of scope at the end
      // of the block.
      EXPECT_EQ(r.second->applyToBoundResult(r.first->term), q1);
      more = true;
    }
    if (it2.hasNext()) {
      SubstitutionTree::QueryResult r = it2.next();
      turn2.push_back(r.first->term);
      EXPECT_EQ(r.second->applyToBoundQuery(q2), r.first->term);
      more = true;
    }
    if (it3.hasNext()) {
      turn3.push_back(it3.next().first->term);
      more = true;
    }
  }
  // These lists are compared unsorted: interleaving must change neither the answers nor their
  // order.
  EXPECT_EQ(turn1, alone1);
  EXPECT_EQ(turn2, alone2);
  EXPECT_EQ(turn3, alone1);
  // For f(a, b) the five are f(a, b), f(a, X0), f(a, X1), f(X0, b) and f(X0, X1). The query f(X5,
  // X6) takes every entry.
  EXPECT_EQ(alone1.size(), 5u);
  EXPECT_EQ(alone2.size(), entries.size());
}

// ---------------------------------------------------------------- differential

namespace {

// f/2, g/1, a, b and the variables X0..X3 for the stored terms, X0..X2 for
// the queries; each variable half as likely as a, b or g, and f twice as
// likely.
const TermMix STORED_MIX{4, 1, 2, 2, 2, 4};
const TermMix QUERY_MIX{3, 1, 2, 2, 2, 4};

// The brute-force answers over the stored multiset of entries.
Terms bruteForce(const Terms& stored, TermList query, bool generalizations) {
  Terms found;
  for (TermList e : stored) {
    // The first argument of matches is the pattern, so the entry takes that place for
    // generalisations and the query for instances. An entry stored twice is reported twice, as the
    // tree must do.
    if (generalizations ? matches(e, query) : matches(query, e)) {
      found.push_back(e);
    }
  }
  return found;
}

} // namespace

TEST(FastRetrievalTest, DifferentialAgainstBruteForce) {
  // The fixed seed makes the run repeatable, so a failure shows up again at the same step.
  RandomTerms random(20240611);
  TestTree tree;
  Terms stored;
  // A pool of entries, so that duplicates and shared prefixes are common
  // (leaves and nodes then grow into their skip-list kinds).
  Terms pool;
  for (int i = 0; i < 300; i++) {
    pool.push_back(random.compound(STORED_MIX, 3));
  }
  int queries = 0;
  for (int step = 0; step < 6000; step++) {
    // Below 40 entries each step inserts, so the removal branch has something to pick from. Above
    // that, 55 inserts to 45 removals let the tree grow slowly, by about one entry in ten steps.
    bool insert = stored.size() < 40 || random.below(100) < 55;
    if (insert) {
      TermList t = pool[random.below(static_cast<unsigned>(pool.size()))];
      tree.insertTerm(t);
      stored.push_back(t);
    } else {
      size_t i = random.below(static_cast<unsigned>(stored.size()));
      // The tree and the list each lose one copy of the term. The tree goes first, because
      // stored[i] no longer names that term after the erase.
      tree.removeTerm(stored[i]);
      stored.erase(stored.begin() + static_cast<long>(i));
    }
    // Brute force goes through the whole list for each query, so the comparison is made only at
    // every tenth step.
    if (step % 10 != 0) {
      continue;
    }
    for (int k = 0; k < 4; k++) {
      // Queries from the pool find something more often.
      TermList query = random.below(3) == 0 ? pool[random.below(static_cast<unsigned>(pool.size()))]
                                            : random.compound(QUERY_MIX, 3);
      // Both modes are compared with the same reference, since asking for substitutions must not
      // change the set of answers.
      bool withSubstitutions = random.below(2) == 0;
      ASSERT_EQ(sorted(retrieve<Gen>(tree, query, withSubstitutions)), sorted(bruteForce(stored, query, true)))
          << "generalisations of " << query << " at step " << step;
      ASSERT_EQ(sorted(retrieve<Inst>(tree, query, withSubstitutions)), sorted(bruteForce(stored, query, false)))
          << "instances of " << query << " at step " << step;
      // Only a query with two arguments can be swapped. The tree gets the original query with
      // reversed set, brute force gets the swapped one, and both must agree.
      if (query.term()->arity() == 2) {
        TermList other = swapped(query);
        ASSERT_EQ(sorted(retrieve<Gen>(tree, query, true, true)), sorted(bruteForce(stored, other, true)))
            << "reversed generalisations of " << query << " at step " << step;
        ASSERT_EQ(sorted(retrieve<Inst>(tree, query, true, true)), sorted(bruteForce(stored, other, false)))
            << "reversed instances of " << query << " at step " << step;
      }
      queries++;
    }
  }
  // Taking out the remaining copies one by one must leave the tree empty, which also shows that no
  // earlier removal left an entry behind.
  while (!stored.empty()) {
    tree.removeTerm(stored.back());
    stored.pop_back();
  }
  EXPECT_TRUE(tree.isEmpty());
  // 600 of the 6000 steps make four queries each, 2400 in all; the bound guards against a change
  // that quietly skips most of them.
  EXPECT_GT(queries, 2000);
}
