#ifndef INDEXING_VARIANT_CLAUSE_MERGER_HPP
#define INDEXING_VARIANT_CLAUSE_MERGER_HPP

#include "Indexing/ClauseVariantIndex.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {
class BDDNode;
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
//
// A stored clause that was made redundant has the constant true as its part,
// which would absorb any part and so hand the clause back to the search for
// every variant met later, the same again and again. The merger therefore
// remembers the part each stored clause had when it was retired (told by
// Kernel::Clause::setProp through the registered instance) and merges into
// the strongest part the clause had: a clause comes back only with a part
// strictly stronger than every part it had before.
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
  ~VariantClauseMerger();
  VariantClauseMerger(const VariantClauseMerger&) = delete;
  VariantClauseMerger& operator=(const VariantClauseMerger&) = delete;

  // Remembers the algorithm and registers this merger for the retirement
  // notices.
  void init(Saturation::SaturationAlgorithm* salg);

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

  // The strongest part c is known to have had: its part, or, when c is a
  // stored clause retired with the constant true, the part it had then.
  Kernel::BDDNode* strongestPart(Kernel::Clause* c);

  // c's part `old` (neither null nor true) was replaced by the constant
  // true; remembered when c is stored.
  void onRetired(Kernel::Clause* c, Kernel::BDDNode* old);

  Saturation::SaturationAlgorithm* algorithm() const { return _salg; }

  // The merger that Kernel::Clause::setProp tells of retirements; null when
  // none is registered (at most one: the running algorithm's).
  static VariantClauseMerger* registeredInstance;

private:
  ClauseVariantIndex _index;
  Saturation::SaturationAlgorithm* _salg;
  // Every stored clause, with the part it had when it was last retired (null
  // while it never was).
  Lib::DHMap<Kernel::Clause*, Kernel::BDDNode*> _retiredParts;
};

} // namespace Indexing

#endif
