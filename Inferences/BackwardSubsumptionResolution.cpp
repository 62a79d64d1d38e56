/*
 * Finds clauses that a new premise can shorten by one literal and returns them with their
 * replacements. perform clears the checked set, then sends a unit premise to performByUnit and a
 * longer one to performByClause unless only units are allowed. performByClause picks one pivot
 * literal, draws candidates from the index in two passes, filters them by header counts and leaves
 * the final decision to ClauseMatcher. Both paths add to one PendingRecords list through
 * addRecord, and the list passes to a RecordListIterator at the end.
 */
#include "Inferences/BackwardSubsumptionResolution.hpp"

#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Inferences/ForwardSubsumptionAndResolution.hpp"
#include "Kernel/AlternativeLists.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralMatcher.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Indexing::SLQueryResult;
using Indexing::SLQueryResultIterator;
using Kernel::Clause;
using Kernel::ClauseMatcher;
using Kernel::Literal;
using Kernel::LiteralMatcher;

namespace {

typedef ClauseMatcher::LiteralList LiteralList;
typedef Lib::List<BwSimplificationRecord> RecordList;

struct Present {};

// The clauses already looked at in the current call.
Lib::DHMap<Clause*, Present>& checkedClauses() {
  // Being static, the map still holds the last call's clauses until perform resets it; without the
  // reset they would be skipped.
  static Lib::DHMap<Clause*, Present> checked;
  return checked;
}

// The headers of the premise's literals other than the pivot.
Lib::DHMap<unsigned, Present>& headerSet() {
  static Lib::DHMap<unsigned, Present> headers;
  return headers;
}

// Puts c into the checked set; false when it was there already.
bool firstLook(Clause* c) { return checkedClauses().insert(c, Present()); }

// Hands out the records of a list front to back, freeing each cell as its
// record is drawn and the rest with the core.
class RecordListIterator : public Lib::IteratorCore<BwSimplificationRecord> {
public:
  explicit RecordListIterator(RecordList* records) : _records(records) {}
  ~RecordListIterator() override { RecordList::destroy(_records); }

  bool hasNext() override { return _records != nullptr; }
  BwSimplificationRecord next() override { return RecordList::pop(_records); }

private:
  RecordList* _records;
};

// The records of one call until they are handed out. When an exception
// leaves the call, the records and their fresh replacements are freed.
class PendingRecords {
public:
  PendingRecords() : list(nullptr) {}
  PendingRecords(const PendingRecords&) = delete;
  PendingRecords& operator=(const PendingRecords&) = delete;
  ~PendingRecords() {
    while (list) {
      Clause* replacement = RecordList::pop(list).replacement;
      if (replacement) {
        replacement->destroyIfUnused();
      }
    }
  }

  // Empties this object, so that its destructor does not destroy replacements that have been
  // handed on.
  RecordList* takeOver() {
    RecordList* result = list;
    list = nullptr;
    return result;
  }

  RecordList* list;
};

// Whether d has a literal other than m with the header (or, with
// byPredicate, the predicate) `key`.
bool hasOtherLiteralWith(Clause* d, Literal* m, unsigned key, bool byPredicate) {
  for (unsigned k = 0; k < d->length(); k++) {
    Literal* n = (*d)[k];
    if (n != m && (byPredicate ? n->predicate() : n->header()) == key) {
      return true;
    }
  }
  return false;
}

} // namespace

void BackwardSubsumptionResolution::attach(Saturation::SaturationAlgorithm* salg) {
  BackwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::SIMPLIFYING_LITERAL_INDEX);
}

void BackwardSubsumptionResolution::detach() {
  releaseIndex(_index, Indexing::SIMPLIFYING_LITERAL_INDEX);
  BackwardSimplificationEngine::detach();
}

void BackwardSubsumptionResolution::addRecord(Clause* d, Literal* r, Clause* c, RecordList*& records) {
  Clause* resolvent = ForwardSubsumptionAndResolution::buildResolvent(d, r, c);
  RecordList::push(BwSimplificationRecord(d, resolvent), records);
  Lib::globalContext.statistics->backwardSubsumptionResolution++;
}

void BackwardSubsumptionResolution::performByUnit(Clause* premise, RecordList*& records) {
  // For the premise p(x), the clause ~p(a) | q becomes q. With ~p(a) | ~p(b) | q, only the first
  // instance returned is removed in this call.
  SLQueryResultIterator results = _index->getInstances((*premise)[0], true, false);
  while (results.hasNext()) {
    SLQueryResult result = results.next();
    if (firstLook(result.clause)) {
      addRecord(result.clause, result.literal, premise, records);
    }
  }
}

void BackwardSubsumptionResolution::performByClause(Clause* c, RecordList*& records) {
  unsigned n = c->length();
  unsigned pivot = 0;
  for (unsigned i = 1; i < n; i++) {
    if ((*c)[i]->weight() > (*c)[pivot]->weight()) {
      pivot = i;
    }
  }
  Literal* lm = (*c)[pivot];
  unsigned hm = lm->header();
  unsigned pm = lm->predicate();

  // The largest header (predicate) among the other literals that differs
  // from the pivot's, or the pivot's own when there is none.
  unsigned secondHeader = hm;
  unsigned secondPredicate = pm;
  bool otherHeader = false;
  bool otherPredicate = false;
  for (unsigned i = 0; i < n; i++) {
    Literal* l = (*c)[i];
    if (i == pivot) {
      continue;
    }
    // With pivot header 4 and other headers 4, 7, 9 and 2, the 4 is passed over, 7 is taken first,
    // 9 replaces it and 2 does not.
    if (l->header() != hm && (!otherHeader || l->header() > secondHeader)) {
      secondHeader = l->header();
      otherHeader = true;
    }
    if (l->predicate() != pm && (!otherPredicate || l->predicate() > secondPredicate)) {
      secondPredicate = l->predicate();
      otherPredicate = true;
    }
  }

  Lib::DHMap<unsigned, Present>& headers = headerSet();
  bool headersFilled = false;
  auto fillHeaders = [&]() {
    // The set depends only on c and the pivot, so it is filled for the first candidate that needs
    // it and then serves both passes. The reset clears the headers of an earlier premise.
    if (headersFilled) {
      return;
    }
    headers.reset();
    for (unsigned i = 0; i < n; i++) {
      if (i != pivot) {
        headers.insert((*c)[i]->header(), Present());
      }
    }
    headersFilled = true;
  };

  // Complementary pass: the pivot resolved against its instance m.
  SLQueryResultIterator complementary = _index->getInstances(lm, true, false);
  while (complementary.hasNext()) {
    SLQueryResult result = complementary.next();
    Literal* m = result.literal;
    Clause* d = result.clause;
    unsigned length = d->length();
    // firstLook is reached only by clauses that are long enough, and it records d even when a
    // later test rejects it, so the same-sign pass does not take d up again.
    if (d == c || length < n || !firstLook(d) || !hasOtherLiteralWith(d, m, secondHeader, false)) {
      continue;
    }
    fillHeaders();
    // With m set aside for the pivot, length - 1 literals are left to serve the other n - 1, so
    // length - n of them may have unwanted headers. With n = 3 and length = 5, at most two of the
    // four others may miss.
    unsigned slack = length - n;
    bool fits = true;
    for (unsigned k = 0; k < length && fits; k++) {
      Literal* l = (*d)[k];
      if (l == m || headers.find(l->header())) {
        continue;
      }
      if (slack == 0) {
        fits = false;
      } else {
        slack--;
      }
    }
    if (!fits) {
      continue;
    }
    Kernel::AlternativeLists alternatives(n);
    // Row i lists the literals of d that premise literal i may map onto. The pivot's row starts
    // with m, which it meets with opposite sign; the loop below adds its same-sign matches.
    alternatives.add(pivot, m);
    for (unsigned k = 0; k < length; k++) {
      Literal* l = (*d)[k];
      if (l != m && LiteralMatcher::matchLiterals(lm, l, false)) {
        alternatives.add(pivot, l);
      }
    }
    for (unsigned i = 0; i < n; i++) {
      if (i == pivot) {
        continue;
      }
      for (unsigned k = 0; k < length; k++) {
        if (LiteralMatcher::matchLiterals((*c)[i], (*d)[k], false)) {
          alternatives.add(i, (*d)[k]);
        }
      }
    }
    // Filled rows are not enough, since one substitution must serve them all: for p(x) | q(x)
    // against ~p(a) | q(b) each row has an entry, but x cannot be both a and b.
    if (alternatives.allNonEmpty() && ClauseMatcher::findMatch(c->literals(), n, d, alternatives.lists(), m, false)) {
      addRecord(d, m, c, records);
    }
  }

  // Same-sign pass: the pivot maps onto m, and some literal of the premise
  // is resolved against another literal of d.
  SLQueryResultIterator sameSign = _index->getInstances(lm, false, false);
  while (sameSign.hasNext()) {
    SLQueryResult result = sameSign.next();
    Literal* m = result.literal;
    Clause* d = result.clause;
    unsigned length = d->length();
    // The predicate is compared rather than the header, because the literal of d to be resolved
    // away has the opposite sign of its partner in c.
    if (d == c || length < n || !firstLook(d) || !hasOtherLiteralWith(d, m, secondPredicate, true)) {
      continue;
    }
    fillHeaders();
    // The resolved literal's own header need not be in the set, so one more miss is allowed than
    // in the complementary pass. With n = 3 and length = 3, one of the two literals besides m may
    // miss.
    unsigned slack = length + 1 - n;
    bool complementSeen = false;
    bool fits = true;
    for (unsigned k = 0; k < length && fits; k++) {
      Literal* l = (*d)[k];
      if (l == m) {
        continue;
      }
      // Without a literal whose complement has a wanted header there is nothing to resolve, so d
      // is dropped before any matching.
      if (!complementSeen && headers.find(l->complementaryHeader())) {
        complementSeen = true;
      }
      if (headers.find(l->header())) {
        continue;
      }
      if (slack == 0) {
        fits = false;
      } else {
        slack--;
      }
    }
    if (!fits || !complementSeen) {
      continue;
    }
    // Only the first complementary pair is tried.
    Literal* resolved = nullptr;
    for (unsigned i = 0; i < n && !resolved; i++) {
      for (unsigned k = 0; k < length && !resolved; k++) {
        Literal* l = (*d)[k];
        if ((i != pivot || l != m) && LiteralMatcher::matchLiterals((*c)[i], l, true)) {
          resolved = l;
        }
      }
    }
    if (!resolved) {
      continue;
    }
    Kernel::AlternativeLists alternatives(n);
    // m is entered here, and the loop passes over that pair so that it is not listed twice.
    alternatives.add(pivot, m);
    for (unsigned i = 0; i < n; i++) {
      Literal* base = (*c)[i];
      for (unsigned k = 0; k < length; k++) {
        Literal* l = (*d)[k];
        if (l != resolved && (i != pivot || l != m) && LiteralMatcher::matchLiterals(base, l, false)) {
          alternatives.add(i, l);
        }
      }
    }
    if (alternatives.allNonEmpty() &&
        ClauseMatcher::findMatch(c->literals(), n, d, alternatives.lists(), resolved, false)) {
      addRecord(d, resolved, c, records);
    }
  }
}

void BackwardSubsumptionResolution::perform(Clause* premise, BwSimplificationRecordIterator& simplifications) {
  Lib::TimeCounters counter(Lib::TimeCounters::BACKWARD_SUBSUMPTION_RESOLUTION);
  // Set first, so that every way out without records leaves an empty iterator.
  simplifications = BwSimplificationRecordIterator::getEmpty();
  unsigned n = premise->length();
  if (n == 0) {
    return;
  }
  checkedClauses().reset();
  PendingRecords records;
  if (n == 1) {
    performByUnit(premise, records.list);
  } else if (!_byUnitsOnly) {
    performByClause(premise, records.list);
  }
  if (records.list) {
    simplifications = BwSimplificationRecordIterator(new RecordListIterator(records.takeOver()));
  }
}

} // namespace Inferences
