/*
 * Routes the program's plain new and delete through malloc and free, with a countdown in the
 * throwing forms that makes one chosen allocation fail.
 */
#include "Saturation/RefusedAllocation.hpp"

#include <cstdlib>
#include <new>

namespace TestSupport {

// Constant-initialized, so allocations by static constructors already see -1 and pass.
volatile long allocationsBeforeRefusal = -1;

} // namespace TestSupport

// Every plain form is replaced, so that each block goes back the way it came.
namespace {
void* blockOrThrow(size_t size) {
  long before = TestSupport::allocationsBeforeRefusal;
  if (before >= 0) {
    // Stored before the throw: starting from 2, two calls succeed, the third leaves -1 and throws,
    // and allocations made while handling the exception succeed.
    TestSupport::allocationsBeforeRefusal = before - 1;
    if (before == 0) {
      throw std::bad_alloc();
    }
  }
  // malloc(0) may return null, which would look like exhaustion here.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) {
    throw std::bad_alloc();
  }
  return block;
}
} // namespace

void* operator new(size_t size) { return blockOrThrow(size); }
void* operator new[](size_t size) { return blockOrThrow(size); }
// The nothrow forms bypass the countdown, so they are neither counted nor refused.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
