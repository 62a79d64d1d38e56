#include "Indexing/CodeTreeSubsumptionIndex.hpp"

#include "Lib/IteratorCore.hpp"
#include "Lib/Recycler.hpp"
#include "Lib/TimeCounters.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Indexing {

using Kernel::Clause;

// One query's answers, drawn from a clause search one at a time. The
// search comes from a process-wide spare list and goes back there when the
// iterator goes.
//
// Invariant: when ready, clause is the next answer (null when there are no
// more) and resolvedLiteral its resolved query literal (-1 for a
// subsumption).
class CodeTreeSubsumptionIndex::ClauseSResIterator : public Lib::IteratorCore<ClauseSResQueryResult> {
public:
  ClauseSResIterator(ClauseCodeTree* tree, Clause* query, bool resolution)
      : _clause(nullptr), _resolvedLiteral(-1), _ready(false),
        _search(Lib::Recycler<ClauseCodeTree::ClauseSearch>::take()) {
    try {
      _search->init(tree, query, resolution);
    } catch (...) {
      giveBackSearch();
      throw;
    }
  }

  ~ClauseSResIterator() override { giveBackSearch(); }

  bool hasNext() override {
    if (!_ready) {
      _ready = true;
      _clause = _search->next(_resolvedLiteral);
    }
    return _clause != nullptr;
  }

  ClauseSResQueryResult next() override {
    _ready = false;
    if (_resolvedLiteral == -1) {
      return ClauseSResQueryResult(_clause);
    }
    return ClauseSResQueryResult(_clause, static_cast<unsigned>(_resolvedLiteral));
  }

private:
  void giveBackSearch() {
    _search->deinit();
    Lib::Recycler<ClauseCodeTree::ClauseSearch>::giveBack(_search);
  }

  Clause* _clause;
  int _resolvedLiteral;
  bool _ready;
  ClauseCodeTree::ClauseSearch* _search;
};

void CodeTreeSubsumptionIndex::handleClause(Clause* c, bool adding) {
  Lib::TimeCounters tc(Lib::TimeCounters::FW_SUBSUMPTION_INDEX_MAINTENANCE);
  if (adding) {
    _tree.insert(c);
  } else {
    _tree.remove(c);
  }
}

ClauseSResResultIterator CodeTreeSubsumptionIndex::getSubsumingOrSResolvingClauses(Clause* query, bool resolution) {
  if (_tree.isEmpty()) {
    return ClauseSResResultIterator::getEmpty();
  }
  return ClauseSResResultIterator(new ClauseSResIterator(&_tree, query, resolution));
}

} // namespace Indexing
