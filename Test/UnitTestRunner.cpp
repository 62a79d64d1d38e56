/*
 * Keeps a process-wide stack of pointers to test units and runs their tests, printing progress as
 * it goes. Registration pushes on top, and lookup, listing and the full run walk from the top
 * down, so a newer unit hides an older one of the same name. Within a unit the tests run in the
 * order they were added.
 */
#include "Test/UnitTestRunner.hpp"

#include <cstring>

namespace Test {

// The static local is built on the first call, so units registered by static constructors in other
// files find it ready.
Lib::Stack<TestUnit*>& UnitTestRunner::registry() {
  static Lib::Stack<TestUnit*> units;
  return units;
}

void UnitTestRunner::registerUnit(TestUnit* unit, const char* name) {
  unit->name = name;
  unit->tests.reset();
  registry().push(unit);
}

TestUnit* UnitTestRunner::findUnit(const char* name) {
  const Lib::Stack<TestUnit*>& units = registry();
  for (size_t i = units.size(); i > 0; i--) {
    if (std::strcmp(units[i - 1]->name, name) == 0) {
      return units[i - 1];
    }
  }
  return nullptr;
}

void UnitTestRunner::printUnitNames(std::ostream& out) {
  const Lib::Stack<TestUnit*>& units = registry();
  for (size_t i = units.size(); i > 0; i--) {
    out << units[i - 1]->name << '\n';
  }
}

void UnitTestRunner::runUnit(TestUnit* unit, std::ostream& out) {
  out << "Testing unit " << unit->name << ":" << std::endl;
  if (unit->tests.size() == 0) {
    out << "No tests in this unit" << std::endl;
    return;
  }
  for (size_t i = 0; i < unit->tests.size(); i++) {
    const TestUnit::Test& test = unit->tests[i];
    // Flushed before the call, so a test that ends the process is still named.
    out << "Test " << test.name << "... " << std::flush;
    test.proc();
    out << "OK" << std::endl;
  }
}

void UnitTestRunner::runAll(std::ostream& out) {
  const Lib::Stack<TestUnit*>& units = registry();
  for (size_t i = units.size(); i > 0; i--) {
    if (i != units.size()) {
      out << std::endl;
    }
    runUnit(units[i - 1], out);
  }
}

bool UnitTestRunner::runUnitByName(const char* name, std::ostream& out) {
  TestUnit* unit = findUnit(name);
  if (!unit) {
    return false;
  }
  runUnit(unit, out);
  return true;
}

} // namespace Test
