// The substitution tree against brute force over random terms, and against
// terms and paths far too deep for any recursion.

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <map>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/SubstitutionTreeTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/VariableNumbering.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::SubstitutionTree;
using SubstitutionTreeTestSupport::TestTree;

namespace {

using Counts = std::map<uintptr_t, int>;
using Kind = QueryKind;

bool isVariant(TermList s, TermList t) {
  return Kernel::VariableNumbering::normalize(s.term()) == Kernel::VariableNumbering::normalize(t.term());
}

// f/2, g/1, a, b and the variables X0..X2, all equally likely.
const TermMix MIX{3, 1, 1, 1, 1, 1};
// Stored terms and queries have a symbol on top, so that they go into the
// tree, and are at most three deep.
constexpr unsigned DEPTH_OF_ENTRIES = 3;

Counts expected(Kind kind, TermList query, bool reversed, const std::vector<TermList>& stored) {
  Counts counts;
  TermList q = reversed ? swapped(query) : query;
  for (TermList e : stored) {
    if (related(kind, q, e)) {
      counts[e.content()]++;
    }
  }
  return counts;
}

// Runs one retrieval with substitutions and checks every answer's
// substitution on the way.
template <class It>
Counts retrieved(TestTree& tree, Kind kind, TermList query, bool reversed) {
  Counts counts;
  SubstitutionTree::QueryResultIterator it(
      new It(nullptr, tree.root(query.term()->functor()), query.term(), true, reversed));
  TermList q = reversed ? swapped(query) : query;
  while (it.hasNext()) {
    SubstitutionTree::QueryResult r = it.next();
    TermList entry = r.first->term;
    counts[entry.content()]++;
    TermList fromQuery = r.second->applyToQuery(q);
    TermList fromEntry = r.second->applyToResult(entry);
    EXPECT_EQ(fromQuery, fromEntry) << q << " / " << entry;
    if (kind == Kind::INSTANCES) {
      EXPECT_TRUE(isVariant(fromQuery, entry)) << q << " / " << entry;
    } else if (kind == Kind::GENERALIZATIONS) {
      EXPECT_TRUE(isVariant(fromEntry, q)) << q << " / " << entry;
    }
  }
  return counts;
}

Counts retrieve(TestTree& tree, Kind kind, TermList query, bool reversed) {
  switch (kind) {
  case Kind::UNIFICATIONS:
    return retrieved<SubstitutionTree::UnificationsIterator>(tree, kind, query, reversed);
  case Kind::INSTANCES:
    return retrieved<SubstitutionTree::InstancesIterator>(tree, kind, query, reversed);
  case Kind::GENERALIZATIONS:
    return retrieved<SubstitutionTree::GeneralizationsIterator>(tree, kind, query, reversed);
  case Kind::VARIANTS:
    break;
  }
  ADD_FAILURE() << "the substitution tree has no variant iterator";
  return Counts();
}

Counts allEntries(TestTree& tree) {
  Counts counts;
  SubstitutionTree::LeafIterator leaves(&tree);
  while (leaves.hasNext()) {
    SubstitutionTree::LDIterator entries = leaves.next()->allEntries();
    while (entries.hasNext()) {
      counts[entries.next().term.content()]++;
    }
  }
  return counts;
}

Counts countsOf(const std::vector<TermList>& terms) {
  Counts counts;
  for (TermList t : terms) {
    counts[t.content()]++;
  }
  return counts;
}

} // namespace

TEST(SubstitutionTreeDifferentialTest, RetrievalAgreesWithBruteForce) {
  RandomTerms random(20261215);
  TestTree tree;
  std::vector<TermList> stored;
  int queries = 0;
  size_t answers = 0;
  for (int step = 0; step < 4000; step++) {
    // Grow for the first half, shrink for the second.
    bool grow = random.below(10) < (step < 2000 ? 7u : 3u);
    if (grow || stored.empty()) {
      TermList t = random.compound(MIX, DEPTH_OF_ENTRIES);
      tree.insertTerm(t);
      stored.push_back(t);
    } else {
      size_t i = random.below(static_cast<unsigned>(stored.size()));
      tree.removeTerm(stored[i]);
      stored[i] = stored.back();
      stored.pop_back();
    }
    if (step % 40 != 0) {
      continue;
    }
    ASSERT_EQ(countsOf(stored), allEntries(tree)) << "step " << step;
    for (int k = 0; k < 12; k++) {
      TermList query = random.compound(MIX, DEPTH_OF_ENTRIES);
      for (Kind kind : {Kind::UNIFICATIONS, Kind::INSTANCES, Kind::GENERALIZATIONS}) {
        bool reversed = query.term()->arity() == 2 && random.below(2) == 0;
        Counts want = expected(kind, query, reversed, stored);
        for (const auto& entry : want) {
          answers += static_cast<size_t>(entry.second);
        }
        EXPECT_EQ(want, retrieve(tree, kind, query, reversed))
            << "step " << step << " " << kindName(kind) << " of " << query
            << (reversed ? " reversed" : "");
        queries++;
      }
      // The variant leaf holds exactly the stored variants.
      SubstitutionTree::Leaf* leaf = tree.variantLeaf(query.term());
      std::vector<TermList> variants;
      for (TermList e : stored) {
        if (isVariant(e, query)) {
          variants.push_back(e);
        }
      }
      Counts inLeaf;
      if (leaf) {
        SubstitutionTree::LDIterator entries = leaf->allEntries();
        while (entries.hasNext()) {
          inLeaf[entries.next().term.content()]++;
        }
      }
      EXPECT_EQ(countsOf(variants), inLeaf) << "variants of " << query;
    }
  }
  EXPECT_GT(queries, 1000);
  EXPECT_GT(answers, 10 * static_cast<size_t>(queries));
  while (!stored.empty()) {
    tree.removeTerm(stored.back());
    stored.pop_back();
  }
  EXPECT_TRUE(tree.isEmpty());
}

// ------------------------------------------------------------ deep terms

namespace {

constexpr unsigned DEPTH = 50000;

// g(g(...g(leaf)...)) with `depth` g's, built bottom up.
TermList tower(unsigned depth, TermList leaf) {
  TermList t = leaf;
  for (unsigned i = 0; i < depth; i++) {
    t = g(t);
  }
  return t;
}

// h(x0, h(x1, ... h(x_{n-1}, last)...)) with xi = pick(i).
template <class Pick>
TermList comb(unsigned n, TermList last, Pick pick) {
  TermList t = last;
  for (unsigned i = n; i > 0; i--) {
    t = app("h", {pick(i - 1), t});
  }
  return t;
}

// Runs body on a thread with a stack far too small for a recursion over
// DEPTH levels, so that any such recursion crashes the test.
void onSmallStack(std::function<void()> body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 512 * 1024);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(0, pthread_create(&thread, &attributes, run, &body));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

size_t count(SubstitutionTree::QueryResultIterator it) {
  size_t n = 0;
  while (it.hasNext()) {
    it.next();
    n++;
  }
  return n;
}

template <class It>
size_t retrieveCount(TestTree& tree, TermList query, bool substitutions) {
  return count(SubstitutionTree::QueryResultIterator(
      new It(nullptr, tree.root(query.term()->functor()), query.term(), substitutions)));
}

} // namespace

TEST(SubstitutionTreeDifferentialTest, DeepTermsNeedNoRecursion) {
  ensureGlobals();
  onSmallStack([] {
    TestTree tree;
    TermList first = f(tower(DEPTH, a()), var(0));
    TermList second = f(tower(DEPTH, b()), var(1));
    tree.insertTerm(first);
    // Generalising the stored tower copies it, non-shared, down to its leaf.
    tree.insertTerm(second);
    TermList probe = f(tower(DEPTH, var(3)), a());
    EXPECT_EQ(2u, retrieveCount<SubstitutionTree::UnificationsIterator>(tree, probe, true));
    EXPECT_EQ(1u,
              retrieveCount<SubstitutionTree::InstancesIterator>(tree, f(tower(DEPTH, b()), var(4)), true));
    EXPECT_EQ(0u, retrieveCount<SubstitutionTree::GeneralizationsIterator>(tree, probe, false));
    EXPECT_EQ(
        1u, retrieveCount<SubstitutionTree::GeneralizationsIterator>(tree, f(tower(DEPTH, a()), b()), true));
    EXPECT_NE(nullptr, tree.variantLeaf(second.term()));
    tree.removeTerm(first);
    EXPECT_EQ(1u, retrieveCount<SubstitutionTree::UnificationsIterator>(tree, probe, false));
    tree.insertTerm(first);
    // The destructor deletes the deep node terms as well.
  });
}

TEST(SubstitutionTreeDifferentialTest, DeepPathsNeedNoRecursion) {
  ensureGlobals();
  onSmallStack([] {
    TestTree tree;
    // Two terms that differ at every one of DEPTH places make a path with a
    // node per place.
    TermList onlyA = g(comb(DEPTH, a(), [](unsigned) { return a(); }));
    TermList onlyB = g(comb(DEPTH, a(), [](unsigned) { return b(); }));
    TermList mixed = g(comb(DEPTH, a(), [](unsigned i) { return i % 2 ? a() : b(); }));
    tree.insertTerm(onlyA);
    tree.insertTerm(onlyB);
    tree.insertTerm(mixed);
    EXPECT_GT(tree.nextVar(), static_cast<int>(DEPTH));

    TermList open = g(comb(DEPTH, a(), [](unsigned i) { return var(i); }));
    EXPECT_EQ(3u, retrieveCount<SubstitutionTree::UnificationsIterator>(tree, open, true));
    EXPECT_EQ(3u, retrieveCount<SubstitutionTree::InstancesIterator>(tree, open, false));
    EXPECT_EQ(1u, retrieveCount<SubstitutionTree::GeneralizationsIterator>(tree, mixed, true));
    EXPECT_EQ(mixed, tree.variantLeaf(mixed.term())->allEntries().next().term);

    size_t leaves = 0;
    SubstitutionTree::LeafIterator it(&tree);
    while (it.hasNext()) {
      it.next();
      leaves++;
    }
    EXPECT_EQ(3u, leaves);

    tree.removeTerm(onlyB);
    EXPECT_EQ(2u, retrieveCount<SubstitutionTree::UnificationsIterator>(tree, open, false));
    // The rest goes with the tree's destructor.
  });
}
