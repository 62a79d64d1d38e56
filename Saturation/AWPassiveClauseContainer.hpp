#ifndef SATURATION_AW_PASSIVE_CLAUSE_CONTAINER_HPP
#define SATURATION_AW_PASSIVE_CLAUSE_CONTAINER_HPP

#include <cstdint>

#include "Kernel/ClauseQueue.hpp"
#include "Lib/Comparison.hpp"
#include "Saturation/PassiveClauseContainer.hpp"

namespace Saturation {

// Oldest first; then lighter (compareWeight), higher input type, lower
// unit number. Keyed while the weights have a key (weightKey): age,
// weight key, tie-break key.
class AgeQueue : public Kernel::ClauseQueue {
public:
  bool lessThan(Kernel::Clause* c1, Kernel::Clause* c2) override;
  Key keyOf(Kernel::Clause* c) override;
};

// Lightest first (compareWeight); then older, higher input type, lower
// unit number. Keyed while the weights have a key: weight key, age,
// tie-break key.
class WeightQueue : public Kernel::ClauseQueue {
public:
  bool lessThan(Kernel::Clause* c1, Kernel::Clause* c2) override;
  Key keyOf(Kernel::Clause* c) override;
};

// The passive container of every saturation algorithm: an age queue and a
// weight queue, from which popSelected takes clauses so that selections by
// age and by weight follow ageRatio : weightRatio. `balance` keeps the
// running difference (age selections add weightRatio, weight selections
// subtract ageRatio); positive means the weight queue is due. The balance
// is 64-bit and held within +-2^62 (see moveBalance in the .cpp), so no
// ratio an int holds makes it overflow.
//
// A queue is in use while its ratio is non-zero; with both ratios 0 the
// weight queue is in use alone, so every configuration selects something.
// Every queue in use holds exactly the held clauses; one not in use is
// empty. The iterator, the limit rule and the destructor walk the weight
// queue when it is in use, else the age queue.
class AWPassiveClauseContainer : public PassiveClauseContainer {
public:
  // Ratios 1:1; the builder sets them from the options. Sets the
  // class-wide non-goal weight factors from nongoal_weight_coefficient.
  AWPassiveClauseContainer();
  // Stores PASSIVE go to NONE (freeing unreferenced clauses), REACTIVATED
  // to ACTIVE.
  ~AWPassiveClauseContainer() override;

  void setAgeWeightRatio(int ageRatio, int weightRatio) {
    _ageRatio = ageRatio;
    _weightRatio = weightRatio;
  }
  int ageRatio() const { return _ageRatio; }
  int weightRatio() const { return _weightRatio; }

  void addClause(Kernel::Clause* c) override;
  void remove(Kernel::Clause* c) override;
  unsigned size() const override { return _clauseCount; }
  bool isEmpty() const override { return _ageQueue.isEmpty() && _weightQueue.isEmpty(); }
  Kernel::Clause* popSelected() override;
  // The held clauses in the order of the walked queue.
  Kernel::ClauseIterator iterator() override;
  // Sets limits under which about estimatedReachable more selections reach
  // the held clauses that are still worth it: none when more than that are
  // held, nothing when both queues are empty.
  void updateLimits(int64_t estimatedReachable) override;
  void removeFromQueues(Kernel::Clause* c) override;
  void insertIntoQueues(Kernel::Clause* c) override;

  // Ordering weights: the clause weight, plus the propositional depth and
  // split count when nonliterals_in_clause_weight is on, doubled plus the
  // numeral extra when increasedNumeralWeight is on; when exactly one of the
  // two is an axiom, its weight is scaled by the non-goal numerator and the
  // other one's by the denominator. The products are taken in 64 bits, so
  // the comparison orders the clauses by one key (a total preorder, as the
  // queues need) for every coefficient the option accepts.
  static Lib::Comparison compareWeight(Kernel::Clause* c1, Kernel::Clause* c2);
  // Whether one number a clause orders compareWeight: with a non-zero
  // numerator every weight scaled by its factor (axioms' by the numerator,
  // the others' by the denominator) compares as compareWeight does; a
  // numerator of 0 weighs all axioms alike, and their own weights order
  // them among themselves.
  static bool weightsHaveKey() { return nongoalWeightNumerator > 0 && nongoalWeightDenominator > 0; }
  // That number, below 2^63.
  static uint64_t weightKey(Kernel::Clause* c);

  // 100 and 100 x nongoal_weight_coefficient truncated into 0 ... INT_MAX.
  static int nongoalWeightNumerator;
  static int nongoalWeightDenominator;

protected:
  void onLimitsUpdated(LimitsChangeType change) override;

private:
  bool ageQueueInUse() const { return _ageRatio != 0; }
  bool weightQueueInUse() const { return _weightRatio != 0 || _ageRatio == 0; }
  Kernel::ClauseQueue& walkedQueue() {
    return weightQueueInUse() ? static_cast<Kernel::ClauseQueue&>(_weightQueue) : _ageQueue;
  }

  AgeQueue _ageQueue;
  WeightQueue _weightQueue;
  int _ageRatio;
  int _weightRatio;
  int64_t _balance;
  unsigned _clauseCount;
};

} // namespace Saturation

#endif
