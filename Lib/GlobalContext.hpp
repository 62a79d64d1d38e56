#ifndef LIB_GLOBAL_CONTEXT_HPP
#define LIB_GLOBAL_CONTEXT_HPP

#include "Lib/PoolAllocator.hpp"

namespace Shell {
class Options;
class Statistics;
} // namespace Shell
namespace Kernel {
class Signature;
}
namespace Indexing {
class TermSharing;
}

namespace Lib {

class Stopwatch;
class SharedPipe;

// The process-wide environment of a run: the one instance `globalContext`
// owns the options, statistics, run stopwatch, signature and term-sharing
// store, and serialises output. Built during static initialisation, never
// destroyed; inherited by forked children.
class GlobalContext {
public:
  GlobalContext();

  Shell::Options* options = nullptr;
  Kernel::Signature* signature = nullptr;
  Indexing::TermSharing* sharing = nullptr;
  Shell::Statistics* statistics = nullptr;
  Stopwatch* runTimer = nullptr;
  // Colours of terms and clauses are computed only while this is set.
  bool colorsUsed = false;
  // Nesting depth of output sections, 0 outside.
  int outputDepth = 0;
  // Not owned; null means standard output.
  SharedPipe* outputPipe = nullptr;
};

extern GlobalContext globalContext;

} // namespace Lib

#endif
