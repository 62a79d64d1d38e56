#include "Kernel/SubtermIterator.hpp"

#include <new>

#include "Lib/PoolAllocator.hpp"

namespace Kernel {

// Constant-initialised, so iterators made during static initialisation
// already find it.
SubtermIterator::Spare* SubtermIterator::spareStacks = nullptr;

SubtermIterator::Spare* SubtermIterator::takeSpare() {
  if (!spareStacks) {
    // Spare stacks live for the rest of the run, so the object is never
    // given back.
    return new (Lib::PoolAllocator::allocateSized(sizeof(Spare))) Spare();
  }
  Spare* spare = spareStacks;
  spareStacks = spare->next;
  return spare;
}

SubtermIterator::~SubtermIterator() {
  _stack->reset();
  _spare->next = spareStacks;
  spareStacks = _spare;
}

size_t SubtermIterator::spareStackCount() {
  size_t count = 0;
  for (const Spare* spare = spareStacks; spare; spare = spare->next) {
    count++;
  }
  return count;
}

} // namespace Kernel
