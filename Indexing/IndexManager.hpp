#ifndef INDEXING_INDEX_MANAGER_HPP
#define INDEXING_INDEX_MANAGER_HPP

#include "Indexing/IndexType.hpp"
#include "Lib/DHMap.hpp"

namespace Saturation {
class SaturationAlgorithm;
}

namespace Indexing {

class Index;
class LiteralIndexingStructure;

// The shared indexes of one saturation algorithm, by kind. An engine
// requests the kinds it needs when it is attached and releases them when it
// is detached; the first request of a kind builds its index and attaches it
// to the algorithm's generation container (kinds 1, 4 and 5) or its
// simplification container (all others), later requests get the same index,
// and the last release deletes it. An index sees only the clauses its
// container announces after the index was built.
//
// Invariants: the store holds at most one entry per kind, each with a count
// of at least 1 and an index owned by the manager; the generating literal
// structure is the structure of the kind-1 index while that exists, else
// null. Destroying the manager deletes no index: the engines' detach
// releases them all before.
class IndexManager {
public:
  explicit IndexManager(Saturation::SaturationAlgorithm* algorithm)
      : _algorithm(algorithm), _generatingLiteralStructure(nullptr) {}
  IndexManager(const IndexManager&) = delete;
  IndexManager& operator=(const IndexManager&) = delete;

  // The index of kind t, built if there is none; counts the request.
  // Throws Lib::InvalidOperationException "Unsupported IndexType." for a
  // number that names no kind, leaving the manager unchanged.
  Index* request(IndexType t);
  // Takes back one request of t; the last one deletes the index.
  void release(IndexType t);
  bool contains(IndexType t) const { return _store.find(t); }
  // The existing index of kind t, without counting a request.
  Index* get(IndexType t) const;

  // The structure of the generating literal index while it exists (read by
  // the look-ahead literal selector), else null.
  LiteralIndexingStructure* generatingLiteralStructure() const { return _generatingLiteralStructure; }

private:
  struct Entry {
    Entry() : index(nullptr), refCnt(0) {}
    Index* index;
    int refCnt;
  };

  // A new index of kind t attached to its container; for kind 1 also
  // records its structure.
  Index* create(IndexType t);

  Saturation::SaturationAlgorithm* _algorithm;
  Lib::DHMap<IndexType, Entry> _store;
  LiteralIndexingStructure* _generatingLiteralStructure;
};

} // namespace Indexing

#endif
