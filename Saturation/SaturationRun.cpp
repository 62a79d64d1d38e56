#include "Saturation/SaturationRun.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

namespace {

Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

void endWithoutRefutation(Shell::Statistics::TerminationReason reason) {
  stats().terminationReason = reason;
  stats().refutation = nullptr;
}

} // namespace

void SaturationRun::runOnClauses(Kernel::ClauseIterator clauses) {
  try {
    runSaturation(clauses);
  } catch (const Lib::MemoryLimitExceededException&) {
    // Room for the report that follows.
    Lib::PoolAllocator::memoryLimit += 1000000;
    Lib::PoolAllocator::toleratedLimit = Lib::PoolAllocator::memoryLimit + Lib::PoolAllocator::memoryLimit / 10;
    endWithoutRefutation(Shell::Statistics::MEMORY_LIMIT);
  } catch (const Lib::TimeLimitExceededException&) {
    endWithoutRefutation(Shell::Statistics::TIME_LIMIT);
  }
}

void SaturationRun::runSaturation(Kernel::ClauseIterator clauses) {
  Kernel::Unit::onPreprocessingEnd();
  stats().phase = Shell::ExecutionPhase::SATURATION;
  Lib::SmartPtr<SaturationAlgorithm> salg = SaturationAlgorithm::createFromOptions();
  salg->addInputClauses(clauses);
  clauses = Kernel::ClauseIterator();
  SaturationAlgorithm::Result result = salg->saturate();
  Lib::MilliClock::timeLimitEnforced = false;
  stats().phase = Shell::ExecutionPhase::FINALIZATION;
  stats().terminationReason = result.first;
  stats().refutation = result.second;
}

} // namespace Saturation
