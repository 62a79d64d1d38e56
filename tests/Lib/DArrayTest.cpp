/*
 * Pins down the two ways an array gets a new size: ensure, which drops the contents when it has to
 * grow past the capacity, and expand, which keeps them. While the new size fits the capacity both
 * leave the array where it is, which the tests see by comparing begin() before and after.
 */
#include <gtest/gtest.h>

#include "Lib/DArray.hpp"

using namespace Lib;

TEST(DArrayTest, GrowingDropsTheContentsForFreshZeroCells) {
  DArray<int> a(4);
  ASSERT_EQ(a.size(), 4u);
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(a[i], 0);
    a[i] = static_cast<int>(i) + 1;
  }
  a.ensure(10);
  EXPECT_EQ(a.size(), 10u);
  for (size_t i = 0; i < 10; i++) {
    EXPECT_EQ(a[i], 0) << "cell " << i;
  }
}

TEST(DArrayTest, EnsureWithinTheCapacityKeepsArrayAndContents) {
  DArray<int> a(8);
  for (size_t i = 0; i < 8; i++) {
    a[i] = static_cast<int>(i) + 1;
  }
  const int* cells = a.begin();
  // Goes down to 0 and back to the first size, so shrinking must neither replace the array nor
  // clear cells past the current size.
  for (size_t n : {3u, 0u, 8u, 5u, 8u}) {
    a.ensure(n);
    EXPECT_EQ(a.size(), n);
    EXPECT_EQ(a.begin(), cells) << "ensure(" << n << ") replaced the array";
  }
  for (size_t i = 0; i < 8; i++) {
    EXPECT_EQ(a[i], static_cast<int>(i) + 1);
  }
}

TEST(DArrayTest, StartsEmptyAndGrowsFromNothing) {
  DArray<void*> a;
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(a.begin(), a.end());
  a.ensure(3);
  EXPECT_EQ(a.size(), 3u);
  for (void* p : a) {
    EXPECT_EQ(p, nullptr);
  }
}

TEST(DArrayTest, ExpandKeepsTheContentsAndZeroesTheNewCells) {
  DArray<int> a(3);
  for (size_t i = 0; i < 3; i++) {
    a[i] = static_cast<int>(i) + 1;
  }
  a.expand(5);  // doubles the capacity to 6, more than asked
  EXPECT_EQ(a.size(), 5u);
  const int* cells = a.begin();
  a.expand(6);
  EXPECT_EQ(a.begin(), cells) << "growth within the doubled capacity moved the array";
  a.expand(20);  // more than double: exactly the size asked
  EXPECT_EQ(a.size(), 20u);
  for (size_t i = 0; i < 20; i++) {
    EXPECT_EQ(a[i], i < 3 ? static_cast<int>(i) + 1 : 0) << "cell " << i;
  }
}
