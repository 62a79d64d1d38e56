/*
 * Checks what simplification engines inherit or share: attach and detach set and clear the
 * algorithm pointer, backward engines without results hand out one common empty iterator, and a
 * removal record defaults to no replacement.
 */
#include <gtest/gtest.h>

#include "Inferences/InferenceEngine.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Lib/Exception.hpp"

using namespace InferenceTestSupport;
using Inferences::BackwardSimplificationEngine;
using Inferences::BwSimplificationRecord;
using Inferences::BwSimplificationRecordIterator;

namespace {

// A backward engine that never simplifies anything.
class NothingSimplified : public BackwardSimplificationEngine {
public:
  void perform(Clause*, BwSimplificationRecordIterator& simplifications) override {
    simplifications = BwSimplificationRecordIterator::getEmpty();
  }
};

TEST(InferenceEngineTest, AttachStoresAndDetachClearsTheAlgorithm) {
  NothingSimplified engine;
  EXPECT_EQ(nullptr, engine.salg());
  AlgorithmDouble algorithm;
  engine.attach(&algorithm);
  EXPECT_EQ(&algorithm, engine.salg());
  // The algorithm is declared after the engine and so is destroyed first; detaching here ends the
  // link before that.
  engine.detach();
  EXPECT_EQ(nullptr, engine.salg());
}

TEST(InferenceEngineTest, SharedEmptyRecordIterator) {
  NothingSimplified engine;
  BwSimplificationRecordIterator records;
  engine.perform(InferenceTestSupport::clause({}, 0), records);
  // Equal cores mean that both calls returned the same shared object, not two separate empty ones.
  EXPECT_EQ(BwSimplificationRecordIterator::getEmpty().core(), records.core());
  EXPECT_FALSE(records.hasNext());
  try {
    records.next();
    // Reached only if next returns instead of throwing.
    FAIL() << "next on the empty iterator returned";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ("next() called on EmptyIterator object", e.message());
  }
}

TEST(InferenceEngineTest, RecordWithoutReplacementOnlyRemoves) {
  Clause* c = InferenceTestSupport::clause({}, 0);
  BwSimplificationRecord removal(c);
  EXPECT_EQ(c, removal.toRemove);
  EXPECT_EQ(nullptr, removal.replacement);
}

} // namespace
