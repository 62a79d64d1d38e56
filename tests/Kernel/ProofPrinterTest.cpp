/*
 * Builds small derivations by hand, prints them through the "proof" option as off, on, proofcheck
 * or tptp, and compares the text with literal expectations. The derivation owns the options and
 * the inference store, so a test first creates units and records their propositional parts, splits
 * or introduced symbols, then prints from the last unit, and the printer walks back through the
 * premises. Short proofs are compared whole. Where a text is large or has parts in an unpinned
 * order, the tests cut it into entries or problems and check what those contain or cite.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/FormulaTextTestSupport.hpp"
#include "Kernel/ProofPrinter.hpp"
#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Kernel/TPTPProofPrinter.hpp"
#include "Kernel/TptpText.hpp"
#include "Lib/Exception.hpp"

using namespace Kernel;
using namespace ProofPrinterTestSupport;

namespace {

// BDD variable numbers are handed out at run time, so expected texts splice them in through this
// instead of fixing them.
std::string n(unsigned v) { return std::to_string(v); }

// The option stays set on the derivation after the call, as do others such as input_file, so one
// derivation can be printed in several formats in a row. The unit passed need not be an empty
// clause; printing simply starts there.
std::string printWith(Derivation& d, const char* format, Unit* refutation) {
  d.options->setByLongName("proof", format);
  return d.print(refutation);
}

// The walk takes the last pushed premise first: 15 pushes 12 and 14, so 14 is printed before 12,
// and 12 in turn gives 11 before 10. Within a single line or problem the premises keep their own
// order, 12 before 14.
TEST(ProofPrinterTest, ResolutionProofInEveryFormat) {
  Derivation d;
  Built b = resolutionProof(d);
  d.options->setByLongName("input_file", "problem.p");

  EXPECT_EQ(printWith(d, "off", b.refutation), "");
  EXPECT_EQ(printWith(d, "on", b.refutation),
            "15. $false (0:0) [resolution 12,14]\n"
            "14. ~p(a) (0:2) [input]\n"
            "12. p(X0) (0:2) [resolution 10,11]\n"
            "11. q(X0) (0:2) [input]\n"
            "10. p(X0) | ~q(X0) (0:4) [input]\n");
  // Input steps give no problem of their own but stand as axioms; the last
  // problem's "%#" is followed by the closing one.
  EXPECT_EQ(printWith(d, "proofcheck", b.refutation),
            "fof(r15,conjecture, $false | $false ). %resolution\n"
            "fof(pr12,axiom, ( ! [X0] : (p(X0)) ) ).\n"
            "fof(pr14,axiom, ~p(a) ).\n"
            "%#\n"
            "fof(r12,conjecture, ( ! [X0] : (p(X0)) ) | $false ). %resolution\n"
            "fof(pr10,axiom, ( ! [X0] : (p(X0) | ~q(X0)) ) ).\n"
            "fof(pr11,axiom, ( ! [X0] : (q(X0)) ) ).\n"
            "%#\n"
            "%#\n");
  // With input_file set, input steps name the file in their source. The name is quoted because of
  // its dot, and the second argument is unknown because no axiom names are asked for.
  EXPECT_EQ(printWith(d, "tptp", b.refutation),
            "fof(f15,plain,(\n  $false),\n  inference(resolution,[],[f12,f14])).\n"
            "fof(f14,axiom,(\n  ~p(a)),\n  file('problem.p',unknown)).\n"
            "fof(f12,plain,(\n  ( ! [X0] : (p(X0)) )),\n  inference(resolution,[],[f10,f11])).\n"
            "fof(f11,axiom,(\n  ( ! [X0] : (q(X0)) )),\n  file('problem.p',unknown)).\n"
            "fof(f10,axiom,(\n  ( ! [X0] : (p(X0) | ~q(X0)) )),\n  file('problem.p',unknown)).\n");
}

// The two ends of the walk: a refutation that is itself an input, and a premise reached along two
// paths.
TEST(ProofPrinterTest, AnInputRefutationAndASharedPremise) {
  Derivation d;
  Clause* lone = d.input(3, {});
  EXPECT_EQ(printWith(d, "on", lone), "3. $false (0:0) [input]\n");
  // An input step has no problem of its own, so just the closing mark is left.
  EXPECT_EQ(printWith(d, "proofcheck", lone), "%#\n");
  EXPECT_EQ(printWith(d, "tptp", lone), "fof(f3,axiom,(\n  $false),\n  file(unknown,unknown)).\n");

  // 20 is reached through 21 and 22 and printed once, at its first push.
  Clause* c20 = d.input(20, {lit(true, "p", {app("a")})});
  Clause* c21 = d.derived(21, {lit(true, "p", {app("a")})}, by(Inference::CONDENSATION, c20));
  Clause* c22 = d.derived(22, {lit(true, "p", {app("a")})}, by(Inference::FACTORING, c20));
  // Step 23 pushes 21 and 22. Taking 22 pushes 20, which is printed at once, and when 21 is taken
  // its premise 20 has already been seen. That is why 20 stands above 21 in the expected text,
  // although 21 uses it.
  Clause* c23 = d.derived(23, {lit(true, "p", {app("a")})}, by(Inference::MERGE, c21, c22));
  EXPECT_EQ(printWith(d, "on", c23),
            "23. p(a) (0:2) [merge 21,22]\n"
            "22. p(a) (0:2) [factoring 20]\n"
            "20. p(a) (0:2) [input]\n"
            "21. p(a) (0:2) [condensation 20]\n");
}

// One clause number can stand for several versions that differ in their propositional part. The
// derived versions get a suffix, as in 9_1, while the input versions 9 and 12 keep the bare
// number.
TEST(ProofPrinterTest, VersionsWithPropositionalParts) {
  Derivation d;
  // The reduced part of 9_1 is B or A. The plain format writes it as a disjunction, the other two
  // as a case split on B: if B holds the part is true, otherwise it is A. Both forms have the same
  // meaning.
  Built b = mergeProof(d);
  const std::string A = n(b.v[0]), B = n(b.v[1]), C = n(b.v[2]);

  // The merge's premise (7, $true) is neither named nor walked.
  EXPECT_EQ(printWith(d, "on", b.refutation),
            "12_1. p(X0) | $bdd" + C + " {1, 2} (4:2) [merge 9_1,12]\n"
            "12. p(X0) {1, 2} (4:2) [input]\n"
            "9_1. r(X0) | ($bdd" + B + " | $bdd" + A + ") (0:2) [prop reduce 9]\n"
            "9. r(X0) | $bdd" + A + " (0:2) [input]\n");
  // It is still an axiom of the merge's problem; split levels are atoms.
  EXPECT_EQ(printWith(d, "proofcheck", b.refutation),
            "fof(r12_1,conjecture, ( ! [X0] : (p(X0)) ) | bddPred" + C + " | splLevel1 | splLevel2 ). %merge\n"
            "fof(pr9_1,axiom, ( ! [X0] : (r(X0)) ) | ( ( bddPred" + B + " => $true) & ( ~bddPred" + B +
                " => bddPred" + A + " ) ) ).\n"
            "fof(pr7_T,axiom, ( ! [X0] : (s(X0)) ) | $true ).\n"
            "fof(pr12,axiom, ( ! [X0] : (p(X0)) ) | splLevel1 | splLevel2 ).\n"
            "%#\n"
            "fof(r9_1,conjecture, ( ! [X0] : (r(X0)) ) | ( ( bddPred" + B + " => $true) & ( ~bddPred" +
                B + " => bddPred" + A + " ) ) ). %prop reduce\n"
            "fof(pr9,axiom, ( ! [X0] : (r(X0)) ) | bddPred" + A + " ).\n"
            "%#\n"
            "%#\n");
  // Here split levels 1 and 2 follow the part as one parenthesised disjunction, and the premise
  // with part $true is left out of the merge's source just as in the plain format.
  EXPECT_EQ(printWith(d, "tptp", b.refutation),
            "fof(f12_1,plain,(\n  ( ! [X0] : (p(X0)) ) | $bdd" + C + " | ($spl1 | $spl2)),\n"
            "  inference(merge,[],[f9_1,f12])).\n"
            "fof(f12,axiom,(\n  ( ! [X0] : (p(X0)) ) | ($spl1 | $spl2)),\n  file(unknown,unknown)).\n"
            "fof(f9_1,plain,(\n  ( ! [X0] : (r(X0)) ) | ( ( $bdd" + B + " => $true) & ( ~$bdd" + B + " => $bdd" +
                A + " ) )),\n  inference(prop_reduce,[],[f9])).\n"
            "fof(f9,axiom,(\n  ( ! [X0] : (r(X0)) ) | $bdd" + A + "),\n  file(unknown,unknown)).\n");
}

TEST(ProofPrinterTest, VersionIdsFollowNamingOrder) {
  // 20 -> 20' -> 20'' by two prop reduces. The plain line names the step
  // before its premise, the TPTP line the premise before the step.
  for (const char* format : {"on", "tptp"}) {
    // A fresh derivation for each format keeps the ids given while printing one from having any
    // influence on the other.
    Derivation d;
    unsigned a = d.variable(), b = d.variable();
    Clause* c = d.input(20, {lit(true, "p", {var(0)})});
    // The records chain the versions of clause 20: the false part becomes a, then a becomes b. A
    // false part is not written, which is why the oldest version prints as plain p(X0).
    d.store->recordPropReduce(c, d.F, d.literal(a));
    d.store->recordPropReduce(c, d.literal(a), d.literal(b));
    // The clause must end up holding part b, because printing starts from the part it carries and
    // follows the records back from there.
    c->initProp(d.literal(b));
    std::string text = printWith(d, format, c);
    if (std::string(format) == "on") {
      // The newest version is named first here, so b gets 20_1 and its premise a gets 20_2. The
      // TPTP branch below expects the two ids the other way round.
      EXPECT_EQ(text, "20_1. p(X0) | $bdd" + n(b) + " (0:2) [prop reduce 20_2]\n"
                      "20_2. p(X0) | $bdd" + n(a) + " (0:2) [prop reduce 20]\n"
                      "20. p(X0) (0:2) [input]\n");
    } else {
      EXPECT_EQ(text, "fof(f20_2,plain,(\n  ( ! [X0] : (p(X0)) ) | $bdd" + n(b) +
                          "),\n  inference(prop_reduce,[],[f20_1])).\n"
                          "fof(f20_1,plain,(\n  ( ! [X0] : (p(X0)) ) | $bdd" + n(a) +
                          "),\n  inference(prop_reduce,[],[f20])).\n"
                          "fof(f20,axiom,(\n  ( ! [X0] : (p(X0)) )),\n  file(unknown,unknown)).\n");
    }
  }
}

// Clause 30 is split into p(X0), q(X1) and ~r. The remainder 31 keeps q(X1) and carries the names
// of the other two components in its part.
TEST(ProofPrinterTest, SplitWithANegativelyNamedComponent) {
  Derivation d;
  Built b = splitProof(d);
  // v1 names the component p and v2 the atom r. Since the component is ~r, its name appears
  // negated, and the remainder's part reads "not v2, or v1".
  const std::string v1 = n(b.v[0]), v2 = n(b.v[1]);

  // Components from the last pushed to the first; the one-atom component
  // keeps its sign.
  EXPECT_EQ(printWith(d, "on", b.refutation),
            "31_1. q(X1) | (~$bdd" + v2 + " | $bdd" + v1 + ") (0:2) [splitting 30,33_D,32_D]\n"
            "33_D. ~r <=> ~$bdd" + v2 + " [splitting component introduction]\n"
            "32_D. ( ! [X0] : (p(X0)) ) <=> $bdd" + v1 + " [splitting component introduction]\n"
            "30. p(X0) | q(X1) | ~r (0:5) [input]\n");
  // Only the text before the axiom for clause 30 is compared exactly. That axiom quantifies two
  // variables, and the check after it leaves their order open.
  std::string proofcheck = printWith(d, "proofcheck", b.refutation);
  EXPECT_EQ(proofcheck.substr(0, proofcheck.find("fof(pr30")),
            "fof(r31_1,conjecture, ( ! [X1] : (q(X1)) ) | ( ( bddPred" + v2 + " => bddPred" + v1 +
                ") & ( ~bddPred" + v2 + " => $true ) ) ). %splitting\n");
  // The split clause's axiom always carries its part; its two variables
  // come in the order of the variable set.
  EXPECT_NE(proofcheck.find(" (p(X0) | q(X1) | ~r) ) | $false ).\n"
                            "fof(pr33_D,axiom, ~r <=> ~bddPred" + v2 + " ).\n"
                            "fof(pr32_D,axiom, ( ! [X0] : (p(X0)) ) <=> bddPred" + v1 + " ).\n"
                            "%#\n%#\n"),
            std::string::npos)
      << proofcheck;

  // The TPTP proof walks the components as steps of their own, each with
  // its definition.
  std::string tptp = printWith(d, "tptp", b.refutation);
  // Each component clause is one direction of its definition: ~r <=> ~v2 yields ~r | v2, and p <=>
  // v1 yields p | ~v1. If step 30 were absent, find would give npos, substr would keep the whole
  // text, and the comparison would fail.
  EXPECT_EQ(tptp.substr(0, tptp.find("fof(f30")),
            "fof(f31_1,plain,(\n  ( ! [X1] : (q(X1)) ) | ( ( $bdd" + v2 + " => $bdd" + v1 +
                ") & ( ~$bdd" + v2 + " => $true ) )),\n  inference(splitting,[],[f30,f32_D,f33_D])).\n"
                "fof(f33,plain,(\n  ~r | $bdd" + v2 +
                "),\n  inference(cnf_transformation,[],[f33_D])).\n"
                "fof(f33_D,plain,(\n  ~r <=> ~$bdd" + v2 +
                "),\n  introduced(splitting_component_introduction,[])).\n"
                "fof(f32,plain,(\n  ( ! [X0] : (p(X0)) ) | ~$bdd" + v1 +
                "),\n  inference(cnf_transformation,[],[f32_D])).\n"
                "fof(f32_D,plain,(\n  ( ! [X0] : (p(X0)) ) <=> $bdd" + v1 +
                "),\n  introduced(splitting_component_introduction,[])).\n");
}

// A splitting record may list no components. The step then cites the split clause alone and no
// definition lines appear.
TEST(ProofPrinterTest, SplittingRecordWithoutComponents) {
  Derivation d;
  Clause* c50 = d.input(50, {lit(true, "p", {var(0)})});
  // The clause's own inference is a tautology introduction, yet the expected line says splitting
  // from 50: what the store has recorded for this version takes precedence over the inference
  // object.
  Clause* c51 = d.derived(51, {lit(true, "p", {var(0)})}, new Inference(Inference::TAUTOLOGY_INTRODUCTION));
  unsigned v = d.variable();
  // The part is set before the unit spec of c51 is taken below, so that the recorded result can
  // stand for the version with this part, the one printed as 51_1.
  c51->initProp(d.literal(v));
  auto* rec = new InferenceStore::SplittingRecord(d.store->getUnitSpec(c50));
  rec->result = d.store->getUnitSpec(c51);
  InferenceStore::UnitSpec premise = d.store->getUnitSpec(c50);
  // The count and the pointer describe a premise array, here the single spec on the stack.
  d.store->recordSplitting(rec, 1, &premise);
  EXPECT_EQ(printWith(d, "on", c51), "51_1. p(X0) | $bdd" + n(v) + " (0:2) [splitting 50]\n"
                                     "50. p(X0) (0:2) [input]\n");
}

// Clause 40 folds both s and t into its part, clause 42 only t. The definition of T is therefore
// cited by two steps but must be written once, at the step the walk reaches first, which is 43_1.
TEST(ProofPrinterTest, BddizationDefinesEachVariableOnce) {
  Derivation d;
  Built b = bddizationProof(d);
  const std::string S = n(b.v[0]), T = n(b.v[1]);
  // This is "T or S" written as a case split on T. The refutation and 41_1 share it, because
  // joining T from 43_1 to "T or S" adds nothing new.
  const std::string parts = "( ( $bdd" + T + " => $true) & ( ~$bdd" + T + " => $bdd" + S + " ) )";

  EXPECT_EQ(printWith(d, "tptp", b.refutation),
            "fof(f44_1,plain,(\n  $false | " + parts + "),\n  inference(resolution,[],[f41_1,f43_1])).\n"
            "fof(fbd" + T + ",plain,(\n  t <=> $bdd" + T + "),\n  introduced(bddzation,[])).\n"
            "fof(f43_1,plain,(\n  ( ! [X0] : (~p(X0)) ) | $bdd" + T +
                "),\n  inference(definition_folding,[],[f42,fbd" + T + "])).\n"
            "fof(f42,axiom,(\n  ( ! [X0] : (~p(X0) | t) )),\n  file(unknown,unknown)).\n"
            "fof(fbd" + S + ",plain,(\n  s <=> $bdd" + S + "),\n  introduced(bddzation,[])).\n"
            "fof(f41_1,plain,(\n  ( ! [X0] : (p(X0)) ) | " + parts +
                "),\n  inference(definition_folding,[],[f40,fbd" + S + ",fbd" + T + "])).\n"
            "fof(f40,axiom,(\n  ( ! [X0] : (p(X0) | s | t) )),\n  file(unknown,unknown)).\n");

  // Without recorded variables the step lists its premise alone.
  Clause* c45 = d.input(45, {lit(true, "p", {var(0)})});
  // Clause 46 has the same rule as the folding steps above, but nothing is recorded in the store
  // about variables it names, so no fbd entry is cited or written.
  Clause* c46 = d.derived(46, {lit(true, "p", {var(0)})}, by(Inference::BDDZATION, c45));
  EXPECT_EQ(printWith(d, "tptp", c46),
            "fof(f46,plain,(\n  ( ! [X0] : (p(X0)) )),\n  inference(definition_folding,[],[f45])).\n"
            "fof(f45,axiom,(\n  ( ! [X0] : (p(X0)) )),\n  file(unknown,unknown)).\n");
}

// Formula units mix with clauses in one proof. In the plain format their lines have no weight
// figures and no space before the bracket, and the constant prints as true rather than $true.
TEST(ProofPrinterTest, FormulaUnitsAndTheTruthConstants) {
  Derivation d;
  Built b = formulaProof(d);
  EXPECT_EQ(printWith(d, "on", b.refutation),
            "4. $false (0:0) [resolution 3,5]\n"
            "5. ~q(a) (0:2) [input]\n"
            "3. q(a) (0:2) [cnf transformation 2]\n"
            "2. q(a)[true and false elimination 1]\n"
            "1. q(a) & true[input]\n");
  // Each conjecture is written as the conclusion followed by its propositional part, so a step
  // with a false part ends in "| $false". Premises with a false part are written without it.
  EXPECT_EQ(printWith(d, "proofcheck", b.refutation),
            "fof(r4,conjecture, $false | $false ). %resolution\n"
            "fof(pr3,axiom, q(a) ).\n"
            "fof(pr5,axiom, ~q(a) ).\n"
            "%#\n"
            "fof(r3,conjecture, q(a) | $false ). %cnf transformation\n"
            "fof(pr2,axiom, q(a) ).\n"
            "%#\n"
            "fof(r2,conjecture, q(a) | $false ). %true and false elimination\n"
            "fof(pr1,axiom, (q(a) & $true) ).\n"
            "%#\n"
            "%#\n");
  // Only the input formula is checked here, for the TPTP spelling of the truth constant and the
  // parentheses around the conjunction.
  std::string tptp = printWith(d, "tptp", b.refutation);
  EXPECT_NE(tptp.find("fof(f1,axiom,(\n  (q(a) & $true)),\n  file(unknown,unknown)).\n"), std::string::npos)
      << tptp;
}

// A unit without premises that the store records as introducing a symbol
// is a definition of it: 70 defines dp(X0) as q(X0), and the TPTP source
// names dp. The other units keep their sources.
TEST(ProofPrinterTest, DefinitionsNameTheirNewSymbol) {
  using namespace FormulaTestSupport;
  // Clause 71 is the left-to-right half of definition 70. Resolving it with dp(a) gives q(a),
  // which contradicts clause 73, so the walk from 75 passes through the definition.
  Derivation d;
  Formula* name = atom("dp", {var(0)});
  FormulaUnit* f70 = d.formula(70, forall({0}, binary(Kernel::IFF, name, atom("q", {var(0)}))),
                               new Inference(Inference::PREDICATE_DEFINITION_INTRODUCTION));
  // This record is what makes the printer name dp as a new symbol. It refers to the very literal
  // that is used in the formula.
  d.store->recordIntroducedSymbol(f70, d.F, name->literal());
  Clause* c71 = d.derived(71, {lit(false, "dp", {var(0)}), lit(true, "q", {var(0)})},
                          by(Inference::CNF_TRANSFORMATION, f70));
  Clause* c72 = d.input(72, {lit(true, "dp", {app("a")})});
  Clause* c73 = d.input(73, {lit(false, "q", {app("a")})});
  Clause* c74 = d.derived(74, {lit(true, "q", {app("a")})}, by(Inference::RESOLUTION, c71, c72));
  Clause* c75 = d.derived(75, {}, by(Inference::RESOLUTION, c74, c73));
  std::string tptp = printWith(d, "tptp", c75);
  EXPECT_NE(tptp.find("fof(f70,plain,(\n  ! [X0] : (dp(X0) <=> q(X0))),\n"
                      "  introduced(predicate_definition_introduction,[new_symbols(definition,[dp])])).\n"),
            std::string::npos)
      << tptp;
  EXPECT_NE(tptp.find("fof(f71,plain,(\n  ( ! [X0] : (~dp(X0) | q(X0)) )),\n"
                      "  inference(cnf_transformation,[],[f70])).\n"),
            std::string::npos)
      << tptp;
  // Equal first and last positions mean a single occurrence. The check on f70 above already
  // requires one, so two failed searches cannot satisfy this.
  EXPECT_EQ(tptp.find("new_symbols"), tptp.rfind("new_symbols")) << tptp;
}

// 'Big' needs quotes for its capital letter and 'it's' for its apostrophe. The plain format leaves
// the inner apostrophe as it is, while the TPTP and proof-check texts put a backslash before it.
TEST(ProofPrinterTest, NamesThatTptpMustQuote) {
  Derivation d;
  Built b = quotedNamesProof(d);
  d.options->setByLongName("input_file", "dir/pro'b.p");

  // Input names only with output_axiom_names, and only on input steps.
  d.options->setByLongName("output_axiom_names", "on");
  EXPECT_EQ(printWith(d, "on", b.refutation),
            "62. $false (0:0) [resolution 60,61]\n"
            "61. ~'Big'(X0) (0:2) [input ax_12]\n"
            "60. 'Big'('it's') (0:2) [input Ax 1]\n");
  // Axiom names follow the same quoting rule as symbols: ax_12 is a plain lower-case word and
  // stays bare, whereas the capital and the space in Ax 1 call for quotes.
  EXPECT_EQ(printWith(d, "tptp", b.refutation),
            "fof(f62,plain,(\n  $false),\n  inference(resolution,[],[f60,f61])).\n"
            "fof(f61,axiom,(\n  ( ! [X0] : (~'Big'(X0)) )),\n  file('dir/pro\\'b.p',ax_12)).\n"
            "fof(f60,axiom,(\n  'Big'('it\\'s')),\n  file('dir/pro\\'b.p','Ax 1')).\n");
  EXPECT_EQ(printWith(d, "proofcheck", b.refutation),
            "fof(r62,conjecture, $false | $false ). %resolution\n"
            "fof(pr60,axiom, 'Big'('it\\'s') ).\n"
            "fof(pr61,axiom, ( ! [X0] : (~'Big'(X0)) ) ).\n"
            "%#\n%#\n");

  // Turning the option off after printing shows that it is read at print time. The file name stays
  // in the source and only the axiom name falls back to unknown.
  d.options->setByLongName("output_axiom_names", "off");
  std::string tptp = printWith(d, "tptp", b.refutation);
  EXPECT_NE(tptp.find("file('dir/pro\\'b.p',unknown)"), std::string::npos) << tptp;
  EXPECT_EQ(printWith(d, "on", b.refutation).find("[input Ax"), std::string::npos);
}

// Makes the TPTP printer's splitting hook reachable.
class SplittingHook : public InferenceStore::TPTPProofPrinter {
public:
  using TPTPProofPrinter::TPTPProofPrinter;
  // A null record is enough, since the test expects the call to throw rather than to print
  // anything.
  void callHandleSplitting() { handleSplitting(nullptr); }
};

// Checks the static text helpers directly, with inputs chosen for their edge cases, after the hook
// that must not be called.
TEST(ProofPrinterTest, TptpPrinterPieces) {
  Derivation d;
  Clause* c = d.input(70, {lit(true, "p", {var(0)})});
  std::ostringstream out;
  SplittingHook printer(c, out, d.store);
  try {
    printer.callHandleSplitting();
    // Reached only if the call returns normally. FAIL then leaves the test, so the helper checks
    // below run only after the expected exception.
    FAIL() << "handleSplitting returned";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ(e.message(),
              "The function InferenceStore::TPTPProofPrinter::handleSplitting should not be called");
  }

  typedef InferenceStore::TPTPProofPrinter P;
  const uint32_t levels[] = {3, 5};
  SplitSet* none = SplitSet::getEmpty();
  // The count limits how much of the array is read, so this set holds level 3 alone and the next
  // holds 3 and 5.
  SplitSet* one = SplitSet::create(levels, 1);
  SplitSet* two = SplitSet::create(levels, 2);
  // An empty set still gets its parentheses, one level goes without them, and two or more are
  // joined inside a pair.
  EXPECT_EQ(P::splitSetText(none), "()");
  EXPECT_EQ(P::splitSetText(one), "$spl3");
  EXPECT_EQ(P::splitSetText(two), "($spl3 | $spl5)");
  // The quantifier prefix follows the order of the list, not the variable numbers: {1, 0} gives
  // [X1,X0].
  Lib::List<unsigned>* vs = variables({1, 0});
  // With no variables the body comes back unchanged, even though the last argument asks for
  // parentheses around it.
  EXPECT_EQ(P::closeUniversally(nullptr, "p", true), "p");
  EXPECT_EQ(P::closeUniversally(vs, "q(X1,X0)", false), "( ! [X1,X0] : q(X1,X0) )");
  EXPECT_EQ(P::closeUniversally(vs, "q(X1) | r(X0)", true), "( ! [X1,X0] : (q(X1) | r(X0)) )");
  // The list was made for this test and has to be freed here, as do the two created split sets at
  // the end.
  Lib::List<unsigned>::destroy(vs);
  // The rule decides the role, here negated_conjecture, and the returned line has no newline at
  // its end.
  EXPECT_EQ(P::formatFofLine("f1", "p", "file(unknown,unknown)", Inference::NEGATED_CONJECTURE),
            "fof(f1,negated_conjecture,(\n  p),\n  file(unknown,unknown)).");
  one->destroy();
  two->destroy();
}

} // namespace

namespace {

// Covers components named by a literal or by split levels, and the refutation that cites a
// component's definition instead of its clause.
TEST(ProofPrinterTest, TptpSplittingSteps) {
  Derivation d;
  const Inference::Rule general = Inference::GENERAL_SPLITTING_COMPONENT_INTRODUCTION;

  // A component named by a literal: the other literals define the name,
  // closed over the body's own variables inside and the name's outside.
  Literal* n0 = lit(true, "n", {var(0)});
  // The clause says that q(X1,X0) holds for every X1 unless n(X0) does not fail, so the body is
  // equivalent to ~n(X0). X0 occurs in the name and is quantified outside, while X1 belongs to the
  // body alone and is quantified inside.
  Clause* c80 = d.derived(80, {lit(true, "q", {var(1), var(0)}), n0}, new Inference(general));
  d.store->recordIntroducedSymbol(c80, d.F, n0);
  Literal* m = lit(true, "m");
  // A ground component with a name that has no arguments gives a definition with no quantifier at
  // all.
  Clause* c81 = d.derived(81, {lit(true, "p", {app("a")}), m}, new Inference(general));
  d.store->recordIntroducedSymbol(c81, d.F, m);
  Literal* n1 = lit(true, "n", {var(0)});
  // The body's one variable also occurs in the name, so no inner quantifier is written, and the
  // two body literals are put in parentheses as a disjunction.
  Clause* c82 = d.derived(82, {lit(true, "p", {var(0)}), lit(true, "q", {var(0), var(0)}), n1},
                          new Inference(Inference::SPLITTING_COMPONENT_INTRODUCTION));
  d.store->recordIntroducedSymbol(c82, d.F, n1);
  struct Case {
    Clause* clause;
    std::string definition;
    const char* rule;
  } cases[] = {
      {c80, "( ! [X0] : (( ! [X1] : q(X1,X0) ) <=> ~n(X0)) )", "general_splitting_component_introduction"},
      {c81, "p(a) <=> ~m", "general_splitting_component_introduction"},
      {c82, "( ! [X0] : ((p(X0) | q(X0,X0)) <=> ~n(X0)) )", "splitting_component_introduction"},
  };
  for (const Case& c : cases) {
    std::string name = std::to_string(c.clause->number());
    std::string text = printWith(d, "tptp", c.clause);
    // The clause is expected to follow from its own definition by cnf transformation, with the
    // definition written directly after it under the component rule.
    EXPECT_NE(text.find("  inference(cnf_transformation,[],[f" + name + "_D])).\nfof(f" + name +
                        "_D,plain,(\n  " + c.definition + "),\n  introduced(" + c.rule + ",[])).\n"),
              std::string::npos)
        << text;
  }

  // A backtracking component is defined by the negation of its levels.
  const uint32_t level[] = {3};
  Clause* c83 = d.derived(83, {lit(true, "p", {var(0)})},
                          new Inference(Inference::BACKTRACKING_SPLITTING_COMPONENT));
  // Level 3 is the component's name: the clause reads p(X0) or level 3, so its definition equates
  // p with the negation of that level.
  c83->setSplits(SplitSet::create(level, 1));
  EXPECT_EQ(printWith(d, "tptp", c83),
            "fof(f83,plain,(\n  ( ! [X0] : (p(X0)) ) | $spl3),\n  inference(cnf_transformation,[],[f83_D])).\n"
            "fof(f83_D,plain,(\n  ( ! [X0] : (p(X0)) ) <=> ~$spl3),\n"
            "  introduced(backtracking_splitting_component,[])).\n");

  // A split refutation refers to its second premise by its definition.
  Clause* c84 = d.input(84, {lit(true, "p", {app("a")})});
  Clause* c85 = d.input(85, {lit(true, "p", {app("b")})});
  Clause* c86 = d.input(86, {lit(true, "p", {app("c")})});
  Kernel::UnitList* premises = nullptr;
  // Pushing adds to the front, so the clauses go in backwards to give the list 84, 85, 86. The
  // order matters, because the printer picks the definition by position and the second premise
  // must be 85.
  Kernel::UnitList::push(c86, premises);
  Kernel::UnitList::push(c85, premises);
  Kernel::UnitList::push(c84, premises);
  Clause* c87 = d.derived(87, {}, new Kernel::InferenceMany(Inference::BACKTRACKING_SPLIT_REFUTATION, premises));
  std::string text = printWith(d, "tptp", c87);
  // Clause 86 is the last premise and thus the first one walked, so the text before it is the
  // refutation's entry alone.
  EXPECT_EQ(text.substr(0, text.find("fof(f86")),
            "fof(f87,plain,(\n  $false),\n  inference(backtracking_split_refutation,[],[f84,f85_D,f86])).\n");
}

// The problems of a proof-check output, split at its "%#" lines.
std::vector<std::string> checkProblems(const std::string& text) {
  // Each mark ends the problem collected so far. The output closes with two marks in a row, and
  // the empty piece between them is dropped: "a", "%#", "%#" gives the single problem "a" plus its
  // newline.
  std::vector<std::string> problems;
  std::string current;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line == "%#") {
      if (!current.empty()) {
        problems.push_back(current);
      }
      current.clear();
    } else {
      current += line + "\n";
    }
  }
  return problems;
}

// Every problem of every hand-built derivation rests on axioms, and none of
// them is the bare $false that an empty clause under split levels would
// make trivially true.
TEST(ProofPrinterTest, ProofCheckProblemsHaveAxiomsAndNoBareFalse) {
  for (const NamedDerivation& e : allDerivations()) {
    // Each named derivation gets its own store and options, so nothing recorded for one can show
    // up in the next.
    Derivation d;
    Built b = e.build(d);
    std::string text = printWith(d, "proofcheck", b.refutation);
    for (const std::string& problem : checkProblems(text)) {
      EXPECT_NE(problem.find(",axiom, "), std::string::npos) << e.name << ":\n" << problem;
      // The closing parenthesis in the search text matters: "$false | splLevel3 )" is a legitimate
      // axiom and does not match, only a $false standing alone does.
      EXPECT_EQ(problem.find(",axiom, $false )"), std::string::npos) << e.name << ":\n" << problem;
    }
  }
}

TEST(ProofPrinterTest, ProofCheckOfBacktrackingSplitting) {
  Derivation d;
  // The refutation step is sound only with the definition. Clause 93 gives level 3, so by 91_D p
  // does not hold for every X0, and clause 90 then leaves q(a). Without the definition, level 3
  // would be an unrelated atom.
  Built b = backtrackingProof(d);
  // Levels are atoms of their own; the refutation of level 3 rests on the
  // component's definition, as does the component itself.
  EXPECT_EQ(printWith(d, "proofcheck", b.refutation),
            "fof(r96,conjecture, $false | $false ). %resolution\n"
            "fof(pr94,axiom, q(a) ).\n"
            "fof(pr95,axiom, ~q(a) ).\n"
            "%#\n"
            "fof(r94,conjecture, q(a) | $false ). %backtracking split refutation\n"
            "fof(pr90,axiom, ( ! [X0] : (p(X0) | q(a)) ) ).\n"
            "fof(pr91_D,axiom, ( ! [X0] : (p(X0)) ) <=> ~splLevel3 ).\n"
            "fof(pr93,axiom, $false | splLevel3 ).\n"
            "%#\n"
            "fof(r93,conjecture, $false | $false | splLevel3 ). %resolution\n"
            "fof(pr91,axiom, ( ! [X0] : (p(X0)) ) | splLevel3 ).\n"
            "fof(pr92,axiom, ~p(b) ).\n"
            "%#\n"
            "fof(r91,conjecture, ( ! [X0] : (p(X0)) ) | $false | splLevel3 ). %backtracking splitting "
            "component\n"
            "fof(pr91_D,axiom, ( ! [X0] : (p(X0)) ) <=> ~splLevel3 ).\n"
            "%#\n"
            "%#\n");
}

TEST(ProofPrinterTest, ProofCheckOfNamedComponents) {
  // A split cites the definitions of its components' names; the
  // introduction of a component follows from its definition.
  struct Case {
    // Each case pairs a builder with the start of the split's problem, the start of the
    // introduction's problem, and the definition line both must contain.
    Built (*build)(Derivation&);
    std::string split;
    std::string introduction;
    std::string definition;
  } cases[] = {
      {&namedSplitProof, "fof(r102,conjecture, ( ! [X1] : (q(X1) | ~sP0) ) | $false ). %splitting\n",
       "fof(r101,conjecture, ( ! [X0] : (p(X0) | sP0) ) | $false ). %splitting component introduction\n",
       "fof(pr101_D,axiom, ( ! [X0] : p(X0) ) <=> ~sP0 ).\n"},
      {&generalSplitProof,
       "fof(r112,conjecture, ( ! [X1] : (q(X1) | ~n(X1)) ) | $false ). %general splitting\n",
       "fof(r111,conjecture, ",
       "fof(pr111_D,axiom, ( ! [X1] : (( ! [X0] : p(X0,X1) ) <=> ~n(X1)) ) ).\n"},
  };
  // In the second case the name is n(X1), so its definition quantifies X1 outside and X0 inside.
  // Only the head of the conjecture for 111 is given, which leaves the rest of that line
  // unchecked.
  for (const Case& c : cases) {
    Derivation d;
    Built b = c.build(d);
    std::vector<std::string> problems = checkProblems(printWith(d, "proofcheck", b.refutation));
    bool split = false, introduction = false;
    for (const std::string& problem : problems) {
      // A problem begins with its conjecture line, so comparing from position 0 identifies the
      // step it belongs to.
      if (problem.compare(0, c.split.size(), c.split) == 0) {
        split = true;
        EXPECT_NE(problem.find(c.definition), std::string::npos) << problem;
      }
      if (problem.compare(0, c.introduction.size(), c.introduction) == 0) {
        introduction = true;
        // Everything after the conjecture line must be the definition and nothing else, so the
        // introduction may rest on no other axiom.
        EXPECT_EQ(problem.substr(problem.find('\n') + 1), c.definition) << problem;
      }
    }
    // Without this, a problem that never turned up would go unnoticed, since the checks above run
    // only on a match.
    EXPECT_TRUE(split && introduction) << c.split;
  }

  // A formula definition is no problem of its own; the fold cites it.
  Derivation d;
  // Definition 120 equates sP1 with r(a), so folding turns r(a) | s into sP1 | s. The definition
  // appears as an axiom of step 122 and there is no conjecture r120.
  Built b = namingProof(d);
  EXPECT_EQ(printWith(d, "proofcheck", b.refutation),
            "fof(r122,conjecture, (sP1 | s) | $false ). %definition folding\n"
            "fof(pr121,axiom, (r(a) | s) ).\n"
            "fof(pr120,axiom, (sP1 <=> r(a)) ).\n"
            "%#\n"
            "%#\n");
}

// A formula nested 100,000 deep in two formula units of a proof: every
// format writes it whole, in its own text.
TEST(ProofPrinterTest, FormulaUnitsNestedAHundredThousandDeep) {
  using namespace FormulaTextTestSupport;
  Derivation d;
  // The two styles describe the same formula shape and differ in how literals and the truth
  // constants are written.
  Style plain{[](Literal* l) { return l->toString(); }, plainTexts("false", "true"), plainQuantifier, nullptr};
  Style tptp{[](Literal* l) { return TptpText::literal(l); }, plainTexts("$false", "$true"), plainQuantifier,
             nullptr};
  Deep deep = deepFormula(100000, plain);
  // Only the text of this second build is kept; the units below use the first formula, so both
  // builds must produce the same shape.
  std::string tptpText = deepFormula(100000, tptp).text;
  FormulaUnit* f1 = d.formula(1, deep.formula, new Inference(Inference::INPUT));
  // Both units hold the same formula object, so its full text must appear twice in one proof.
  FormulaUnit* f2 = d.formula(2, deep.formula, by(Inference::FLATTENING, f1));
  Clause* c3 = d.derived(3, {}, by(Inference::CNF_TRANSFORMATION, f2));

  std::string on = printWith(d, "on", c3);
  // The leading newline pins the match to the start of a line. Failure messages are cut to 200
  // characters because the whole text is enormous.
  EXPECT_NE(on.find("\n2. " + deep.text + "[flattening 1]\n1. " + deep.text + "[input]\n"), std::string::npos)
      << on.substr(0, 200);
  std::string check = printWith(d, "proofcheck", c3);
  // X1 is free in the formula: the problems and the TPTP steps close it.
  EXPECT_NE(check.find(" ! [X1] : (" + deep.text + ") ) | $false ). %flattening\n"), std::string::npos)
      << check.substr(0, 200);
  std::string text = printWith(d, "tptp", c3);
  EXPECT_NE(text.find("fof(f2,plain,(\n  ( ! [X1] : (" + tptpText + ") )),\n"), std::string::npos)
      << text.substr(0, 200);
}

// The names "prefix" + number in a text.
std::vector<std::string> namesIn(const std::string& text, const std::string& prefix) {
  // Collects the digits after each occurrence of the prefix, in text order and with repeats.
  // "fbdn7,fbdn12" with prefix "fbdn" gives 7 and 12, and a prefix with no digit after it is
  // skipped.
  std::vector<std::string> names;
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    size_t end = at + prefix.size();
    // The cast is needed because isdigit is undefined for negative char values.
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
      end++;
    }
    if (end > at + prefix.size()) {
      names.push_back(text.substr(at + prefix.size(), end - at - prefix.size()));
    }
  }
  return names;
}

// The even parity of n fresh variables: 2n nodes, a tree text of 2^n
// leaves.
BDDNode* parityPart(Derivation& d, unsigned n) {
  // With no variables the count of true ones is zero, which is even, so even starts as true and
  // odd as false.
  BDDNode* even = d.T;
  BDDNode* odd = d.F;
  for (unsigned i = 0; i < n; i++) {
    unsigned v = d.variable();
    // The second argument is the branch for v true, where the rest must have the opposite parity.
    // The result waits in nextEven because odd is still to be computed from the old even. After
    // one variable, even is "not v" and odd is "v".
    BDDNode* nextEven = d.bdd->makeNode(v, odd, even);
    odd = d.bdd->makeNode(v, even, odd);
    even = nextEven;
  }
  return even;
}

// The TPTP entry of a step, from "fof(name," to its closing ").".
std::string entryOf(const std::string& tptp, const std::string& name) {
  // The comma after the name keeps f40 from matching f40_1. The entry includes the closing ")."
  // but not the newline, and a missing name gives an empty string.
  size_t at = tptp.find("fof(" + name + ",");
  return at == std::string::npos ? "" : tptp.substr(at, tptp.find(").\n", at) + 2 - at);
}

// A clause whose part is the parity of twelve variables (24 nodes, a tree
// text of 4,096 leaves) weakened by prop reduce: the TPTP proof and the
// proof-check problems stay small, the TPTP steps cite the definitions of
// the names in their own and their premises' parts (each defined once),
// and each check problem states the definitions of the names it uses.
TEST(ProofPrinterTest, LargeSharedPartsAreWrittenWithDefinedNames) {
  Derivation d;
  BDDNode* even = parityPart(d, 12);
  Clause* c40 = d.input(40, {lit(true, "r", {var(0)})});
  c40->initProp(even);
  // Joining a fresh variable makes the part strictly weaker, so the reduction is a valid step,
  // while the large parity part remains in both versions.
  BDDNode* weakened = d.bdd->disjunction(even, d.literal(d.variable()));
  d.store->recordPropReduce(c40, even, weakened);
  c40->initProp(weakened);

  std::string tptp = printWith(d, "tptp", c40);
  // At five characters each, the length of $true, 4,096 leaves alone would take 20,480 characters,
  // so a part written out as a tree breaks this bound.
  EXPECT_LT(tptp.size(), 20000u);
  size_t step = tptp.find("fof(f40_1,plain,(");
  size_t premise = tptp.find("fof(f40,axiom,(");
  // These must stop the test on failure, because substr throws when it is given npos as a start.
  ASSERT_NE(step, std::string::npos) << tptp.substr(0, 2000);
  ASSERT_NE(premise, std::string::npos) << tptp.substr(0, 2000);
  std::string source = tptp.substr(step, tptp.find(").\n", step) - step);
  source = source.substr(source.find("inference(prop_reduce,[],[f40"));
  std::vector<std::string> cited = namesIn(source, "fbdn");
  // A step has to cite the names in its own formula and those in its premise's, so both are
  // gathered here. The prefix "$bddn" picks the defined names and passes over plain variables,
  // which have a digit right after "$bdd".
  std::vector<std::string> used = namesIn(tptp.substr(step, tptp.find("inference(", step) - step), "$bddn");
  for (const std::string& name : namesIn(tptp.substr(premise), "$bddn")) {
    used.push_back(name);
  }
  EXPECT_FALSE(used.empty());
  for (const std::string& name : used) {
    EXPECT_NE(std::find(cited.begin(), cited.end(), name), cited.end()) << "$bddn" << name << " is not cited";
    // Including " <=> " after the number prevents name 1 from matching the definition of 12. The
    // checks below then require that the definition is not repeated and that it comes before the
    // citing step.
    size_t definition = tptp.find("fof(fbdn" + name + ",plain,(\n  $bddn" + name + " <=> ");
    EXPECT_NE(definition, std::string::npos) << name;
    EXPECT_EQ(tptp.find("fof(fbdn" + name + ",", definition + 1), std::string::npos) << name;
    EXPECT_LT(definition, step);
  }

  std::string check = printWith(d, "proofcheck", c40);
  EXPECT_LT(check.size(), 20000u);
  // Only the first problem is examined, up to its first mark. It must be complete in itself, so
  // the definitions of its names have to be among its own axioms.
  std::string problem = check.substr(0, check.find("%#\n"));
  std::vector<std::string> named = namesIn(problem, "bddNode");
  EXPECT_FALSE(named.empty());
  for (const std::string& name : named) {
    EXPECT_NE(problem.find("fof(bddDef" + name + ",axiom, ( bddNode" + name + " <=> "), std::string::npos)
        << name << " in " << problem;
  }
}

// A premise is cited by one step and written after another step that
// names the root of its part; its line must keep the names the citing
// step cited for it. The refutation 60_1. $false | P resolves 50. q(X0) | P
// with 52_1. ~q(X0) | P (P a parity part); the walk writes 52_1 next, a
// prop reduce of 52. ~q(X0) | W with W = (v2 ? v1 & P : ~v1 & P), whose
// part reaches P from two places and so names P's root, then 52 and 50.
TEST(ProofPrinterTest, PremiseWrittenAfterItsPartIsNamedKeepsTheCitedNames) {
  Derivation d;
  BDDNode* parity = parityPart(d, 12);
  unsigned v1 = d.variable();
  unsigned v2 = d.variable();
  // Both branches of this part contain P, so P follows from it and the prop reduce below is a
  // weakening. Depending on v2, P is reached with v1 true or with v1 false.
  BDDNode* twice = d.bdd->makeNode(v2, d.bdd->makeNode(v1, parity, d.F),
                                   d.bdd->makeNode(v1, d.F, parity));
  Clause* c50 = d.input(50, {lit(true, "q", {var(0)})});
  c50->initProp(parity);
  Clause* c52 = d.input(52, {lit(false, "q", {var(0)})});
  c52->initProp(twice);
  d.store->recordPropReduce(c52, twice, parity);
  // The clause is given its reduced part before it is used as a premise, so the resolution refers
  // to version 52_1 and not to the input 52.
  c52->initProp(parity);
  Clause* c60 = d.derived(60, {}, by(Inference::RESOLUTION, c50, c52));
  c60->initProp(parity);
  // Recorded once the three clauses all carry P, which is the version of each that the step is
  // meant to connect.
  d.store->recordInference(c60);

  std::string tptp = printWith(d, "tptp", c60);
  std::string step = entryOf(tptp, "f60_1");
  std::string premise = entryOf(tptp, "f50");
  // An empty entry would make the substr call below throw, so the test stops here with the proof
  // text instead.
  ASSERT_FALSE(step.empty()) << tptp;
  ASSERT_FALSE(premise.empty()) << tptp.substr(0, 2000);
  std::vector<std::string> cited = namesIn(step.substr(step.find("inference(")), "fbdn");
  // The names the premise's line uses, with those their definitions use.
  std::vector<std::string> needed = namesIn(premise, "$bddn");
  // The list grows while it is walked, so it is indexed; an iterator could be invalidated by
  // push_back. A definition also contains its own name, and the search before adding keeps that
  // from looping forever.
  for (size_t i = 0; i < needed.size(); i++) {
    std::string definition = entryOf(tptp, "fbdn" + needed[i]);
    ASSERT_FALSE(definition.empty()) << needed[i];
    EXPECT_LT(tptp.find(definition), tptp.find(step)) << needed[i];
    for (const std::string& used : namesIn(definition, "$bddn")) {
      if (std::find(needed.begin(), needed.end(), used) == needed.end()) {
        needed.push_back(used);
      }
    }
  }
  EXPECT_FALSE(needed.empty());
  // The citation must cover names used indirectly as well: if the premise uses one name whose
  // definition uses another, the step has to cite both.
  for (const std::string& name : needed) {
    EXPECT_NE(std::find(cited.begin(), cited.end(), name), cited.end())
        << "f60_1 does not cite fbdn" << name << "\n" << step;
  }
}

} // namespace
