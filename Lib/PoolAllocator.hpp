#ifndef LIB_POOL_ALLOCATOR_HPP
#define LIB_POOL_ALLOCATOR_HPP

#include <cstddef>
#include <cstdint>
#include <new>

namespace Lib {

// The allocator of the system's many small structures.
//
// Small blocks (up to MAX_SMALL bytes) come from per-size free lists: class k
// holds blocks of exactly WORD * (k + 1) bytes, a request of n bytes uses
// class (n - 1) / WORD. Empty classes are carved from a reserve, the tail of
// the newest one-unit page run. Larger blocks are whole page runs of
// 1..MAX_UNITS units of UNIT_BYTES each. Released runs go to process-wide
// lists by their length and are reused only for runs of exactly that length.
// New runs come from the PageRegion while it has room, else from the heap;
// the region's size follows the memory limit.
// Nothing is ever returned to the system but the rescue: room the allocator
// holds from its set-up and gives back when the system first refuses a run,
// so that what follows that refusal (the unwinding of the attempt, the
// releases of its structures, its report) finds the little memory it takes.
// A refusal while an exception unwinds is served from that room instead of
// throwing again, and one once the rescue is spent ends the process as at
// the memory limit, so no release path ever sees a second exception.
// While a Shortfall lives, memory that runs out throws instead of ending
// the process, so that what was begun can tell what it could not finish.
//
// Invariants: usedBytes is the sum of the sizes of all runs ever taken from
// the system and never decreases; it never exceeds toleratedLimit (when that
// is non-zero) except by the amount the failure report raises it; the
// reserve's byte count is always a multiple of WORD, and every byte of the
// reserve is on no free list.
//
// Sized blocks carry no header: the caller gives the size back on release.
// Unsized blocks are sized blocks of n + WORD bytes whose first word holds
// that total.
//
// Built with TALVORO_SYSTEM_ALLOC every block comes from the system allocator
// separately (for the sanitizers); limits and usedBytes are then not kept.
class PoolAllocator {
public:
  static constexpr size_t WORD = sizeof(void*);
  static constexpr size_t UNIT_BYTES = 131000;
  static constexpr size_t MAX_SMALL = 65499;
  static constexpr size_t MAX_UNITS = 8192;
  static constexpr size_t MAX_ALLOCATORS = 256;
  static constexpr size_t FREE_LIST_COUNT = 16375;

  // Header of a page run as obtained from the system; the payload follows.
  // The run spans bytes = units * UNIT_BYTES, header included.
  struct PageRun {
    PageRun* next;
    PageRun* previous;
    size_t bytes;
  };
  static constexpr size_t PAGE_HEADER = sizeof(PageRun);
  static constexpr size_t UNSIZED_HEADER = sizeof(size_t);

  static void* allocateSized(size_t size);
  static void releaseSized(void* pointer, size_t size);
  static void* allocateUnsized(size_t size);
  static void releaseUnsized(void* pointer);

  // A run whose payload holds at least `size` bytes.
  static PageRun* allocatePages(size_t size);
  static void releasePages(PageRun* run);

  static PoolAllocator* newAllocator();
  static void setUp();
  static void tearDown() {}

  // Called when the allocator must end the process: the tolerated limit was
  // passed (memoryLimit true, message "Memory limit exceeded!\n") or a run was
  // requested beyond MAX_UNITS. It must not return. The default prints the
  // message to standard output and exits with code 1; the environment
  // replaces it with the full report (termination reason, statistics, exit
  // handlers).
  using FatalHandler = void (*)(const char* message, bool memoryLimit);
  static FatalHandler fatalHandler;

  // Process-wide values read and written by the driver, the saturation run
  // and the statistics. toleratedLimit 0 means no limit.
  static uint64_t memoryLimit;
  static uint64_t toleratedLimit;
  static uint64_t usedBytes;

  // Sets the soft limit and derives the tolerated one (limit + limit / 10).
  // The PageRegion is sized to hold the runs up to the tolerated limit, but
  // at most OVERSHOOT past the soft one (a large limit's tenth would swell
  // the virtual size for runs that hardly ever come); runs past it come
  // from the heap.
  static void setMemoryLimit(uint64_t bytes);
  static constexpr uint64_t OVERSHOOT = uint64_t(512) << 20;

  // Bytes of address space the rescue holds.
  static constexpr size_t RESCUE_BYTES = size_t(1) << 20;
  // Gives the rescue back, if it is still held (false when it is not): for
  // a refusal that came to the runtime's own allocations rather than the
  // pool's, so that what follows it finds room as after the pool's own.
  static bool spendRescue();

  // While one lives, the system's first refusal (to the pool or to the
  // runtime's own allocations, through the new-handler) gives the rescue
  // back and the request is tried again in its room; memory that runs out
  // after that -- a refusal once the rescue is spent, the tolerated limit
  // passed, a run too large -- throws MemoryLimitExceededException (std::
  // bad_alloc from the runtime) instead of ending the process, the limit
  // raised first for what the holder writes then. Not while an exception
  // unwinds: that ends as outside. Scopes nest.
  class Shortfall {
  public:
    Shortfall();
    ~Shortfall();
    Shortfall(const Shortfall&) = delete;
    Shortfall& operator=(const Shortfall&) = delete;

  private:
    std::new_handler _previous;
  };

  // Ends the process as at the memory limit.
  [[noreturn]] static void endAtMemoryLimit();

  static PoolAllocator* current;
  static PoolAllocator* allocators[MAX_ALLOCATORS];
  static unsigned allocatorCount;
  static int setUpCounter;

  // Bytes left in this allocator's carving reserve.
  size_t reserveBytes() const { return _reserveBytes; }

  // Runs static set-up in every translation unit that includes this header,
  // so the allocator works before any other static object is built.
  struct Initialiser {
    Initialiser();
    ~Initialiser();
  };

private:
  PoolAllocator();
  static size_t classOf(size_t bytes) { return (bytes - 1) / WORD; }
  void* carve(size_t classIndex);
  static void* allocateClass(size_t classIndex);
  static void releaseClass(void* pointer, size_t classIndex);
  static void* allocateLarge(size_t size);
  static void releaseLarge(void* pointer);
  [[noreturn]] static void fail(const char* message, bool memoryLimit);
  // Memory ran out (message as for fail): throws inside a Shortfall,
  // else fails.
  static void shortOf(const char* message, bool memoryLimit);
  // A run from the region, else from the heap.
  static PageRun* takeFromSystem(size_t runBytes);
  // The system refused a request: spends the rescue and throws
  // MemoryLimitExceededException, or, while an exception unwinds or inside
  // a Shortfall, returns for the request to be tried again; once the rescue
  // is spent it ends the process as at the memory limit (throws, inside a
  // Shortfall).
  static void refused();

  void* _freeLists[FREE_LIST_COUNT];
  PageRun* _pageRuns;
  size_t _reserveBytes;
  char* _reserve;
};

static PoolAllocator::Initialiser poolAllocatorInitialiser;

// The small-block paths are inline: they are the most frequent operations of
// the whole system and amount to a list pop or push.
#if !TALVORO_SYSTEM_ALLOC

inline void* PoolAllocator::allocateClass(size_t classIndex) {
  void* block = current->_freeLists[classIndex];
  if (block) {
    current->_freeLists[classIndex] = *static_cast<void**>(block);
    return block;
  }
  return current->carve(classIndex);
}

inline void PoolAllocator::releaseClass(void* pointer, size_t classIndex) {
  *static_cast<void**>(pointer) = current->_freeLists[classIndex];
  current->_freeLists[classIndex] = pointer;
}

inline void* PoolAllocator::allocateSized(size_t size) {
  if (size > MAX_SMALL) {
    return allocateLarge(size);
  }
  return allocateClass(classOf(size));
}

inline void PoolAllocator::releaseSized(void* pointer, size_t size) {
  if (size > MAX_SMALL) {
    releaseLarge(pointer);
    return;
  }
  releaseClass(pointer, classOf(size));
}

#endif

} // namespace Lib

// Class-level allocation through the pool: sized for classes whose objects
// are deleted with their own static type (or a virtual destructor, which
// passes the dynamic size), unsized where the size cannot be known.
#define USE_POOL_ALLOCATOR(Class)                                                             \
  static void* operator new(size_t size) { return ::Lib::PoolAllocator::allocateSized(size); } \
  static void operator delete(void* pointer, size_t size) {                                   \
    ::Lib::PoolAllocator::releaseSized(pointer, size);                                        \
  }

#define USE_POOL_ALLOCATOR_UNSIZED(Class)                                                       \
  static void* operator new(size_t size) { return ::Lib::PoolAllocator::allocateUnsized(size); } \
  static void operator delete(void* pointer) { ::Lib::PoolAllocator::releaseUnsized(pointer); }

#endif
