/*
 * Runs up to three searches on a new clause and leaves as soon as the performer drops it: kept
 * units that subsume it, longer kept clauses that subsume it, then, if enabled, both kinds again
 * for removing one literal. The second search leaves a match record for each candidate it meets,
 * also for those that fail, and the third goes through these records before it queries for
 * candidates not yet met. Aux values mark the clauses already met, and a scope guard in perform
 * frees the records at the end.
 */
#include "Inferences/ForwardSubsumptionAndResolution.hpp"

#include <algorithm>

#include "Indexing/FwSubsSimplifyingLiteralIndex.hpp"
#include "Indexing/SortedClauseLiterals.hpp"
#include "Indexing/UnitClauseSimplifyingLiteralIndex.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralMatcher.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolArray.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Indexing::SLQueryResultIterator;
using Indexing::SortedClauseLiterals;
using Kernel::Clause;
using Kernel::ClauseMatcher;
using Kernel::Literal;
using Kernel::LiteralMatcher;

namespace {

typedef ClauseMatcher::LiteralList LiteralList;

// Frees every candidate record of the call when the call ends, also when
// an exception passes, leaving the static stack empty for the next call.
class CandidateRelease {
public:
  explicit CandidateRelease(ForwardSubsumptionAndResolution::CandidateStack& stack) : _stack(stack) {}
  CandidateRelease(const CandidateRelease&) = delete;
  CandidateRelease& operator=(const CandidateRelease&) = delete;
  ~CandidateRelease() {
    while (_stack.isNonEmpty()) {
      delete _stack.pop();
    }
  }

private:
  ForwardSubsumptionAndResolution::CandidateStack& _stack;
};

Shell::Statistics& statistics() { return *Lib::globalContext.statistics; }

} // namespace

void ForwardSubsumptionAndResolution::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  // The base call above must come first, since requests go through the algorithm it stores. If the
  // second request throws, the first index stays held and detach gives it back.
  requestIndex(_unitIndex, Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX);
  requestIndex(_fwIndex, Indexing::FW_SUBS_SIMPLIFYING_LITERAL_INDEX);
}

void ForwardSubsumptionAndResolution::detach() {
  releaseIndex(_unitIndex, Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX);
  releaseIndex(_fwIndex, Indexing::FW_SUBS_SIMPLIFYING_LITERAL_INDEX);
  ForwardSimplificationEngine::detach();
}

Clause* ForwardSubsumptionAndResolution::buildResolvent(Clause* cl, Literal* resLit, Clause* baseClause) {
  unsigned length = cl->length();
  Literal* const* literals = cl->literals();
  // Checked before anything is allocated: the result has room for length - 1 literals, and with no
  // literal to skip the copy loop would write one too many.
  if (std::find(literals, literals + length, resLit) == literals + length) {
    throw Lib::InvalidOperationException("The resolved literal is not a literal of the clause.");
  }
  Kernel::Inference* inference = new Kernel::Inference2(Kernel::Inference::SUBSUMPTION_RESOLUTION, cl, baseClause);
  Kernel::Unit::InputType inputType = std::max(cl->inputType(), baseClause->inputType());
  Clause* result = new (length - 1) Clause(length - 1, inputType, inference);
  unsigned next = 0;
  bool skipped = false;
  for (unsigned i = 0; i < length; i++) {
    Literal* l = literals[i];
    // Skips one occurrence only: removing p from p | q | p leaves q | p, which fills the length -
    // 1 slots exactly.
    if (!skipped && l == resLit) {
      skipped = true;
      continue;
    }
    (*result)[next++] = l;
  }
  result->setAge(cl->age());
  return result;
}

// Every literal counts as unmatched until fillInMatches finds it a first match, so the lists have
// to start out null.
ForwardSubsumptionAndResolution::CandidateMatches::CandidateMatches(Clause* candidate)
    : candidate(candidate), unmatched(candidate->length()),
      matches(candidate->length() ? Lib::PoolArray::create<LiteralList*>(candidate->length()) : nullptr) {}

// Reads the length from the candidate, which therefore has to outlive its record.
ForwardSubsumptionAndResolution::CandidateMatches::~CandidateMatches() {
  unsigned length = candidate->length();
  for (unsigned j = 0; j < length; j++) {
    LiteralList::destroy(matches[j]);
  }
  Lib::PoolArray::destroy(matches, length);
}

// Runs once per record, since a second run would push every match again. With candidate p(X) |
// q(X) and clause p(a) | p(b) | r, list 0 gets two literals, list 1 stays null and unmatched goes
// from 2 to 1.
void ForwardSubsumptionAndResolution::CandidateMatches::fillInMatches(const SortedClauseLiterals& sorted) {
  unsigned length = candidate->length();
  for (unsigned j = 0; j < length; j++) {
    Literal* base = (*candidate)[j];
    // The scan below stops only at a different header, so the sorted literals must end in an entry
    // whose header no literal has.
    unsigned header = base->header();
    // An instance is never lighter than its base, so the lighter entries of
    // the header can be passed over.
    for (unsigned e = sorted.lowerBound(header, base->weight()); sorted[e].header == header; e++) {
      Literal* instance = sorted[e].literal;
      if (!LiteralMatcher::matchLiterals(base, instance, false)) {
        continue;
      }
      if (!matches[j]) {
        unmatched--;
      }
      LiteralList::push(instance, matches[j]);
    }
  }
}

// Filters by single-literal matches before searching for one common substitution. Take p(X) | q(X)
// against ~p(a) | q(a) | r with resLit ~p(a): p(X) has no match but fits the complement p(a), q(X)
// has q(a), and X = a serves both, so ~p(a) can go.
bool ForwardSubsumptionAndResolution::checkSubsumptionResolution(Clause* cl, CandidateMatches* m, Literal* resLit) {
  Clause* c = m->candidate;
  unsigned length = c->length();
  if (length == 0) {
    return false;
  }
  if (m->unmatched != 0) {
    // Every literal without a match must go onto the complement of resLit.
    for (unsigned j = 0; j < length; j++) {
      if (!m->matches[j] && !LiteralMatcher::matchLiterals((*c)[j], resLit, true)) {
        return false;
      }
    }
  } else {
    bool complementable = false;
    for (unsigned j = 0; j < length && !complementable; j++) {
      complementable = LiteralMatcher::matchLiterals((*c)[j], resLit, true);
    }
    if (!complementable) {
      return false;
    }
  }
  // Passing false lets several candidate literals share one literal of the clause, whereas the
  // subsumption searches pass true and need distinct ones.
  return ClauseMatcher::findMatch(c->literals(), length, cl, m->matches, resLit, false);
}

bool ForwardSubsumptionAndResolution::isSubsumedByAny(Clause* cl, const CandidateStack& candidates) {
  for (size_t i = candidates.size(); i > 0; i--) {
    CandidateMatches* m = candidates[i - 1];
    if (m->unmatched == 0 &&
        ClauseMatcher::findMatch(m->candidate->literals(), m->candidate->length(), cl, m->matches, nullptr, true)) {
      return true;
    }
  }
  return false;
}

ForwardSubsumptionAndResolution::CandidateStack& ForwardSubsumptionAndResolution::candidates() {
  static CandidateStack stack(64);
  return stack;
}

ForwardSubsumptionAndResolution::CandidateMatches* ForwardSubsumptionAndResolution::newCandidate(
    Clause* c, const SortedClauseLiterals& sorted) {
  CandidateMatches* m = new CandidateMatches(c);
  // The record is pushed before it is filled, so that the release guard in perform frees it even
  // if matching throws. The aux link makes hasAux skip the clause for the rest of the call.
  c->setAux(m);
  candidates().push(m);
  m->fillInMatches(sorted);
  return m;
}

// Callers ask willPerform first, so no resolvent is built for a premise the performer refuses.
bool ForwardSubsumptionAndResolution::reportResolvent(Clause* cl, Literal* resLit, Clause* premise,
                                                      ForwardSimplificationPerformer* performer) {
  Clause* resolvent = buildResolvent(cl, resLit, premise);
  statistics().forwardSubsumptionResolution++;
  performer->performWithPremises(premise, resolvent);
  return performer->clauseKept();
}

bool ForwardSubsumptionAndResolution::unitSubsumption(Clause* cl, ForwardSimplificationPerformer* performer) {
  for (unsigned i = 0; i < cl->length(); i++) {
    SLQueryResultIterator units = _unitIndex->getGeneralizations((*cl)[i], false, false);
    while (units.hasNext()) {
      Clause* unit = units.next().clause;
      if (unit->hasAux()) {
        continue;
      }
      // Marks the unit as met without a record, because it can come back for another literal of
      // the clause.
      unit->setAux(nullptr);
      if (!performer->willPerform(unit)) {
        continue;
      }
      performer->performWithPremises(unit, nullptr);
      statistics().forwardSubsumed++;
      if (!performer->clauseKept()) {
        return false;
      }
    }
  }
  return true;
}

bool ForwardSubsumptionAndResolution::multiLiteralSubsumption(Clause* cl, const SortedClauseLiterals& sorted,
                                                              ForwardSimplificationPerformer* performer) {
  for (unsigned i = 0; i < cl->length(); i++) {
    SLQueryResultIterator results = _fwIndex->getGeneralizations((*cl)[i], false, false);
    while (results.hasNext()) {
      Clause* c = results.next().clause;
      if (c->hasAux()) {
        continue;
      }
      CandidateMatches* m = newCandidate(c, sorted);
      // A failed or refused candidate keeps its record on the stack for subsumptionResolution.
      if (m->unmatched != 0 || !ClauseMatcher::findMatch(c->literals(), c->length(), cl, m->matches, nullptr, true) ||
          !performer->willPerform(c)) {
        continue;
      }
      performer->performWithPremises(c, nullptr);
      statistics().forwardSubsumed++;
      if (!performer->clauseKept()) {
        return false;
      }
    }
  }
  return true;
}

bool ForwardSubsumptionAndResolution::subsumptionResolution(Clause* cl, const SortedClauseLiterals& sorted,
                                                            ForwardSimplificationPerformer* performer) {
  unsigned length = cl->length();
  for (unsigned i = 0; i < length; i++) {
    Literal* l = (*cl)[i];
    // Units are looked up by complement here without an aux check, since a unit already met while
    // subsuming is still to be tried for resolution.
    SLQueryResultIterator units = _unitIndex->getGeneralizations(l, true, false);
    while (units.hasNext()) {
      Clause* unit = units.next().clause;
      if (performer->willPerform(unit) && !reportResolvent(cl, l, unit, performer)) {
        return false;
      }
    }
  }

  CandidateStack& met = candidates();
  for (size_t k = met.size(); k > 0; k--) {
    CandidateMatches* m = met[k - 1];
    for (unsigned i = 0; i < length; i++) {
      Literal* l = (*cl)[i];
      if (checkSubsumptionResolution(cl, m, l) && performer->willPerform(m->candidate) &&
          !reportResolvent(cl, l, m->candidate, performer)) {
        return false;
      }
    }
  }

  for (unsigned i = 0; i < length; i++) {
    Literal* l = (*cl)[i];
    SLQueryResultIterator results = _fwIndex->getGeneralizations(l, true, false);
    while (results.hasNext()) {
      Clause* c = results.next().clause;
      // A candidate first met in this loop is checked against l alone, the literal whose
      // complement the query matched.
      if (c->hasAux()) {
        continue;
      }
      CandidateMatches* m = newCandidate(c, sorted);
      if (checkSubsumptionResolution(cl, m, l) && performer->willPerform(c) &&
          !reportResolvent(cl, l, c, performer)) {
        return false;
      }
    }
  }
  return true;
}

void ForwardSubsumptionAndResolution::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  if (cl->length() == 0) {
    return;
  }
  Lib::TimeCounters subsumptionTime(Lib::TimeCounters::FORWARD_SUBSUMPTION);
  // Must precede the first hasAux, so that marks left by an earlier call no longer count.
  Clause::raiseAuxPassStamp();
  CandidateRelease release(candidates());
  if (!unitSubsumption(cl, performer)) {
    return;
  }
  SortedClauseLiterals sorted(cl);
  if (!multiLiteralSubsumption(cl, sorted, performer)) {
    return;
  }
  subsumptionTime.stop();
  if (!_subsumptionResolution) {
    return;
  }
  Lib::TimeCounters resolutionTime(Lib::TimeCounters::FORWARD_SUBSUMPTION_RESOLUTION);
  // The answer is ignored because no step follows.
  subsumptionResolution(cl, sorted, performer);
}

} // namespace Inferences
