/*
 * Checks the two calculations behind limited resource saturation: how many more activations fit
 * into the remaining time, and how often the limits are brought up to date.
 */
#include <gtest/gtest.h>

#include "Kernel/OrderingTestSupport.hpp"
#include "Saturation/LRS.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using Saturation::LRS;

namespace {

TEST(LRSTest, EstimateOfReachableActivations) {
  struct Case {
    const char* what;
    // Times are in milliseconds. The remaining time is reckoned from now, the speed from spent, so
    // a late start gives 55000 left at 100 activations per 1000 ms, that is 5500.
    int64_t activations, now, spent;
    // firstCheck is a percentage of timeLimit, which is in tenths of a second; a nonzero simulated
    // limit, in the same unit, replaces timeLimit for the remaining time.
    int firstCheck, timeLimit, simulated;
    int64_t expected;
  } cases[] = {
      {"too early: 5% of 60 s is 3000 ms", 100, 2999, 2999, 5, 600, 0, -1},
      {"first check passed", 100, 3000, 3000, 5, 600, 0, 100 * 57000 / 3000},
      {"simulated limit for the remaining time", 100, 3000, 3000, 5, 600, 300, 100 * 27000 / 3000},
      {"no time left", 100, 60000, 60000, 5, 600, 0, -1},
      {"ten activations are too few", 10, 3000, 3000, 5, 600, 0, -1},
      {"eleven are enough", 11, 3000, 3000, 5, 600, 0, 11 * 57000 / 3000},
      {"no time spent yet", 100, 10, 0, 0, 600, 0, -1},
      {"started late in the process", 100, 5000, 1000, 0, 600, 0, 100 * 55000 / 1000},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.expected,
              LRS::estimate(test.activations, test.now, test.spent, test.firstCheck, test.timeLimit, test.simulated))
        << test.what;
  }
}

class LRSUpkeepTest : public OrderingTestSupport::FreshSignatureTest {};

// Every 500th call without limits, every 51st with one.
TEST_F(LRSUpkeepTest, UpkeepIsRationed) {
  Saturation::SaturationAlgorithm* salg = SaturationTestSupport::bareAlgorithm(SaturationTestSupport::Variant::LRS);
  LRS* lrs = static_cast<LRS*>(salg);
  int calls = 0;
  // Runs up to the first update so that counting starts from a known point; the bound stops the
  // test from hanging.
  while (!lrs->shouldUpdateLimits() && calls < 1000) {
    calls++;
  }
  ASSERT_LT(calls, 1000);
  // Starts at 1 because the call that returns true ends the loop uncounted.
  calls = 1;
  while (!lrs->shouldUpdateLimits()) {
    calls++;
  }
  EXPECT_EQ(500, calls);
  lrs->getLimits()->setLimits(0, 20);
  calls = 1;
  while (!lrs->shouldUpdateLimits()) {
    calls++;
  }
  EXPECT_EQ(51, calls);
  delete salg;
}

} // namespace
