/*
 * Replaces the global operators new and delete for the whole program with versions over malloc and
 * free that count calls while a switch is on. A hook, when set, runs before each allocation is
 * counted or made.
 */
#include "tests/Lib/AllocationCount.hpp"

#include <cstdlib>
#include <new>
#include <unistd.h>

namespace TestSupport {

// Constant initial values mean that allocations during static construction already find counting
// off and no hook.
volatile bool countAllocations = false;
volatile int allocations = 0;
volatile int releases = 0;
void (*volatile allocationHook)() = nullptr;

void printAllocations() {
  char text[] = "allocations 0 releases 0\n";
  int counts[2] = {allocations, releases};
  // Index 12 is the digit after "allocations " and 23 the one after " releases "; a count of 12
  // shows as 9.
  text[12] = static_cast<char>('0' + (counts[0] > 9 ? 9 : counts[0]));
  text[23] = static_cast<char>('0' + (counts[1] > 9 ? 9 : counts[1]));
  ssize_t ignored = write(STDOUT_FILENO, text, sizeof(text) - 1);
  (void)ignored;
}

} // namespace TestSupport

// Every plain form is replaced, so that each block goes back the way it came.
namespace {
void* countedBlock(size_t size) noexcept {
  // The hook is read once, so the pointer tested is the one called.
  if (void (*hook)() = TestSupport::allocationHook) {
    hook();
  }
  if (TestSupport::countAllocations) {
    TestSupport::allocations = TestSupport::allocations + 1;
  }
  // malloc(0) may return null, which the throwing form would take for failure.
  return std::malloc(size == 0 ? 1 : size);
}
void* countedBlockOrThrow(size_t size) {
  void* block = countedBlock(size);
  if (!block) {
    throw std::bad_alloc();
  }
  return block;
}
void countedRelease(void* block) noexcept {
  if (block && TestSupport::countAllocations) {
    TestSupport::releases = TestSupport::releases + 1;
  }
  std::free(block);
}
} // namespace

void* operator new(size_t size) { return countedBlockOrThrow(size); }
void* operator new[](size_t size) { return countedBlockOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return countedBlock(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return countedBlock(size); }
void operator delete(void* block) noexcept { countedRelease(block); }
void operator delete[](void* block) noexcept { countedRelease(block); }
void operator delete(void* block, size_t) noexcept { countedRelease(block); }
void operator delete[](void* block, size_t) noexcept { countedRelease(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { countedRelease(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { countedRelease(block); }
