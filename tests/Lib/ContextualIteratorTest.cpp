#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lib/ContextualIterator.hpp"
#include "Lib/PointerIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Lib;

namespace {

// Enters only even elements and writes every enter and leave to a trace.
struct EvenContext {
  std::string* trace;
  bool enter(int x) {
    *trace += "+" + std::to_string(x);
    return x % 2 == 0;
  }
  void leave(int x) { *trace += "-" + std::to_string(x); }
};

TEST(ContextualIteratorTest, OffersEnteredElementsOnly) {
  std::vector<int> values = {1, 2, 3, 4};
  std::string trace;
  auto it = makeContextual(PointerIterator<int>(values.data(), values.data() + values.size()), EvenContext{&trace});
  std::vector<int> seen;
  while (it.hasNext()) {
    // Asking again does not move on while the element is untaken.
    EXPECT_TRUE(it.hasNext());
    seen.push_back(it.next());
    trace += "|";
  }
  EXPECT_EQ((std::vector<int>{2, 4}), seen);
  // Each element is left before the next one is entered; failed enters are
  // never left.
  EXPECT_EQ("+1+2|-2+3+4|-4", trace);
}

TEST(ContextualIteratorTest, DestructionLeavesCurrentElement) {
  std::vector<int> values = {2, 4};
  std::string trace;
  {
    VirtualIterator<int> it =
        makeVirtual(makeContextual(PointerIterator<int>(values.data(), values.data() + 2), EvenContext{&trace}));
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(2, it.next());
    EXPECT_FALSE(it.knowsSize());
  }
  EXPECT_EQ("+2-2", trace);
}

} // namespace
