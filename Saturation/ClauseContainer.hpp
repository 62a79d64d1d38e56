#ifndef SATURATION_CLAUSE_CONTAINER_HPP
#define SATURATION_CLAUSE_CONTAINER_HPP

#include "Kernel/ClauseIterator.hpp"
#include "Lib/BaseEvent.hpp"
#include "Lib/SingleParamEvent.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/Limits.hpp"

namespace Kernel {
class Clause;
}

namespace Saturation {

class SaturationAlgorithm;

// A container of clauses as its followers see it: addedEvent fires after a
// clause has entered it, removedEvent when a clause leaves it and
// selectedEvent when it hands a clause out. The containers of the
// saturation loop derive from it; the indexes follow a container through
// these events. No container holds a reference on its clauses or changes
// their store (the unprocessed container's destructor excepted): the
// algorithm does both.
//
// A plain ClauseContainer holds nothing: its addClause only announces the
// clause, so it can stand for a set of clauses that others keep. Destroying
// a container removes every handler still subscribed (those of
// selectedEvent first, then removedEvent, then addedEvent).
class ClauseContainer {
public:
  ClauseContainer() {}
  ClauseContainer(const ClauseContainer&) = delete;
  ClauseContainer& operator=(const ClauseContainer&) = delete;
  virtual ~ClauseContainer();

  virtual void addClause(Kernel::Clause* c);
  // addClause for every clause, in iterator order.
  void addClauses(Kernel::ClauseIterator clauses);

  Lib::SingleParamEvent<Kernel::Clause*> addedEvent;
  Lib::SingleParamEvent<Kernel::Clause*> removedEvent;
  Lib::SingleParamEvent<Kernel::Clause*> selectedEvent;
};

// A container whose clauses can be counted and removed one by one, and
// which follows the age and weight limits of the algorithm it is attached
// to: every change of the limits that is not a pure loosening calls
// onLimitsUpdated. While detached it ignores limit changes.
class RandomAccessClauseContainer : public ClauseContainer {
public:
  RandomAccessClauseContainer() : _algorithm(nullptr) {}
  ~RandomAccessClauseContainer() override;

  // Follows the algorithm's limits (the earlier subscription is dropped).
  virtual void attach(SaturationAlgorithm* algorithm);
  // Stops following the limits.
  virtual void detach();
  virtual unsigned size() const = 0;
  virtual void remove(Kernel::Clause* c) = 0;
  // remove for every clause, in iterator order.
  void removeClauses(Kernel::ClauseIterator clauses);

  SaturationAlgorithm* algorithm() const { return _algorithm; }

protected:
  // Called on every change of the attached algorithm's limits; the default
  // does nothing.
  virtual void onLimitsUpdated(LimitsChangeType change);
  // Counts a clause dropped by a limit rule as discarded unless it was
  // reactivated, then removes it; the stack is emptied, last pushed first.
  void removeDropped(Lib::Stack<Kernel::Clause*>& dropped);

private:
  void limitsChanged(LimitsChangeType change) { onLimitsUpdated(change); }

  SaturationAlgorithm* _algorithm;
  Lib::BaseEvent::Subscription _limitsSubscription;
};

// The clauses waiting to go through forward simplification, taken last in,
// first out. Its destructor gives every clause still held the store NONE,
// which frees the unreferenced ones.
class UnprocessedClauseContainer : public ClauseContainer {
public:
  UnprocessedClauseContainer() : _clauses(64) {}
  ~UnprocessedClauseContainer() override;

  void addClause(Kernel::Clause* c) override;
  // The clause added last, announced by selectedEvent; not when empty.
  Kernel::Clause* pop();
  bool isEmpty() const { return _clauses.isEmpty(); }

private:
  Lib::Stack<Kernel::Clause*> _clauses;
};

// The active clauses, kept only as a count: they are reached through the
// generating literal index, which follows this container's events. When
// the limits tighten and both are set, the clauses of that index over the
// limits are removed, after the walk over the index, last condemned first.
class ActiveClauseContainer : public RandomAccessClauseContainer {
public:
  ActiveClauseContainer() : _count(0) {}

  void addClause(Kernel::Clause* c) override;
  void remove(Kernel::Clause* c) override;
  unsigned size() const override { return _count; }

protected:
  void onLimitsUpdated(LimitsChangeType change) override;

private:
  unsigned _count;
};

} // namespace Saturation

#endif
