/*
 * Tests how an index follows a container's events, and what queries do when a class leaves them
 * unanswered. For the first part, a container fires events on command and a recording index
 * appends each call to a vector owned by the test, so the calls can be compared even after the
 * index is gone. For the second, bare structures are queried and the source position carried by
 * the resulting exception is compared with a table.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Indexing/ClauseSubsumptionIndex.hpp"
#include "Indexing/Index.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/TermIndexingStructure.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/Exception.hpp"
#include "Saturation/ClauseContainer.hpp"

using Indexing::Index;
using Kernel::Clause;

namespace {

// A container that announces whatever it is told to.
struct TestContainer : Saturation::ClauseContainer {
  // Nothing is stored, so a clause can be removed even though the index never heard of its being
  // added.
  void add(Clause* c) { addedEvent.fire(c); }
  void remove(Clause* c) { removedEvent.fire(c); }
};

using Calls = std::vector<std::pair<Clause*, bool>>;

// Writes every reaction to a shared log, which outlives the index.
struct RecordingIndex : Index {
  // Keeps the address of the log, so the log must be declared before the index and outlive it.
  explicit RecordingIndex(Calls& calls) : calls(&calls) {}
  void handleClause(Clause* c, bool adding) override { calls->push_back({c, adding}); }
  Calls* calls;
};

// Stand-ins: the events only pass the pointers along.
Clause* clauseNo(int i) {
  // One byte per number gives distinct addresses that stay the same between calls, so clauseNo(1)
  // equals clauseNo(1). Valid numbers are 0 to 7, and the pointers must not be dereferenced.
  static char cells[8];
  return reinterpret_cast<Clause*>(&cells[i]);
}

} // namespace

TEST(IndexTest, FollowsTheContainerFromAttachmentOn) {
  Calls calls;
  TestContainer container;
  RecordingIndex index(calls);
  container.add(clauseNo(0));
  index.attachContainer(&container);
  container.add(clauseNo(1));
  container.add(clauseNo(2));
  container.remove(clauseNo(1));
  // Clause 0 was added before attachment, yet its removal is logged: the index passes on what it
  // hears without checking for an earlier addition. Five events thus give four entries.
  container.remove(clauseNo(0));
  EXPECT_EQ((Calls{{clauseNo(1), true}, {clauseNo(2), true}, {clauseNo(1), false}, {clauseNo(0), false}}),
            calls);
}

TEST(IndexTest, DestroyedIndexHearsNothingMore) {
  Calls calls;
  TestContainer container;
  {
    RecordingIndex index(calls);
    index.attachContainer(&container);
    container.add(clauseNo(1));
  }
  EXPECT_FALSE(container.addedEvent.hasHandlers());
  EXPECT_FALSE(container.removedEvent.hasHandlers());
  // Fired after the index's scope has ended; the log must keep its single entry.
  container.add(clauseNo(2));
  container.remove(clauseNo(1));
  EXPECT_EQ((Calls{{clauseNo(1), true}}), calls);
}

TEST(IndexTest, IndexesOfOneContainerAreIndependent) {
  Calls first, second;
  TestContainer container;
  RecordingIndex one(first);
  one.attachContainer(&container);
  {
    RecordingIndex two(second);
    two.attachContainer(&container);
    container.add(clauseNo(3));
  }
  // The second index is gone by now, and its end must not cut off the first, which gets both
  // events while the second log stops at one.
  container.remove(clauseNo(3));
  EXPECT_EQ((Calls{{clauseNo(3), true}, {clauseNo(3), false}}), first);
  EXPECT_EQ((Calls{{clauseNo(3), true}}), second);
}

TEST(IndexTest, LifetimesInEitherOrder) {
  Calls calls;
  // Never attached: destruction cancels nothing.
  { RecordingIndex idle(calls); }
  // The container goes first: the index's handles then refer to nothing.
  RecordingIndex* index = new RecordingIndex(calls);
  {
    // The container's events die with this block, before the index does, so deleting the index
    // must cope with subscriptions whose events no longer exist.
    TestContainer container;
    index->attachContainer(&container);
  }
  delete index;
  EXPECT_TRUE(calls.empty());
}

// ---------------------------------------------------------------- interfaces

namespace {

// Overrides just insert and remove, so each query runs the inherited default.
struct BareLiteralStructure : Indexing::LiteralIndexingStructure {
  void insert(Kernel::Literal*, Clause*) override {}
  void remove(Kernel::Literal*, Clause*) override {}
};

struct BareTermStructure : Indexing::TermIndexingStructure {
  void insert(Kernel::TermList, Kernel::Literal*, Clause*) override {}
  void remove(Kernel::TermList, Kernel::Literal*, Clause*) override {}
};

template <class Call>
std::pair<std::string, int> notImplementedAt(Call call) {
  try {
    call();
  } catch (const Lib::NotImplementedException& e) {
    return {e.file(), e.line()};
  }
  // Reached when the call returns normally; this pair equals no row of the table, so a query that
  // does not throw fails the comparison.
  return {"", 0};
}

} // namespace

TEST(IndexTest, UnansweredQueriesNameTheirSource) {
  BareLiteralStructure literals;
  BareTermStructure terms;
  Indexing::ClauseSubsumptionIndex subsumption;
  Kernel::TermList t(0, false);
  using Where = std::pair<std::string, int>;
  const std::string lit = "Indexing/LiteralIndexingStructure";
  const std::string term = "Indexing/TermIndexingStructure";
  // The lambdas run while the table is being built, so every row already holds its expected and
  // its reported position when the loop compares them.
  std::vector<std::pair<Where, Where>> cases = {
      {Where(lit, 22), notImplementedAt([&] { literals.getAll(); })},
      {Where(lit, 24), notImplementedAt([&] { literals.getUnifications(nullptr, false, false); })},
      {Where(lit, 26), notImplementedAt([&] { literals.getGeneralizations(nullptr, true, false); })},
      {Where(lit, 28), notImplementedAt([&] { literals.getInstances(nullptr, false, true); })},
      {Where(lit, 30), notImplementedAt([&] { literals.getVariants(nullptr, true, true); })},
      {Where(term, 22), notImplementedAt([&] { terms.getUnifications(t, false); })},
      {Where(term, 24), notImplementedAt([&] { terms.getGeneralizations(t, true); })},
      {Where(term, 26), notImplementedAt([&] { terms.getInstances(t, false); })},
      {Where(term, 28), notImplementedAt([&] { terms.generalizationExists(t); })},
      {Where("Indexing/Index", 115),
       notImplementedAt([&] { subsumption.getSubsumingOrSResolvingClauses(nullptr, true); })},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.first, c.second);
  }
}
