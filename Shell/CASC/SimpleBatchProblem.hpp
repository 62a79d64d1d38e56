#ifndef SHELL_CASC_SIMPLE_BATCH_PROBLEM_HPP
#define SHELL_CASC_SIMPLE_BATCH_PROBLEM_HPP

#include <string>

#include "Shell/CASC/BatchProblem.hpp"

namespace Shell {
namespace CASC {

class SimpleBatchMode;

// One problem of a casc_simple_ltb batch in its solver process: the
// processes, slices, lines and files of BatchProblem, but the problem is
// read with all its include items expanded, profiled from a fresh property
// and always normalised.
class SimpleBatchProblem : public BatchProblem {
public:
  SimpleBatchProblem(SimpleBatchMode* batch, const std::string& inputName, const std::string& outputName);

  [[noreturn]] void solve();

  SimpleBatchMode* simpleBatch;
};

} // namespace CASC
} // namespace Shell

#endif
