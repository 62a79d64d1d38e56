#include "Lib/PoolAllocator.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "Lib/Exception.hpp"
#include "Lib/PageRegion.hpp"

namespace Lib {

namespace {

// Released page runs: list b holds runs of exactly b + 1 units, linked
// through their headers' next field.
PoolAllocator::PageRun* freeRuns[PoolAllocator::MAX_UNITS];

constexpr size_t RESERVE_PAYLOAD = PoolAllocator::UNIT_BYTES - PoolAllocator::PAGE_HEADER;

inline size_t classBytes(size_t classIndex) { return PoolAllocator::WORD * (classIndex + 1); }

// The rescue's range, null once given back. Mapped writable, it counts
// against an address-space limit and a data-size limit alike; it is never
// touched.
void* rescue = nullptr;

void holdRescue() {
  void* range = mmap(nullptr, PoolAllocator::RESCUE_BYTES, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  rescue = range == MAP_FAILED ? nullptr : range;
}

// The number of Shortfall scopes alive.
int shortfalls = 0;

// The new-handler of a Shortfall: the runtime's first refusal gives the
// rescue back and is tried again, a later one throws.
void rescueOnce() {
  if (!PoolAllocator::spendRescue()) {
    throw std::bad_alloc();
  }
}

// Set while the fatal handler reports, so that a refusal inside the report
// ends the process at once instead of reporting again.
bool failing = false;

// Whether memory that runs out throws now instead of ending the process:
// inside a Shortfall, unless an exception unwinds or the process is ending
// already.
bool shortfallThrows() { return shortfalls != 0 && !failing && std::uncaught_exceptions() == 0; }

void defaultFatalHandler(const char* message, bool) {
  std::fputs(message, stdout);
  std::fflush(stdout);
  std::exit(1);
}

} // namespace

PoolAllocator::FatalHandler PoolAllocator::fatalHandler = defaultFatalHandler;
uint64_t PoolAllocator::memoryLimit;
uint64_t PoolAllocator::toleratedLimit;
uint64_t PoolAllocator::usedBytes;
PoolAllocator* PoolAllocator::current;
PoolAllocator* PoolAllocator::allocators[MAX_ALLOCATORS];
unsigned PoolAllocator::allocatorCount;
int PoolAllocator::setUpCounter;

PoolAllocator::Initialiser::Initialiser() {
  if (setUpCounter++ == 0) {
    setUp();
  }
}

PoolAllocator::Initialiser::~Initialiser() {
  if (--setUpCounter == 0) {
    tearDown();
  }
}

PoolAllocator::PoolAllocator() : _pageRuns(nullptr), _reserveBytes(0), _reserve(nullptr) {
  std::memset(_freeLists, 0, sizeof(_freeLists));
}

void PoolAllocator::setUp() {
  holdRescue();
  setMemoryLimit(300000000);
  current = newAllocator();
  std::memset(freeRuns, 0, sizeof(freeRuns));
}

void PoolAllocator::setMemoryLimit(uint64_t bytes) {
  memoryLimit = bytes;
  toleratedLimit = bytes + bytes / 10;
  PageRegion::setCapacity(toleratedLimit == 0 ? PageRegion::UNBOUNDED : bytes + std::min(bytes / 10, OVERSHOOT));
}

PoolAllocator* PoolAllocator::newAllocator() {
  PoolAllocator* allocator = new PoolAllocator();
  if (allocatorCount >= MAX_ALLOCATORS) {
    throw Exception("The maximal number of allocators exceeded.");
  }
  allocators[allocatorCount++] = allocator;
  return allocator;
}

bool PoolAllocator::spendRescue() {
  if (!rescue) {
    return false;
  }
  munmap(rescue, RESCUE_BYTES);
  rescue = nullptr;
  return true;
}

void PoolAllocator::refused() {
  if (spendRescue()) {
    // While an exception unwinds, a second one would end the process: the
    // request is tried again in the room given back.
    if (std::uncaught_exceptions() == 0 && shortfalls == 0) {
      throw MemoryLimitExceededException("bad_alloc received");
    }
    return;
  }
  toleratedLimit = usedBytes + 1000000;
  shortOf("Memory limit exceeded!\n", true);
}

void PoolAllocator::shortOf(const char* message, bool memoryLimitReached) {
  if (shortfallThrows()) {
    throw MemoryLimitExceededException(message);
  }
  fail(message, memoryLimitReached);
}

void PoolAllocator::endAtMemoryLimit() {
  toleratedLimit = usedBytes + 1000000;
  fail("Memory limit exceeded!\n", true);
}

PoolAllocator::Shortfall::Shortfall() : _previous(std::set_new_handler(rescueOnce)) { shortfalls++; }

PoolAllocator::Shortfall::~Shortfall() {
  shortfalls--;
  std::set_new_handler(_previous);
}

void PoolAllocator::fail(const char* message, bool memoryLimitReached) {
  if (failing) {
    ssize_t written = write(STDOUT_FILENO, message, std::strlen(message));
    (void)written;
    _exit(1);
  }
  failing = true;
  fatalHandler(message, memoryLimitReached);
  // A handler must not return; make sure the process ends regardless.
  std::exit(1);
}

PoolAllocator::PageRun* PoolAllocator::takeFromSystem(size_t runBytes) {
  for (;;) {
    void* block = PageRegion::take(runBytes);
    if (block) {
      return static_cast<PageRun*>(block);
    }
    try {
      return reinterpret_cast<PageRun*>(new char[runBytes]);
    } catch (const std::bad_alloc&) {
    }
    refused();
  }
}

PoolAllocator::PageRun* PoolAllocator::allocatePages(size_t size) {
  size_t b = (size + PAGE_HEADER - 1) / UNIT_BYTES;
  size_t runBytes = (b + 1) * UNIT_BYTES;
  if (b >= MAX_UNITS) {
    std::string message = "Unsupported amount of allocated memory: " + std::to_string(runBytes) + "!\n";
    shortOf(message.c_str(), false);
  }

  PageRun* run = freeRuns[b];
  if (run) {
    freeRuns[b] = run->next;
  } else {
    if (toleratedLimit != 0 && usedBytes + runBytes > toleratedLimit) {
      // What follows allocates (the report, or what the Shortfall's holder
      // writes): let it do so under a raised limit.
      toleratedLimit = usedBytes + (shortfallThrows() ? 0 : runBytes) + 1000000;
      shortOf("Memory limit exceeded!\n", true);
    }
    usedBytes += runBytes;
    run = takeFromSystem(runBytes);
  }

  run->bytes = runBytes;
  run->previous = nullptr;
  run->next = current->_pageRuns;
  if (run->next) {
    run->next->previous = run;
  }
  current->_pageRuns = run;
  return run;
}

void PoolAllocator::releasePages(PageRun* run) {
  if (run->previous) {
    run->previous->next = run->next;
  } else {
    current->_pageRuns = run->next;
  }
  if (run->next) {
    run->next->previous = run->previous;
  }
  size_t b = (run->bytes - 1) / UNIT_BYTES;
  run->next = freeRuns[b];
  freeRuns[b] = run;
}

void* PoolAllocator::carve(size_t classIndex) {
  size_t need = classBytes(classIndex);
  if (_reserveBytes < need) {
    if (_reserveBytes != 0) {
      size_t leftoverClass = classOf(_reserveBytes);
      *reinterpret_cast<void**>(_reserve) = _freeLists[leftoverClass];
      _freeLists[leftoverClass] = _reserve;
    }
    // Empty before the new run is taken: a refused run leaves no reserve
    // whose bytes are also on a free list.
    _reserve = nullptr;
    _reserveBytes = 0;
    PageRun* run = allocatePages(0);
    _reserve = reinterpret_cast<char*>(run) + PAGE_HEADER;
    _reserveBytes = RESERVE_PAYLOAD;
  }
  void* block = _reserve;
  _reserve += need;
  _reserveBytes -= need;
  return block;
}

#if TALVORO_SYSTEM_ALLOC

void* PoolAllocator::allocateSized(size_t size) {
  for (;;) {
    try {
      return ::operator new(size);
    } catch (const std::bad_alloc&) {
    }
    refused();
  }
}

void PoolAllocator::releaseSized(void* pointer, size_t size) { ::operator delete(pointer, size); }

void* PoolAllocator::allocateUnsized(size_t size) { return allocateSized(size); }

void PoolAllocator::releaseUnsized(void* pointer) { ::operator delete(pointer); }

#else

void* PoolAllocator::allocateLarge(size_t size) {
  return reinterpret_cast<char*>(allocatePages(size)) + PAGE_HEADER;
}

void PoolAllocator::releaseLarge(void* pointer) {
  releasePages(reinterpret_cast<PageRun*>(static_cast<char*>(pointer) - PAGE_HEADER));
}

void* PoolAllocator::allocateUnsized(size_t size) {
  size_t total = size + UNSIZED_HEADER;
  char* block;
  if (total > MAX_SMALL) {
    block = reinterpret_cast<char*>(allocatePages(total)) + PAGE_HEADER;
  } else {
    block = static_cast<char*>(allocateClass(classOf(total)));
  }
  *reinterpret_cast<size_t*>(block) = total;
  return block + UNSIZED_HEADER;
}

void PoolAllocator::releaseUnsized(void* pointer) {
  char* block = static_cast<char*>(pointer) - UNSIZED_HEADER;
  size_t total = *reinterpret_cast<size_t*>(block);
  if (total > MAX_SMALL) {
    releasePages(reinterpret_cast<PageRun*>(block - PAGE_HEADER));
    return;
  }
  releaseClass(block, classOf(total));
}

#endif

} // namespace Lib
