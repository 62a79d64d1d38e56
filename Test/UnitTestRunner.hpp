#ifndef TEST_UNIT_TEST_RUNNER_HPP
#define TEST_UNIT_TEST_RUNNER_HPP

#include <ostream>

#include "Lib/Stack.hpp"

namespace Test {

typedef void (*TestProc)();

// A named group of tests, each a name and a function without arguments,
// kept in the order they were added. The record belongs to its maker
// (typically a static object); the registry only points to it.
struct TestUnit {
  struct Test {
    const char* name;
    TestProc proc;
  };

  void addTest(const char* testName, TestProc proc) { tests.push({testName, proc}); }

  const char* name = nullptr;
  Lib::Stack<Test> tests;
};

class UnitTestRunnerTestAccess;

// The process-wide registry of test units, newest registration first, and
// the runner that prints each test's progress. A failing test ends the run
// by its exception.
class UnitTestRunner {
public:
  // Names the unit, empties its tests and puts it at the front.
  static void registerUnit(TestUnit* unit, const char* name);
  // The newest unit of that name, or null.
  static TestUnit* findUnit(const char* name);
  static void printUnitNames(std::ostream& out);
  static void runUnit(TestUnit* unit, std::ostream& out);
  // Every unit, newest first, with an empty line between units.
  static void runAll(std::ostream& out);
  // Runs the newest unit of that name; false when there is none.
  static bool runUnitByName(const char* name, std::ostream& out);

private:
  friend class UnitTestRunnerTestAccess;
  // Made on first use, freed at exit; the front is the top.
  static Lib::Stack<TestUnit*>& registry();
};

} // namespace Test

#endif
