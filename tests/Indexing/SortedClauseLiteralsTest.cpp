#include "Indexing/SortedClauseLiterals.hpp"

#include <gtest/gtest.h>

#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"

using Indexing::SortedClauseLiterals;
using Kernel::Literal;
using namespace TermTestSupport;

TEST(SortedClauseLiteralsTest, OrdersByHeaderThenWeightAndEndsWithSentinel) {
  Literal* pa = lit(true, "scl_p", {app("scl_a")});
  Literal* npx = lit(false, "scl_p", {var(0)});
  Literal* pfx = lit(true, "scl_p", {app("scl_f", {var(0)})});
  Kernel::Clause* c = ClauseTestSupport::clause({pfx, pa, npx});
  SortedClauseLiterals table(c);

  ASSERT_EQ(3u, table.length());
  EXPECT_EQ(npx, table[0].literal);
  EXPECT_EQ(npx->header(), table[0].header);
  EXPECT_EQ(pa, table[1].literal);
  EXPECT_EQ(2u, table[1].weight);
  EXPECT_EQ(pfx, table[2].literal);
  EXPECT_EQ(3u, table[2].weight);
  EXPECT_EQ(SortedClauseLiterals::SENTINEL_HEADER, table[3].header);
  EXPECT_EQ(nullptr, table[3].literal);

  EXPECT_EQ(1u, table.lowerBound(pa->header(), 0));
  EXPECT_EQ(2u, table.lowerBound(pa->header(), 3));
  EXPECT_EQ(3u, table.lowerBound(pa->header(), 4));
  EXPECT_EQ(npx->header(), SortedClauseLiterals::header(pa, true));
  ClauseTestSupport::discard(c);
}

TEST(SortedClauseLiteralsTest, EmptyArrayAndDuplicates) {
  SortedClauseLiterals empty(nullptr, 0);
  EXPECT_EQ(0u, empty.length());
  EXPECT_EQ(SortedClauseLiterals::SENTINEL_HEADER, empty[0].header);
  EXPECT_EQ(0u, empty.lowerBound(0, 0));

  Literal* q = lit(true, "scl_q", {app("scl_a")});
  Literal* lits[] = {q, q};
  SortedClauseLiterals twice(lits, 2);
  ASSERT_EQ(2u, twice.length());
  EXPECT_EQ(q, twice[0].literal);
  EXPECT_EQ(q, twice[1].literal);
}
