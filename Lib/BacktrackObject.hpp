#ifndef LIB_BACKTRACK_OBJECT_HPP
#define LIB_BACKTRACK_OBJECT_HPP

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// A record that knows how to reverse one change. Records are chained
// newest first through `older` into a Lib::UndoLog, which owns them.
// They come from the pool allocator; deleting one through the virtual
// destructor gives back exactly the size of its dynamic class.
class BacktrackObject {
public:
  USE_POOL_ALLOCATOR(BacktrackObject)

  BacktrackObject() : older(nullptr) {}
  BacktrackObject(const BacktrackObject&) = delete;
  BacktrackObject& operator=(const BacktrackObject&) = delete;
  virtual ~BacktrackObject() {}

  // Reverses the recorded change.
  virtual void revert() = 0;

  // The next older record of the same log; null at the end of the chain.
  BacktrackObject* older;
};

} // namespace Lib

#endif
