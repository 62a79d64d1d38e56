#ifndef SATURATION_CONSEQUENCE_FINDER_HPP
#define SATURATION_CONSEQUENCE_FINDER_HPP

#include <cstdint>

#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Lib/BaseEvent.hpp"
#include "Lib/Comparison.hpp"
#include "Lib/SkipList.hpp"
#include "Lib/Stack.hpp"
#include "Lib/ZIArray.hpp"

namespace Kernel {
class Clause;
}

namespace Saturation {

class SaturationAlgorithm;

// Reports the claims that saturation derives. A claim is a predicate with
// the signature's claim flag. A derived propositional clause made only of
// claim literals (no splits, no propositional part, no tautology, no
// duplicate literal) is printed as "Pure cf clause: "; when it has exactly
// one positive literal, that literal's predicate is printed once as
// "Consequence found: ". A found predicate stays found: clauses containing
// it are not activated, and the passive clauses containing it are removed
// at the next onAllProcessed.
//
// Invariant: clausesByPredicate[p] is non-null only for a claim predicate p
// not yet found (or found since the last onAllProcessed, with p on
// newConsequences); it lists, ordered by address, the clauses of the
// simplification container met since init that hold a literal of p, a
// clause once per such literal.
//
// The saturation algorithm owns the finder, calls init when saturation
// starts and the hooks from its loop; the work is timed as "consequence
// finding".
class ConsequenceFinder {
public:
  ConsequenceFinder();
  ConsequenceFinder(const ConsequenceFinder&) = delete;
  ConsequenceFinder& operator=(const ConsequenceFinder&) = delete;
  ~ConsequenceFinder();

  // Binds the finder to the algorithm and follows the additions to and
  // removals from its simplification container.
  void init(SaturationAlgorithm* salg);
  // A new clause whose literals all have arity 0.
  void onNewPropositionalClause(Kernel::Clause* cl);
  // Whether cl holds a literal, of either sign, of a found claim.
  bool isRedundant(Kernel::Clause* cl);
  // Removes the passive clauses of the claims found since the last call.
  void onAllProcessed();

private:
  struct ByAddress {
    static Lib::Comparison compare(Kernel::Clause* a, Kernel::Clause* b) {
      uintptr_t x = reinterpret_cast<uintptr_t>(a);
      uintptr_t y = reinterpret_cast<uintptr_t>(b);
      return x < y ? Lib::LESS : x == y ? Lib::EQUAL : Lib::GREATER;
    }
  };
  typedef Lib::SkipList<Kernel::Clause*, ByAddress> ClauseList;

  void onClauseInserted(Kernel::Clause* cl);
  void onClauseRemoved(Kernel::Clause* cl);
  // Lists cl, or takes it off the lists, of its claim predicates not found
  // yet, once per literal.
  void updateLists(Kernel::Clause* cl, bool insert);
  // Whether the claim test fails or the predicate is found already: such
  // literals are not indexed.
  bool indexed(unsigned predicate);

  SaturationAlgorithm* _salg;
  Lib::Stack<unsigned> _newConsequences;
  Lib::ZIArray<ClauseList*> _clausesByPredicate;
  Lib::ZIArray<bool> _foundPredicates;
  Inferences::TautologyDeletionISE _tautologyDeletion;
  Inferences::DuplicateLiteralRemovalISE _duplicateLiteralRemoval;
  Lib::BaseEvent::Subscription _insertSubscription;
  Lib::BaseEvent::Subscription _removeSubscription;
};

} // namespace Saturation

#endif
