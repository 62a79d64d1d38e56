#ifndef TESTS_SATURATION_SATURATION_TEST_SUPPORT_HPP
#define TESTS_SATURATION_SATURATION_TEST_SUPPORT_HPP

// Pieces shared by the saturation tests: algorithms of each loop variant
// built in code with resolution, factoring, clean-up and forward
// subsumption; a runner that saturates in a child process (one proof
// attempt per process, so the process-wide state of one test never leaks
// into the next); and a brute-force model test for ground clause sets.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Inferences/BinaryResolution.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/CompositeISE.hpp"
#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/Factoring.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/LiteralSelector.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/Discount.hpp"
#include "Saturation/LRS.hpp"
#include "Saturation/Otter.hpp"
#include "Shell/Options.hpp"

namespace SaturationTestSupport {

enum class Variant { OTTER, DISCOUNT, LRS };

inline const char* nameOf(Variant v) { return v == Variant::OTTER ? "otter" : v == Variant::DISCOUNT ? "discount" : "lrs"; }

inline Saturation::PassiveClauseContainer* passiveFromOptions() {
  auto* passive = new Saturation::AWPassiveClauseContainer();
  passive->setAgeWeightRatio(Lib::globalContext.options->ageRatio(), Lib::globalContext.options->weightRatio());
  return passive;
}

// An algorithm of the variant over an age-weight container and the
// options' literal selector, without engines.
inline Saturation::SaturationAlgorithm* bareAlgorithm(Variant v) {
  Saturation::PassiveClauseContainer* passive = passiveFromOptions();
  Kernel::LiteralSelector* selector = Kernel::LiteralSelector::createSelector(Lib::globalContext.options->selection());
  switch (v) {
  case Variant::OTTER:
    return new Saturation::Otter(passive, selector);
  case Variant::DISCOUNT:
    return new Saturation::Discount(passive, selector);
  default:
    return new Saturation::LRS(passive, selector);
  }
}

// Attaches binary resolution and factoring, the removal of duplicate
// literals, tautologies and trivial inequalities, and forward subsumption.
inline void attachEngines(Saturation::SaturationAlgorithm* salg) {
  auto* generating = new Inferences::CompositeGIE();
  generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::Factoring()));
  generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::BinaryResolution()));
  salg->setGeneratingInferenceEngine(Saturation::SaturationAlgorithm::GeneratingEngineHandle(generating));
  auto* immediate = new Inferences::CompositeISE();
  immediate->addFront(Inferences::CompositeISE::EngineHandle(new Inferences::TrivialInequalitiesRemovalISE()));
  immediate->addFront(Inferences::CompositeISE::EngineHandle(new Inferences::TautologyDeletionISE()));
  immediate->addFront(Inferences::CompositeISE::EngineHandle(new Inferences::DuplicateLiteralRemovalISE()));
  salg->setImmediateSimplifier(Saturation::SaturationAlgorithm::ImmediateEngineHandle(immediate));
  salg->addForwardSimplifierToFront(
      Saturation::SaturationAlgorithm::ForwardEngineHandle(new Inferences::CTFwSubsAndRes(false)));
}

inline Saturation::SaturationAlgorithm* algorithm(Variant v) {
  Saturation::SaturationAlgorithm* salg = bareAlgorithm(v);
  attachEngines(salg);
  return salg;
}

inline const char* reasonName(Shell::Statistics::TerminationReason r) {
  switch (r) {
  case Shell::Statistics::REFUTATION:
    return "refutation";
  case Shell::Statistics::SATISFIABLE:
    return "satisfiable";
  case Shell::Statistics::REFUTATION_NOT_FOUND:
    return "not found";
  case Shell::Statistics::TIME_LIMIT:
    return "time limit";
  default:
    return "other";
  }
}

// Runs body in a child process and returns what it returned; a child that
// dies or throws gives a text saying so.
inline std::string forked(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) {
    return "pipe failed";
  }
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    try {
      result = body();
    } catch (...) {
      result = "child threw";
    }
    size_t written = 0;
    while (written < result.size()) {
      ssize_t n = write(fds[1], result.data() + written, result.size() - written);
      if (n <= 0) {
        break;
      }
      written += static_cast<size_t>(n);
    }
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
    result.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child died: " + result;
  }
  return result;
}

// A ground clause over numbered atoms: atom k positive or negated.
struct GroundLiteral {
  unsigned atom;
  bool positive;
};
typedef std::vector<GroundLiteral> GroundClause;

// Whether some assignment to atoms 0 .. atoms-1 satisfies every clause.
inline bool satisfiable(const std::vector<GroundClause>& clauses, unsigned atoms) {
  for (uint32_t model = 0; model < (1u << atoms); model++) {
    bool all = true;
    for (const GroundClause& c : clauses) {
      bool some = false;
      for (const GroundLiteral& l : c) {
        if ((((model >> l.atom) & 1u) != 0) == l.positive) {
          some = true;
          break;
        }
      }
      if (!some) {
        all = false;
        break;
      }
    }
    if (all) {
      return true;
    }
  }
  return false;
}

// Runs `round` two times, then 1000 times more, and expects the pool to
// have taken no further memory in the later rounds: neither page runs
// (used bytes) nor its carving reserve. The first round's blocks go back
// to the free lists, where later work of the same round may take them, so
// the second round still counts as warming up.
inline void expectSteadyState(const std::function<void()>& round) {
  round();
  round();
  auto reserve = []() { return Lib::PoolAllocator::current ? Lib::PoolAllocator::current->reserveBytes() : 0; };
  const uint64_t used = Lib::PoolAllocator::usedBytes;
  const size_t reserved = reserve();
  for (unsigned i = 0; i < 1000; i++) {
    round();
  }
  EXPECT_EQ(used, Lib::PoolAllocator::usedBytes);
  EXPECT_EQ(reserved, reserve());
}

} // namespace SaturationTestSupport

#endif
