#include <gtest/gtest.h>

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

// A container that goes away while registered takes its registration along.
TEST(SaturationAlgorithmTest, DestroyedContainerIsNotLeftRegistered) {
  auto* passive = new NullPassive();
  PassiveClauseContainer::registerInstance(passive);
  delete passive;
  EXPECT_EQ(nullptr, PassiveClauseContainer::registered());
}

} // namespace
