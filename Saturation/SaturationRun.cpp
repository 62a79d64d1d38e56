#include "Saturation/SaturationRun.hpp"

#include <new>
#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/StaticCastIterator.hpp"
#include "Lib/TimeCounters.hpp"
#include "Saturation/SaturationAlgorithm.hpp"
#include "Shell/Preprocessor.hpp"
#include "Shell/Property.hpp"
#include "Shell/Statistics.hpp"

namespace Saturation {

namespace {

Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

void endWithoutRefutation(Shell::Statistics::TerminationReason reason) {
  stats().terminationReason = reason;
  stats().refutation = nullptr;
}

void endAtMemoryLimit() {
  Lib::PoolAllocator::memoryLimit += 1000000;
  Lib::PoolAllocator::toleratedLimit = Lib::PoolAllocator::memoryLimit + Lib::PoolAllocator::memoryLimit / 10;
  endWithoutRefutation(Shell::Statistics::MEMORY_LIMIT);
}

// The limit exceptions of a proof attempt turned into its termination
// reason. A memory limit raises the pool's limit first, to leave room for
// the report that follows. Memory the system refused to the runtime's own
// allocations (a standard container's, say) ends the attempt as a refusal
// to the pool does.
template <class Attempt>
void underLimits(Attempt attempt) {
  try {
    attempt();
  } catch (const Lib::MemoryLimitExceededException&) {
    endAtMemoryLimit();
  } catch (const std::bad_alloc&) {
    Lib::PoolAllocator::spendRescue();
    endAtMemoryLimit();
  } catch (const Lib::TimeLimitExceededException&) {
    endWithoutRefutation(Shell::Statistics::TIME_LIMIT);
  }
}

// The clauses of a preprocessed unit list, which the list keeps owning.
Kernel::ClauseIterator clausesOf(Kernel::UnitList* units) {
  typedef Lib::StaticCastIterator<Kernel::Clause*, Kernel::UnitList::Iterator> Clauses;
  return Kernel::ClauseIterator(
      new Lib::ProxyIterator<Kernel::Clause*, Clauses>(Clauses(Kernel::UnitList::Iterator(units))));
}

} // namespace

void SaturationRun::runOnProblem(Kernel::UnitList*& units, Shell::Property* property) {
  underLimits([&]() {
    Kernel::ClauseIterator clauses;
    {
      Lib::TimeCounters counter(Lib::TimeCounters::PREPROCESSING);
      Shell::Property scanned;
      if (!property) {
        stats().phase = Shell::ExecutionPhase::PROPERTY_SCANNING;
        scanned.scan(units);
        property = &scanned;
      }
      Shell::Preprocessor(*property, *Lib::globalContext.options).preprocess(units);
      clauses = clausesOf(units);
    }
    runSaturation(std::move(clauses));
  });
}

void SaturationRun::runOnClauses(Kernel::ClauseIterator clauses) {
  underLimits([&]() { runSaturation(std::move(clauses)); });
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
