#ifndef INFERENCES_SL_QUERY_BACKWARD_SUBSUMPTION_HPP
#define INFERENCES_SL_QUERY_BACKWARD_SUBSUMPTION_HPP

#include "Indexing/QueryResults.hpp"
#include "Inferences/BwSimplificationRecord.hpp"
#include "Inferences/InferenceEngine.hpp"

namespace Indexing {
class SimplifyingLiteralIndex;
}

namespace Inferences {

// Backward subsumption: finds the kept clauses D that a new clause C
// subsumes (one substitution maps the literals of C onto distinct literals
// of D) so that they can be removed. Candidates come from the simplifying
// literal index: for the empty clause every kept clause, for a unit clause
// every clause holding an instance of its literal, and for longer clauses
// the clauses holding an instance of C's heaviest literal, each tried once
// and confirmed by the clause matcher with distinct literals.
//
// With unitOnly, clauses of two or more literals subsume nothing. The
// records name the subsumed clause with no replacement, the clause found
// last first; "Backward subsumptions" rises by their number.
class SLQueryBackwardSubsumption : public BackwardSimplificationEngine {
public:
  explicit SLQueryBackwardSubsumption(bool unitOnly) : _unitOnly(unitOnly), _index(nullptr) {}

  bool byUnitsOnly() const { return _unitOnly; }

  // Requests the simplifying literal index.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* premise, BwSimplificationRecordIterator& simplifications) override;

  struct ClauseToBwSimplRecordFn {
    BwSimplificationRecord operator()(Kernel::Clause* c) const { return BwSimplificationRecord(c); }
  };
  struct ClauseExtractorFn {
    Kernel::Clause* operator()(const Indexing::SLQueryResult& r) const { return r.clause; }
  };

private:
  // The clauses of the results other than the premise, each once.
  static void collectClauses(Indexing::SLQueryResultIterator results, Kernel::Clause* premise,
                             BwSimplificationRecordIterator& simplifications);
  // The records of the clauses that the premise of two or more literals
  // subsumes.
  void subsumedByLongClause(Kernel::Clause* premise, BwSimplificationRecordIterator& simplifications);

  bool _unitOnly;
  Indexing::SimplifyingLiteralIndex* _index;
};

} // namespace Inferences

#endif
