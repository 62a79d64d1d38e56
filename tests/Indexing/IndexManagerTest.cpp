/*
 * Checks how the index manager creates, shares, counts and deletes indexes, and which container
 * each index listens to. A test requests an index from the algorithm's manager, fires container
 * events by hand, then inspects the index's entries or asks whether the events still have
 * handlers. Handlers thus serve as the outside sign that an index exists. Requests and releases
 * have to balance, because an index lives until the release that matches its first outstanding
 * request.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Indexing/ArithmeticIndex.hpp"
#include "Indexing/Index.hpp"
#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/LiteralIndex.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/TermIndex.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/AlgorithmDouble.hpp"

using namespace InferenceTestSupport;
using Indexing::Index;
using Indexing::IndexManager;
using Indexing::IndexType;
using Indexing::LiteralIndex;
using Saturation::ClauseContainer;

namespace {

// An algorithm over two container doubles, whose events the tests fire by
// hand, and a few clauses over p/1, q/1 and f/1.
class IndexManagerTest : public EngineTest {
protected:
  void SetUp() override {
    // The base fixture is set up before the algorithm is built and torn down after it is deleted,
    // so the algorithm lives entirely inside the base fixture's state.
    EngineTest::SetUp();
    useOrdering();
    // The containers are passed by address and stay members of the fixture, so they are still
    // alive when TearDown deletes the algorithm.
    algorithm = new SaturationTestSupport::AlgorithmDouble(nullptr, nullptr, &generation, &simplification);
  }
  void TearDown() override {
    delete algorithm;
    EngineTest::TearDown();
  }

  IndexManager& manager() { return *algorithm->getIndexManager(); }

  static Clause* unit(const char* predicate, TermList arg) { return clause({lit(true, predicate, {arg})}, 1); }

  // Counts by walking the iterator to its end; an empty one gives 0.
  static size_t entries(Indexing::SLQueryResultIterator it) {
    size_t n = 0;
    for (; it.hasNext(); it.next()) {
      n++;
    }
    return n;
  }
  // The cast is unchecked, so t must name a literal index, and one must be on request at that
  // moment because get throws for an absent type.
  size_t literalEntries(IndexType t) { return entries(static_cast<LiteralIndex*>(manager().get(t))->getAll()); }

  ClauseContainer generation;
  ClauseContainer simplification;
  Saturation::SaturationAlgorithm* algorithm = nullptr;
};

TEST_F(IndexManagerTest, RequestsShareOneIndexUntilTheLastRelease) {
  Clause* c = unit("p", app("a"));
  // The count goes 1, 2 with these requests and 1, 0 with the two releases below.
  Index* first = manager().request(Indexing::SIMPLIFYING_LITERAL_INDEX);
  Index* second = manager().request(Indexing::SIMPLIFYING_LITERAL_INDEX);
  EXPECT_EQ(first, second);
  // Fired after both requests: c has one literal, so the single entry expected below shows that
  // the second request added no second listener.
  simplification.addedEvent.fire(c);

  manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX);
  ASSERT_TRUE(manager().contains(Indexing::SIMPLIFYING_LITERAL_INDEX));
  EXPECT_EQ(first, manager().get(Indexing::SIMPLIFYING_LITERAL_INDEX));
  EXPECT_EQ(1u, literalEntries(Indexing::SIMPLIFYING_LITERAL_INDEX));

  manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX);
  EXPECT_FALSE(manager().contains(Indexing::SIMPLIFYING_LITERAL_INDEX));
  // The deleted index no longer follows the container.
  EXPECT_FALSE(simplification.addedEvent.hasHandlers());
  EXPECT_FALSE(simplification.removedEvent.hasHandlers());
}

// get does not count: one request, a get, one release, and it is gone.
TEST_F(IndexManagerTest, GetLeavesTheCountAlone) {
  // If get counted too, the count would stand at 2 here and the one release would leave the index
  // in place.
  Index* index = manager().request(Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX);
  EXPECT_EQ(index, manager().get(Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX));
  manager().release(Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX);
  EXPECT_FALSE(manager().contains(Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX));
}

// The structure the look-ahead selector reads is the one the generating
// index fills, and only while that index exists.
TEST_F(IndexManagerTest, GeneratingLiteralStructureLivesWithItsIndex) {
  EXPECT_EQ(nullptr, manager().generatingLiteralStructure());
  manager().request(Indexing::GENERATING_LITERAL_INDEX);
  Indexing::LiteralIndexingStructure* structure = manager().generatingLiteralStructure();
  // ASSERT rather than EXPECT, since the structure is dereferenced below.
  ASSERT_NE(nullptr, structure);
  generation.addedEvent.fire(unit("p", var(0)));
  EXPECT_EQ(1u, entries(structure->getAll()));

  // A second request and its release take the count from 1 to 2 and back, so the pointer must not
  // change; only the release after that clears it.
  manager().request(Indexing::GENERATING_LITERAL_INDEX);
  manager().release(Indexing::GENERATING_LITERAL_INDEX);
  EXPECT_EQ(structure, manager().generatingLiteralStructure());
  manager().release(Indexing::GENERATING_LITERAL_INDEX);
  EXPECT_EQ(nullptr, manager().generatingLiteralStructure());
  // Other literal indexes leave it alone.
  manager().request(Indexing::SIMPLIFYING_LITERAL_INDEX);
  EXPECT_EQ(nullptr, manager().generatingLiteralStructure());
  manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX);
}

// Numbers that name no kind are refused before anything is built or stored.
TEST_F(IndexManagerTest, UnsupportedTypesAreRefused) {
  // This index stays alive through the refusals, to show that they leave existing entries
  // untouched.
  Index* kept = manager().request(Indexing::SIMPLIFYING_LITERAL_INDEX);
  for (int number : {0, 10, 13}) {
    SCOPED_TRACE(number);
    IndexType t = static_cast<IndexType>(number);
    try {
      // A try block instead of EXPECT_THROW, because the message is compared as well. Should the
      // request return, ADD_FAILURE records it and the loop goes on to the next number.
      manager().request(t);
      ADD_FAILURE() << "no exception";
    } catch (const Lib::InvalidOperationException& e) {
      EXPECT_EQ("Unsupported IndexType.", e.message());
    }
    EXPECT_FALSE(manager().contains(t));
  }
  // The kept index listens to the simplification container, so a handler here could only come from
  // a refused request.
  EXPECT_FALSE(generation.addedEvent.hasHandlers());
  EXPECT_EQ(nullptr, manager().generatingLiteralStructure());
  EXPECT_EQ(kept, manager().get(Indexing::SIMPLIFYING_LITERAL_INDEX));
  manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX);
  // One release is enough, so the refused requests did not raise the kept index's count either.
  EXPECT_FALSE(manager().contains(Indexing::SIMPLIFYING_LITERAL_INDEX));
}

TEST_F(IndexManagerTest, ArithmeticIndexFollowsTheSimplifyingContainer) {
  Index* index = manager().request(Indexing::ARITHMETIC_INDEX);
  // The pointer form of dynamic_cast gives null for a wrong type, so this checks the class of the
  // built index, not just that there is one.
  EXPECT_NE(nullptr, dynamic_cast<Indexing::ArithmeticIndex*>(index));
  EXPECT_TRUE(simplification.addedEvent.hasHandlers());
  EXPECT_FALSE(generation.addedEvent.hasHandlers());
  manager().release(Indexing::ARITHMETIC_INDEX);
  EXPECT_FALSE(simplification.addedEvent.hasHandlers());
}

// Nothing has been requested in this test, so both calls meet an empty entry and must throw
// instead of returning quietly or handing out null.
TEST_F(IndexManagerTest, ReleaseAndGetOfAnAbsentTypeThrow) {
  EXPECT_THROW(manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX), Lib::InvalidOperationException);
  EXPECT_THROW(manager().get(Indexing::SIMPLIFYING_LITERAL_INDEX), Lib::InvalidOperationException);
}

// A new index sees only what its container announces from then on, also
// when the kind had an index before.
TEST_F(IndexManagerTest, NewIndexHoldsNoEarlierClauses) {
  Clause* early = unit("p", app("a"));
  Clause* late = unit("q", app("a"));
  // No index exists yet, so this event reaches nobody, and the count after the request is 0.
  simplification.addedEvent.fire(early);
  manager().request(Indexing::SIMPLIFYING_LITERAL_INDEX);
  EXPECT_EQ(0u, literalEntries(Indexing::SIMPLIFYING_LITERAL_INDEX));
  simplification.addedEvent.fire(late);
  auto* index = static_cast<LiteralIndex*>(manager().get(Indexing::SIMPLIFYING_LITERAL_INDEX));
  // Walked by hand instead of counted, because it matters which clause is there: late, and nothing
  // after it.
  Indexing::SLQueryResultIterator all = index->getAll();
  ASSERT_TRUE(all.hasNext());
  EXPECT_EQ(late, all.next().clause);
  EXPECT_FALSE(all.hasNext());
  manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX);

  // The release above brought the count to 0, so this request builds a fresh index and even late
  // is missing from it.
  manager().request(Indexing::SIMPLIFYING_LITERAL_INDEX);
  EXPECT_EQ(0u, literalEntries(Indexing::SIMPLIFYING_LITERAL_INDEX));
  manager().release(Indexing::SIMPLIFYING_LITERAL_INDEX);

  // The same for a term index on the generation container.
  Clause* equation = clause({eq(true, app("f", {app("a")}), app("a"))}, 1);
  generation.addedEvent.fire(equation);
  auto* lhs = static_cast<Indexing::TermIndex*>(manager().request(Indexing::SUPERPOSITION_LHS_INDEX));
  // A variable as the query unifies with any term, so hasNext tells whether the index holds
  // anything at all. The same equation is fired before and after the request, and only the second
  // firing counts.
  EXPECT_FALSE(lhs->getUnifications(var(0), false).hasNext());
  generation.addedEvent.fire(equation);
  EXPECT_TRUE(lhs->getUnifications(var(0), false).hasNext());
  manager().release(Indexing::SUPERPOSITION_LHS_INDEX);
}

// Each kind follows its container: the generating kinds the generation
// container, the others the simplification container.
TEST_F(IndexManagerTest, EachKindFollowsItsContainer) {
  struct Case {
    IndexType type;
    bool generating;
  };
  const std::vector<Case> cases = {
      {Indexing::GENERATING_LITERAL_INDEX, true},
      {Indexing::SIMPLIFYING_LITERAL_INDEX, false},
      {Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX, false},
      {Indexing::SUPERPOSITION_SUBTERM_INDEX, true},
      {Indexing::SUPERPOSITION_LHS_INDEX, true},
      {Indexing::DEMODULATION_SUBTERM_INDEX, false},
      {Indexing::DEMODULATION_LHS_INDEX, false},
      {Indexing::CODE_TREE_SUBSUMPTION_INDEX, false},
      {Indexing::FW_SUBS_SIMPLIFYING_LITERAL_INDEX, false},
      {Indexing::REWRITE_RULE_INDEX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Just one index is alive per round, so every handler found belongs to this row's kind. A
    // generating row expects handlers on both generation events and none on the simplification
    // ones; the other rows expect the reverse.
    ASSERT_NE(nullptr, manager().request(c.type));
    EXPECT_EQ(c.generating, generation.addedEvent.hasHandlers());
    EXPECT_EQ(c.generating, generation.removedEvent.hasHandlers());
    EXPECT_EQ(!c.generating, simplification.addedEvent.hasHandlers());
    EXPECT_EQ(!c.generating, simplification.removedEvent.hasHandlers());
    manager().release(c.type);
    EXPECT_FALSE(manager().contains(c.type));
    // Both containers must be without listeners again, or the next row's checks would see this
    // row's handlers.
    EXPECT_FALSE(generation.addedEvent.hasHandlers() || simplification.addedEvent.hasHandlers());
  }
}

} // namespace
