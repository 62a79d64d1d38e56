#ifndef TESTS_INDEXING_CONTAINER_DOUBLE_HPP
#define TESTS_INDEXING_CONTAINER_DOUBLE_HPP

// A clause container for index tests: it holds the clauses it is given and
// announces them the way the saturation containers do, the added event
// after a clause has entered, the removed event after it has left.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Saturation/ClauseContainer.hpp"

namespace Kernel {
class Clause;
}

namespace IndexTestSupport {

class ContainerDouble : public Saturation::ClauseContainer {
public:
  void add(Kernel::Clause* c) {
    _clauses.push_back(c);
    addedEvent.fire(c);
  }

  // One occurrence of c leaves; removing a clause that is not in the
  // container fails the test and announces nothing.
  void remove(Kernel::Clause* c) {
    auto place = std::find(_clauses.begin(), _clauses.end(), c);
    if (place == _clauses.end()) {
      ADD_FAILURE() << "removing a clause the container does not hold";
      return;
    }
    _clauses.erase(place);
    removedEvent.fire(c);
  }

  // Removes every clause, the newest first.
  void clear() {
    while (!_clauses.empty()) {
      remove(_clauses.back());
    }
  }

  bool contains(Kernel::Clause* c) const { return std::find(_clauses.begin(), _clauses.end(), c) != _clauses.end(); }
  const std::vector<Kernel::Clause*>& clauses() const { return _clauses; }

private:
  std::vector<Kernel::Clause*> _clauses;
};

} // namespace IndexTestSupport

#endif
