// Forward subsumption and subsumption resolution over the code-tree index:
// the engine's dealings with the performer, driven by a scripted index, and
// the whole path through the index the manager gives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Indexing/ClauseSubsumptionIndex.hpp"
#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/QueryResults.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Lib/Exception.hpp"
#include "Lib/IteratorCore.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

namespace Kernel {

// Reads and sets the clause aux pass counter.
class ClauseTestAccess {
public:
  static size_t auxPassStamp() { return Clause::s_auxPassStamp; }
  static void setAuxPassStamp(size_t stamp) { Clause::s_auxPassStamp = stamp; }
};

} // namespace Kernel

using namespace InferenceTestSupport;
using Indexing::ClauseSResQueryResult;
using Indexing::ClauseSResResultIterator;
using Inferences::CTFwSubsAndRes;
using Kernel::ClauseTestAccess;

namespace {

// An index that answers every query with the same list of results.
class ScriptedIndex : public Indexing::ClauseSubsumptionIndex {
public:
  ClauseSResResultIterator getSubsumingOrSResolvingClauses(Clause* query, bool resolution) override {
    queries++;
    lastQuery = query;
    lastResolution = resolution;
    return ClauseSResResultIterator(new Results(script, drawn));
  }

  std::vector<ClauseSResQueryResult> script;
  unsigned queries = 0;
  // Results taken from the iterators.
  unsigned drawn = 0;
  Clause* lastQuery = nullptr;
  bool lastResolution = false;

private:
  class Results : public Lib::IteratorCore<ClauseSResQueryResult> {
  public:
    Results(std::vector<ClauseSResQueryResult> results, unsigned& drawn) : _results(results), _drawn(drawn) {}
    bool hasNext() override { return _next < _results.size(); }
    ClauseSResQueryResult next() override {
      _drawn++;
      return _results[_next++];
    }

  private:
    std::vector<ClauseSResQueryResult> _results;
    size_t _next = 0;
    unsigned& _drawn;
  };
};

// Records the engine's calls in order, as "ask N", "perform N" (subsumed)
// or "perform N -> r" (replaced), "kept?"; N is the premise's place in
// `names`. Premises in `declined` are refused; the clause is kept until
// `keptFor` reports were made.
class RecordingPerformer : public Inferences::ForwardSimplificationPerformer {
public:
  explicit RecordingPerformer(std::vector<Clause*> names, int keptFor = 1000) : _names(names), _keptFor(keptFor) {}

  bool willPerform(Clause* premise) override {
    calls.push_back("ask " + name(premise));
    return std::find(declined.begin(), declined.end(), premise) == declined.end();
  }
  void perform(Kernel::ClauseIterator premises, Clause* replacement) override {
    std::vector<Clause*> list = InferenceTestSupport::drain(premises);
    EXPECT_EQ(1u, list.size());
    calls.push_back("perform " + name(list.empty() ? nullptr : list[0]) + (replacement ? " -> r" : ""));
    if (replacement) {
      replacements.push_back(replacement);
    }
    reports++;
  }
  bool clauseKept() override {
    calls.push_back("kept?");
    return reports < _keptFor;
  }

  std::vector<std::string> calls;
  std::vector<Clause*> declined;
  std::vector<Clause*> replacements;

private:
  std::string name(Clause* c) const {
    for (size_t i = 0; i < _names.size(); i++) {
      if (_names[i] == c) {
        return std::to_string(i);
      }
    }
    return "?";
  }

  std::vector<Clause*> _names;
  int _keptFor;
  int reports = 0;
};

// The engine with its index set directly, as attach would set it.
class EngineOverIndex : public CTFwSubsAndRes {
public:
  EngineOverIndex(bool subsumptionResolution, Indexing::ClauseSubsumptionIndex* index)
      : CTFwSubsAndRes(subsumptionResolution) {
    _index = index;
  }
};

class CTFwSubsAndResTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    pa = lit(true, "p", {app("a")});
    qb = lit(false, "q", {app("b")});
    r = lit(true, "r");
    cl = clause({pa, qb, r}, 0, 7);
    c0 = clause({lit(true, "p", {var(0)})}, 0);
    c1 = clause({lit(true, "q", {var(0)})}, 0);
    c2 = clause({lit(false, "r")}, 0);
  }

  static ClauseSResQueryResult subsumes(Clause* c) { return ClauseSResQueryResult(c); }
  static ClauseSResQueryResult resolves(Clause* c, unsigned literal) { return ClauseSResQueryResult(c, literal); }

  Literal* pa;
  Literal* qb;
  Literal* r;
  Clause* cl;
  Clause* c0;
  Clause* c1;
  Clause* c2;
  ScriptedIndex index;
};

TEST_F(CTFwSubsAndResTest, SubsumptionDeletesTheClauseWithItsPremise) {
  index.script = {subsumes(c0), subsumes(c1)};
  EngineOverIndex engine(false, &index);
  RecordingPerformer performer({c0, c1}, 1);
  unsigned subsumed = stats().forwardSubsumed;
  size_t stamp = ClauseTestAccess::auxPassStamp();

  engine.perform(cl, &performer);

  EXPECT_EQ((std::vector<std::string>{"ask 0", "perform 0", "kept?"}), performer.calls);
  EXPECT_EQ(1u, index.queries);
  EXPECT_EQ(cl, index.lastQuery);
  EXPECT_FALSE(index.lastResolution);
  // Once the clause is gone, no further result is drawn.
  EXPECT_EQ(1u, index.drawn);
  EXPECT_EQ(subsumed + 1, stats().forwardSubsumed);
  EXPECT_EQ(stamp + 1, ClauseTestAccess::auxPassStamp());
}

TEST_F(CTFwSubsAndResTest, ResolutionReplacesTheClauseByTheResolvent) {
  Clause* premise = clause({lit(true, "q", {var(0)})}, 0, 2, Kernel::Unit::CONJECTURE);
  index.script = {resolves(premise, 1)};
  EngineOverIndex engine(true, &index);
  RecordingPerformer performer({premise}, 1);
  unsigned resolutions = stats().forwardSubsumptionResolution;
  unsigned subsumed = stats().forwardSubsumed;

  engine.perform(cl, &performer);

  EXPECT_TRUE(index.lastResolution);
  EXPECT_EQ((std::vector<std::string>{"ask 0", "perform 0 -> r", "kept?"}), performer.calls);
  ASSERT_EQ(1u, performer.replacements.size());
  Clause* resolvent = performer.replacements[0];
  ASSERT_EQ(2u, resolvent->length());
  EXPECT_EQ(pa, (*resolvent)[0]);
  EXPECT_EQ(r, (*resolvent)[1]);
  expectInferredFrom(resolvent, {cl, premise}, Kernel::Inference::SUBSUMPTION_RESOLUTION, 7, Kernel::Unit::CONJECTURE);
  EXPECT_EQ(resolutions + 1, stats().forwardSubsumptionResolution);
  EXPECT_EQ(subsumed, stats().forwardSubsumed);
}

// A premise reported several times (subsumer and resolution partner, two
// resolved literals) is offered once, for its first report; a declined one
// is not asked about again; each offer is counted once.
TEST_F(CTFwSubsAndResTest, EachPremiseIsExaminedOncePerCall) {
  index.script = {resolves(c0, 2), subsumes(c0),    resolves(c0, 0), subsumes(c1),
                  resolves(c1, 1), subsumes(c2),    resolves(c2, 0)};
  EngineOverIndex engine(true, &index);
  RecordingPerformer performer({c0, c1, c2});
  performer.declined = {c1};
  unsigned resolutions = stats().forwardSubsumptionResolution;
  unsigned subsumed = stats().forwardSubsumed;

  engine.perform(cl, &performer);

  EXPECT_EQ((std::vector<std::string>{"ask 0", "perform 0 -> r", "kept?", "ask 1", "ask 2", "perform 2", "kept?"}),
            performer.calls);
  ASSERT_EQ(1u, performer.replacements.size());
  EXPECT_EQ((std::vector<Literal*>{pa, qb}), literalsOf(performer.replacements[0]));
  EXPECT_EQ(resolutions + 1, stats().forwardSubsumptionResolution);
  EXPECT_EQ(subsumed + 1, stats().forwardSubsumed);
  EXPECT_EQ(7u, index.drawn);

  // The marks of one call expire with the next: the same premises are
  // examined again, and the counter goes up by one per call.
  size_t stamp = ClauseTestAccess::auxPassStamp();
  RecordingPerformer again({c0, c1, c2});
  again.declined = {c0, c1, c2};
  engine.perform(cl, &again);
  EXPECT_EQ((std::vector<std::string>{"ask 0", "ask 1", "ask 2"}), again.calls);
  EXPECT_EQ(stamp + 1, ClauseTestAccess::auxPassStamp());
}

TEST_F(CTFwSubsAndResTest, EmptyClauseIsLeftAlone) {
  index.script = {subsumes(c0)};
  EngineOverIndex engine(true, &index);
  RecordingPerformer performer({c0});
  size_t stamp = ClauseTestAccess::auxPassStamp();

  engine.perform(clause({}, 0), &performer);

  EXPECT_TRUE(performer.calls.empty());
  EXPECT_EQ(0u, index.queries);
  EXPECT_EQ(stamp, ClauseTestAccess::auxPassStamp());
}

TEST_F(CTFwSubsAndResTest, CounterOverflowStopsBeforeTheIndexIsAsked) {
  index.script = {subsumes(c0)};
  EngineOverIndex engine(false, &index);
  RecordingPerformer performer({c0});
  size_t saved = ClauseTestAccess::auxPassStamp();
  ClauseTestAccess::setAuxPassStamp(SIZE_MAX);
  try {
    engine.perform(cl, &performer);
    ADD_FAILURE() << "no overflow error";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ("Auxiliary clause value timestamp overflow!", e.message());
  }
  ClauseTestAccess::setAuxPassStamp(saved);
  EXPECT_EQ(0u, index.queries);
  EXPECT_TRUE(performer.calls.empty());
}

TEST_F(CTFwSubsAndResTest, ResolvingAUnitGivesTheEmptyClause) {
  Clause* unit = clause({pa}, 0, 4);
  Clause* resolvent = CTFwSubsAndRes::buildResolvent(unit, 0, c2);
  EXPECT_EQ(0u, resolvent->length());
  EXPECT_EQ(4, resolvent->age());
  EXPECT_EQ(Kernel::Unit::AXIOM, resolvent->inputType());
}

// Attached to an algorithm, the engine works on the manager's code-tree
// index, which follows the simplification container: kept clauses subsume
// and resolve the new one; with resolution off only subsumptions come.
// Detaching gives the index back.
TEST_F(CTFwSubsAndResTest, AttachedToTheManagersIndex) {
  TermList x = var(0);
  Clause* subsumer = clause({lit(true, "p", {x}), lit(false, "q", {app("f", {x})})}, 0);
  Clause* resolver = clause({lit(false, "r"), lit(true, "p", {x})}, 0);
  Clause* query = clause({lit(true, "p", {app("a")}), lit(false, "q", {app("f", {app("a")})}), r}, 0, 3);
  AlgorithmDouble algorithm;
  Saturation::ClauseContainer* container = algorithm.getSimplificationClauseContainer();
  CTFwSubsAndRes plain(false);
  CTFwSubsAndRes resolving(true);
  plain.attach(&algorithm);
  resolving.attach(&algorithm);
  EXPECT_TRUE(algorithm.getIndexManager()->contains(Indexing::CODE_TREE_SUBSUMPTION_INDEX));
  container->addedEvent.fire(resolver);

  {
    RecordingPerformer performer({subsumer, resolver});
    plain.perform(query, &performer);
    EXPECT_TRUE(performer.calls.empty());
  }
  {
    RecordingPerformer performer({subsumer, resolver});
    resolving.perform(query, &performer);
    EXPECT_EQ((std::vector<std::string>{"ask 1", "perform 1 -> r", "kept?"}), performer.calls);
    ASSERT_EQ(1u, performer.replacements.size());
    EXPECT_TRUE(VariantCheck::same(performer.replacements[0],
                                   {lit(true, "p", {app("a")}), lit(false, "q", {app("f", {app("a")})})}));
  }
  container->addedEvent.fire(subsumer);
  {
    RecordingPerformer performer({subsumer, resolver});
    plain.perform(query, &performer);
    EXPECT_EQ((std::vector<std::string>{"ask 0", "perform 0", "kept?"}), performer.calls);
  }
  container->removedEvent.fire(subsumer);
  container->removedEvent.fire(resolver);

  plain.detach();
  EXPECT_TRUE(algorithm.getIndexManager()->contains(Indexing::CODE_TREE_SUBSUMPTION_INDEX));
  resolving.detach();
  EXPECT_FALSE(algorithm.getIndexManager()->contains(Indexing::CODE_TREE_SUBSUMPTION_INDEX));
  EXPECT_EQ(nullptr, resolving.salg());
}

} // namespace
