/*
 * Compares two forward simplification engines on each clause while only the first one has an
 * effect. Both are run against a checking performer that records the premises they offer and
 * refuses every one. Differences are printed to standard output, then the first engine runs again
 * with the real performer. The checker is reused from clause to clause, so it must be reset before
 * the first pass and told when the second begins.
 */
#include "Test/CheckedFwSimplifier.hpp"

#include <iostream>

#include "Kernel/Clause.hpp"
#include "Lib/Exception.hpp"

namespace Test {

using Inferences::ForwardSimplificationEngine;
using Inferences::ForwardSimplificationPerformer;
using Kernel::Clause;

CheckedFwSimplifier::CheckedFwSimplifier(ForwardSimplificationEngine* first, ForwardSimplificationEngine* second)
    : _first(first), _second(second), _checker(new CheckingPerformer()) {}

CheckedFwSimplifier::~CheckedFwSimplifier() { delete _checker; }

void CheckedFwSimplifier::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  _first->attach(salg);
  _second->attach(salg);
}

// The base class is attached first and detached last, so both engines are attached only while this
// one is.
void CheckedFwSimplifier::detach() {
  _first->detach();
  _second->detach();
  ForwardSimplificationEngine::detach();
}

void CheckedFwSimplifier::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  _checker->reset(cl);
  _first->perform(cl, _checker);
  _checker->startSecondPass();
  _second->perform(cl, _checker);
  _checker->reportDifferences();
  _first->perform(cl, performer);
}

CheckedFwSimplifier::CheckingPerformer::CheckingPerformer()
    : _query(nullptr), _noDifference(true), _firstPass(true), _firstStack(8), _secondStack(8), _firstCount(0),
      _secondCount(0) {}

void CheckedFwSimplifier::CheckingPerformer::reset(Clause* query) {
  _query = query;
  _firstCount = 0;
  _secondCount = 0;
  _firstSet.reset();
  _firstStack.reset();
  _secondStack.reset();
  _noDifference = true;
  _firstPass = true;
}

// Engines are expected to ask willPerform first; since that refuses each premise, a call arriving
// here means an engine ignored the answer.
void CheckedFwSimplifier::CheckingPerformer::perform(Kernel::ClauseIterator, Clause*) {
  throw Lib::InvalidOperationException("perform method of CheckingPerformer should never be called");
}

// The first pass stores each premise as unmatched; the second marks it as matched or reports it
// straight away. Returning false throughout keeps the query clause from being simplified during
// the comparison.
bool CheckedFwSimplifier::CheckingPerformer::willPerform(Clause* premise) {
  if (_firstPass) {
    _firstCount++;
    _firstSet.insert(premise, false);
    _firstStack.push(premise);
    return false;
  }
  _secondCount++;
  _secondStack.push(premise);
  bool* matched = _firstSet.findPtr(premise);
  if (matched && !*matched) {
    *matched = true;
    return false;
  }
  reportPremise("-the second inference yielded premise that the first one did not", premise);
  return false;
}

void CheckedFwSimplifier::CheckingPerformer::reportDifferences() {
  // The first stack gives the unmatched premises in the order they were
  // offered; marking each as matched once reported reports it once.
  for (size_t i = 0; i < _firstStack.size(); i++) {
    bool& matched = _firstSet.get(_firstStack[i]);
    if (!matched) {
      matched = true;
      reportPremise("+the first inference yielded premise that the second one did not", _firstStack[i]);
    }
  }
  // The counts include repeated offers, while the map has one entry per premise. If the first
  // engine offers A, A, B and the second A, B, every premise is matched and only the counts 3:2
  // show the difference.
  if (_firstCount != _secondCount) {
    startReport();
    std::cout << "first and second inference didn't come up with the same number of premises" << std::endl;
    std::cout << "first:second is " << _firstCount << ":" << _secondCount << std::endl;
  }
  // The full lists are printed after any difference, including one already reported during the
  // second pass.
  if (!_noDifference) {
    printStack("All results given by first:", _firstStack);
    printStack("All results given by second:", _secondStack);
  }
}

// Puts one blank line before the first message for a query and notes that a difference was found;
// later calls do nothing until the next reset.
void CheckedFwSimplifier::CheckingPerformer::startReport() {
  if (_noDifference) {
    std::cout << std::endl;
    _noDifference = false;
  }
}

void CheckedFwSimplifier::CheckingPerformer::reportPremise(const char* heading, Clause* premise) {
  startReport();
  std::cout << heading << std::endl;
  std::cout << "query:  " << _query->toString() << std::endl;
  std::cout << "result: " << premise->toString() << std::endl;
}

void CheckedFwSimplifier::CheckingPerformer::printStack(const char* heading, const Lib::Stack<Clause*>& premises) {
  std::cout << heading << std::endl;
  // Prints from the top of the stack, so the premise offered last comes first. Counting down from
  // size and using i - 1 keeps the unsigned index from wrapping on an empty stack.
  for (size_t i = premises.size(); i > 0; i--) {
    std::cout << premises[i - 1]->toString() << std::endl;
  }
}

} // namespace Test
