#ifndef SHELL_CASC_SIMPLE_BATCH_MODE_HPP
#define SHELL_CASC_SIMPLE_BATCH_MODE_HPP

#include <cstddef>
#include <string>

#include "Shell/CASC/BatchMode.hpp"

namespace Shell {
namespace CASC {

// Mode casc_simple_ltb in the batch process: the batch file of casc_ltb,
// whose include block is skipped unread; nothing is parsed here, and each
// solver reads its problem with the problem's own include items.
class SimpleBatchMode {
public:
  SimpleBatchMode();

  void perform();
  void readBatchFile();

  std::string category;
  int problemTimeLimit;
  int overallTimeLimit;
  BatchMode::ProblemStack problems;
};

// A new null-terminated list of the codes of the null-terminated lists a
// and b, a's first, in a block of the pool allocator of exactly
// joinedCodeListSize(result) bytes, which the caller gives back with that
// size.
const char** joinCodeLists(const char* const* a, const char* const* b);
// The size in bytes of a null-terminated code list's block.
size_t joinedCodeListSize(const char* const* list);

} // namespace CASC
} // namespace Shell

#endif
