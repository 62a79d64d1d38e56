#include <gtest/gtest.h>

#include "Lib/Exception.hpp"
#include "Lib/SortedNameTable.hpp"

using namespace Lib;

namespace {
// Byte order: upper case and '_' before lower case, a prefix before its
// extensions, and a byte above 127 after every ASCII one.
const char* const names[] = {"Zeta", "_x", "age", "age_weight", "bd", "selection", "\xc3\xa9t\xc3\xa9"};
const SortedNameTable table(names, sizeof(names) / sizeof(names[0]));
} // namespace

TEST(SortedNameTableTest, FindsEveryEntry) {
  for (int i = 0; i < static_cast<int>(sizeof(names) / sizeof(names[0])); i++) {
    EXPECT_EQ(table.find(names[i]), i) << names[i];
    EXPECT_EQ(table.indexOf(names[i]), i) << names[i];
  }
}

TEST(SortedNameTableTest, AbsentNames) {
  const char* absent[] = {"", "A", "ag", "age_", "b", "bdd", "zzz", "\xff"};
  for (const char* name : absent) {
    EXPECT_EQ(table.find(name), -1) << name;
    EXPECT_THROW(table.indexOf(name), ValueNotFoundException) << name;
  }
  const SortedNameTable empty(nullptr, 0);
  EXPECT_EQ(empty.find("age"), -1);
  try {
    empty.indexOf("age");
    FAIL() << "indexOf of an absent name returned";
  } catch (const ValueNotFoundException& e) {
    EXPECT_EQ(e.message(), "");
  }
}
