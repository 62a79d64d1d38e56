// The clause-level preprocessing steps on random small clause sets: for each
// domain size 1 to 3 the output has a model of that size exactly when the
// input has one.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/EqualityProxyTransformer.hpp"
#include "Shell/EqualityResolutionPreprocessor.hpp"
#include "Shell/FunctionDefinitionEliminator.hpp"
#include "Shell/GeneralSplitter.hpp"
#include "Shell/InequalitySplitter.hpp"
#include "Shell/ModelFinderTestSupport.hpp"
#include "Shell/Options.hpp"
#include "Shell/PreprocessingTestSupport.hpp"
#include "Shell/Statistics.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using namespace ModelFinderTestSupport;

namespace {

class ClauseStepsEquisatisfiabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    ensureGlobals();
    Lib::globalContext.options->set("time_limit", "0");
    // An object left by an earlier test is kept, so the counters in it run on from test to test.
    if (!Lib::globalContext.statistics) {
      Lib::globalContext.statistics = new Shell::Statistics();
    }
  }
  OptionsGuard _options;
};

// Clause sets over constants a, b, unary f, binary g, predicates p/1, q/2
// and equality, with definition-shaped units, X != t literals and heavy
// ground terms mixed in.
class ClauseGenerator {
public:
  // The whole sequence of problems follows from the seed, so a failing round comes back when the
  // same build is run again.
  explicit ClauseGenerator(unsigned seed) : _random(seed) {}

  // The result lies in 0 to n - 1; n must not be 0.
  unsigned below(unsigned n) { return static_cast<unsigned>(_random() % n); }

  // Above depth 0, rolls 0 to 3 give a leaf, 4 to 6 a cs_f term and 7 to 9 a cs_g term. Rolls 0
  // and 1 turn a leaf into one of X0 to X2 unless the term must be ground. Each level passes on
  // depth - 1, so functions nest at most `depth` deep.
  TermList term(unsigned depth, bool ground = false) {
    unsigned roll = below(10);
    if (depth == 0 || roll < 4) {
      if (!ground && roll < 2) {
        return var(below(3));
      }
      return app(below(2) ? "cs_a" : "cs_b");
    }
    if (roll < 7) {
      return app("cs_f", {term(depth - 1, ground)});
    }
    return app("cs_g", {term(depth - 1, ground), term(depth - 1, ground)});
  }

  Literal* literal() {
    bool positive = below(2) == 0;
    switch (below(6)) {
    case 0:
      return lit(positive, "cs_p", {term(2)});
    case 1:
      return lit(positive, "cs_q", {term(1), term(1)});
    case 2:
      return Literal::createEquality(positive, term(2), term(2));
    // The right side may contain the variable on the left, or be that variable, so literals that
    // cannot be resolved away, such as X0 != cs_f(X0), turn up too.
    case 3:
      // X != t
      return Literal::createEquality(false, var(below(3)), term(2));
    // At depth 2 the ground side has between one symbol and seven, as in
    // cs_g(cs_g(cs_a,cs_b),cs_g(cs_a,cs_b)), so small and large sides both occur.
    case 4:
      // a heavy ground side
      return Literal::createEquality(false, term(1), term(2, true));
    default:
      return lit(positive, "cs_p", {term(1)});
    }
  }

  // The first shape gives cs_f in terms of cs_g and the second cs_g in terms of cs_f, so a problem
  // that draws both contains a cycle of definitions.
  Clause* definition() {
    TermList x = var(0), y = var(1);
    switch (below(4)) {
    case 0:
      return clause({Literal::createEquality(true, app("cs_f", {x}), app("cs_g", {x, term(1, true)}))});
    case 1:
      return clause({Literal::createEquality(true, app("cs_g", {x, y}), app("cs_f", {y}))});
    case 2:
      return clause({Literal::createEquality(true, app("cs_a"), app("cs_b"))});
    // cs_f stands on both sides, so reading this unit as a definition of cs_f would be circular.
    default:
      return clause({Literal::createEquality(true, app("cs_f", {x}), app("cs_f", {app("cs_f", {app("cs_a")})}))});
    }
  }

  // A problem has 2 to 6 clauses, and each place has a chance of one in four of holding a
  // definition-shaped unit.
  std::vector<Clause*> problem() {
    std::vector<Clause*> result;
    unsigned n = 2 + below(5);
    for (unsigned i = 0; i < n; i++) {
      if (below(4) == 0) {
        result.push_back(definition());
        continue;
      }
      Lib::Stack<Literal*> lits;
      // k starts at 1 or 2, so the empty clause, which has no model of any size, is never
      // generated.
      for (unsigned k = 1 + below(2); k > 0; k--) {
        lits.push(literal());
      }
      result.push_back(Clause::fromStack(lits, Unit::AXIOM, new Inference(Inference::INPUT)));
    }
    return result;
  }

private:
  std::mt19937 _random;
};

// Pushing puts a unit at the front, so the vector is walked backwards to keep its order. checkStep
// relies on this when it compares output with input.
UnitList* listOf(const std::vector<Clause*>& cs) {
  UnitList* result = nullptr;
  for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
    UnitList::push(*it, result);
  }
  return result;
}

// The cast is unchecked, so the list must hold clauses only, after the step as well as before it.
std::vector<Clause*> clausesOf(UnitList* us) {
  std::vector<Clause*> result;
  for (; us; us = us->tail()) {
    result.push_back(static_cast<Clause*>(us->head()));
  }
  return result;
}

std::string textOf(const std::vector<Clause*>& cs) {
  std::string out;
  for (Clause* c : cs) {
    out += c->literalsToString() + "\n";
  }
  return out;
}

// Runs the step on random problems and compares models of each size.
// soundOnly: only a model of the input must give one of the output.
void checkStep(const char* name, unsigned seed, const std::function<void(UnitList*&)>& apply,
               bool soundOnly = false, unsigned largest = 3) {
  ClauseGenerator gen(seed);
  // models is indexed by the size itself and slot 0 stays unused, so `largest` must not exceed 3.
  unsigned cases = 0, changed = 0, models[4] = {0, 0, 0, 0};
  for (unsigned round = 0; round < 30; round++) {
    std::vector<Clause*> input = gen.problem();
    // The step may replace the head of the list through the reference; the vector still holds the
    // original clauses for the comparison.
    UnitList* list = listOf(input);
    apply(list);
    std::vector<Clause*> output = clausesOf(list);
    // This compares pointers in order, so a clause that was rebuilt or moved counts as a change
    // even if its text is the same.
    changed += output != input;
    for (unsigned size = 1; size <= largest; size++) {
      // The input is evaluated after the step has run, so the comparison depends on the step
      // building new clauses and leaving the old ones as they were.
      bool before = clausesHaveModel(input, size);
      if (soundOnly && !before) {
        continue;
      }
      // With soundOnly this line is reached only when the input has a model, so it then demands
      // one of the output. A failure leaves checkStep alone, and the calling test goes on with its
      // next call.
      ASSERT_EQ(before, clausesHaveModel(output, size))
          << name << ", size " << size << "\ninput:\n"
          << textOf(input) << "output:\n"
          << textOf(output);
      models[size] += before;
    }
    cases++;
  }
  // A step that left nearly everything alone would pass the comparison without testing much, so
  // more than 5 of the 30 problems must change.
  EXPECT_GT(changed, 5u) << name;
  std::printf("%s: %u problems, %u changed, with a model of size 1/2/3: %u/%u/%u\n", name, cases,
              changed, models[1], models[2], models[3]);
}

} // namespace

// Dropping a definition keeps the models of each size: a model of the output extends to one of the
// input by giving the defined symbol the value of its other side.
TEST_F(ClauseStepsEquisatisfiabilityTest, FunctionDefinitionsAll) {
  checkStep("function definitions (all)", 77001, [](UnitList*& us) {
    Shell::FunctionDefinitionEliminator e;
    e.eliminateAll(us);
  });
}

TEST_F(ClauseStepsEquisatisfiabilityTest, FunctionDefinitionsUnused) {
  checkStep("function definitions (unused)", 77002, [](UnitList*& us) {
    Shell::FunctionDefinitionEliminator::removeUnusedDefinitions(us);
  });
}

// Two settings are run on different seeds, so the splitter is tried under both on problems of
// their own.
TEST_F(ClauseStepsEquisatisfiabilityTest, InequalitySplitting) {
  checkStep("inequality splitting (3)", 77003, [](UnitList*& us) {
    Shell::InequalitySplitter s(3);
    s.apply(us);
  });
  checkStep("inequality splitting (1)", 77004, [](UnitList*& us) {
    Shell::InequalitySplitter s(1);
    s.apply(us);
  });
}

TEST_F(ClauseStepsEquisatisfiabilityTest, EqualityResolution) {
  checkStep("equality resolution", 77005, [](UnitList*& us) {
    Shell::EqualityResolutionPreprocessor e;
    e.apply(us);
  });
}

TEST_F(ClauseStepsEquisatisfiabilityTest, EqualityProxy) {
  // Only sizes 1 and 2 are compared in this test, so the printed count for size 3 stays 0.
  checkStep("equality proxy (on)", 77006, [](UnitList*& us) {
    Shell::EqualityProxyTransformer proxy(Shell::Options::EqualityProxy::ON);
    proxy.apply(us);
  }, false, 2);
  // Without congruence axioms R, RS and RST keep refutations only.
  const Shell::Options::EqualityProxy modes[] = {Shell::Options::EqualityProxy::R,
                                                 Shell::Options::EqualityProxy::RS,
                                                 Shell::Options::EqualityProxy::RST};
  // The three modes get the seeds 77007 to 77009, so each one meets different problems.
  unsigned seed = 77007;
  for (Shell::Options::EqualityProxy mode : modes) {
    checkStep("equality proxy (R, RS, RST)", seed++, [mode](UnitList*& us) {
      Shell::EqualityProxyTransformer proxy(mode);
      proxy.apply(us);
    }, true, 2);
  }
  // The number is a static member that outlives the transformers, so it is put back to 0 for the
  // tests that follow.
  Shell::EqualityProxyTransformer::proxyPredicateNumber = 0;
}

TEST_F(ClauseStepsEquisatisfiabilityTest, GeneralSplitting) {
  checkStep("general splitting", 77010, [](UnitList*& us) {
    Shell::GeneralSplitter splitter;
    splitter.apply(us);
  });
}
