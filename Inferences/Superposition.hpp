#ifndef INFERENCES_SUPERPOSITION_HPP
#define INFERENCES_SUPERPOSITION_HPP

#include <utility>

#include "Indexing/QueryResults.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Indexing {
class SuperpositionLHSIndex;
class SuperpositionSubtermIndex;
} // namespace Indexing
namespace Kernel {
class Literal;
}
namespace Saturation {
class Limits;
}

namespace Inferences {

// Superposition: from C | L[t] and D | l = r, where t is not a variable
// and theta is a most general unifier of t and l, derive
// L[r theta] theta | C theta | D theta, unless r theta is greater than
// l theta, or t lies only inside the smaller side of an oriented equality
// L, or the new literal is a trivial equation s = s.
//
// The premise takes part both ways: its subterms are rewritten with the
// left-hand sides found in the left-hand-side index (forward), and its own
// left-hand sides rewrite the subterms found in the subterm index
// (backward). Both indexes hold the selected literals of the active
// clauses, the premise too once it is active; a pairing of the premise with
// itself is made by the forward part only, so that it is built once.
//
// Each conclusion has the larger input type of its premises, the age of
// the older one plus 1, and counts as "Self superposition", "Forward
// superposition" or "Backward superposition". Pairs of clauses coloured
// left and right are skipped ("Inferences skipped due to colors"). Once the
// age limit is passed, a conclusion whose literals already weigh more than
// the weight limit is abandoned as early as that shows ("Discarded
// non-redundant clauses").
class Superposition : public GeneratingInferenceEngine {
public:
  Superposition() : _subtermIndex(nullptr), _lhsIndex(nullptr) {}

  // Requests the subterm index, then the left-hand-side index.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  // Releases them in the same order.
  void detach() override;

  // The forward conclusions, then the backward ones, over the premise's
  // selected literals in clause order; built as the caller draws them,
  // with the time charged to "superposition".
  Kernel::ClauseIterator generate(Kernel::Clause* premise) override;

  // The conclusion of rewriting rwTerm in rwLit of rwClause with the side
  // eqLHS of eqLit in eqClause under subst, or null when the pair gives
  // none. eqIsResult tells which side of subst the equation is on: the
  // result side when it came from the index (the rewritten clause is then
  // on the query side), the query side otherwise.
  static Kernel::Clause* buildConclusion(Kernel::Clause* rwClause, Kernel::Literal* rwLit, Kernel::TermList rwTerm,
                                         Kernel::Clause* eqClause, Kernel::Literal* eqLit, Kernel::TermList eqLHS,
                                         Indexing::ResultSubstitutionSP subst, bool eqIsResult,
                                         Saturation::Limits* limits);

  // A selected literal of the premise with one of its terms: a subterm to
  // rewrite (forward) or a left-hand side (backward).
  typedef std::pair<Kernel::Literal*, Kernel::TermList> LiteralTerm;
  // Such a term with one partner the index found for it.
  typedef std::pair<LiteralTerm, Indexing::TermQueryResult> Partner;

  struct RewriteableSubtermsFn {
    Lib::VirtualIterator<LiteralTerm> operator()(Kernel::Literal* lit) const;
  };
  struct ApplicableRewritesFn {
    Indexing::SuperpositionLHSIndex* index;
    Lib::VirtualIterator<Partner> operator()(const LiteralTerm& subterm) const;
  };
  struct ForwardResultFn {
    Kernel::Clause* premise;
    Saturation::Limits* limits;
    Kernel::Clause* operator()(const Partner& partner) const;
  };

  struct LHSSidesFn {
    Lib::VirtualIterator<LiteralTerm> operator()(Kernel::Literal* lit) const;
  };
  struct RewritableResultsFn {
    Indexing::SuperpositionSubtermIndex* index;
    Lib::VirtualIterator<Partner> operator()(const LiteralTerm& lhs) const;
  };
  struct BackwardResultFn {
    Kernel::Clause* premise;
    Saturation::Limits* limits;
    Kernel::Clause* operator()(const Partner& partner) const;
  };

private:
  Indexing::SuperpositionSubtermIndex* _subtermIndex;
  Indexing::SuperpositionLHSIndex* _lhsIndex;
};

} // namespace Inferences

#endif
