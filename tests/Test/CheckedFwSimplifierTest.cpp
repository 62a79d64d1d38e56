// The self-checking forward simplifier: what it reports when two engines
// offer different premises, that only the first engine simplifies for real,
// and a differential run of the two forward subsumption engines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/ForwardSubsumptionAndResolution.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SubsumptionTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Test/CheckedFwSimplifier.hpp"

using namespace InferenceTestSupport;
using SubsumptionTestSupport::RandomClauses;
using SubsumptionTestSupport::RecordingPerformer;
using Test::CheckedFwSimplifier;

namespace {

// Offers a fixed list of premises, asking willPerform for each and deleting
// the clause with each accepted one while the performer keeps it.
class ScriptedEngine : public Inferences::ForwardSimplificationEngine {
public:
  // The log is held by reference and shared by both engines, which is what makes their relative
  // order visible; it has to outlive them.
  ScriptedEngine(const char* name, std::vector<std::string>& log) : _name(name), _log(log) {}

  void attach(Saturation::SaturationAlgorithm* salg) override {
    _log.push_back(std::string("attach ") + _name);
    ForwardSimplificationEngine::attach(salg);
  }
  void detach() override {
    _log.push_back(std::string("detach ") + _name);
    ForwardSimplificationEngine::detach();
  }
  // The kept check also runs after a refused premise, so a performer that refuses but keeps the
  // clause sees the whole list. The null replacement stands for plain deletion.
  void perform(Clause*, Inferences::ForwardSimplificationPerformer* performer) override {
    for (Clause* premise : premises) {
      if (performer->willPerform(premise)) {
        performer->performWithPremises(premise, nullptr);
      }
      if (!performer->clauseKept()) {
        return;
      }
    }
  }

  // Refilled by the test before each perform, so one attached engine serves a whole table of rows.
  std::vector<Clause*> premises;

private:
  const char* _name;
  std::vector<std::string>& _log;
};

class CheckedFwSimplifierTest : public EngineTest {};

// Runs two scripted engines through the checker and compares its standard output with exact text,
// one row for each way in which the two premise lists can agree or differ.
TEST_F(CheckedFwSimplifierTest, ReportsWhereThePremisesDiffer) {
  Clause* query = clause({lit(true, "p", {app("a")})}, 0);
  Clause* c1 = clause({lit(true, "p", {var(0)})}, 0);
  Clause* c2 = clause({lit(true, "q", {var(0), var(1)})}, 0);
  const std::string q = query->toString();
  const std::string t1 = c1->toString();
  const std::string t2 = c2->toString();
  // In the expected text minus and plus are each followed by the query and the premise concerned,
  // while count is followed by the two totals.
  const std::string minus = "-the second inference yielded premise that the first one did not\n";
  const std::string plus = "+the first inference yielded premise that the second one did not\n";
  const std::string count = "first and second inference didn't come up with the same number of premises\n";
  // Order does not matter: {c1, c2} against {c2, c1} prints nothing. Repeats do: {c1} against {c1,
  // c1} reports the second c1 as new, since the first one has already used up its partner. The
  // other way round, {c1, c1} against {c1} gives only the count message, because c1 does occur on
  // both sides. {c1} against {c2} gives both difference messages but no count message, the totals
  // being 1 and 1.
  struct Row {
    std::vector<Clause*> first;
    std::vector<Clause*> second;
    std::string out;
  } rows[] = {
      {{c1, c2}, {c2, c1}, ""},
      {{}, {}, ""},
      {{c1}, {c1, c1},
       "\n" + minus + "query:  " + q + "\nresult: " + t1 + "\n" + count + "first:second is 1:2\n" +
           "All results given by first:\n" + t1 + "\nAll results given by second:\n" + t1 + "\n" + t1 + "\n"},
      {{c1, c2}, {c2},
       "\n" + plus + "query:  " + q + "\nresult: " + t1 + "\n" + count + "first:second is 2:1\n" +
           "All results given by first:\n" + t2 + "\n" + t1 + "\nAll results given by second:\n" + t2 + "\n"},
      {{c1, c1}, {c1},
       "\n" + count + "first:second is 2:1\nAll results given by first:\n" + t1 + "\n" + t1 +
           "\nAll results given by second:\n" + t1 + "\n"},
      {{c1}, {c2},
       "\n" + minus + "query:  " + q + "\nresult: " + t2 + "\n" + plus + "query:  " + q + "\nresult: " + t1 +
           "\nAll results given by first:\n" + t1 + "\nAll results given by second:\n" + t2 + "\n"},
  };
  // Declared before the engines, which keep a reference to it.
  std::vector<std::string> log;
  ScriptedEngine first("first", log);
  ScriptedEngine second("second", log);
  CheckedFwSimplifier checked(&first, &second);
  AlgorithmDouble algorithm;
  checked.attach(&algorithm);
  for (const Row& row : rows) {
    first.premises = row.first;
    second.premises = row.second;
    // This performer has to keep the clause after each report; otherwise the scripted engine would
    // return early and asked would be shorter than row.first.
    RecordingPerformer performer(-1);
    // The checker reports on standard output, so the capture must start before perform and be
    // closed by GetCapturedStdout before the next row starts another.
    testing::internal::CaptureStdout();
    checked.perform(query, &performer);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.out);
    // the real performer hears the first engine only
    EXPECT_EQ(performer.asked, row.first);
    // Fatal on a mismatch, since the loop below indexes reports by the length of row.first.
    ASSERT_EQ(performer.reports.size(), row.first.size());
    for (size_t i = 0; i < row.first.size(); i++) {
      // Each accepted premise arrives as a report of its own with exactly that one premise.
      EXPECT_EQ(performer.reports[i].premises, std::vector<Clause*>{row.first[i]});
      EXPECT_EQ(performer.reports[i].replacement, nullptr);
    }
  }
  checked.detach();
  // The wrapper passes attach and detach on to its engines, the first engine leading both times.
  EXPECT_EQ(log, (std::vector<std::string>{"attach first", "attach second", "detach first", "detach second"}));
  // The wrapper and the wrapped engine must both have let go of the algorithm, which is a local of
  // this test.
  EXPECT_EQ(first.salg(), nullptr);
  EXPECT_EQ(checked.salg(), nullptr);
}

// Uses the checking performer on its own. Refusing each premise while saying that the clause is
// kept makes an engine go on to its next candidate, so its full list of premises can be collected
// without changing anything.
TEST_F(CheckedFwSimplifierTest, TheCheckerNeverPerforms) {
  CheckedFwSimplifier::CheckingPerformer checker;
  Clause* c = clause({lit(true, "r")}, 0);
  checker.reset(c);
  EXPECT_FALSE(checker.willPerform(c));
  EXPECT_TRUE(checker.clauseKept());
  try {
    // An engine that performs after a refusal breaks the contract, and the checker answers with an
    // exception instead of ignoring it.
    checker.performWithPremises(c, nullptr);
    FAIL() << "no exception";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ(e.message(), "perform method of CheckingPerformer should never be called");
  }
}

// The code-tree engine checked against the literal-index engine, both
// without subsumption resolution, over random kept clauses and random
// queries: any report is a difference between the two.
TEST_F(CheckedFwSimplifierTest, ForwardSubsumptionEnginesAgree) {
  // Symbols and ordering are set up once and serve the runs of all four seeds.
  RandomClauses::declareSymbols();
  useOrdering();
  // Counts the premises offered by the first engine over 4 * 500 = 2000 queries. Without this
  // total, two engines that both find nothing would also agree and pass.
  unsigned offered = 0;
  for (unsigned seed = 1; seed <= 4; seed++) {
    // Algorithm, engines and checker are new for each seed, so no clause of an earlier seed can be
    // found by a later query.
    AlgorithmDouble algorithm;
    Inferences::CTFwSubsAndRes codeTree(false);
    Inferences::ForwardSubsumptionAndResolution literalIndex(false);
    CheckedFwSimplifier checked(&codeTree, &literalIndex);
    checked.attach(&algorithm);
    // The seed fixes the clauses, so the seed and round in a failure message are enough to repeat
    // the case.
    RandomClauses random(seed);
    std::vector<Clause*> kept = random.kept(algorithm, 80, 3);
    for (unsigned round = 0; round < 500; round++) {
      Clause* cl = random.clause(4, true);
      RecordingPerformer performer(-1);
      testing::internal::CaptureStdout();
      checked.perform(cl, &performer);
      const std::string out = testing::internal::GetCapturedStdout();
      // Any output at all is a difference. The capture is already closed here, so leaving the test
      // at this point does not swallow later output.
      ASSERT_EQ(out, "") << "seed " << seed << " round " << round;
      offered += static_cast<unsigned>(performer.asked.size());
    }
    // The kept clauses leave the indexes while the engines are still attached to them; detach
    // comes afterwards.
    for (Clause* c : kept) {
      SubsumptionTestSupport::removeFromIndexes(algorithm, c);
    }
    checked.detach();
  }
  // the run is not vacuous: subsumers were found
  EXPECT_GT(offered, 100u);
  std::cerr << "premises offered: " << offered << std::endl;
}

} // namespace
