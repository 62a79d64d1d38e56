#ifndef SATURATION_SATURATION_RUN_HPP
#define SATURATION_SATURATION_RUN_HPP

#include "Kernel/ClauseIterator.hpp"
#include "Kernel/Inference.hpp"

namespace Shell {
class Property;
}

namespace Saturation {

// One proof attempt over clauses: builds the algorithm the options describe,
// feeds it the clauses and saturates. The outcome (termination reason and
// refutation) is left in the statistics, where the driver reads it; running
// out of time or memory is turned into a termination reason instead of an
// error. The operations have no state of their own.
class SaturationRun {
public:
  // Preprocesses the units into clauses (scanning a property of them first
  // when none is given) and saturates them, under the same limit handlers
  // as runOnClauses, which also cover preprocessing. The list is replaced
  // by its clausified form.
  static void runOnProblem(Kernel::UnitList*& units, Shell::Property* property);
  // runSaturation inside the handlers of the time and memory limits: a
  // memory limit raises the pool's limit by 1,000,000 bytes (tolerating a
  // tenth more) and ends with MEMORY_LIMIT, a time limit outside the loop
  // with TIME_LIMIT, both without refutation. Other exceptions pass.
  static void runOnClauses(Kernel::ClauseIterator clauses);
  // Builds, feeds and runs the algorithm and stores its outcome; the phase
  // is SATURATION until saturate returns, then FINALIZATION, and the clock
  // stops enforcing the time limit.
  static void runSaturation(Kernel::ClauseIterator clauses);
};

} // namespace Saturation

#endif
