#ifndef SHELL_PROBLEM_IO_HPP
#define SHELL_PROBLEM_IO_HPP

namespace Shell {

// Problem input and result output of a run.
class ProblemIO {
public:
  // This process prints SZS status lines: set by the competition mode when it
  // starts its schedule and by each batch solver process. The clock's
  // time-limit end prints the SZS timeout lines instead of the statistics
  // while it is set (outside slice children).
  static bool szsOutput;
};

} // namespace Shell

#endif
