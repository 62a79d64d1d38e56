#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Indexing/IndexManager.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Shell/Statistics.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Saturation::SaturationAlgorithm;
using SaturationTestSupport::Variant;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

namespace {

const Variant kVariants[] = {Variant::OTTER, Variant::DISCOUNT, Variant::LRS};

Shell::Statistics& stats() { return *Lib::globalContext.statistics; }

Clause* input(std::initializer_list<Literal*> literals, Kernel::Unit::InputType type = Kernel::Unit::AXIOM) {
  return ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals), type);
}

// The literal text of each clause, as a sorted set.
std::string clauseSet(Kernel::ClauseIterator clauses) {
  std::set<std::string> texts;
  while (clauses.hasNext()) {
    texts.insert(clauses.next()->contentToString());
  }
  std::string result;
  for (const std::string& t : texts) {
    result += "[" + t + "]";
  }
  return result;
}

class SaturationLoopTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  // Saturates the clauses that `clauses` makes (after the options are set
  // and before the ordering is made) in a child; returns the termination
  // reason, then what `report` adds.
  static std::string run(Variant v, const std::vector<std::pair<std::string, std::string>>& options,
                         const std::function<std::vector<Clause*>()>& clauses,
                         const std::function<std::string(SaturationAlgorithm*)>& report = nullptr) {
    return SaturationTestSupport::forked([&]() {
      for (const auto& option : options) {
        set(option.first, option.second);
      }
      std::vector<Clause*> inputs = clauses();
      Kernel::Ordering::createGlobal(false);
      Kernel::Unit::onPreprocessingEnd();
      SaturationAlgorithm* salg = SaturationTestSupport::algorithm(v);
      for (Clause* c : inputs) {
        salg->addInputClause(c);
      }
      SaturationAlgorithm::Result result = salg->saturate();
      std::string out = SaturationTestSupport::reasonName(result.first);
      if (result.first == Shell::Statistics::REFUTATION && !result.second->isEmpty()) {
        out += " with a non-empty clause";
      }
      if (report) {
        out += " " + report(salg);
      }
      delete salg;
      return out;
    });
  }
};

// Three pigeons, two holes: atom hIJ says pigeon I sits in hole J.
std::vector<Clause*> pigeonhole() {
  auto h = [](int pigeon, int hole, bool positive) {
    return lit(positive, "h" + std::to_string(pigeon) + std::to_string(hole));
  };
  std::vector<Clause*> clauses;
  for (int i = 1; i <= 3; i++) {
    clauses.push_back(input({h(i, 1, true), h(i, 2, true)}));
  }
  for (int j = 1; j <= 2; j++) {
    for (int i = 1; i <= 3; i++) {
      for (int k = i + 1; k <= 3; k++) {
        clauses.push_back(input({h(i, j, false), h(k, j, false)}));
      }
    }
  }
  return clauses;
}

TEST_F(SaturationLoopTest, PigeonholeIsRefutedByEveryVariant) {
  for (Variant v : kVariants) {
    for (const char* bdd : {"on", "off"}) {
      for (const char* sat : {"on", "off"}) {
        EXPECT_EQ("refutation",
                  run(v, {{"propositional_to_bdd", bdd}, {"sat_solver_for_empty_clause", sat}}, pigeonhole))
            << nameOf(v) << " propositional_to_bdd=" << bdd << " sat_solver_for_empty_clause=" << sat;
      }
    }
  }
}

// p(a), ~p(X) | q(X) saturate to those two and q(a); nothing else stays.
TEST_F(SaturationLoopTest, SatisfiableSetEndsWithItsSaturation) {
  auto clauses = [] {
    return std::vector<Clause*>{input({lit(true, "p", {app("a")})}),
                                input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})})};
  };
  auto finalClauses = [](SaturationAlgorithm* salg) {
    return clauseSet(salg->activeClauses()) + " passive " + clauseSet(salg->passiveClauses());
  };
  for (Variant v : kVariants) {
    EXPECT_EQ("satisfiable [p(a)][q(a)][~p(X0) | q(X0)] passive ", run(v, {}, clauses, finalClauses)) << nameOf(v);
  }
}

// An empty input: nothing to select.
TEST_F(SaturationLoopTest, EmptyInputIsSatisfiableOnlyWhenComplete) {
  auto none = [] { return std::vector<Clause*>(); };
  EXPECT_EQ("satisfiable", run(Variant::OTTER, {}, none));
  EXPECT_EQ("not found", run(Variant::OTTER, {{"max_weight", "30"}}, none));
}

// A saturation shows nothing about the meaning of numerals and interpreted
// symbols, which the calculus treats as ordinary ones: the satisfiable set
// above over a numeral, or with an interpreted predicate in the signature,
// runs out of clauses without a claim of satisfiability.
TEST_F(SaturationLoopTest, InterpretedSymbolsMakeNoSaturationSatisfiable) {
  auto overNumeral = [] {
    Kernel::TermList one(Kernel::Term::create(Lib::globalContext.signature->addNumeralConstant(1), 0, nullptr));
    return std::vector<Clause*>{input({lit(true, "p", {one})}),
                                input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})})};
  };
  auto besideGreater = [] {
    Lib::globalContext.signature->symbolForInterpretation(Kernel::Interpretation::INT_GREATER);
    return std::vector<Clause*>{input({lit(true, "p", {app("a")})}),
                                input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})})};
  };
  for (Variant v : kVariants) {
    EXPECT_EQ("not found", run(v, {}, overNumeral)) << nameOf(v);
    EXPECT_EQ("not found", run(v, {}, besideGreater)) << nameOf(v);
  }
}

// With colours in use, premises of different colours are never combined, so
// running out of clauses shows nothing: lp(a), ~lp(X) | rp(X), ~rp(a) (left,
// mixed, right) is refutable, but the one resolution that the selection
// allows, on lp, is refused, and the skipped count says so. A transparent set is not claimed satisfiable either
// while colours are in use.
TEST_F(SaturationLoopTest, ColoursInUseMakeNoSaturationSatisfiable) {
  auto colour = [] {
    Lib::globalContext.colorsUsed = true;
    sig().getPredicate(sig().addPredicate("lp", 1))->addColor(Kernel::COLOR_LEFT);
    sig().getPredicate(sig().addPredicate("rp", 1))->addColor(Kernel::COLOR_RIGHT);
  };
  auto blocked = [&] {
    colour();
    return std::vector<Clause*>{input({lit(true, "lp", {app("a")})}),
                                input({lit(false, "lp", {var(0)}), lit(true, "rp", {var(0)})}),
                                input({lit(false, "rp", {app("a")})}, Kernel::Unit::CONJECTURE)};
  };
  auto transparent = [&] {
    colour();
    return std::vector<Clause*>{input({lit(true, "p", {app("a")})}),
                                input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})})};
  };
  auto skipped = [](SaturationAlgorithm*) { return std::to_string(stats().inferencesSkippedDueToColors); };
  for (Variant v : kVariants) {
    EXPECT_EQ("not found 1", run(v, {}, blocked, skipped)) << nameOf(v);
    EXPECT_EQ("not found 0", run(v, {}, transparent, skipped)) << nameOf(v);
  }
}

// p and ~p as input clauses become empty clauses with the parts p and ~p:
// the second one refutes with the first, by the SAT solver or by BDD
// conjunction.
TEST_F(SaturationLoopTest, ComplementaryPropositionalUnitsRefute) {
  auto clauses = [] { return std::vector<Clause*>{input({lit(true, "p")}), input({lit(false, "p")})}; };
  for (const char* sat : {"on", "off"}) {
    EXPECT_EQ("refutation 2", run(Variant::OTTER, {{"sat_solver_for_empty_clause", sat}}, clauses,
                                  [](SaturationAlgorithm*) { return std::to_string(stats().bddPropClauses); }))
        << "sat_solver_for_empty_clause=" << sat;
  }
}

// Two algorithms in one process: the empty clause with part p collected by
// the first is no premise of the second, which sees only ~p.
TEST_F(SaturationLoopTest, SecondAlgorithmStartsWithoutEarlierEmptyClauses) {
  for (const char* sat : {"on", "off"}) {
    std::string out = SaturationTestSupport::forked([&]() {
      set("sat_solver_for_empty_clause", sat);
      Literal* p = lit(true, "p");
      Literal* notP = lit(false, "p");
      Kernel::Ordering::createGlobal(false);
      std::string results;
      for (Literal* l : {p, notP}) {
        SaturationAlgorithm* salg = SaturationTestSupport::algorithm(Variant::OTTER);
        salg->addInputClause(input({l}));
        results += SaturationTestSupport::reasonName(salg->saturate().first);
        results += ";";
        delete salg;
      }
      return results;
    });
    EXPECT_EQ("satisfiable;satisfiable;", out) << "sat_solver_for_empty_clause=" << sat;
  }
}

// An Otter that remembers every clause handed to addNewClause.
class RecordingOtter : public Saturation::Otter {
public:
  RecordingOtter()
      : Saturation::Otter(SaturationTestSupport::passiveFromOptions(),
                          Kernel::LiteralSelector::createSelector(Lib::globalContext.options->selection())) {}
  void addNewClause(Clause* c) override {
    made.push_back(c);
    Saturation::Otter::addNewClause(c);
  }
  std::vector<Clause*> made;
};

// p(a) with part q and ~p(a) with part ~q resolve to an empty clause whose
// part is true: it goes to no container but keeps the reference of the
// new-clause stack, since the inference store keys a record on it.
TEST_F(SaturationLoopTest, ClauseDroppedForATruePartStaysAlive) {
  std::string out = SaturationTestSupport::forked([&]() {
    Clause* first = input({lit(true, "q"), lit(true, "p", {app("a")})});
    Clause* second = input({lit(false, "q"), lit(false, "p", {app("a")})});
    Kernel::Ordering::createGlobal(false);
    Kernel::Unit::onPreprocessingEnd();
    auto* salg = new RecordingOtter();
    SaturationTestSupport::attachEngines(salg);
    salg->addInputClause(first);
    salg->addInputClause(second);
    std::string result = SaturationTestSupport::reasonName(salg->saturate().first);
    for (Clause* c : salg->made) {
      if (c->isEmpty() && Kernel::BDDManager::instance()->isTrue(c->prop())) {
        result += " dropped: refs " + std::to_string(c->refCnt()) + " store " + std::to_string(c->store());
      }
    }
    delete salg;
    return result;
  });
  EXPECT_EQ("satisfiable dropped: refs 1 store 3", out);
}

// A generating engine double: on its first call it hands the given clause
// back (as the splitter or the variant merger may), and asks for the
// removal of the clause `toRemove` points to, checking it stays put while
// generation runs.
class EchoingEngine : public Inferences::GeneratingInferenceEngine {
public:
  Kernel::ClauseIterator generate(Clause* premise) override {
    calls++;
    if (calls == 1) {
      if (toRemove) {
        salg()->removeActiveOrPassiveClause(toRemove);
        storeDuringGeneration = toRemove->store();
      }
      if (echo) {
        return Lib::makeVirtual<Clause*>(Lib::SingletonIterator<Clause*>(premise));
      }
    }
    return Kernel::ClauseIterator::getEmpty();
  }
  int calls = 0;
  bool echo = true;
  Clause* toRemove = nullptr;
  Clause::Store storeDuringGeneration = Clause::NONE;
};

TEST_F(SaturationLoopTest, ReactivatedClauseIsNotAddedTwice) {
  std::string out = SaturationTestSupport::forked([&]() {
    Clause* c = input({lit(true, "p", {app("a")})});
    Kernel::Ordering::createGlobal(false);
    SaturationAlgorithm* salg = SaturationTestSupport::bareAlgorithm(Variant::OTTER);
    salg->setGeneratingInferenceEngine(SaturationAlgorithm::GeneratingEngineHandle(new EchoingEngine()));
    salg->addInputClause(c);
    std::string result = SaturationTestSupport::reasonName(salg->saturate().first);
    result += " active " + std::to_string(stats().activeClauses) + " reactivated " +
              std::to_string(stats().reactivatedClauses) + " in active " + std::to_string(salg->activeClauseCount()) +
              " store " + std::to_string(c->store());
    delete salg;
    return result;
  });
  EXPECT_EQ("satisfiable active 1 reactivated 1 in active 1 store 1", out);
}

// A removal asked for during generation waits until generation is over.
TEST_F(SaturationLoopTest, RemovalDuringGenerationIsPostponed) {
  std::string out = SaturationTestSupport::forked([&]() {
    // p(a) is lighter and so selected first (by weight); q(f(f(a))) waits.
    Clause* light = input({lit(true, "p", {app("a")})});
    Clause* heavy = input({lit(true, "q", {app("f", {app("f", {app("a")})})})});
    Kernel::Ordering::createGlobal(false);
    SaturationAlgorithm* salg = SaturationTestSupport::bareAlgorithm(Variant::OTTER);
    auto* engine = new EchoingEngine();
    engine->echo = false;
    engine->toRemove = heavy;
    salg->setGeneratingInferenceEngine(SaturationAlgorithm::GeneratingEngineHandle(engine));
    salg->addInputClause(heavy);
    salg->addInputClause(light);
    std::string result = SaturationTestSupport::reasonName(salg->saturate().first);
    result += " during " + std::to_string(engine->storeDuringGeneration) + " after " +
              std::to_string(heavy->store()) + " activations " + std::to_string(stats().activeClauses);
    (void)light;
    delete salg;
    return result;
  });
  // PASSIVE (0) during generation, NONE (3) afterwards, never activated.
  EXPECT_EQ("satisfiable during 0 after 3 activations 1", out);
}

// With sos, input axioms are active from the start and draw no inference
// among themselves; the conjecture goes the normal way.
TEST_F(SaturationLoopTest, SetOfSupportAxiomsStartActive) {
  auto clauses = [] {
    return std::vector<Clause*>{input({lit(true, "p", {app("a")})}),
                                input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})}),
                                input({lit(false, "p", {app("a")})}, Kernel::Unit::CONJECTURE)};
  };
  auto counters = [](SaturationAlgorithm*) {
    return "passive " + std::to_string(stats().passiveClauses) + " initial " + std::to_string(stats().initialClauses);
  };
  // ~p(a) is the one passive clause; it resolves with the active p(a).
  EXPECT_EQ("refutation passive 1 initial 3", run(Variant::OTTER, {{"sos", "on"}}, clauses, counters));
  auto axiomsOnly = [] {
    return std::vector<Clause*>{input({lit(true, "p", {app("a")})}),
                                input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})})};
  };
  auto generated = [](SaturationAlgorithm* salg) {
    return "generated " + std::to_string(stats().generatedClauses) + " active " +
           std::to_string(salg->activeClauseCount());
  };
  EXPECT_EQ("not found generated 0 active 2", run(Variant::DISCOUNT, {{"sos", "on"}}, axiomsOnly, generated));
}

} // namespace

namespace {

// p becomes the accumulated empty clause; s(a) | p | r keeps the part
// p | r and resolves with ~s(a) to an empty clause of that part, which p
// implies: it is subsumed, and with empty_clause_subsumption its kept
// ancestor s(a) [p | r] is retired too.
TEST_F(SaturationLoopTest, EmptyClauseImpliedByTheAccumulatedOne) {
  auto clauses = [] {
    return std::vector<Clause*>{input({lit(true, "p")}), input({lit(true, "s", {app("a")}), lit(true, "p"), lit(true, "r")}),
                                input({lit(false, "s", {app("a")})})};
  };
  auto counters = [](SaturationAlgorithm*) {
    return std::to_string(stats().subsumedEmptyClauses) + " " + std::to_string(stats().emptyClauseSubsumptions);
  };
  for (const char* on : {"on", "off"}) {
    EXPECT_EQ(std::string("satisfiable 1 ") + (on[1] == 'n' ? "1" : "0"),
              run(Variant::OTTER, {{"sat_solver_for_empty_clause", "off"}, {"empty_clause_subsumption", on}}, clauses,
                  counters))
        << "empty_clause_subsumption=" << on;
  }
}

// Keeps the clauses a container announces as a multiset and notes an
// addition of a clause already in it or a removal of one that is not.
class Follower {
public:
  void added(Clause* c) {
    if (!held.insert(c).second) {
      faults += "added twice: " + c->contentToString() + "\n";
    }
  }
  void removed(Clause* c) {
    if (!held.erase(c)) {
      faults += "removed unheld: " + c->contentToString() + "\n";
    }
  }
  std::set<Clause*> held;
  std::string faults;
};

// What the simplifying indexes follow: for Otter the passive and active
// clauses together, for Discount the active ones; checked after a run with
// forward subsumption at work.
TEST_F(SaturationLoopTest, SimplificationContainerFollowsTheKeptClauses) {
  for (Variant v : kVariants) {
    std::string out = SaturationTestSupport::forked([&]() {
      std::vector<Clause*> inputs = {
          input({lit(true, "p", {app("a")})}),
          input({lit(false, "p", {var(0)}), lit(true, "q", {var(0)})}),
          input({lit(false, "q", {var(0)}), lit(true, "s", {var(0)}), lit(true, "s", {app("b")})}),
          input({lit(true, "s", {app("a")}), lit(true, "r")}),
      };
      Kernel::Ordering::createGlobal(false);
      Kernel::Unit::onPreprocessingEnd();
      SaturationAlgorithm* salg = SaturationTestSupport::algorithm(v);
      Follower follower;
      salg->getSimplificationClauseContainer()->addedEvent.subscribe(&follower, &Follower::added);
      salg->getSimplificationClauseContainer()->removedEvent.subscribe(&follower, &Follower::removed);
      for (Clause* c : inputs) {
        salg->addInputClause(c);
      }
      std::string result = SaturationTestSupport::reasonName(salg->saturate().first);
      std::set<Clause*> kept;
      Kernel::ClauseIterator active = salg->activeClauses();
      while (active.hasNext()) {
        kept.insert(active.next());
      }
      if (v != Variant::DISCOUNT) {
        Kernel::ClauseIterator passive = salg->passiveClauses();
        while (passive.hasNext()) {
          kept.insert(passive.next());
        }
      }
      result += follower.faults;
      result += follower.held == kept ? " same" : " differ";
      delete salg;
      return result;
    });
    EXPECT_EQ("satisfiable same", out) << nameOf(v);
  }
}

} // namespace
