#ifndef SATURATION_CLAUSE_CONTAINER_HPP
#define SATURATION_CLAUSE_CONTAINER_HPP

#include "Lib/SingleParamEvent.hpp"

namespace Kernel {
class Clause;
}

namespace Saturation {

// A container of clauses as its followers see it: addedEvent fires after a
// clause has entered it and removedEvent when a clause leaves it. The
// containers of the saturation loop derive from it; the indexes follow a
// container through these two events. Destroying the container removes
// every handler still subscribed (those of removedEvent first).
class ClauseContainer {
public:
  ClauseContainer() {}
  ClauseContainer(const ClauseContainer&) = delete;
  ClauseContainer& operator=(const ClauseContainer&) = delete;
  virtual ~ClauseContainer();

  Lib::SingleParamEvent<Kernel::Clause*> addedEvent;
  Lib::SingleParamEvent<Kernel::Clause*> removedEvent;
};

} // namespace Saturation

#endif
