#ifndef INFERENCES_FORWARD_SUBSUMPTION_AND_RESOLUTION_HPP
#define INFERENCES_FORWARD_SUBSUMPTION_AND_RESOLUTION_HPP

#include "Inferences/InferenceEngine.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel
namespace Indexing {
class FwSubsSimplifyingLiteralIndex;
class SortedClauseLiterals;
class UnitClauseSimplifyingLiteralIndex;
} // namespace Indexing

namespace Inferences {

class ForwardSimplificationPerformer;

// Forward subsumption by literal queries, optionally with subsumption
// resolution: a new clause cl is deleted when a kept clause C maps onto
// distinct literals of cl under one substitution, and shortened by a
// literal L when C maps onto literals of cl and at least once onto the
// complement of L.
//
// Kept unit clauses are found in the unit-clause index, longer ones through
// the one literal of each that the forward-subsumption index holds. Every
// candidate clause met during one call is examined once: it is linked to
// its match record through the clause aux value of the call's pass.
//
// perform uses static storage and the clause aux values: it is not
// re-entrant and excludes every other user of the aux values while it runs.
class ForwardSubsumptionAndResolution : public ForwardSimplificationEngine {
public:
  explicit ForwardSubsumptionAndResolution(bool subsumptionResolution)
      : _unitIndex(nullptr), _fwIndex(nullptr), _subsumptionResolution(subsumptionResolution) {}

  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;

  // cl without the first occurrence of resLit (which must be one of its
  // literals), by subsumption resolution of cl with baseClause: premises
  // cl then baseClause, the larger input type, cl's age, no propositional
  // part. Counts nothing.
  static Kernel::Clause* buildResolvent(Kernel::Clause* cl, Kernel::Literal* resLit, Kernel::Clause* baseClause);

  // The literals of the clause being simplified onto which each literal of
  // one candidate clause matches.
  //
  // Invariant: matches[j] lists the literals that candidate literal j
  // matches onto (same header); unmatched is the number of empty lists.
  struct CandidateMatches {
    explicit CandidateMatches(Kernel::Clause* candidate);
    ~CandidateMatches();
    CandidateMatches(const CandidateMatches&) = delete;
    CandidateMatches& operator=(const CandidateMatches&) = delete;

    // Fills the lists from the sorted literals of the clause being
    // simplified.
    void fillInMatches(const Indexing::SortedClauseLiterals& sorted);

    Kernel::Clause* candidate;
    unsigned unmatched;
    Kernel::ClauseMatcher::LiteralList** matches;
  };

  typedef Lib::Stack<CandidateMatches*> CandidateStack;

  // Whether the candidate of m removes resLit from cl by subsumption
  // resolution.
  static bool checkSubsumptionResolution(Kernel::Clause* cl, CandidateMatches* m, Kernel::Literal* resLit);

  // Whether a fully matched record of the stack subsumes cl, the newest
  // first.
  static bool isSubsumedByAny(Kernel::Clause* cl, const CandidateStack& candidates);

private:
  // Steps of perform; each answers whether cl is still kept.
  bool unitSubsumption(Kernel::Clause* cl, ForwardSimplificationPerformer* performer);
  bool multiLiteralSubsumption(Kernel::Clause* cl, const Indexing::SortedClauseLiterals& sorted,
                               ForwardSimplificationPerformer* performer);
  bool subsumptionResolution(Kernel::Clause* cl, const Indexing::SortedClauseLiterals& sorted,
                             ForwardSimplificationPerformer* performer);
  // Reports the resolvent of cl by premise at resLit.
  static bool reportResolvent(Kernel::Clause* cl, Kernel::Literal* resLit, Kernel::Clause* premise,
                              ForwardSimplificationPerformer* performer);
  // The record of a candidate not met yet in this call, made, linked and
  // filled in.
  static CandidateMatches* newCandidate(Kernel::Clause* c, const Indexing::SortedClauseLiterals& sorted);
  static CandidateStack& candidates();

  Indexing::UnitClauseSimplifyingLiteralIndex* _unitIndex;
  Indexing::FwSubsSimplifyingLiteralIndex* _fwIndex;
  bool _subsumptionResolution;
};

} // namespace Inferences

#endif
