#include <gtest/gtest.h>

#include <string>

#include "Lib/FixedBufferStream.hpp"
#include "tests/Lib/AllocationCount.hpp"

using Lib::FixedBufferStream;

// Text that fits is kept whole; what does not fit is dropped, from the
// first character that does not, and told; a reset empties the text and
// the stream takes text again.
TEST(FixedBufferStreamTest, KeepsWhatFitsAndTellsWhatIsDropped) {
  FixedBufferStream out(16);
  out << "count " << 1234567890u << '\n';
  EXPECT_EQ(std::string(out.text(), out.size()), "count 1234567890");
  EXPECT_TRUE(out.overflowed());

  out.reset();
  EXPECT_EQ(out.size(), 0u);
  EXPECT_FALSE(out.overflowed());
  out << "n " << -42 << ' ' << 7LL << "\n";
  EXPECT_EQ(std::string(out.text(), out.size()), "n -42 7\n");
  EXPECT_FALSE(out.overflowed());
  EXPECT_TRUE(out.good());
}

// Once made, composing text allocates nothing, numbers of every kind
// included, whether it fits or not.
TEST(FixedBufferStreamTest, ComposingAllocatesNothing) {
  FixedBufferStream out(64);
  TestSupport::allocations = 0;
  TestSupport::countAllocations = true;
  out << "Time elapsed: " << 3 << 100u << 5L << 6UL << 7LL << 8ULL << " s\n" << std::flush;
  for (int i = 0; i < 20; i++) {
    out << "overflowing " << i;
  }
  out.reset();
  out << 12345 << '\n';
  TestSupport::countAllocations = false;
  EXPECT_EQ(TestSupport::allocations, 0);
  EXPECT_EQ(std::string(out.text(), out.size()), "12345\n");
}
