/*
 * Rewrites a clause with kept unit equations, one literal and one subterm at a time. For each new
 * subterm, perform asks the index for equations with a matching side, then applies the ordering
 * test, the optional redundancy check and the performer's veto before it builds a replacement. The
 * performer decides whether the clause is given up, and perform stops as soon as it is. attach
 * must come first, because it supplies the index.
 */
#include "Inferences/ForwardDemodulation.hpp"

#include <algorithm>

#include "Indexing/DemodulationLHSIndex.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Inferences/ConclusionLiterals.hpp"
#include "Inferences/DemodulationSteps.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Indexing::TermQueryResult;
using Kernel::Clause;
using Kernel::EqHelper;
using Kernel::Literal;
using Kernel::Ordering;
using Kernel::TermList;

namespace {

// The first probe: the word without its two tag bits (a term's address;
// the capacities are prime, so aligned addresses still spread).
struct TermListHash {
  static unsigned hash(TermList t) { return static_cast<unsigned>(t.content() >> 2); }
};
// The step, needed only on a collision.
struct TermListStepHash {
  static unsigned hash(TermList t) { return Lib::Hash::hash(t.content()); }
};

// The subterms of one clause tried so far; shared terms are unique, so the
// term word tells distinct subterms apart. Only membership is asked, and
// the table grows by its count alone, so the hashes affect nothing else.
typedef Lib::DHMap<TermList, bool, TermListHash, TermListStepHash> SubtermSet;

// Shared terms are unique, so equal words mean identical sides.
bool isTrivialEquation(const Literal* l) {
  return l->isEquality() && l->polarity() && *l->nthArgument(0) == *l->nthArgument(1);
}

} // namespace

void ForwardDemodulation::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::DEMODULATION_LHS_INDEX);
  // Read once here, so a later change of the option has no effect until the next attach; the
  // redundancy option is read on each perform.
  _preorderedOnly = Lib::globalContext.options->forwardDemodulation() == Shell::Options::Demodulation::PREORDERED;
}

void ForwardDemodulation::detach() {
  releaseIndex(_index, Indexing::DEMODULATION_LHS_INDEX);
  ForwardSimplificationEngine::detach();
}

void ForwardDemodulation::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  Lib::TimeCounters counter(Lib::TimeCounters::FORWARD_DEMODULATION);
  static SubtermSet attempted;
  attempted.reset();
  Ordering& ordering = *Ordering::globalInstance();
  bool redundancyCheck = Lib::globalContext.options->demodulationRedundancyCheck();
  Shell::Statistics& statistics = *Lib::globalContext.statistics;

  unsigned length = cl->length();
  for (unsigned i = 0; i < length; i++) {
    Literal* lit = (*cl)[i];
    Kernel::NonVariableIterator subterms(lit);
    while (subterms.hasNext()) {
      TermList trm = subterms.next();
      if (!attempted.insert(trm, true)) {
        // The subterms below were tried when this term was first met, so the walk skips them too.
        // In p(f(a)) | q(f(a)), the second f(a) is passed over together with its a.
        subterms.right();
        continue;
      }
      Indexing::TermQueryResultIterator rewrites = _index->getGeneralizations(trm, true);
      while (rewrites.hasNext()) {
        TermQueryResult r = rewrites.next();
        TermList rhsS = demodulatorRhsInstance(*r.substitution, true, r.term, EqHelper::otherSide(r.literal, r.term), trm);

        // An equation with a fixed order needs no comparison, since instances keep its direction.
        // Others are judged per instance: f(x,y) = f(y,x) may rewrite f(b,a) to f(a,b) only if
        // f(b,a) is greater. Demanding strictly GREATER keeps such an equation from rewriting back
        // and forth.
        Literal::ArgumentOrder order = r.literal->argumentOrder();
        if (order != Literal::ArgumentOrder::GREATER && order != Literal::ArgumentOrder::LESS &&
            (_preorderedOnly || ordering.compareTerms(trm, rhsS) != Ordering::GREATER)) {
          continue;
        }
        if (redundancyCheck && !passesRedundancyCheck(cl, lit, trm, rhsS, ordering)) {
          continue;
        }
        // Asked before the new literal, inference and clause are built, so a refusal costs little.
        if (!performer->willPerform(r.clause)) {
          continue;
        }

        Literal* resLit = EqHelper::replace(lit, trm, rhsS);
        // Example: f(x) = x turns f(a) = a into a = a. Passing null offers deletion without a
        // replacement; if the performer keeps the clause, the same rewrite is offered below as an
        // ordinary result.
        if (isTrivialEquation(resLit)) {
          statistics.forwardDemodulationsToEqTaut++;
          performer->performWithPremises(r.clause, nullptr);
          if (!performer->clauseKept()) {
            return;
          }
        }
        Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::FORWARD_DEMODULATION, cl, r.clause);
        // The result takes the larger of the two premises' input types.
        Clause* result = withLiteralReplaced(cl, lit, resLit, inference, std::max(cl->inputType(), r.clause->inputType()));
        statistics.forwardDemodulations++;
        performer->performWithPremises(r.clause, result);
        // While the clause is kept, the search goes on with further equations and subterms of the
        // original clause, not of the result.
        if (!performer->clauseKept()) {
          return;
        }
      }
    }
  }
}

} // namespace Inferences
