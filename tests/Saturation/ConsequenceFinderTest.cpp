/*
 * Checks how the consequence finder recognises clauses made of claims, reports each proved claim
 * once, and gets rid of clauses that mention a claim already found. The finder is fed directly in
 * the first test, through container events in the second, and by a whole saturation run in the
 * third. Its reports go to the output, so the tests capture that text and compare it word for
 * word. What it has found is kept between calls, and later answers depend on the clauses it was
 * given earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/ConsequenceFinder.hpp"
#include "Saturation/PassiveClauseContainer.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Saturation::ConsequenceFinder;
using TermTestSupport::app;
using TermTestSupport::lit;

namespace {

Clause* clause(std::initializer_list<Literal*> literals) {
  Clause* c = ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals));
  // The constant false part means the clause holds without any propositional condition, which a
  // pure claim clause needs.
  c->initProp(Kernel::BDDManager::instance()->falseNode());
  return c;
}

class ConsequenceFinderTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    for (const char* name : {"c1", "c2", "c3"}) {
      // Only marked predicates count as claims; q is left unmarked and so makes a clause impure.
      sig().getPredicate(sig().addPredicate(name, 0))->markClaim();
    }
  }

  static Literal* c(int n, bool positive = true) { return lit(positive, "c" + std::to_string(n)); }
};

TEST_F(ConsequenceFinderTest, ReportsPureClaimClausesAndEachConsequenceOnce) {
  Clause* withSplits = clause({c(1)});
  const uint32_t level = 0;
  // A clause that depends on a splitting level holds only under an assumption, so it must not be
  // reported although its literal is a claim.
  withSplits->setSplits(Kernel::SplitSet::create(&level, 1));
  Clause* withPart = clause({c(1)});
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  // Replaces the false part by a fresh variable, so c1 holds only conditionally and is passed
  // over.
  withPart->initProp(bdd->atomic(static_cast<int>(bdd->freshVariable()), true));
  Clause* consequence = clause({c(1), c(2, false)});
  Clause* again = clause({c(1), c(3, false)});

  // A clause is pure if its literals are claims, no claim occurs twice in it, with whatever signs,
  // and it has neither levels nor a propositional part. It yields a consequence if exactly one
  // literal is positive: c1 | ~c2 gives c1, while c1 | c2 and ~c1 | ~c2 give none.
  const struct {
    Clause* clause;
    bool pure;
    const char* found;
  } rows[] = {
      {clause({c(1), lit(true, "q")}), false, nullptr},
      {clause({c(1), c(1), c(2, false)}), false, nullptr},
      {clause({c(1), c(1, false)}), false, nullptr},
      {withSplits, false, nullptr},
      {withPart, false, nullptr},
      {clause({c(1), c(2)}), true, nullptr},
      {clause({c(1, false), c(2, false)}), true, nullptr},
      {clause({}), true, nullptr},
      {consequence, true, "c1"},
      {again, true, nullptr},
      {clause({c(3), c(2, false), c(1, false)}), true, "c3"},
  };
  // One finder serves all rows, so their order matters: c1 is found by the row before again, which
  // therefore prints only the pure clause line.
  ConsequenceFinder finder;
  for (const auto& row : rows) {
    // Capturing anew for each row keeps its output apart; for an impure clause the expected text
    // stays empty.
    BDDTestSupport::OutputCapture output;
    finder.onNewPropositionalClause(row.clause);
    std::string expected;
    if (row.pure) {
      expected = "Pure cf clause: " + row.clause->toString() + "\n";
    }
    if (row.found) {
      expected += std::string("Consequence found: ") + row.found + "\n";
    }
    EXPECT_EQ(expected, output.text()) << row.clause->toString();
  }

  // By now c1 and c3 have been found. One literal of a found claim makes a clause redundant,
  // whatever its sign and whatever else the clause holds.
  EXPECT_TRUE(finder.isRedundant(clause({lit(true, "q"), c(1, false)})));
  EXPECT_TRUE(finder.isRedundant(clause({c(3)})));
  EXPECT_FALSE(finder.isRedundant(clause({c(2), lit(true, "q")})));
  EXPECT_FALSE(finder.isRedundant(clause({})));
}

// After c1 is found, the passive clauses indexed under c1 leave the passive
// container at onAllProcessed; active ones and clauses of other claims stay.
TEST_F(ConsequenceFinderTest, FoundClaimsTakeTheirPassiveClausesOut) {
  std::string result = SaturationTestSupport::forked([&]() {
    SaturationTestSupport::AlgorithmDouble salg;
    ConsequenceFinder finder;
    // Has to come before the events are fired, since the finder learns about indexed clauses
    // through them.
    finder.init(&salg);
    Saturation::ClauseContainer* indexed = salg.getSimplificationClauseContainer();
    Saturation::PassiveClauseContainer* passive = salg.getPassiveClauseContainer();

    Clause* passiveC1 = clause({c(1, false), lit(true, "q", {app("a")})});
    Clause* passiveC2 = clause({c(2), lit(true, "q", {app("b")})});
    Clause* activeC1 = clause({c(1), lit(true, "q", {app("c")})});
    // Holds c1 twice, so the one removal event must clear every trace of it for the clause to stay
    // passive.
    Clause* removedC1 = clause({c(1), c(1), lit(true, "q", {app("d")})});
    for (Clause* p : {passiveC1, passiveC2, removedC1}) {
      p->incRefCnt();
      p->setStore(Clause::PASSIVE);
      passive->addClause(p);
      // Adding to the passive container does not tell the simplification container, so its event
      // is fired by hand.
      indexed->addedEvent.fire(p);
    }
    activeC1->incRefCnt();
    activeC1->setStore(Clause::ACTIVE);
    indexed->addedEvent.fire(activeC1);
    // Left the index again: not taken out by the finder.
    indexed->removedEvent.fire(removedC1);

    BDDTestSupport::OutputCapture output;
    finder.onNewPropositionalClause(clause({c(1)}));
    finder.onAllProcessed();
    // One digit per clause, in the order of the list, then the passive size: three clauses went in
    // and only passiveC1 leaves, hence 2.
    auto stores = [&] {
      std::string out;
      for (Clause* p : {passiveC1, passiveC2, activeC1, removedC1}) {
        out += std::to_string(static_cast<int>(p->store()));
      }
      return out + " passive=" + std::to_string(passive->size());
    };
    return stores();
  });
  // passiveC1 NONE (3), passiveC2 PASSIVE (0), activeC1 ACTIVE (1),
  // removedC1 still PASSIVE.
  EXPECT_EQ("3010 passive=2", result);
}

// mode consequence_finding through the options: a claim derived by
// resolution is reported once, and the clauses holding it are not
// activated.
TEST_F(ConsequenceFinderTest, SaturationReportsDerivedClaims) {
  std::string text = SaturationTestSupport::forked([&]() {
    set("mode", "consequence_finding");
    set("splitting", "off");
    set("propositional_to_bdd", "off");
    set("show_active", "on");
    BDDTestSupport::OutputCapture capture;
    // The options must be set by now, because the algorithm is put together from them.
    Lib::SmartPtr<Saturation::SaturationAlgorithm> salg = Saturation::SaturationAlgorithm::createFromOptions();
    Kernel::Unit::onPreprocessingEnd();
    salg->addInputClause(clause({lit(true, "p")}));
    salg->addInputClause(clause({lit(false, "p"), c(1)}));
    salg->addInputClause(clause({c(1, false), lit(true, "q", {app("a")})}));
    salg->addInputClause(clause({c(1, false), lit(true, "q", {app("b")})}));
    salg->saturate();
    // The clause text without its number and inference.
    std::string out = capture.text();
    // If the line is absent the text is left whole, so that a failing comparison shows the real
    // output.
    size_t pure = out.find("Pure cf clause: ");
    if (pure != std::string::npos) {
      size_t number = pure + std::string("Pure cf clause: ").size();
      // The + 2 takes the dot and space along: "12. c1 (0:1) [...]" becomes "c1 (0:1) [...]", and
      // the next step cuts from " [" to the end of the line.
      out.erase(number, out.find(". ", number) + 2 - number);
      size_t inference = out.find(" [", number);
      out.erase(inference, out.find('\n', number) - inference);
    }
    return out + "active=" + std::to_string(salg->activeClauseCount());
  });
  // c1 simplifies the clauses holding ~c1 (they come back as q(a), q(b))
  // but is not activated itself.
  EXPECT_EQ("Pure cf clause: c1 (0:1)\nConsequence found: c1\nActive: p\nActive: q(a)\nActive: q(b)\nactive=3", text);
}

} // namespace
