/*
 * Compares the bits from Random::getBit with std::rand values drawn from the same seed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Lib/Random.hpp"

using namespace Lib;

TEST(RandomTest, BitsAreTheRandValuesLowestBitFirst) {
  EXPECT_EQ(Random::bitsPerCall, 31);
  std::srand(42);
  int values[4];
  for (int& v : values) {
    v = std::rand();
  }
  Random::setSeed(42);
  for (int i = 0; i < 4; i++) {
    for (int b = 0; b < Random::bitsPerCall; b++) {
      // A value of 6 must come out as 0, 1, 1, then 28 zeros.
      ASSERT_EQ(Random::getBit(), (values[i] >> b) & 1) << "value " << i << ", bit " << b;
    }
  }
}

TEST(RandomTest, SeedingDropsTheBitsLeftFromTheOldSeed) {
  Random::setSeed(5);
  // Three of 31 bits are used, so 28 from seed 5 are still pending when setSeed(9) runs.
  for (int i = 0; i < 3; i++) {
    Random::getBit();
  }
  std::srand(9);
  int value = std::rand();
  Random::setSeed(9);
  for (int b = 0; b < Random::bitsPerCall; b++) {
    ASSERT_EQ(Random::getBit(), (value >> b) & 1) << "bit " << b;
  }
}
