#ifndef INDEXING_VARIANT_CLAUSE_MERGER_HPP
#define INDEXING_VARIANT_CLAUSE_MERGER_HPP

#include "Indexing/ClauseVariantIndex.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel
namespace Saturation {
class SaturationAlgorithm;
}

namespace Indexing {

// Keeps one clause per variant class of the split components: a clause
// that is a variant of a known one is not kept again; the known clause
// absorbs its propositional part by conjunction instead (C | P1 and C | P2
// together say C | (P1 & P2)).
//
// Every stored clause carries one reference taken by addComponent and never
// given back. The algorithm is set by init before anything is stored.
class VariantClauseMerger {
public:
  // The outcome of findOrInsert.
  enum Code {
    // No variant was known: the clause is stored now.
    INSERTED = 0,
    // The variant's part changed to the conjunction of both parts.
    MERGED = 1,
    // The variant's part already implied the clause's.
    UNCHANGED = 2,
    // The clause itself is the stored one.
    ALREADY_STORED = 3
  };

  VariantClauseMerger() : _salg(nullptr) {}
  VariantClauseMerger(const VariantClauseMerger&) = delete;
  VariantClauseMerger& operator=(const VariantClauseMerger&) = delete;

  void init(Saturation::SaturationAlgorithm* salg) { _salg = salg; }

  // Stores a component clause, counted in "Unique components".
  void addComponent(Kernel::Clause* c);

  // The first stored variant of lits[0..n-1], or null.
  Kernel::Clause* findVariant(Kernel::Literal** lits, unsigned n);
  Kernel::Clause* findVariant(Kernel::Clause* c);

  // The stored variant of c, which absorbs c's part, or c itself, stored
  // now when it had no variant; code says which case it was.
  Kernel::Clause* findOrInsert(Kernel::Clause* c, int& code);

  // Whether c is absorbed by a stored variant (and so is not to be kept).
  // A variant whose part grew goes back to the algorithm as a new clause;
  // one that already implied c's part and is kept is reported as surviving.
  bool tryMergeWithVariant(Kernel::Clause* c);

  Saturation::SaturationAlgorithm* algorithm() const { return _salg; }

private:
  ClauseVariantIndex _index;
  Saturation::SaturationAlgorithm* _salg;
};

} // namespace Indexing

#endif
