#include <gtest/gtest.h>

#include <vector>

#include "Lib/StackRows.hpp"

using namespace Lib;

namespace {

std::vector<int> values(const StackRows& rows, size_t index) {
  StackRows::Row row = rows.row(index);
  return std::vector<int>(row.start, row.start + row.length);
}

} // namespace

TEST(StackRowsTest, RowsKeepTheirValuesAcrossGrowth) {
  StackRows rows;
  EXPECT_EQ(rows.addRow(), 0u);
  EXPECT_EQ(rows.addRow(), 1u);
  for (int i = 0; i < 20; i++) {
    rows.push(0, i);
  }
  rows.push(1, 5);
  // Growing the row array moves every row.
  for (size_t i = 2; i < 40; i++) {
    EXPECT_EQ(rows.addRow(), i);
  }
  EXPECT_EQ(rows.rowCount(), 40u);
  std::vector<int> first;
  for (int i = 0; i < 20; i++) {
    first.push_back(i);
  }
  EXPECT_EQ(values(rows, 0), first);
  EXPECT_EQ(values(rows, 1), std::vector<int>{5});
  EXPECT_EQ(rows.row(39).length, 0u);
  rows.push(39, 7);
  rows.push(0, 20);
  EXPECT_EQ(values(rows, 39), std::vector<int>{7});
  EXPECT_EQ(rows.row(0).length, 21u);
}

TEST(StackRowsTest, CountsPairsPerRow) {
  StackRows rows;
  rows.addRow();
  rows.addRow();
  rows.push(0, 3);
  rows.push(0, 3);
  rows.push(1, 3);
  rows.push(0, -4);
  EXPECT_EQ(rows.count(0, 3), 2u);
  EXPECT_EQ(rows.count(1, 3), 1u);
  EXPECT_EQ(rows.count(0, -4), 1u);
  EXPECT_EQ(rows.count(1, -4), 0u);
  EXPECT_EQ(values(rows, 0), (std::vector<int>{3, 3, -4}));
}
