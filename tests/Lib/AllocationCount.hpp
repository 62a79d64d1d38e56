#ifndef TESTS_LIB_ALLOCATION_COUNT_HPP
#define TESTS_LIB_ALLOCATION_COUNT_HPP

// Blocks taken and given back through operator new and delete are counted
// while countAllocations is set, so that a test can show that a path (one
// that runs in a signal handler) allocates and frees nothing. The library
// test program replaces every plain form of both operators for this; pool
// blocks are counted too where the pool takes them from operator new (the
// sanitizer build).

namespace TestSupport {

extern volatile bool countAllocations;
extern volatile int allocations;
extern volatile int releases;
// When set, called first by every allocation through operator new: a test
// can stop the process there, inside an allocation.
extern void (*volatile allocationHook)();

// Writes "allocations A releases R\n" (each count shown up to 9) to standard
// output with write(2); allocates nothing, so it can be an exit handler.
void printAllocations();

} // namespace TestSupport

#endif
