#include "Inferences/SLQueryForwardSubsumption.hpp"

#include <memory>
#include <utility>

#include "Indexing/IndexType.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Kernel/AlternativeLists.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Literal;

namespace {

// A literal of a candidate and the literal of the premise it generalises.
typedef std::pair<Literal*, Literal*> MatchPair;
typedef Lib::List<MatchPair> MatchPairList;
typedef Lib::List<Literal*> LiteralList;

// What one candidate gathered: its match pairs, newest first, and their
// number.
struct Candidate {
  MatchPairList* pairs = nullptr;
  unsigned count = 0;
};

// The candidates of one call, made on the first one and freed with their
// lists when the call ends, also when an exception passes.
class CandidateMap {
public:
  typedef Lib::DHMap<Clause*, Candidate> Map;

  CandidateMap() = default;
  CandidateMap(const CandidateMap&) = delete;
  CandidateMap& operator=(const CandidateMap&) = delete;
  ~CandidateMap() {
    if (!_map) {
      return;
    }
    Map::ItemIterator it(*_map);
    while (it.hasNext()) {
      MatchPairList::destroy(it.next().second.pairs);
    }
  }

  void add(Clause* d, Literal* candidateLiteral, Literal* premiseLiteral) {
    if (!_map) {
      _map.reset(new Map());
    }
    Candidate* entry;
    _map->getValuePtr(d, entry);
    MatchPairList::push(MatchPair(candidateLiteral, premiseLiteral), entry->pairs);
    entry->count++;
  }

  // Null before the first candidate.
  const Map* map() const { return _map.get(); }

private:
  std::unique_ptr<Map> _map;
};

// Fills the alternatives of d's literals from its match pairs: for each
// literal of d the premise literals it generalises. False, with the lists
// left to the alternatives' owner, when some literal of d has none.
bool fillAlternatives(Clause* d, const MatchPairList* pairs, Kernel::AlternativeLists& alternatives) {
  static Lib::DHMap<Literal*, LiteralList*> byLiteral;
  byLiteral.reset();
  for (const MatchPairList* p = pairs; p; p = p->tail()) {
    LiteralList** list;
    byLiteral.getValuePtr(p->head().first, list);
    LiteralList::push(p->head().second, *list);
  }
  bool complete = true;
  for (unsigned k = 0; k < d->length(); k++) {
    LiteralList** list;
    byLiteral.getValuePtr((*d)[k], list);
    // The list moves over, so that a literal standing twice gets it once.
    alternatives[k] = *list;
    *list = nullptr;
    complete = complete && alternatives[k] != nullptr;
  }
  return complete;
}

} // namespace

void SLQueryForwardSubsumption::attach(Saturation::SaturationAlgorithm* salg) {
  ForwardSimplificationEngine::attach(salg);
  requestIndex(_index, Indexing::SIMPLIFYING_LITERAL_INDEX);
}

void SLQueryForwardSubsumption::detach() {
  releaseIndex(_index, Indexing::SIMPLIFYING_LITERAL_INDEX);
  ForwardSimplificationEngine::detach();
}

void SLQueryForwardSubsumption::perform(Clause* cl, ForwardSimplificationPerformer* performer) {
  unsigned n = cl->length();
  if (n == 0) {
    return;
  }
  Shell::Statistics& statistics = *Lib::globalContext.statistics;
  // Reports d as subsuming cl; false when cl is given up.
  auto report = [&statistics, performer](Clause* d) {
    statistics.forwardSubsumed++;
    performer->performWithPremises(d, nullptr);
    return performer->clauseKept();
  };

  CandidateMap candidates;
  for (unsigned i = 0; i < n; i++) {
    Literal* lit = (*cl)[i];
    Indexing::SLQueryResultIterator generalisations = _index->getGeneralizations(lit, false, false);
    while (generalisations.hasNext()) {
      Indexing::SLQueryResult r = generalisations.next();
      Clause* d = r.clause;
      if (d->length() == 1 && performer->willPerform(d) && !report(d)) {
        return;
      }
      if (d->length() > n) {
        continue;
      }
      candidates.add(d, r.literal, lit);
    }
  }
  if (!candidates.map()) {
    return;
  }

  CandidateMap::Map::ItemIterator it(*candidates.map());
  while (it.hasNext()) {
    std::pair<Clause*, Candidate> entry = it.next();
    Clause* d = entry.first;
    if (entry.second.count < d->length()) {
      continue;
    }
    bool matched;
    {
      Kernel::AlternativeLists alternatives(d->length());
      matched = fillAlternatives(d, entry.second.pairs, alternatives) &&
                Kernel::ClauseMatcher::hasMatchViaIterator(d, alternatives.lists());
    }
    if (matched && performer->willPerform(d) && !report(d)) {
      return;
    }
  }
}

} // namespace Inferences
