/*
 * Compares the quoting helpers with fixed texts: one test covers names written bare or in single
 * quotes, the other names that already carry stored quotes.
 */
#include <gtest/gtest.h>

#include "Shell/TptpNames.hpp"

using Shell::TptpNames;

TEST(TptpNamesTest, QuotesOnlyWhatTptpWouldNotReadBack) {
  struct Row {
    const char* name;
    const char* text;
  } rows[] = {
      {"p", "p"},
      {"a_1Zb", "a_1Zb"},
      {"12", "12"},
      {"X", "'X'"},
      {"1a", "'1a'"},
      {"Ax 1", "'Ax 1'"},
      {"it's", "'it\\'s'"},
      {"a\\b", "'a\\\\b'"},
      {"$true", "'$true'"},
      {"", "''"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TptpNames::quoteIfNeeded(row.name), row.text) << row.name;
  }
  EXPECT_EQ(TptpNames::quote("problem.p"), "'problem.p'");
  EXPECT_EQ(TptpNames::quote("d'x\\y"), "'d\\'x\\\\y'");
}

TEST(TptpNamesTest, StoredWrappingIsTakenOffFirst) {
  // The outer pair is taken off, leaving it's, and the inner quote is then escaped.
  EXPECT_EQ(TptpNames::symbol("'it's'"), "'it\\'s'");
  EXPECT_EQ(TptpNames::symbol("'Ax 1'"), "'Ax 1'");
  EXPECT_EQ(TptpNames::symbol("f"), "f");
  EXPECT_EQ(TptpNames::unwrapStored("'X'"), "X");
  // A lone quote is no pair, so it stays.
  EXPECT_EQ(TptpNames::unwrapStored("'"), "'");
}
