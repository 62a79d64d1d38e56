#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseQueue.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Lib/Random.hpp"

namespace Kernel {

// Checks the skip-list invariants from the outside: every level is a
// sub-list of the one below, in order, and the top level is in use.
class ClauseQueueTestAccess {
public:
  static std::string invariantFault(ClauseQueue& q) {
    if (q._top > ClauseQueue::MAX_LEVEL) {
      return "top above the largest level";
    }
    if (q._top > 0 && !q._head.forward[q._top]) {
      return "top level empty";
    }
    for (unsigned h = 1; h <= q._top; h++) {
      ClauseQueue::Node* lower = q._head.forward[h - 1];
      for (ClauseQueue::Node* n = q._head.forward[h]; n; n = n->forward[h]) {
        while (lower && lower != n) {
          lower = lower->forward[h - 1];
        }
        if (!lower) {
          return "level " + std::to_string(h) + " is not a sub-list of the one below";
        }
      }
    }
    for (ClauseQueue::Node* n = q._head.forward[0]; n && n->forward[0]; n = n->forward[0]) {
      if (q.lessThan(n->forward[0]->clause, n->clause)) {
        return "out of order";
      }
    }
    return "";
  }
};

} // namespace Kernel

using namespace Kernel;
using namespace ClauseTestSupport;

namespace {

// Orders by age; equal ages tie. Keyed, it orders by the same age kept in
// its nodes.
class AgeOrder : public ClauseQueue {
public:
  explicit AgeOrder(bool keyed = false) { setKeyed(keyed); }
  bool lessThan(Clause* a, Clause* b) override { return a->age() < b->age(); }
  Key keyOf(Clause* c) override { return Key{{static_cast<uint64_t>(c->age()), 0, 0}}; }
};

class ClauseQueueTest : public ::testing::Test {
protected:
  void SetUp() override { Lib::Random::setSeed(7); }
  void TearDown() override {
    for (Clause* c : _made) {
      discard(c);
    }
  }

  Clause* aged(int age) {
    Clause* c = clause({});
    c->setAge(age);
    _made.push_back(c);
    return c;
  }

  static std::vector<Clause*> contents(ClauseQueue& q) {
    std::vector<Clause*> result;
    ClauseQueue::Iterator it(q);
    while (it.hasNext()) {
      result.push_back(it.next());
    }
    return result;
  }

  static std::vector<Clause*> drain(ClauseQueue& q) {
    std::vector<Clause*> result;
    while (!q.isEmpty()) {
      result.push_back(q.popFirst());
    }
    return result;
  }

  std::vector<Clause*> _made;
};

TEST_F(ClauseQueueTest, OrderWithTiesInInsertionOrder) {
  for (bool keyed : {false, true}) {
    AgeOrder q(keyed);
    EXPECT_EQ(keyed, q.keyed());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(0u, q.top());
    const int ages[] = {5, 1, 3, 1, 5, 0, 3, 3, 1, 9, 0};
    std::vector<Clause*> inserted;
    for (int age : ages) {
      inserted.push_back(aged(age));
      q.insert(inserted.back());
    }
    // Expected: by age, each age in insertion order.
    std::vector<Clause*> expected;
    for (int age = 0; age <= 9; age++) {
      for (Clause* c : inserted) {
        if (c->age() == age) {
          expected.push_back(c);
        }
      }
    }
    EXPECT_EQ(expected, contents(q)) << keyed;
    EXPECT_EQ(expected, drain(q)) << keyed;
    EXPECT_EQ(0u, q.top());
  }
}

TEST_F(ClauseQueueTest, AllEqualPopInInsertionOrder) {
  AgeOrder q;
  std::vector<Clause*> inserted;
  for (int i = 0; i < 500; i++) {
    inserted.push_back(aged(4));
    q.insert(inserted.back());
    ASSERT_EQ("", ClauseQueueTestAccess::invariantFault(q));
  }
  EXPECT_EQ(inserted, contents(q));
  EXPECT_EQ(inserted, drain(q));
}

// Removal must find every queued clause however its equals are spread over
// the levels: the search may only pass clauses strictly less than the one
// it looks for.
TEST_F(ClauseQueueTest, RemovalUnderManyTies) {
  // The same in a queue without and with keys.
  const int ageCounts[] = {1, 3, 50};
  for (int run = 0; run < 6; run++) {
    int distinctAges = ageCounts[run % 3];
    AgeOrder q(run >= 3);
    std::vector<Clause*> queued;
    for (int i = 0; i < 3000; i++) {
      Clause* c = aged(rand() % distinctAges);
      q.insert(c);
      queued.push_back(c);
    }
    std::vector<Clause*> expected = contents(q);
    // Remove in a scrambled order, checking the rest each time.
    for (size_t i = queued.size(); i > 1; i--) {
      std::swap(queued[i - 1], queued[rand() % i]);
    }
    for (size_t i = 0; i < queued.size(); i++) {
      Clause* c = queued[i];
      ASSERT_TRUE(q.remove(c)) << "clause of age " << c->age() << ", removal " << i;
      EXPECT_FALSE(q.remove(c));
      expected.erase(std::find(expected.begin(), expected.end(), c));
      if (i % 97 == 0) {
        ASSERT_EQ(expected, contents(q));
        ASSERT_EQ("", ClauseQueueTestAccess::invariantFault(q));
      }
    }
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(0u, q.top());
  }
}

TEST_F(ClauseQueueTest, RemovingAbsentOrOnlyClause) {
  AgeOrder q;
  Clause* only = aged(2);
  Clause* absentEqual = aged(2);
  Clause* absentLess = aged(1);
  Clause* absentGreater = aged(3);
  EXPECT_FALSE(q.remove(only));
  q.insert(only);
  for (Clause* absent : {absentEqual, absentLess, absentGreater}) {
    EXPECT_FALSE(q.remove(absent));
    EXPECT_EQ(std::vector<Clause*>{only}, contents(q));
  }
  EXPECT_TRUE(q.remove(only));
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(0u, q.top());
  EXPECT_FALSE(q.remove(only));
}

// The top level grows by at most one per insertion, stays at most 31 and
// shrinks as soon as its last node goes.
TEST_F(ClauseQueueTest, TopLevel) {
  AgeOrder q;
  std::vector<Clause*> inserted;
  unsigned previousTop = 0;
  for (int i = 0; i < 20000; i++) {
    inserted.push_back(aged(rand() % 1000));
    q.insert(inserted.back());
    EXPECT_LE(q.top(), previousTop + 1);
    previousTop = q.top();
  }
  EXPECT_LE(q.top(), ClauseQueue::MAX_LEVEL);
  EXPECT_GE(q.top(), 5u);
  ASSERT_EQ("", ClauseQueueTestAccess::invariantFault(q));
  // Take clauses out both ways, alternately; the invariant checker sees
  // that the top level is never left empty.
  std::set<Clause*> queued(inserted.begin(), inserted.end());
  size_t next = 0;
  for (size_t i = 0; !queued.empty(); i++) {
    if (i % 2) {
      queued.erase(q.popFirst());
    } else {
      while (!queued.count(inserted[next])) {
        next++;
      }
      ASSERT_TRUE(q.remove(inserted[next]));
      queued.erase(inserted[next]);
    }
    if (i % 101 == 0) {
      ASSERT_EQ("", ClauseQueueTestAccess::invariantFault(q));
    }
  }
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(0u, q.top());
}

TEST_F(ClauseQueueTest, RemoveAllAndDestruction) {
  auto* q = new AgeOrder();
  for (int i = 0; i < 100; i++) {
    q->insert(aged(i % 7));
  }
  q->removeAll();
  EXPECT_TRUE(q->isEmpty());
  EXPECT_EQ(0u, q->top());
  q->insert(aged(1));
  EXPECT_FALSE(q->isEmpty());
  // The destructor gives back the remaining nodes (the sanitizer build checks).
  for (int i = 0; i < 100; i++) {
    q->insert(aged(i % 3));
  }
  delete q;
}

} // namespace
