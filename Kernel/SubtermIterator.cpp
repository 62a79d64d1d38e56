#include "Kernel/SubtermIterator.hpp"

#include <new>

#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

namespace {

using SpareList = Lib::List<SubtermIterator::PositionStack*>;

// Constant-initialised, so iterators made during static initialisation
// already find it.
SpareList* spareStacks = nullptr;

} // namespace

SubtermIterator::PositionStack* SubtermIterator::takeSpareStack() {
  if (SpareList::isEmpty(spareStacks)) {
    // Spare stacks live for the rest of the run, so the object is never
    // given back.
    return new (Lib::PoolAllocator::allocateSized(sizeof(PositionStack))) PositionStack(8);
  }
  return SpareList::pop(spareStacks);
}

SubtermIterator::~SubtermIterator() {
  _stack->reset();
  // A destructor cannot pass on memory refused to the list's cell: the
  // stack is then lost instead, the run goes on.
  try {
    SpareList::push(_stack, spareStacks);
  } catch (...) {
  }
}

size_t SubtermIterator::spareStackCount() {
  return SpareList::length(spareStacks);
}

} // namespace Kernel
