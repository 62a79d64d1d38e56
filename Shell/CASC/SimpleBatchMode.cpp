/*
 * Runs a batch by reading the batch file into the mode's fields, checking the output files,
 * setting the time option and then building and solving one problem object per pair of names. Two
 * helpers handle null-terminated code lists: one joins two lists in a pool block, the other
 * recomputes that block's size for its release.
 */
#include "Shell/CASC/SimpleBatchMode.hpp"

#include <cstring>

#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Shell/CASC/BatchProblem.hpp"
#include "Shell/CASC/SimpleBatchProblem.hpp"
#include "Shell/Options.hpp"

namespace Shell {
namespace CASC {

using Lib::PoolAllocator;

SimpleBatchMode::SimpleBatchMode() : problemTimeLimit(0), overallTimeLimit(0), problems(8) {}

void SimpleBatchMode::readBatchFile() {
  BatchMode::readBatchFile(category, problemTimeLimit, overallTimeLimit, nullptr, problems);
}

void SimpleBatchMode::perform() {
  readBatchFile();
  // The include block is not read: the problems' include items name the
  // files that they read.
  BatchMode::checkOutputFiles(Lib::globalContext.options->inputFile(), problems, nullptr);
  // The long long factor keeps the product from overflowing int; an overall limit of 300 gives
  // 3000.
  BatchProblem::setTimeOption(*Lib::globalContext.options, "time_limit", 10LL * overallTimeLimit);
  BatchMode::solveProblems(problems, problemTimeLimit, [this](const BatchMode::ProblemNames& names) {
    // Since solve never returns, nothing placed after it here would run.
    SimpleBatchProblem problem(this, names.first, names.second);
    problem.solve();
  });
}

size_t joinedCodeListSize(const char* const* list) {
  // Starts at one to count the terminator: two codes make three entries.
  size_t entries = 1;
  while (list[entries - 1]) {
    entries++;
  }
  return entries * sizeof(const char*);
}

const char** joinCodeLists(const char* const* a, const char* const* b) {
  size_t capacity = 8;
  size_t count = 0;
  const char** work = static_cast<const char**>(PoolAllocator::allocateSized(capacity * sizeof(const char*)));
  auto append = [&](const char* code) {
    if (count == capacity) {
      const char** larger =
          static_cast<const char**>(PoolAllocator::allocateSized(2 * capacity * sizeof(const char*)));
      std::memcpy(larger, work, count * sizeof(const char*));
      // The block goes back with its old size, so this must come before capacity doubles.
      PoolAllocator::releaseSized(work, capacity * sizeof(const char*));
      work = larger;
      capacity *= 2;
    }
    work[count++] = code;
  };
  for (const char* const* list : {a, b}) {
    for (const char* const* code = list; *code; code++) {
      append(*code);
    }
  }
  // The terminator can itself cause growth: after eight codes it is the ninth entry, and capacity
  // becomes 16.
  append(nullptr);
  const char** result = static_cast<const char**>(PoolAllocator::allocateSized(count * sizeof(const char*)));
  std::memcpy(result, work, count * sizeof(const char*));
  PoolAllocator::releaseSized(work, capacity * sizeof(const char*));
  return result;
}

} // namespace CASC
} // namespace Shell
