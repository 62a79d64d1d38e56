#include <gtest/gtest.h>

#include "Indexing/IndexManager.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/PassiveClauseContainer.hpp"

using namespace Saturation;
using SaturationTestSupport::AlgorithmDouble;

namespace {

// The algorithm that exists is the current instance and its passive
// container the registered one; neither outlives it.
TEST(SaturationAlgorithmTest, CurrentInstanceAndRegistration) {
  EXPECT_EQ(nullptr, SaturationAlgorithm::currentInstance);
  EXPECT_EQ(nullptr, PassiveClauseContainer::registeredInstance);
  {
    AlgorithmDouble algorithm;
    EXPECT_EQ(&algorithm, SaturationAlgorithm::currentInstance);
    ASSERT_NE(nullptr, algorithm.getPassiveClauseContainer());
    EXPECT_EQ(algorithm.getPassiveClauseContainer(), PassiveClauseContainer::registeredInstance);
  }
  EXPECT_EQ(nullptr, SaturationAlgorithm::currentInstance);
  EXPECT_EQ(nullptr, PassiveClauseContainer::registeredInstance);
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
  int deletions = 0;
  {
    auto* selector = new CountedSelector(&deletions);
    AlgorithmDouble algorithm(nullptr, selector);
    EXPECT_EQ(selector, algorithm.getLiteralSelector());
    EXPECT_EQ(-1, algorithm.getLimits()->maxAge());
    EXPECT_EQ(-1, algorithm.getLimits()->maxWeight());
    EXPECT_EQ(Kernel::Ordering::globalInstance(), algorithm.getOrdering());
    EXPECT_FALSE(algorithm.getIndexManager()->contains(Indexing::GENERATING_LITERAL_INDEX));
    EXPECT_EQ(nullptr, algorithm.getIndexManager()->generatingLiteralStructure());
    EXPECT_EQ(0u, algorithm.activeClauseCount());
    EXPECT_FALSE(algorithm.activeClauses().hasNext());
  }
  EXPECT_EQ(1, deletions);
}

} // namespace
