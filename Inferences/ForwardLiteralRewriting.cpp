/*
 * Tries the literals of a new clause in order and, for each, the kept rules whose literal
 * generalizes it. Every attempt starts from the unchanged clause, so when the performer keeps the
 * clause after a report, the search goes on with the next rule and may report again.
 */
#include "Inferences/ForwardLiteralRewriting.hpp"

#include <algorithm>

#include "Indexing/IndexType.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Indexing/RewriteRuleIndex.hpp"
#include "Inferences/ConclusionLiterals.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Ordering;

void ForwardLiteralRewriting::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  // Comes after the base call, because the request goes through the algorithm stored there.
  requestIndex(_index, Indexing::REWRITE_RULE_INDEX);
}

void ForwardLiteralRewriting::detach() {
  releaseIndex(_index, Indexing::REWRITE_RULE_INDEX);
  ForwardSimplificationEngine::detach();
}

void ForwardLiteralRewriting::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  Lib::TimeCounters counter(Lib::TimeCounters::FORWARD_LITERAL_REWRITING);
  Ordering& ordering = *Ordering::globalInstance();
  Shell::Statistics& statistics = *Lib::globalContext.statistics;

  for (unsigned i = 0; i < cl->length(); i++) {
    Literal* lit = (*cl)[i];
    // A positive literal is an instance of a rule literal, a negative one
    // the complement of such an instance.
    Indexing::SLQueryResultIterator rules = _index->getGeneralizations(lit, !lit->polarity(), true);
    while (rules.hasNext()) {
      Indexing::SLQueryResult r = rules.next();
      Clause* rule = r.clause;
      Clause* partner = _index->getPartner(rule);
      if (rule == cl || partner == cl) {
        continue;
      }
      // The rule's literal that was not matched: with rule p(X) | q(X) matched on p(X), p(a) turns
      // into ~q(a) and ~p(a) into q(a).
      Literal* other = (*rule)[0] == r.literal ? (*rule)[1] : (*rule)[0];
      if (lit->polarity()) {
        other = Literal::complementary(other);
      }
      Literal* resLit = r.substitution->applyToBoundResult(other);
      // The strict decrease keeps rewriting from running in circles; equal and incomparable
      // results are passed over too.
      if (ordering.compareLiterals(lit, resLit) != Ordering::GREATER) {
        continue;
      }
      if (!performer->willPerform(rule) || !performer->willPerform(partner)) {
        continue;
      }

      // With rule p | q and partner ~p | ~q, the partner resolves p away and the rule resolves ~p
      // away, so the polarity decides which one is recorded.
      Clause* premise = lit->polarity() ? partner : rule;
      Clause* secondPremise = lit->polarity() ? rule : partner;
      if (secondPremise == premise) {
        secondPremise = nullptr;
      }
      Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::FORWARD_LITERAL_REWRITING, cl, premise);
      Clause* result = withLiteralReplaced(cl, lit, resLit, inference, std::max(cl->inputType(), premise->inputType()));
      statistics.forwardLiteralRewrites++;
      performer->performWithPremises(premise, result, secondPremise);
      if (!performer->clauseKept()) {
        return;
      }
    }
  }
}

} // namespace Inferences
