/*
 * Checks that a forward simplification report given as separate arguments reaches the performer as
 * one list of premises, in order and with null entries left out. A table of cases covers two
 * premises, one and none.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"

using namespace InferenceTestSupport;
using Inferences::ForwardSimplificationPerformer;
using SubsumptionTestSupport::RecordingPerformer;

namespace {

TEST(ForwardSimplificationPerformerTest, PremisesAreHandedOverInOrder) {
  Clause* premise = InferenceTestSupport::clause({}, 0);
  Clause* second = InferenceTestSupport::clause({}, 0);
  Clause* replacement = InferenceTestSupport::clause({}, 0);
  struct Case {
    Clause* premise;
    Clause* replacement;
    Clause* second;
    std::vector<Clause*> expected;
  } cases[] = {
      {premise, replacement, second, {premise, second}},
      {premise, nullptr, nullptr, {premise}},
      {nullptr, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    // The clause stays kept until the first report.
    RecordingPerformer performer(1);
    // The base class accepts every premise.
    EXPECT_TRUE(performer.ForwardSimplificationPerformer::willPerform(c.premise));
    // The replacement sits between the two premises in the argument list but is no premise itself:
    // the first case expects two entries although three clauses are passed.
    performer.performWithPremises(c.premise, c.replacement, c.second);
    ASSERT_EQ(1u, performer.reports.size());
    EXPECT_EQ(c.expected, performer.reports[0].premises);
    EXPECT_EQ(c.replacement, performer.reports[0].replacement);
    EXPECT_FALSE(performer.clauseKept());
  }
}

} // namespace
