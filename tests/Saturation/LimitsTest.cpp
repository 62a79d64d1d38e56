/*
 * Checks that setLimits stores the age and weight limits, tells subscribers what kind of change
 * was made, and derives the weight limit for non-goal clauses from a coefficient in the options.
 * ChangeLog records the announced kinds, and the fixture puts its own options in the global
 * context for each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Lib/GlobalContext.hpp"
#include "Saturation/Limits.hpp"
#include "Shell/Options.hpp"

using Saturation::Limits;
using Saturation::LimitsChangeType;

namespace {

class ChangeLog {
public:
  void onChange(LimitsChangeType change) { changes.push_back(change); }
  std::vector<LimitsChangeType> changes;
};

class LimitsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The global options are kept aside and put back in TearDown, so coefficients set here do not
    // reach other tests.
    _options = Lib::globalContext.options;
    Lib::globalContext.options = new Shell::Options();
    limits.changedEvent.subscribe(&log, &ChangeLog::onChange);
  }
  void TearDown() override {
    delete Lib::globalContext.options;
    Lib::globalContext.options = _options;
  }

  Limits limits;
  ChangeLog log;

private:
  Shell::Options* _options = nullptr;
};

TEST_F(LimitsTest, StartWithoutLimits) {
  Limits fresh;
  EXPECT_EQ(-1, fresh.maxAge());
  EXPECT_EQ(-1, fresh.maxWeight());
  EXPECT_FALSE(fresh.limitsActive());
}

TEST_F(LimitsTest, ChangeTypes) {
  struct Step {
    int age;
    int weight;
    std::vector<LimitsChangeType> fired;
  } steps[] = {
      {-1, -1, {}},
      {10, 20, {Saturation::LIMITS_TIGHTENED}},
      {10, 20, {}},
      {12, 18, {Saturation::LIMITS_MIXED}},
      {10, 20, {Saturation::LIMITS_MIXED}},
      {12, 25, {Saturation::LIMITS_LOOSENED}},
      {12, 22, {Saturation::LIMITS_TIGHTENED}},
      {15, 22, {Saturation::LIMITS_LOOSENED}},
      {-1, -1, {Saturation::LIMITS_TIGHTENED}},
  };
  // Each step is judged against the limits left by the one before: going from 10, 20 to 12, 18
  // raises one and lowers the other, so it is mixed, and repeating 10, 20 fires nothing.
  for (const Step& step : steps) {
    log.changes.clear();
    limits.setLimits(step.age, step.weight);
    EXPECT_EQ(step.fired, log.changes) << step.age << ", " << step.weight;
    EXPECT_EQ(step.age, limits.maxAge());
    EXPECT_EQ(step.weight, limits.maxWeight());
  }
  EXPECT_FALSE(limits.limitsActive());
}

TEST_F(LimitsTest, NonGoalWeightFollowsTheWeightLimit) {
  Lib::globalContext.options->setByLongName("nongoal_weight_coefficient", "1.5");
  limits.setLimits(0, 10);
  // 10 / 1.5 is 6.67, cut down to 6.
  EXPECT_EQ(6, limits.maxNonGoalWeight());
  EXPECT_TRUE(limits.limitsActive());
  // Only the age changes: the non-goal limit stays, though the coefficient
  // changed meanwhile.
  Lib::globalContext.options->setByLongName("nongoal_weight_coefficient", "2");
  // A fresh calculation would give 10 / 2 = 5; the 6 shows that the quotient is worked out only
  // when the weight limit changes.
  limits.setLimits(3, 10);
  EXPECT_EQ(6, limits.maxNonGoalWeight());
  limits.setLimits(3, -1);
  EXPECT_EQ(-1, limits.maxNonGoalWeight());
}

// The quotient of the weight limit by the coefficient is held within int:
// a denormal coefficient gives the largest int, infinity gives 0.
TEST_F(LimitsTest, NonGoalWeightAtExtremeCoefficients) {
  const struct Case {
    const char* coefficient;
    int weight;
    int nonGoal;
  } cases[] = {
      {"1e-45", 10, INT_MAX}, {"1e-30", 10, INT_MAX}, {"1e-9", 2147483647, INT_MAX}, {"0.5", 1000, 2000},
      {"inf", 10, 0},         {"3.4e38", 10, 0},      {"1e-45", 0, 0},             {"inf", 0, 0},
  };
  for (const Case& test : cases) {
    Lib::globalContext.options->setByLongName("nongoal_weight_coefficient", test.coefficient);
    // Neighbouring rows can share a weight, and an unchanged weight would keep the old quotient,
    // so the limits are cleared first.
    limits.setLimits(-1, -1);
    limits.setLimits(0, test.weight);
    EXPECT_EQ(test.nonGoal, limits.maxNonGoalWeight()) << test.coefficient << ", " << test.weight;
  }
}

} // namespace
