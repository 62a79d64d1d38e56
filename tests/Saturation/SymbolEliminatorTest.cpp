/*
 * Drives a SymbolEliminator by hand and compares the text it writes with the expected claim lines.
 * A test builds clauses over a left predicate lp, a right predicate rp and colourless ones, links
 * conclusions to premises with onParenthood, and then hands clauses to onNonRedundantClause, which
 * prints the report. Links have to be made from the coloured clause downwards and before a clause
 * is kept; onAllProcessed drops them. The output gathers text until it is cleared, so an empty
 * expectation after a clear means that nothing was reported. The last test reaches the same report
 * through a saturation run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Saturation/SymbolEliminator.hpp"
#include "Shell/TptpNames.hpp"
#include "Shell/TptpTestSupport.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Saturation::SymbolEliminator;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

namespace {

Clause* clause(std::initializer_list<Literal*> literals) {
  return ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals));
}

class SymbolEliminatorTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  // The base set-up goes first because lp and rp are added to the signature after it. colorsUsed
  // is set for every test here, which also undoes the switch-off at the end of the input clause
  // test.
  void SetUp() override {
    FreshSignatureTest::SetUp();
    Lib::globalContext.colorsUsed = true;
    sig().getPredicate(sig().addPredicate("lp", 1))->addColor(Kernel::COLOR_LEFT);
    sig().getPredicate(sig().addPredicate("rp", 1))->addColor(Kernel::COLOR_RIGHT);
  }

  // The name of the predicate the TPTP parser makes of 'it\'s' (stored
  // wrapped in quotes, without escapes).
  static std::string itsName() {
    TptpTestSupport::parse("cnf(u, axiom, 'it\\'s'(a)).");
    // The parse adds the predicate as the last one, so its number is predicates() - 1. This holds
    // only while the name is not yet in the signature.
    unsigned parsed = sig().predicates() - 1;
    EXPECT_EQ("'it's'", sig().predicateName(parsed));
    // A literal built from the bare name must give the parsed predicate and not a second one,
    // since the caller builds its clause from the returned string.
    EXPECT_EQ(parsed, lit(true, "it's", {app("a")})->functor());
    return "it's";
  }

  // gtest constructs the fixture before it calls SetUp, so the eliminator exists before the test
  // adds its predicates. It can learn that inv0 is taken only later, when it reports.
  SymbolEliminator eliminator;
  BDDTestSupport::OutputCapture output;
};

// One pass of derivations: each surviving colourless descendant of a
// coloured clause is reported, named past the problem's own inv0.
TEST_F(SymbolEliminatorTest, ReportsColourlessDescendantsOfColouredClauses) {
  // Takes the name inv0, so the first report has to be inv1; tests that leave the name free start
  // at inv0.
  sig().addPredicate("inv0", 0);
  const std::string its = itsName();
  Clause* left = clause({lit(true, "lp", {app("a")}), lit(true, "q", {app("a")})});
  // Has both colours; its descendant is expected under the Right heading, like that of a purely
  // right clause.
  Clause* both = clause({lit(true, "lp", {app("a")}), lit(true, "rp", {app("a")})});
  Clause* right = clause({lit(false, "rp", {var(0)})});
  Clause* child = clause({lit(true, its, {app("a")}), lit(false, "q", {var(0)})});
  Clause* grandchild = clause({lit(true, "q", {app("b")})});
  Clause* fromBoth = clause({lit(true, "q", {app("c")})});
  Clause* fromRight = clause({lit(false, "q", {app("d")})});
  Clause* coloured = clause({lit(true, "lp", {app("b")})});
  Clause* stranger = clause({lit(true, "q", {app("e")})});
  Clause* strangerChild = clause({lit(true, "q", {app("f")})});

  // This link must precede the next one: a link hands on the chain that its premise is already in.
  // grandchild comes from left only through child and is still reported as Left.
  eliminator.onParenthood(child, left);
  eliminator.onParenthood(grandchild, child);
  eliminator.onParenthood(fromBoth, both);
  eliminator.onParenthood(fromRight, right);
  // Descends from left but contains lp itself, so keeping it must print nothing.
  eliminator.onParenthood(coloured, left);
  eliminator.onParenthood(strangerChild, stranger);

  eliminator.onNonRedundantClause(child);
  eliminator.onNonRedundantClause(grandchild);
  eliminator.onNonRedundantClause(fromBoth);
  eliminator.onNonRedundantClause(fromRight);
  eliminator.onNonRedundantClause(coloured);
  eliminator.onNonRedundantClause(left);
  eliminator.onNonRedundantClause(strangerChild);
  // Kept twice in one pass: reported twice.
  eliminator.onNonRedundantClause(child);
  // Eight clauses are kept and five are reported. coloured, left and strangerChild use up no
  // number, so the second report of child is inv5, straight after inv4. The quote inside the
  // stored name is escaped again in the printed form.
  EXPECT_EQ("%Left symbol elimination\n"
            "fof(inv1, claim, ( 'it\\'s'(a) | ~q(X0) ) ).\n"
            "%Left symbol elimination\n"
            "fof(inv2, claim, ( q(b) ) ).\n"
            "%Right symbol elimination\n"
            "fof(inv3, claim, ( q(c) ) ).\n"
            "%Right symbol elimination\n"
            "fof(inv4, claim, ( ~q(d) ) ).\n"
            "%Left symbol elimination\n"
            "fof(inv5, claim, ( 'it\\'s'(a) | ~q(X0) ) ).\n",
            output.text());

  // The next pass starts without the links of this one.
  output.clear();
  eliminator.onAllProcessed();
  // grandchild was reported as inv2 before and must now be silent, because its chain is gone.
  eliminator.onNonRedundantClause(grandchild);
  EXPECT_EQ("", output.text());
  // A link made from a premise outside every chain starts none.
  eliminator.onParenthood(grandchild, child);
  eliminator.onNonRedundantClause(grandchild);
  EXPECT_EQ("", output.text());
}

// skipOnly and split come straight from the coloured left and have no coloured symbol, yet neither
// is reported: one consists of a predicate marked skip, the other depends on a split level.
TEST_F(SymbolEliminatorTest, SkipSymbolsAndSplitsStartNoChain) {
  sig().getPredicate(sig().addPredicate("s", 0))->markSkip();
  Clause* left = clause({lit(true, "lp", {app("a")})});
  Clause* skipOnly = clause({lit(true, "s")});
  Clause* split = clause({lit(true, "q", {app("a")})});
  const uint32_t level = 1;
  split->setSplits(Kernel::SplitSet::create(&level, 1));
  Clause* afterSkip = clause({lit(true, "q", {app("b")})});

  eliminator.onParenthood(skipOnly, left);
  eliminator.onParenthood(split, left);
  // skipOnly is a child of left but got into no chain, so afterSkip, an ordinary colourless
  // clause, inherits nothing.
  eliminator.onParenthood(afterSkip, skipOnly);
  eliminator.onNonRedundantClause(skipOnly);
  eliminator.onNonRedundantClause(split);
  eliminator.onNonRedundantClause(afterSkip);
  EXPECT_EQ("", output.text());
}

// Input clauses descend from coloured formulas through their inferences.
TEST_F(SymbolEliminatorTest, InputClausesOfColouredFormulasStartChains) {
  auto* formula = new Kernel::FormulaUnit(new Kernel::AtomicFormula(lit(true, "lp", {app("a")})),
                                          new Kernel::Inference(Kernel::Inference::INPUT), Kernel::Unit::AXIOM);
  auto* plain = new Kernel::FormulaUnit(new Kernel::AtomicFormula(lit(true, "q", {app("a")})),
                                        new Kernel::Inference(Kernel::Inference::INPUT), Kernel::Unit::AXIOM);
  Lib::Stack<Literal*> literals;
  // One literal stack serves both clauses, so derived and unrelated differ only in their premises.
  // Both are colourless, and the colour of lp can be found only by going back through the
  // inference.
  literals.push(lit(true, "q", {app("b")}));
  // The coloured formula is the second premise, after plain, so looking at the first premise alone
  // would miss it.
  Clause* derived = Clause::fromStack(
      literals, Kernel::Unit::AXIOM,
      new Kernel::Inference2(Kernel::Inference::CNF_TRANSFORMATION, plain, formula));
  Clause* unrelated = Clause::fromStack(literals, Kernel::Unit::AXIOM,
                                        new Kernel::Inference1(Kernel::Inference::CNF_TRANSFORMATION, plain));

  eliminator.onInputClause(unrelated);
  eliminator.onNonRedundantClause(unrelated);
  EXPECT_EQ("", output.text());

  eliminator.onInputClause(derived);
  eliminator.onNonRedundantClause(derived);
  EXPECT_EQ("%Left symbol elimination\nfof(inv0, claim, ( q(b) ) ).\n", output.text());

  // Without colours in use input clauses are not looked at.
  output.clear();
  // Drops the chain that derived is already in; otherwise the old entry could cause a report
  // whatever the flag says.
  eliminator.onAllProcessed();
  Lib::globalContext.colorsUsed = false;
  eliminator.onInputClause(derived);
  eliminator.onNonRedundantClause(derived);
  EXPECT_EQ("", output.text());
}

TEST_F(SymbolEliminatorTest, PropositionalPartsAndHeldDefinitionsFollowTheLiterals) {
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  Kernel::BDDNode* p = bdd->atomic(static_cast<int>(bdd->freshVariable()), true);
  Clause* left = clause({lit(true, "lp", {app("a")})});
  Clause* withPart = clause({lit(true, "q", {app("a")})});
  withPart->initProp(p);
  Clause* withFalse = clause({lit(true, "q", {app("b")})});
  // A false part adds nothing to a disjunction, so the report must show q(b) alone.
  withFalse->initProp(bdd->falseNode());

  // A definition line held back before the report is written after it.
  bdd->setPrintDefinitions(false);
  Kernel::BDDNode* a = bdd->atomic(static_cast<int>(bdd->freshVariable()), true);
  Kernel::BDDNode* b = bdd->atomic(static_cast<int>(bdd->freshVariable()), true);
  // Asking for the name of the compound node (a and p) or b creates the definition that is held
  // back. The output is cleared next, so the checked text starts with the first report.
  bdd->getName(bdd->disjunction(bdd->conjunction(a, p), b));
  output.clear();

  eliminator.onParenthood(withPart, left);
  eliminator.onParenthood(withFalse, left);
  eliminator.onNonRedundantClause(withPart);
  eliminator.onNonRedundantClause(withFalse);
  const std::string text = output.text();
  const std::string first = "%Left symbol elimination\nfof(inv0, claim, ( q(a) | " + bdd->toTPTPString(p) + " ) ).\n";
  // ASSERT leaves the test when the text is wrong or too short; the substr after it would throw if
  // its start lay past the end.
  ASSERT_EQ(first, text.substr(0, first.size()));
  const std::string rest = text.substr(first.size());
  EXPECT_EQ(0u, rest.find("BDD definition: ")) << rest;
  // Searched for at any position, because the definition text stands between the two reports and
  // is not spelled out here.
  EXPECT_NE(std::string::npos, rest.find("%Left symbol elimination\nfof(inv1, claim, ( q(b) ) ).\n")) << rest;

  Clause* empty = clause({});
  empty->initProp(p);
  // Without literals the claim starts from $false. claimLine takes its number from the caller and
  // returns the line without a newline.
  EXPECT_EQ("fof(inv7, claim, ( $false | " + bdd->toTPTPString(p) + " ) ).", SymbolEliminator::claimLine(7, empty));
}

// show_symbol_elimination through the options: a colourless resolvent of
// two left clauses is reported when it becomes passive.
TEST_F(SymbolEliminatorTest, SaturationReportsEliminatingResolvents) {
  std::string text = SaturationTestSupport::forked([&]() {
    set("show_symbol_elimination", "on");
    set("splitting", "off");
    // Capturing starts before the algorithm is created, so a stray line from creation, input or
    // saturation would break the comparison.
    BDDTestSupport::OutputCapture capture;
    Lib::SmartPtr<Saturation::SaturationAlgorithm> salg = Saturation::SaturationAlgorithm::createFromOptions();
    Kernel::Unit::onPreprocessingEnd();
    // Resolving on lp with X0 = a leaves q(a), which has no coloured symbol. Both inputs contain
    // lp and must not be reported themselves.
    salg->addInputClause(clause({lit(false, "lp", {var(0)}), lit(true, "q", {var(0)})}));
    salg->addInputClause(clause({lit(true, "lp", {app("a")})}));
    salg->saturate();
    return capture.text();
  });
  EXPECT_EQ("%Left symbol elimination\nfof(inv0, claim, ( q(a) ) ).\n", text);
}

} // namespace
