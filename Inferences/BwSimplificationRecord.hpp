#ifndef INFERENCES_BW_SIMPLIFICATION_RECORD_HPP
#define INFERENCES_BW_SIMPLIFICATION_RECORD_HPP

#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class Clause;
}

namespace Inferences {

// One backward simplification found for a premise: the kept clause that the
// premise simplifies and the clause that takes its place, or null when the
// clause is only removed. The record holds no references: a container keeps
// the clause to remove alive, and the replacement is a fresh clause with
// reference count 0 that the saturation algorithm adopts.
struct BwSimplificationRecord {
  BwSimplificationRecord() : toRemove(nullptr), replacement(nullptr) {}
  explicit BwSimplificationRecord(Kernel::Clause* toRemove, Kernel::Clause* replacement = nullptr)
      : toRemove(toRemove), replacement(replacement) {}

  Kernel::Clause* toRemove;
  Kernel::Clause* replacement;
};

typedef Lib::VirtualIterator<BwSimplificationRecord> BwSimplificationRecordIterator;

} // namespace Inferences

#endif
