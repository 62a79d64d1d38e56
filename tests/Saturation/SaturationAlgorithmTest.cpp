#include <gtest/gtest.h>

#include "Indexing/IndexManager.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/PassiveClauseContainer.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

using namespace Saturation;

namespace {

class NullPassive : public PassiveClauseContainer {
public:
  void removeFromQueues(Kernel::Clause*) override {}
  void insertIntoQueues(Kernel::Clause*) override {}
};

// The algorithm that exists is the current instance and its passive
// container the registered one; neither outlives it.
TEST(SaturationAlgorithmTest, CurrentInstanceAndRegistration) {
  EXPECT_EQ(nullptr, SaturationAlgorithm::currentInstance);
  EXPECT_EQ(nullptr, PassiveClauseContainer::registered());
  NullPassive passive;
  {
    SaturationAlgorithm algorithm(&passive);
    EXPECT_EQ(&algorithm, SaturationAlgorithm::currentInstance);
    EXPECT_EQ(&passive, PassiveClauseContainer::registered());
    EXPECT_EQ(&passive, algorithm.passive());
  }
  EXPECT_EQ(nullptr, SaturationAlgorithm::currentInstance);
  EXPECT_EQ(nullptr, PassiveClauseContainer::registered());
}

// A selector that reports its deletion.
class CountedSelector : public Kernel::LiteralSelector {
public:
  explicit CountedSelector(int* deletions) : _deletions(deletions) {}
  ~CountedSelector() override { ++*_deletions; }

protected:
  void selectEligible(Kernel::Clause*, unsigned) override {}

private:
  int* _deletions;
};

// What engines reach through the algorithm: limits that start unset, the
// global ordering, the selector it owns, and an empty index manager.
TEST(SaturationAlgorithmTest, ServicesForEngines) {
  NullPassive passive;
  int deletions = 0;
  {
    auto* selector = new CountedSelector(&deletions);
    SaturationAlgorithm algorithm(&passive, selector);
    EXPECT_EQ(&algorithm, SaturationAlgorithm::currentInstance);
    EXPECT_EQ(selector, algorithm.getLiteralSelector());
    EXPECT_EQ(-1, algorithm.getLimits()->maxAge());
    EXPECT_EQ(-1, algorithm.getLimits()->maxWeight());
    EXPECT_EQ(Kernel::Ordering::globalInstance(), algorithm.getOrdering());
    ASSERT_NE(nullptr, algorithm.getIndexManager());
    EXPECT_FALSE(algorithm.getIndexManager()->contains(Indexing::GENERATING_LITERAL_INDEX));
    EXPECT_EQ(nullptr, algorithm.getIndexManager()->generatingLiteralStructure());
  }
  EXPECT_EQ(1, deletions);
  SaturationAlgorithm withoutSelector(&passive);
  EXPECT_EQ(nullptr, withoutSelector.getLiteralSelector());
}

// Without containers of its own choosing the algorithm feeds the indexes
// from two distinct event-only containers; given ones are answered as they
// are.
TEST(SaturationAlgorithmTest, ContainersThatFeedTheIndexes) {
  NullPassive passive;
  {
    SaturationAlgorithm algorithm(&passive);
    ASSERT_NE(nullptr, algorithm.getGenerationClauseContainer());
    ASSERT_NE(nullptr, algorithm.getSimplificationClauseContainer());
    EXPECT_NE(algorithm.getGenerationClauseContainer(), algorithm.getSimplificationClauseContainer());
  }
  ClauseContainer active;
  ClauseContainer mirror;
  SaturationAlgorithm algorithm(&passive, nullptr, &active, &mirror);
  EXPECT_EQ(&active, algorithm.getGenerationClauseContainer());
  EXPECT_EQ(&mirror, algorithm.getSimplificationClauseContainer());
}

// A container that goes away while registered takes its registration along.
TEST(SaturationAlgorithmTest, DestroyedContainerIsNotLeftRegistered) {
  auto* passive = new NullPassive();
  PassiveClauseContainer::registerInstance(passive);
  delete passive;
  EXPECT_EQ(nullptr, PassiveClauseContainer::registered());
}

} // namespace
