#include <gtest/gtest.h>

#include <string>

#include "Lib/Stack.hpp"

using namespace Lib;

TEST(StackTest, PushPopAcrossGrowth) {
  Stack<int> s(2);
  for (int i = 0; i < 100; i++) {
    s.push(i);
  }
  EXPECT_EQ(s.size(), 100u);
  EXPECT_EQ(s.capacity(), 128u);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s.top(), 99);
  for (int i = 99; i >= 0; i--) {
    EXPECT_EQ(s.pop(), i);
  }
  EXPECT_TRUE(s.isEmpty());
}

TEST(StackTest, IteratorRunsTopDownAndResetEmpties) {
  Stack<std::string> s(1);
  s.push("a");
  s.push("b");
  s.push("c");
  std::string seen;
  Stack<std::string>::Iterator it(s);
  while (it.hasNext()) {
    seen += it.next();
  }
  EXPECT_EQ(seen, "cba");
  Stack<std::string> copy(s);
  s.reset();
  EXPECT_TRUE(s.isEmpty());
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy.top(), "c");
}
