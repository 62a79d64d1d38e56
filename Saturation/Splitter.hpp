#ifndef SATURATION_SPLITTER_HPP
#define SATURATION_SPLITTER_HPP

#include "Kernel/ClauseIterator.hpp"
#include "Lib/DArray.hpp"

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
  // Variable number to the index of the literal of one clause in which it
  // was met first. The cells are indexed by the variable number (variables
  // are numbered densely from 0) and grow to the largest one met; a cell
  // counts only when its stamp is the current one, so emptying the map
  // between clauses is one increment.
  class VariableMap {
  public:
    VariableMap() : _cells(0), _stamp(1) {}
    void reset();
    // True, with the variable now mapped to `index`, when it was not mapped
    // yet; otherwise false with `first` set to its literal.
    bool mapOrGet(unsigned var, int index, int& first) {
      if (var >= _cells.size()) {
        _cells.expand(var + 1);
      }
      Cell& cell = _cells[var];
      if (cell.stamp != _stamp) {
        cell.stamp = _stamp;
        cell.index = index;
        return true;
      }
      first = cell.index;
      return false;
    }

  private:
    struct Cell {
      unsigned stamp;
      int index;
    };
    Lib::DArray<Cell> _cells;
    unsigned _stamp;
  };

  // One step of grouping a clause's literals into components: literal
  // `index` joins, for each of its variables left to right, the literal in
  // which that variable was first met (`firstMet`, filled on the way).
  static void joinSharedVariables(Kernel::Literal* l, int index, Lib::IntDisjointSets& sets,
                                  VariableMap& firstMet);

  SaturationAlgorithm* _salg;
};

} // namespace Saturation

#endif
