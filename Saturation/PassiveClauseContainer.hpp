#ifndef SATURATION_PASSIVE_CLAUSE_CONTAINER_HPP
#define SATURATION_PASSIVE_CLAUSE_CONTAINER_HPP

namespace Kernel {
class Clause;
}

namespace Saturation {

// The container of the passive clauses, seen from the clause record: a
// clause whose effective weight changes while it is queued asks the
// registered container to take it out of its queues and put it back.
// Neither operation fires container events or changes the clause's store.
//
// At most one container is registered at a time (the running saturation
// algorithm's); none while no saturation algorithm exists.
class PassiveClauseContainer {
public:
  PassiveClauseContainer() {}
  PassiveClauseContainer(const PassiveClauseContainer&) = delete;
  PassiveClauseContainer& operator=(const PassiveClauseContainer&) = delete;
  virtual ~PassiveClauseContainer();

  virtual void removeFromQueues(Kernel::Clause* c) = 0;
  virtual void insertIntoQueues(Kernel::Clause* c) = 0;

  // The container whose queues Kernel::Clause::setProp keeps in order; null
  // when none is registered.
  static PassiveClauseContainer* registered() { return s_registered; }
  static void registerInstance(PassiveClauseContainer* container) { s_registered = container; }

private:
  static PassiveClauseContainer* s_registered;
};

} // namespace Saturation

#endif
