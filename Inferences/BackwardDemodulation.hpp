#ifndef INFERENCES_BACKWARD_DEMODULATION_HPP
#define INFERENCES_BACKWARD_DEMODULATION_HPP

#include <utility>

#include "Indexing/QueryResults.hpp"
#include "Inferences/BwSimplificationRecord.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/DHMultiset.hpp"
#include "Lib/SmartPtr.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel
namespace Indexing {
class DemodulationSubtermIndex;
}

namespace Inferences {

// Backward demodulation: a new unit clause l = r rewrites every kept
// clause D that contains an instance t = l.theta of a demodulator side l
// with t greater than r.theta, replacing t by r.theta throughout the
// literal of D it was found in. A rewritten literal that becomes a
// trivial equation s = s removes D without replacement.
//
// The candidates are the instances of the sides in the demodulation
// subterm index. One call yields at most one record per clause, the first
// one found; the records are computed before perform returns, in the order
// they were found.
class BackwardDemodulation : public BackwardSimplificationEngine {
public:
  typedef Lib::DHMultiset<Kernel::Clause*> ClauseSet;
  typedef Lib::SmartPtr<ClauseSet> ClauseSetHandle;
  // A demodulator side and one of its instances in the index.
  typedef std::pair<Kernel::TermList, Indexing::TermQueryResult> Rewritable;

  BackwardDemodulation() : _index(nullptr) {}

  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* premise, BwSimplificationRecordIterator& simplifications) override;

  // A side to its instances in the index, with substitutions.
  struct RewritableClausesFn {
    explicit RewritableClausesFn(Indexing::DemodulationSubtermIndex* index) : index(index) {}
    Lib::VirtualIterator<Rewritable> operator()(Kernel::TermList lhs) const;
    Indexing::DemodulationSubtermIndex* index;
  };

  // An instance to the record of its rewriting, or to a record without a
  // clause when it gives none. Copies share the set of the clauses already
  // given a record.
  struct ResultFn {
    ResultFn(Kernel::Clause* premise, ClauseSetHandle removed);
    BwSimplificationRecord operator()(const Rewritable& rewritable) const;
    Kernel::Clause* premise;
    Kernel::Literal* equation;
    ClauseSetHandle removed;
  };

  struct RemovedIsNonzeroFn {
    bool operator()(const BwSimplificationRecord& record) const { return record.toRemove != nullptr; }
  };

private:
  Indexing::DemodulationSubtermIndex* _index;
};

} // namespace Inferences

#endif
