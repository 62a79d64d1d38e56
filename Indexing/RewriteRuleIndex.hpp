#ifndef INDEXING_REWRITE_RULE_INDEX_HPP
#define INDEXING_REWRITE_RULE_INDEX_HPP

#include "Indexing/LiteralIndex.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

class LiteralSubstitutionTree;

// Literal rewrite rules from pairs of two-literal clauses that together
// state an equivalence of two atoms: c = q | s and d, which is c with both
// literals complemented up to the names of variables, say that q holds
// exactly when ~s does. The rule structure (the inherited one) holds the
// positive literal of the side that the ordering allows to be rewritten,
// with the clause of the pair that contains it; getPartner gives the other
// clause. A clause q | ~q' with q' a variant of q covering the same
// variables is an equivalence by itself and its own partner.
//
// Every two-literal clause of the container is in exactly one state:
// waiting in the unpaired tree under its key literal (the greater one by
// compareUpToRenaming), paired (it and its partner map to each other in
// the partners table), or self-paired. Removing one clause of a pair puts
// the other back to waiting.
class RewriteRuleIndex : public LiteralIndex {
public:
  // Takes over the rule structure.
  explicit RewriteRuleIndex(LiteralIndexingStructure* is);
  ~RewriteRuleIndex() override;

  void handleClause(Kernel::Clause* c, bool adding) override;

  // The partner recorded for c; null when c is not paired.
  Kernel::Clause* getPartner(Kernel::Clause* c);

  // A total preorder on literals that ignores the names of variables and
  // polarity: -1, 0 or 1. Weight decides first, then the predicate, then
  // the first difference found walking both argument lists left to right
  // (a variable is below a compound term; variables are compared by the
  // order of their first appearance). 0 means the two are equal up to
  // renaming. Not re-entrant.
  static int compareUpToRenaming(Kernel::Literal* a, Kernel::Literal* b);

private:
  // The key literal of a two-literal clause: the greater one by
  // compareUpToRenaming, of equal ones with the same polarity the one at
  // the greater address; null for equal ones of opposite polarity.
  static Kernel::Literal* greaterLiteral(Kernel::Clause* d);
  // c (key q) and d (key dq) state an equivalence; indexes or unindexes
  // its rules and records or forgets the pairing.
  void handleEquivalence(Kernel::Clause* c, Kernel::Literal* q, Kernel::Clause* d, Kernel::Literal* dq,
                         bool adding);
  // A clause that is an equivalence by itself.
  void handleSelfEquivalence(Kernel::Clause* c, bool adding);

  LiteralSubstitutionTree* _unpaired;
  Lib::DHMap<Kernel::Clause*, Kernel::Clause*> _partners;
};

} // namespace Indexing

#endif
