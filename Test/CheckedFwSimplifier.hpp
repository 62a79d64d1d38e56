#ifndef TEST_CHECKED_FW_SIMPLIFIER_HPP
#define TEST_CHECKED_FW_SIMPLIFIER_HPP

#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Clause;
}
namespace Saturation {
class SaturationAlgorithm;
}

namespace Test {

// A forward simplification engine that runs the engine under test (first)
// beside another one (second) and reports on standard output where the
// premises they offer for a clause differ; then only the first engine
// simplifies the clause for real.
//
// The two comparison passes go through a checking performer that declines
// every simplification and keeps the clause, so each engine offers every
// premise it finds and changes nothing. The engines are not owned; the
// checking performer is.
class CheckedFwSimplifier : public Inferences::ForwardSimplificationEngine {
public:
  class CheckingPerformer;

  CheckedFwSimplifier(Inferences::ForwardSimplificationEngine* first,
                      Inferences::ForwardSimplificationEngine* second);
  ~CheckedFwSimplifier() override;

  // Attaches (detaches) the first engine, then the second.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, Inferences::ForwardSimplificationPerformer* performer) override;

private:
  Inferences::ForwardSimplificationEngine* _first;
  Inferences::ForwardSimplificationEngine* _second;
  CheckingPerformer* _checker;
};

// Records the premises of the first pass in a set (each with a matched
// mark) and on a stack, matches the premises of the second pass against the
// set, and reports every premise that one pass offered and the other did
// not. Answers every willPerform with false and clauseKept with true.
class CheckedFwSimplifier::CheckingPerformer : public Inferences::ForwardSimplificationPerformer {
public:
  CheckingPerformer();

  // Starts the first pass for the query clause.
  void reset(Kernel::Clause* query);
  void startSecondPass() { _firstPass = false; }
  // The reports that need both passes.
  void reportDifferences();

  void perform(Kernel::ClauseIterator premises, Kernel::Clause* replacement) override;
  bool willPerform(Kernel::Clause* premise) override;
  bool clauseKept() override { return true; }

private:
  // Writes the empty line that precedes the first report of a call.
  void startReport();
  void reportPremise(const char* heading, Kernel::Clause* premise);
  static void printStack(const char* heading, const Lib::Stack<Kernel::Clause*>& premises);

  Kernel::Clause* _query;
  bool _noDifference;
  bool _firstPass;
  // Premises of the first pass -> matched by the second pass.
  Lib::DHMap<Kernel::Clause*, bool> _firstSet;
  Lib::Stack<Kernel::Clause*> _firstStack;
  Lib::Stack<Kernel::Clause*> _secondStack;
  unsigned _firstCount;
  unsigned _secondCount;
};

} // namespace Test

#endif
