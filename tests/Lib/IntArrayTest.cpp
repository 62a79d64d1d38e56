#include <gtest/gtest.h>

#include "Lib/IntArray.hpp"

using namespace Lib;

TEST(IntArrayTest, GrowthKeepsValuesAndZeroesNewCells) {
  IntArray a;
  EXPECT_EQ(a.capacity(), 0);
  a.expandToFit(2);
  EXPECT_EQ(a.capacity(), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(a[i], 0);
    a[i] = i + 10;
  }
  // Doubling wins over index + 1 when it is larger.
  a.expandToFit(3);
  EXPECT_EQ(a.capacity(), 6);
  // index + 1 wins when it is larger.
  a.expandToFit(40);
  EXPECT_EQ(a.capacity(), 41);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(a[i], i + 10);
  }
  for (int i = 3; i < 41; i++) {
    EXPECT_EQ(a[i], 0) << i;
  }
  // An index already inside leaves the array alone.
  a.expandToFit(40);
  EXPECT_EQ(a.capacity(), 41);
}

TEST(IntArrayTest, FreeEmptiesAndArrayCanGrowAgain) {
  IntArray a;
  a.free();
  a.expandToFit(0);
  a[0] = 5;
  a.free();
  EXPECT_EQ(a.capacity(), 0);
  a.expandToFit(1);
  EXPECT_EQ(a.capacity(), 2);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], 0);
}
