#ifndef INDEXING_CLAUSE_VARIANT_INDEX_HPP
#define INDEXING_CLAUSE_VARIANT_INDEX_HPP

#include "Indexing/QueryResults.hpp"
#include "Indexing/SortedClauseLiterals.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"
#include "Lib/SmartPtr.hpp"
#include "Lib/VirtualIterator.hpp"
#include "Lib/ZIArray.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

class LiteralSubstitutionTree;

// Clauses found again by their variants: equal up to a bijective renaming
// of variables and the order of literals. Nothing is ever removed.
//
// Where a clause of length n lives:
//  - n = 0: in emptyClauses, newest first;
//  - n = 1 with a ground literal: in groundUnits under that shared literal,
//    newest first;
//  - otherwise: in the literal tree strees[n], under its best literal.
// The best literal is chosen by a rule that ignores the names of
// variables, so a variant of a stored clause has as best literal a variant
// of the stored clause's best literal and reaches the same tree leaf.
//
// The caller keeps every stored clause alive. The best-literal comparison
// and the retrieval functor use static storage: calls must not be nested,
// and a retrieval iterator must not be in use while the index inserts.
class ClauseVariantIndex {
public:
  typedef Lib::List<Kernel::Clause*> ClauseList;

  ClauseVariantIndex() : _emptyClauses(nullptr) {}
  ClauseVariantIndex(const ClauseVariantIndex&) = delete;
  ClauseVariantIndex& operator=(const ClauseVariantIndex&) = delete;
  ~ClauseVariantIndex();

  void insert(Kernel::Clause* c);

  // The stored clauses of length n that are variants of lits[0..n-1],
  // computed lazily as the caller draws them.
  Lib::VirtualIterator<Kernel::Clause*> retrieveVariants(Kernel::Literal** lits, unsigned n);

  // The literal of lits[0..n-1] (n >= 1) with the largest weight minus
  // distinct-variable count, ties broken by compareUpToRenaming in favour
  // of the greater; the first one of equals.
  static Kernel::Literal* getBestLiteral(Kernel::Literal** lits, unsigned n);

  // A total preorder on literals that does not see the names of
  // variables: -1, 0 or 1. Not re-entrant (static variable maps).
  static int compareUpToRenaming(Kernel::Literal* a, Kernel::Literal* b);

  // A tree answer -> the answer's clause when it is a variant of the
  // query literals, null otherwise. Copies share the query's sorted
  // literals.
  struct SLResultToVariantClauseFn {
    SLResultToVariantClauseFn(Kernel::Literal** lits, unsigned n);
    Kernel::Clause* operator()(const SLQueryResult& answer) const;

    Kernel::Literal** lits;
    unsigned length;
    Lib::SmartPtr<SortedClauseLiterals> sorted;
  };

private:
  typedef Lib::DHMap<Kernel::Literal*, ClauseList*> GroundUnitMap;

  GroundUnitMap _groundUnits;
  Lib::ZIArray<LiteralSubstitutionTree*> _strees;
  ClauseList* _emptyClauses;
};

} // namespace Indexing

#endif
