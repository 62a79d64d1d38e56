#ifndef SATURATION_SPLITTER_HPP
#define SATURATION_SPLITTER_HPP

#include "Kernel/ClauseIterator.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Lib {
class IntDisjointSets;
}

namespace Saturation {

class SaturationAlgorithm;

// What the saturation loop asks of a splitter. The algorithm owns at most
// one and calls, through these hooks: onNewClause for every new clause
// before anything else looks at it; doSplitting for a clause after its
// forward simplification (or at its activation with split_at_activation),
// where true means the clause was replaced and is dropped; handleEmptyClause
// for every empty clause that is no refutation by itself (true: the
// splitter took it); onClauseReduction for every clause simplified away;
// onAllProcessed each time the unprocessed clauses have run out. Apart from
// doSplitting every hook does nothing by default.
class Splitter {
public:
  Splitter() : _salg(nullptr) {}
  Splitter(const Splitter&) = delete;
  Splitter& operator=(const Splitter&) = delete;
  virtual ~Splitter() {}

  // Called when saturation starts.
  void init(SaturationAlgorithm* salg) { _salg = salg; }

  virtual bool doSplitting(Kernel::Clause* cl) = 0;
  virtual bool handleEmptyClause(Kernel::Clause* cl);
  // The one-premise form: nothing for a null premise, else the sequence
  // form with that premise alone.
  virtual void onClauseReduction(Kernel::Clause* cl, Kernel::Clause* premise, Kernel::Clause* replacement);
  virtual void onClauseReduction(Kernel::Clause* cl, Kernel::ClauseIterator premises, Kernel::Clause* replacement);
  virtual void onNewClause(Kernel::Clause* cl);
  virtual void onAllProcessed();
  // Not with split_input_only for a non-input clause; with split_goal_only
  // only for conjecture clauses.
  virtual bool canSplit(Kernel::Clause* cl);

  // The option split_positive.
  static bool splitPositive();

protected:
  // One step of grouping a clause's literals into components: literal
  // `index` joins, for each of its variables left to right, the literal in
  // which that variable was first met (`firstMet`, filled on the way).
  static void joinSharedVariables(Kernel::Literal* l, int index, Lib::IntDisjointSets& sets,
                                  Lib::DHMap<unsigned, int>& firstMet);

  SaturationAlgorithm* _salg;
};

} // namespace Saturation

#endif
