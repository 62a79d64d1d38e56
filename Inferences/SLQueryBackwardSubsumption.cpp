/*
 * Finds the indexed clauses that a new clause makes redundant and hands them back as removal
 * records. The length of the premise picks the route: for lengths 0 and 1 an index hit is proof
 * enough, while a longer premise sends its hits through cheap header and length filters before the
 * costly matcher. The index must be attached before perform runs, since every route queries it.
 */
#include "Inferences/SLQueryBackwardSubsumption.hpp"

#include <cstdint>

#include "Indexing/IndexType.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Kernel/AlternativeLists.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralMatcher.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/List.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/PersistentIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/TimeCounters.hpp"
#include "Lib/UniquePersistentIterator.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Literal;

namespace {

// Keeps the premise out of its own results: a clause subsumes itself and would otherwise be listed
// for removal.
struct IsNotFn {
  Clause* excluded;
  bool operator()(Clause* c) const { return c != excluded; }
};

typedef Lib::List<Clause*> ClauseList;

// Frees the list of subsumed clauses when the call ends, also when an
// exception passes.
class FoundClauses {
public:
  FoundClauses() : list(nullptr) {}
  FoundClauses(const FoundClauses&) = delete;
  FoundClauses& operator=(const FoundClauses&) = delete;
  ~FoundClauses() { ClauseList::destroy(list); }

  ClauseList* list;
};

// Clause records are pool blocks of at least 8 bytes: their addresses
// spread over a prime capacity as they are, and steps by the block.
struct ClauseStep {
  static unsigned hash(const Clause* c) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(c) >> 3); }
};
// The clauses seen in one query. It grows by the number of keys only, so
// the hashes do not change its allocations.
using SeenClauses = Lib::DHMap<Clause*, bool, Lib::PtrIdentityHash, ClauseStep>;

// Whether some literal of d other than `skipped` has the header.
bool hasHeader(Clause* d, Literal* skipped, unsigned header) {
  for (unsigned k = 0; k < d->length(); k++) {
    Literal* l = (*d)[k];
    if (l != skipped && l->header() == header) {
      return true;
    }
  }
  return false;
}

} // namespace

void SLQueryBackwardSubsumption::attach(Saturation::SaturationAlgorithm* salg) {
  BackwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::SIMPLIFYING_LITERAL_INDEX);
}

void SLQueryBackwardSubsumption::detach() {
  releaseIndex(_index, Indexing::SIMPLIFYING_LITERAL_INDEX);
  BackwardSimplificationEngine::detach();
}

void SLQueryBackwardSubsumption::collectClauses(Indexing::SLQueryResultIterator results, Clause* premise,
                                                BwSimplificationRecordIterator& simplifications) {
  // A clause holding several instances of the query literal comes back once for each, so
  // duplicates are dropped before the size is added to the statistics.
  Lib::UniquePersistentIterator<Clause*>* clauses = new Lib::UniquePersistentIterator<Clause*>(
      Lib::FilteredIterator(Lib::MappingIterator(std::move(results), ClauseExtractorFn()), IsNotFn{premise}));
  Kernel::ClauseIterator handle(clauses);
  if (clauses->size() == 0) {
    return;
  }
  Lib::globalContext.statistics->backwardSubsumed += static_cast<uint32_t>(clauses->size());
  simplifications = Lib::makeVirtual(Lib::MappingIterator(std::move(handle), ClauseToBwSimplRecordFn()));
}

void SLQueryBackwardSubsumption::perform(Clause* premise, BwSimplificationRecordIterator& simplifications) {
  Lib::TimeCounters counter(Lib::TimeCounters::BACKWARD_SUBSUMPTION);
  // Set first, because the routes below assign it only when they find something.
  simplifications = BwSimplificationRecordIterator::getEmpty();
  unsigned n = premise->length();
  if (n == 0) {
    collectClauses(_index->getAll(), premise, simplifications);
  } else if (n == 1) {
    // An instance of the single literal already proves subsumption: p(x) subsumes p(a) | q with no
    // further matching.
    collectClauses(_index->getInstances((*premise)[0], false, false), premise, simplifications);
  } else if (!_unitOnly) {
    subsumedByLongClause(premise, simplifications);
  }
}

void SLQueryBackwardSubsumption::subsumedByLongClause(Clause* premise,
                                                      BwSimplificationRecordIterator& simplifications) {
  // Both maps are static and reused between calls, so this method must not be entered again while
  // it runs.
  static SeenClauses seen;
  static Lib::DHMap<unsigned, bool> otherHeaders;
  seen.reset();
  bool headersKnown = false;

  unsigned n = premise->length();
  unsigned queryIndex = 0;
  // A heavy literal tends to have few instances, which keeps the candidates few. Ties go to the
  // first: weights 3, 5, 5 choose index 1.
  for (unsigned i = 1; i < n; i++) {
    if ((*premise)[i]->weight() > (*premise)[queryIndex]->weight()) {
      queryIndex = i;
    }
  }
  Literal* query = (*premise)[queryIndex];
  // With at least two premise literals, some other literal always supplies this header, which
  // gives a quick test before the full header map is needed.
  unsigned greatestHeader = 0;
  for (unsigned i = 0; i < n; i++) {
    if (i != queryIndex && (*premise)[i]->header() > greatestHeader) {
      greatestHeader = (*premise)[i]->header();
    }
  }

  Shell::Statistics& statistics = *Lib::globalContext.statistics;
  FoundClauses found;
  Indexing::SLQueryResultIterator instances = _index->getInstances(query, false, false);
  while (instances.hasNext()) {
    Indexing::SLQueryResult r = instances.next();
    Clause* d = r.clause;
    Literal* m = r.literal;
    // The insertion stands last so that the premise and clauses that are too short stay out of the
    // map. One try per clause is enough, since the alternatives below cover all literals of d, not
    // just m.
    if (d == premise || d->length() < n || !seen.insert(d, true)) {
      continue;
    }
    // m is left out of the search: if the greatest header is also that of the query, d needs two
    // literals with it.
    if (!hasHeader(d, m, greatestHeader)) {
      continue;
    }
    // Filled at most once per call, and not at all when no candidate gets this far.
    if (!headersKnown) {
      otherHeaders.reset();
      for (unsigned i = 0; i < n; i++) {
        if (i != queryIndex) {
          otherHeaders.insert((*premise)[i]->header(), true);
        }
      }
      headersKnown = true;
    }
    // Every literal of d whose header no premise literal has must be one
    // of the length(d) - n literals that no premise literal takes.
    unsigned spare = d->length() - n;
    bool fits = true;
    for (unsigned k = 0; k < d->length() && fits; k++) {
      Literal* l = (*d)[k];
      if (l != m && !otherHeaders.find(l->header())) {
        // With n = 2 and d of length 4, spare starts at 2 and the third such literal finds it at
        // 0. The decrement then wraps round, but fits has ended the loop and spare is not read
        // again.
        fits = spare > 0;
        spare--;
      }
    }
    if (!fits) {
      continue;
    }

    Kernel::AlternativeLists alternatives(n);
    // The index has already shown that m is an instance of the query, so it is entered directly
    // and skipped in the loop.
    alternatives.add(queryIndex, m);
    bool complete = true;
    for (unsigned i = 0; i < n && complete; i++) {
      Literal* base = (*premise)[i];
      for (unsigned k = 0; k < d->length(); k++) {
        Literal* l = (*d)[k];
        if ((i == queryIndex && l == m) || !Kernel::LiteralMatcher::matchLiterals(base, l, false)) {
          continue;
        }
        alternatives.add(i, l);
      }
      complete = alternatives[i] != nullptr;
    }
    // Alternatives for each literal do not prove a common substitution: p(x) | q(x) finds both
    // partners in p(a) | q(b), yet x cannot be both a and b.
    if (complete &&
        Kernel::ClauseMatcher::findMatch(premise->literals(), n, d, alternatives.lists(), nullptr, true)) {
      ClauseList::push(d, found.list);
      statistics.backwardSubsumed++;
    }
  }
  // The list is freed when this method returns, so the records go into a persistent iterator
  // instead of one that still walks the list.
  if (found.list) {
    simplifications =
        Lib::getPersistentIterator(Lib::MappingIterator(ClauseList::Iterator(found.list), ClauseToBwSimplRecordFn()));
  }
}

} // namespace Inferences
