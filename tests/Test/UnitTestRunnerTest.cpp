/*
 * Registers small units and compares the runner's output with exact text. The registry is shared
 * by the whole process, so the fixture empties it on both sides of each test. The test functions
 * append a mark to one shared string, which shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "Test/UnitTestRunner.hpp"

namespace Test {

// Empties the process-wide registry around each test.
class UnitTestRunnerTestAccess {
public:
  static void clear() { UnitTestRunner::registry().reset(); }
};

} // namespace Test

using Test::TestUnit;
using Test::UnitTestRunner;

namespace {

std::string calls;

void first() { calls += "1"; }
void second() { calls += "2"; }
void failing() {
  calls += "F";
  throw std::runtime_error("failed");
}

class UnitTestRunnerTest : public testing::Test {
protected:
  void SetUp() override {
    ::Test::UnitTestRunnerTestAccess::clear();
    calls.clear();
  }
  // The units are locals of the test body and are gone by now, so the registry must not carry
  // pointers to them into the next test.
  void TearDown() override { ::Test::UnitTestRunnerTestAccess::clear(); }
};

TEST_F(UnitTestRunnerTest, EmptyRegistryRunsNothing) {
  std::ostringstream out;
  UnitTestRunner::runAll(out);
  UnitTestRunner::printUnitNames(out);
  EXPECT_FALSE(UnitTestRunner::runUnitByName("any", out));
  EXPECT_EQ(UnitTestRunner::findUnit("any"), nullptr);
  EXPECT_EQ(out.str(), "");
}

TEST_F(UnitTestRunnerTest, UnitsRunNewestFirst) {
  TestUnit older;
  TestUnit empty;
  // Registration comes before addTest because registering a unit empties it.
  UnitTestRunner::registerUnit(&older, "older");
  older.addTest("one", first);
  older.addTest("two", second);
  UnitTestRunner::registerUnit(&empty, "empty");

  std::ostringstream all;
  UnitTestRunner::runAll(all);
  EXPECT_EQ(all.str(),
            "Testing unit empty:\nNo tests in this unit\n"
            "\n"
            "Testing unit older:\nTest one... OK\nTest two... OK\n");
  // Only the units run newest first; the tests inside a unit keep the order in which they were
  // added.
  EXPECT_EQ(calls, "12");

  std::ostringstream names;
  UnitTestRunner::printUnitNames(names);
  EXPECT_EQ(names.str(), "empty\nolder\n");

  std::ostringstream one;
  // The name is passed from a temporary string, so the lookup has to compare characters and not
  // the address of the literal.
  EXPECT_TRUE(UnitTestRunner::runUnitByName(std::string("older").c_str(), one));
  EXPECT_EQ(one.str(), "Testing unit older:\nTest one... OK\nTest two... OK\n");

  // a newer unit of the same name is found first; registering again empties a unit
  TestUnit same;
  UnitTestRunner::registerUnit(&same, "older");
  EXPECT_EQ(UnitTestRunner::findUnit("older"), &same);
  UnitTestRunner::registerUnit(&older, "older");
  EXPECT_EQ(older.tests.size(), 0u);
}

TEST_F(UnitTestRunnerTest, AThrowingTestEndsTheRun) {
  TestUnit unit;
  UnitTestRunner::registerUnit(&unit, "breaks");
  unit.addTest("one", first);
  unit.addTest("bad", failing);
  unit.addTest("two", second);
  std::ostringstream out;
  // The runner lets the exception through. The test's name is written before its function is
  // called, so the output ends with the one that failed, and "two" does not run.
  EXPECT_THROW(UnitTestRunner::runAll(out), std::runtime_error);
  EXPECT_EQ(out.str(), "Testing unit breaks:\nTest one... OK\nTest bad... ");
  EXPECT_EQ(calls, "1F");
}

} // namespace
