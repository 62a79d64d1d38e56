#include "Indexing/TermCodeTree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "Indexing/CodeTreeTestSupport.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/RefusedMemory.hpp"

using namespace Indexing;
using namespace Kernel;
using namespace TermTestSupport;
using namespace CodeTreeTestSupport;

namespace {

using Entry = TermCodeTree::TermEntry;

class TermCodeTreeTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }

  // Entry i has the literal and the clause of fake address i.
  static void insert(TermCodeTree& into, TermList t, unsigned i) {
    into.insert(new Entry(t, numbered<Literal>(i), numbered<Clause>(i)));
  }
  void insert(TermList t, unsigned i) { insert(tree, t, i); }
  void remove(TermList t, unsigned i) { tree.remove(t, numbered<Literal>(i), numbered<Clause>(i)); }
  // Removes the k-th of the stored (term, number) entries from the tree and the list.
  void removeAt(std::vector<std::pair<TermList, unsigned>>& stored, size_t k) {
    remove(stored[k].first, stored[k].second);
    stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(k));
  }

  // The numbers of the entries that generalise q, sorted.
  std::vector<unsigned> matches(TermList q) {
    return tree.isEmpty() ? std::vector<unsigned>() : generalisationNumbers(tree, q);
  }

  TermCodeTree tree;
};

using Numbers = std::vector<unsigned>;

// The numbers of the stored terms that generalise q, in ascending order.
Numbers bruteForceMatches(const std::vector<std::pair<TermList, unsigned>>& stored, TermList q) {
  Numbers numbers;
  for (auto& [t, number] : stored) {
    Binding b;
    if (matchTerms(t, q, b)) {
      numbers.push_back(number);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

} // namespace

TEST_F(TermCodeTreeTest, GeneralisationCases) {
  TermList x = var(0), y = var(1), a = app("a"), b = app("b");
  struct Case {
    std::string name;
    std::vector<TermList> stored;
    TermList query;
    Numbers expected;
  };
  std::vector<Case> cases = {
      {"variable generalises a term", {x}, app("f", {a, b}), {0}},
      {"variable generalises a variable", {x}, y, {0}},
      {"f(X,X) on f(a,a)", {app("f", {x, x}), app("f", {x, y})}, app("f", {a, a}), {0, 1}},
      {"f(X,X) not on f(a,b)", {app("f", {x, x}), app("f", {x, y})}, app("f", {a, b}), {1}},
      {"query variable only by a stored variable", {a, app("f", {x, y}), y}, x, {2}},
      {"nested repeated variable", {app("g", {x, app("g", {x, y})})}, app("g", {b, app("g", {b, a})}), {0}},
      {"nested repeated variable mismatch", {app("g", {x, app("g", {x, y})})}, app("g", {b, app("g", {a, a})}), {}},
      {"a constant only by itself", {a, b}, a, {0}},
      {"instance variable is a constant", {app("f", {x, x})}, app("f", {y, y}), {0}},
      {"distinct query variables", {app("f", {x, x})}, app("f", {x, y}), {}},
  };
  for (const Case& c : cases) {
    TermCodeTree fresh;
    for (unsigned i = 0; i < c.stored.size(); i++) {
      insert(fresh, c.stored[i], i);
    }
    EXPECT_EQ(generalisationNumbers(fresh, c.query), c.expected) << c.name;
  }
}

TEST_F(TermCodeTreeTest, SameTermForTwoLiteralsAndRefill) {
  TermList t = app("f", {var(0), app("a")});
  TermList q = app("f", {app("b"), app("a")});
  insert(t, 0);
  insert(t, 1);
  EXPECT_EQ(matches(q), (Numbers{0, 1}));
  remove(t, 0);
  EXPECT_EQ(matches(q), (Numbers{1}));
  remove(t, 1);
  EXPECT_TRUE(tree.isEmpty());
  insert(app("f", {var(0), var(1)}), 2);
  EXPECT_EQ(matches(q), (Numbers{2}));
}

TEST_F(TermCodeTreeTest, RemovingAnAbsentEntryThrowsAndKeepsTheTree) {
  TermList t = app("f", {var(0), app("a")});
  auto expectNotFound = [this](TermList term, unsigned i) {
    try {
      remove(term, i);
      FAIL() << "no exception";
    } catch (const Lib::InvalidOperationException& e) {
      EXPECT_EQ(e.message(), "term being removed was not found");
    }
  };
  expectNotFound(t, 0);
  insert(t, 0);
  // Same term, other literal and clause; an instance; a generalisation.
  expectNotFound(t, 1);
  expectNotFound(app("f", {app("b"), app("a")}), 0);
  expectNotFound(app("f", {var(0), var(1)}), 0);
  EXPECT_EQ(matches(app("f", {app("c"), app("a")})), (Numbers{0}));
  remove(t, 0);
  EXPECT_TRUE(tree.isEmpty());
}

TEST_F(TermCodeTreeTest, RemovalKeepsSharedPrefix) {
  TermList general = app("f", {app("a"), var(0)});
  TermList instance = app("f", {app("a"), app("b")});
  insert(general, 0);
  insert(instance, 1);
  CodeTree::Instruction* rootBefore = tree.root();
  remove(instance, 1);
  EXPECT_EQ(tree.root(), rootBefore);
  EXPECT_EQ(matches(instance), (Numbers{0}));
  insert(instance, 1);
  remove(general, 0);
  EXPECT_EQ(tree.root(), rootBefore);
  EXPECT_EQ(matches(instance), (Numbers{1}));
  EXPECT_EQ(matches(app("f", {app("a"), app("c")})), (Numbers{}));
  remove(instance, 1);
  EXPECT_TRUE(tree.isEmpty());
}

// Deep terms are walked without recursion on their depth.
TEST_F(TermCodeTreeTest, DeepTerms) {
  const unsigned depth = 20000;
  TermList stored = var(0);
  TermList query = app("a");
  for (unsigned i = 0; i < depth; i++) {
    stored = app("f", {stored});
    query = app("f", {query});
  }
  insert(stored, 0);
  insert(query, 1);
  EXPECT_EQ(matches(query), (Numbers{0, 1}));
  remove(stored, 0);
  EXPECT_EQ(matches(query), (Numbers{1}));
  remove(query, 1);
  EXPECT_TRUE(tree.isEmpty());
}

// Random insertions and removals against brute-force matching; the
// registers of every match instantiate the stored term to the query.
TEST_F(TermCodeTreeTest, AgreesWithBruteForceMatching) {
  std::srand(7);
  TermGenerator gen(20240611, 24, 3);
  std::vector<std::pair<TermList, unsigned>> stored;
  unsigned nextNumber = 0;
  for (unsigned round = 0; round < 1500; round++) {
    if (stored.empty() || gen.below(100) < 60) {
      TermList t = gen.below(10) == 0 ? gen.term(0, 100) : gen.term(3);
      if (gen.below(4) == 0 && !stored.empty()) {
        // The same term once more, under another entry.
        t = stored[gen.below(static_cast<unsigned>(stored.size()))].first;
      }
      insert(t, nextNumber);
      stored.emplace_back(t, nextNumber++);
    } else {
      removeAt(stored, gen.below(static_cast<unsigned>(stored.size())));
    }

    for (unsigned probe = 0; probe < 3; probe++) {
      TermList q;
      if (!stored.empty() && gen.below(2) == 0) {
        q = gen.instanceOf(stored[gen.below(static_cast<unsigned>(stored.size()))].first, 1);
      } else {
        q = gen.term(3);
      }
      Numbers expected = bruteForceMatches(stored, q);

      Numbers found;
      if (!tree.isEmpty()) {
        CodeTree::Matcher m;
        tree.startMatching(m, q);
        while (Entry* e = TermCodeTree::nextMatch(m)) {
          found.push_back(numberOf(e->literal));
          std::vector<unsigned> vars = variablesInOrder(e->term);
          MapSubstitution s;
          for (unsigned r = 0; r < vars.size(); r++) {
            s.bindings[static_cast<int>(vars[r])] = m.reg(r);
          }
          TermList instance = e->term.isVar() ? m.reg(0) : TermList(e->term.term()->apply(s));
          ASSERT_EQ(instance, q) << e->term.toString() << " on " << q.toString();
        }
        TermCodeTree::stopMatching(m);
      }
      std::sort(found.begin(), found.end());
      ASSERT_EQ(found, expected) << "round " << round << " query " << q.toString();
    }
  }
  while (!stored.empty()) {
    remove(stored.back().first, stored.back().second);
    stored.pop_back();
  }
  EXPECT_TRUE(tree.isEmpty());
}

// A query that found nothing is answered again without its walk until the
// tree changes: the same queries, asked twice after every insertion and
// removal, against brute-force matching.
TEST_F(TermCodeTreeTest, RepeatedQueriesFollowEveryChange) {
  TermGenerator gen(20260117, 6, 2);
  std::vector<TermList> queries;
  for (unsigned k = 0; k < 40; k++) {
    queries.push_back(gen.term(2, 10));
  }
  std::vector<std::pair<TermList, unsigned>> stored;
  unsigned nextNumber = 0;
  for (unsigned round = 0; round < 400; round++) {
    if (stored.empty() || gen.below(100) < 55) {
      // Mostly instances of the queries, so that failures turn into
      // matches and back.
      TermList t = gen.below(3) == 0 ? gen.term(2) : queries[gen.below(static_cast<unsigned>(queries.size()))];
      insert(t, nextNumber);
      stored.emplace_back(t, nextNumber++);
    } else {
      removeAt(stored, gen.below(static_cast<unsigned>(stored.size())));
    }
    for (TermList q : queries) {
      Numbers expected = bruteForceMatches(stored, q);
      for (unsigned ask = 0; ask < 2; ask++) {
        ASSERT_EQ(matches(q), expected) << "round " << round << " ask " << ask << " query " << q.toString();
      }
    }
  }
}

// A tree made where an earlier one was, with the same number of changes,
// does not inherit the earlier tree's failed queries.
TEST_F(TermCodeTreeTest, FailedQueriesDieWithTheirTree) {
  TermList q = app("f", {app("b")});
  alignas(TermCodeTree) unsigned char storage[sizeof(TermCodeTree)];
  TermCodeTree* first = new (storage) TermCodeTree();
  insert(*first, app("f", {app("a")}), 0);
  EXPECT_EQ(generalisationNumbers(*first, q), (Numbers{}));
  EXPECT_EQ(generalisationNumbers(*first, q), (Numbers{}));
  first->~TermCodeTree();

  TermCodeTree* second = new (storage) TermCodeTree();
  insert(*second, app("f", {var(0)}), 1);
  EXPECT_EQ(generalisationNumbers(*second, q), (Numbers{1}));
  second->~TermCodeTree();
}

TEST_F(TermCodeTreeTest, TreeIsReleasedWithoutMemory) {
#if TALVORO_SYSTEM_ALLOC
  GTEST_SKIP() << "blocks come from the system allocator in this build";
#endif
  // Entries f(ci, cj) over 200 constants give search nodes with hundreds of
  // targets. Once the system refuses memory and the pool's rescue is spent,
  // a release that took memory would end the process at the memory limit;
  // a fresh allocator has no free block to serve it from.
  std::vector<TermList> constants;
  for (int i = 0; i < 200; i++) {
    constants.push_back(app("c" + std::to_string(i)));
  }
  TestSupport::ChildProcess child([&constants] {
    TermCodeTree* filled = new TermCodeTree();
    unsigned number = 0;
    for (TermList x : constants) {
      for (TermList y : constants) {
        insert(*filled, app("f", {x, y}), number++);
      }
    }
    Lib::PoolAllocator* fresh = Lib::PoolAllocator::newAllocator();
    if (!TestSupport::exhaustHeap()) {
      return TestSupport::MEMORY_NOT_REFUSED;
    }
    if (!TestSupport::takeRunsUntilRefused(3)) {
      return 2;
    }
    Lib::PoolAllocator::current = fresh;
    delete filled;
    return 0;
  });
  TestSupport::ChildProcess::Result result = child.finish();
  if (result.exited && result.code == TestSupport::MEMORY_NOT_REFUSED) {
    GTEST_SKIP() << "the system cannot be made to refuse memory here";
  }
  EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.output;
  EXPECT_EQ(result.code, 0) << result.output;
}
