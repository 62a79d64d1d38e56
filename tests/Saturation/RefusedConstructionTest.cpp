#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Inferences/BackwardDemodulation.hpp"
#include "Inferences/BackwardSubsumptionResolution.hpp"
#include "Inferences/BinaryResolution.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/ForwardLiteralRewriting.hpp"
#include "Inferences/ForwardSubsumptionAndResolution.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/InterpretedSimplifier.hpp"
#include "Inferences/RefutationSeekerFSE.hpp"
#include "Inferences/SLQueryBackwardSubsumption.hpp"
#include "Inferences/SLQueryForwardSubsumption.hpp"
#include "Inferences/Superposition.hpp"
#include "Lib/Exception.hpp"
#include "Lib/IteratorCore.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/RefusedAllocation.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Shell/Statistics.hpp"

using namespace InferenceTestSupport;
using Indexing::IndexManager;
using Indexing::IndexType;

namespace {

const IndexType kKinds[] = {Indexing::GENERATING_LITERAL_INDEX,
                            Indexing::SIMPLIFYING_LITERAL_INDEX,
                            Indexing::UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX,
                            Indexing::SUPERPOSITION_SUBTERM_INDEX,
                            Indexing::SUPERPOSITION_LHS_INDEX,
                            Indexing::DEMODULATION_SUBTERM_INDEX,
                            Indexing::DEMODULATION_LHS_INDEX,
                            Indexing::CODE_TREE_SUBSUMPTION_INDEX,
                            Indexing::FW_SUBS_SIMPLIFYING_LITERAL_INDEX,
                            Indexing::REWRITE_RULE_INDEX,
                            Indexing::ARITHMETIC_INDEX};

// "refused" when `operation` threw what a refused allocation throws (the
// runtime's std::bad_alloc, or the pool's own exception when the refusal
// came to one of its runs), else `done`.
std::string unlessRefused(const std::function<void()>& operation, const char* done) {
  try {
    operation();
  } catch (const std::bad_alloc&) {
    return "refused";
  } catch (const Lib::MemoryLimitExceededException&) {
    return "refused";
  }
  return done;
}

// The outcomes of `operation` with one of its allocations refused, each
// with the allocations (counted from 0) whose refusal gave it; `after`
// adds to each outcome what it finds once nothing is refused any more.
// Every run is a child of its own that runs `prepare` first. With more
// than `maxRuns` allocations, allocations spread evenly over them are
// refused.
typedef std::function<std::string()> Step;
std::map<std::string, std::vector<long>> outcomesUnderRefusal(
    const std::function<void()>& prepare, const Step& operation, const Step& after = [] { return std::string(); },
    long maxRuns = 300) {
  std::map<std::string, std::vector<long>> outcomes;
  std::string counted = SaturationTestSupport::forked([&]() {
    prepare();
    TestSupport::allocationsBeforeRefusal = LONG_MAX;
    operation();
    long made = LONG_MAX - TestSupport::allocationsBeforeRefusal;
    TestSupport::allocationsBeforeRefusal = -1;
    return std::to_string(made);
  });
  long allocations = std::atol(counted.c_str());
  if (allocations <= 0) {
    outcomes["no allocation counted: " + counted].push_back(0);
    return outcomes;
  }
  long step = (allocations + maxRuns - 1) / maxRuns;
  for (long k = 0; k < allocations; k += step) {
    std::string outcome = SaturationTestSupport::forked([&]() {
      prepare();
      TestSupport::allocationsBeforeRefusal = k;
      std::string text = operation();
      bool came = TestSupport::refusalCame();
      TestSupport::allocationsBeforeRefusal = -1;
      return (came ? text : "not refused: " + text) + after();
    });
    outcomes[outcome].push_back(k);
  }
  return outcomes;
}

// The outcomes with the allocations that gave each, for a failure message.
std::string listed(const std::map<std::string, std::vector<long>>& outcomes) {
  std::string out;
  for (const auto& outcome : outcomes) {
    out += "\n  " + outcome.first + " (allocation";
    for (size_t i = 0; i < outcome.second.size() && i < 8; i++) {
      out += " " + std::to_string(outcome.second[i]);
    }
    out += outcome.second.size() > 8 ? " ...)" : ")";
  }
  return out;
}

// The kinds the manager holds, "none" without any.
std::string heldKinds(IndexManager& manager) {
  std::string out;
  for (IndexType t : kKinds) {
    if (manager.contains(t)) {
      out += (out.empty() ? "" : ",") + std::to_string(t);
    }
  }
  return out.empty() ? "none" : out;
}

class RefusedConstructionTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    declareRandomSymbols();
    useOrdering();
  }

  // An algorithm double over the two containers, made in the child.
  std::function<void()> makeAlgorithm() {
    return [this]() {
      algorithm = new AlgorithmDouble(nullptr, nullptr, &generation, &simplification);
    };
  }
  bool followed() const {
    return generation.addedEvent.hasHandlers() || generation.removedEvent.hasHandlers() ||
           simplification.addedEvent.hasHandlers() || simplification.removedEvent.hasHandlers();
  }

  Saturation::ClauseContainer generation;
  Saturation::ClauseContainer simplification;
  Saturation::SaturationAlgorithm* algorithm = nullptr;
};

// A request whose index cannot be built leaves the manager as it was (no
// entry, no generating literal structure, no index following a container),
// and the kind can be requested and released afterwards.
TEST_F(RefusedConstructionTest, RequestRefusedWhileTheIndexIsBuiltLeavesNoEntry) {
  for (IndexType t : kKinds) {
    auto manager = [&]() -> IndexManager& { return *algorithm->getIndexManager(); };
    auto outcomes = outcomesUnderRefusal(
        makeAlgorithm(), [&]() { return unlessRefused([&]() { manager().request(t); }, "built"); },
        [&]() {
          std::string text = " held=" + heldKinds(manager());
          text += manager().generatingLiteralStructure() ? " structure" : "";
          text += followed() ? " followed" : "";
          manager().request(t);
          text += manager().contains(t) && followed() ? "; again built" : "; again missing";
          manager().release(t);
          return text + (manager().contains(t) || followed() ? ", kept" : ", released");
        });
    EXPECT_EQ(1u, outcomes.size()) << "kind " << t << listed(outcomes);
    EXPECT_EQ("refused held=none; again built, released", outcomes.begin()->first) << "kind " << t
                                                                                    << listed(outcomes);
  }
}

// An engine whose attach a refusal cut short gives back in detach only the
// indexes it got: detach throws nothing and leaves the manager empty.
TEST_F(RefusedConstructionTest, DetachAfterARefusedAttachReleasesOnlyWhatWasRequested) {
  using namespace Inferences;
  typedef std::function<InferenceEngine*()> Maker;
  const std::pair<const char*, Maker> engines[] = {
      {"binary resolution", [] { return new BinaryResolution(); }},
      {"superposition", [] { return new Superposition(); }},
      {"forward subsumption and resolution", [] { return new ForwardSubsumptionAndResolution(true); }},
      {"code-tree subsumption", [] { return new CTFwSubsAndRes(true); }},
      {"forward demodulation", [] { return new ForwardDemodulation(); }},
      {"forward literal rewriting", [] { return new ForwardLiteralRewriting(); }},
      {"interpreted simplification", [] { return new InterpretedSimplifier(); }},
      {"refutation seeker", [] { return new RefutationSeekerFSE(); }},
      {"literal-query forward subsumption", [] { return new SLQueryForwardSubsumption(); }},
      {"backward demodulation", [] { return new BackwardDemodulation(); }},
      {"backward subsumption", [] { return new SLQueryBackwardSubsumption(false); }},
      {"backward subsumption resolution", [] { return new BackwardSubsumptionResolution(false); }},
      {"generating composite", [] {
         auto* gie = new CompositeGIE();
         gie->addFront(CompositeGIE::EngineHandle(new Superposition()));
         gie->addFront(CompositeGIE::EngineHandle(new BinaryResolution()));
         return gie;
       }},
  };
  for (const auto& maker : engines) {
    InferenceEngine* engine = nullptr;
    auto prepare = [&]() {
      makeAlgorithm()();
      engine = maker.second();
    };
    auto attach = [&]() { return unlessRefused([&]() { engine->attach(algorithm); }, "attached"); };
    auto outcomes = outcomesUnderRefusal(prepare, attach, [&]() {
      std::string text;
      try {
        engine->detach();
        text += ", detached";
      } catch (const Lib::Exception& e) {
        text += ", detach threw " + e.message();
      }
      text += " held=" + heldKinds(*algorithm->getIndexManager());
      text += followed() ? " followed" : "";
      return text;
    });
    EXPECT_EQ(1u, outcomes.size()) << maker.first << listed(outcomes);
    EXPECT_EQ("refused, detached held=none", outcomes.begin()->first) << maker.first << listed(outcomes);
  }
}

// Yields the clauses of a vector, which it owns.
class ClauseVector : public Lib::IteratorCore<Kernel::Clause*> {
public:
  explicit ClauseVector(std::vector<Kernel::Clause*> clauses) : _clauses(std::move(clauses)) {}
  bool hasNext() override { return _next < _clauses.size(); }
  Kernel::Clause* next() override { return _clauses[_next++]; }

private:
  std::vector<Kernel::Clause*> _clauses;
  size_t _next = 0;
};

// A proof attempt with one allocation refused, wherever it comes (while the
// algorithm and its engines are built, while the clauses are added, in the
// search, while the algorithm is destroyed), ends at the memory limit or
// with the refutation it would find anyway; it never ends the process.
TEST_F(RefusedConstructionTest, AttemptWithARefusedAllocationEndsAtTheMemoryLimit) {
  typedef std::vector<std::pair<std::string, std::string>> OptionList;
  const OptionList optionSets[] = {
      {},
      {{"saturation_algorithm", "discount"}, {"splitting", "backtracking"}, {"backward_subsumption", "unit_only"},
       {"condensation", "fast"}, {"propositional_to_bdd", "off"}, {"forward_subsumption_resolution", "off"}},
      {{"saturation_algorithm", "otter"}, {"forward_literal_rewriting", "on"}, {"interpreted_simplification", "on"},
       {"backward_subsumption_resolution", "on"}, {"show_symbol_elimination", "on"},
       {"bdd_marking_subsumption", "on"}, {"splitting", "off"}},
  };
  for (const OptionList& options : optionSets) {
    std::string label;
    Kernel::ClauseIterator clauses;
    auto prepare = [&]() {
      for (const auto& option : options) {
        set(option.first, option.second);
      }
      // p(a) | q(X), ~p(X) | r(f(X)), ~r(Y), ~q(a)
      clauses = Kernel::ClauseIterator(
          new ClauseVector({clause({lit(true, "p", {app("a")}), lit(true, "q", {var(0)})}, 0),
                            clause({lit(false, "p", {var(0)}), lit(true, "r", {app("f", {var(0)})})}, 0),
                            clause({lit(false, "r", {var(1)})}, 0), clause({lit(false, "q", {app("a")})}, 0)}));
      stats().terminationReason = Shell::Statistics::UNKNOWN;
    };
    for (const auto& option : options) {
      label += option.first + "=" + option.second + " ";
    }
    auto outcomes = outcomesUnderRefusal(prepare, [&]() {
      Saturation::SaturationRun::runOnClauses(std::move(clauses));
      return std::string(stats().terminationReason == Shell::Statistics::MEMORY_LIMIT
                             ? "memory limit"
                             : SaturationTestSupport::reasonName(stats().terminationReason));
    });
    for (const auto& outcome : outcomes) {
      EXPECT_TRUE(outcome.first == "memory limit" || outcome.first == "refutation")
          << label << listed(outcomes);
    }
  }
}

} // namespace
