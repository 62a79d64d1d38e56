#include <gtest/gtest.h>

#include <string>

#include "Lib/StringIndexMap.hpp"

using namespace Lib;

TEST(StringIndexMapTest, NumbersStringsInOrderOfFirstSight) {
  StringIndexMap map;
  EXPECT_EQ(map.numberOf("a"), 0);
  EXPECT_EQ(map.numberOf("b"), 1);
  EXPECT_EQ(map.numberOf("a"), 0);
  EXPECT_EQ(map.numberOf(""), 2);
  EXPECT_EQ(map.numberOf(""), 2);
  EXPECT_EQ(map.numberOf("ab"), 3);
  EXPECT_EQ(map.numberOf("b"), 1);
}

TEST(StringIndexMapTest, KeysDifferingAfterANulAreDistinct) {
  // The hash stops at the first NUL; the keys are still told apart by their
  // full length and bytes.
  StringIndexMap map;
  std::string withNul("x\0y", 3);
  std::string otherNul("x\0z", 3);
  EXPECT_EQ(map.numberOf("x"), 0);
  EXPECT_EQ(map.numberOf(withNul), 1);
  EXPECT_EQ(map.numberOf(otherNul), 2);
  EXPECT_EQ(map.numberOf(withNul), 1);
  EXPECT_EQ(map.numberOf("x"), 0);
}

TEST(StringIndexMapTest, NumbersSurviveGrowth) {
  // 25 keys fill the first table; the 26th and later ones grow it, several
  // times over.
  StringIndexMap map;
  const int count = 1000;
  for (int i = 0; i < count; i++) {
    std::string key = "v" + std::to_string(i);
    ASSERT_EQ(map.numberOf(key), i) << key;
    ASSERT_EQ(map.numberOf("v0"), 0) << "after " << key;
  }
  for (int i = 0; i < count; i++) {
    EXPECT_EQ(map.numberOf("v" + std::to_string(i)), i);
  }
  EXPECT_EQ(map.numberOf("new"), count);
}
