#ifndef INFERENCES_ENGINE_MEMBERS_HPP
#define INFERENCES_ENGINE_MEMBERS_HPP

#include "Lib/List.hpp"
#include "Lib/SmartPtr.hpp"

namespace Saturation {
class SaturationAlgorithm;
}

namespace Inferences {

// The member list of a composite engine: handles to engines of one kind,
// newest first. The list holds one reference per entry; its cells come from
// the pool allocator and are freed, head first, with the list.
template <class Engine>
class EngineMembers {
public:
  typedef Lib::SmartPtr<Engine> Handle;
  typedef Lib::List<Handle> List;

  EngineMembers() : _list(nullptr) {}
  EngineMembers(const EngineMembers&) = delete;
  EngineMembers& operator=(const EngineMembers&) = delete;
  ~EngineMembers() {
    while (_list) {
      List::pop(_list);
    }
  }

  void addFront(const Handle& engine) { List::push(engine, _list); }

  void attachAll(Saturation::SaturationAlgorithm* salg) {
    for (List* cell = _list; cell; cell = cell->tail()) {
      cell->head()->attach(salg);
    }
  }

  void detachAll() {
    for (List* cell = _list; cell; cell = cell->tail()) {
      cell->head()->detach();
    }
  }

  // The first cell, null without members.
  List* list() const { return _list; }

private:
  List* _list;
};

} // namespace Inferences

#endif
