/*
 * Compares the LaTeX that LatexProofPrinter writes with texts spelled out here or put together
 * separately. The tests climb from symbols, terms and formulas, printed by static methods, through
 * clause bodies and BDD nodes to whole refutation documents. Printing a BDD node can give it a
 * name and add a line to definitions; both stay in the printer object, so later calls on it share
 * them, and refutationToString puts the lines into a closing section. Tests that build terms
 * without a Derivation call ensureGlobals first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Kernel/FormulaTextTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Shell/LatexProofPrinter.hpp"

using namespace ProofPrinterTestSupport;
using Shell::LatexProofPrinter;

namespace {

TEST(LatexProofPrinterTest, PreambleHas25LinesFromDocumentclassToProof) {
  std::string p = LatexProofPrinter::preamble();
  EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), 25);
  // The substr lengths are the sizes of the expected texts: 31 characters with the newline here,
  // and 17 + 21 = 38 for the two lines at the end. A changed text needs a changed length too.
  EXPECT_EQ(p.substr(0, 31), "\\documentclass[fleqn]{article}\n");
  EXPECT_NE(p.find("\n\t#1.~#2~[#3]}\n\\newcommand{\\QPremiseSeparator}{\\\\}\n"), std::string::npos);
  EXPECT_EQ(p.substr(p.size() - 38), "\\begin{document}\n\\begin{TalvoroProof}\n");
}

TEST(LatexProofPrinterTest, SymbolNamesSubscriptTrailingDigitsAndEscapeForMathMode) {
  // The {} after a control word such as \backslash ends it; without it, the name x\input would
  // give the unknown command \backslashinput. The tab and the byte \xc3 come out as two
  // hexadecimal digits between angle brackets, 09 and C3. In a_1 the name's own underscore is
  // escaped and a second one opens the subscript. The name 42, digits alone, gets neither \mathit
  // nor a subscript.
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"p3", "\\mathit{p_{3}}"},
      {"42", "42"},
      {"$$x_y", "\\mathit{\\$\\$x\\_y}"},
      {"a_1", "\\mathit{a\\__{1}}"},
      {"x\\input{/etc/passwd}", "\\mathit{x\\backslash{}input\\{/etc/passwd\\}}"},
      {"%#&~^", "\\mathit{\\%\\#\\&\\sim{}\\hat{}}"},
      {"a b\tc\xc3", "\\mathit{a\\ b\\langle{}09\\rangle{}c\\langle{}C3\\rangle{}}"},
  };
  for (const Case& c : cases) {
    unsigned f = TermTestSupport::function(c.name, 0);
    EXPECT_EQ(LatexProofPrinter::symbolToString(f, true), c.text) << c.name;
  }
}

TEST(LatexProofPrinterTest, TermsAndLiterals) {
  TermTestSupport::ensureGlobals();
  Literal* l = lit(false, "p", {app("f", {var(0), app("a"), app("g", {var(1)})})});
  EXPECT_EQ(LatexProofPrinter::literalToString(l),
            "\\neg \\mathit{p}(\\mathit{f}(x_{0},\\mathit{a},\\mathit{g}(x_{1})))");
}

// Terms are written without recursion on their depth.
TEST(LatexProofPrinterTest, TermNestedAHundredThousandDeep) {
  TermTestSupport::ensureGlobals();
  const unsigned depth = 100000;
  Kernel::TermList t = app("g", {var(3), app("a")});
  std::string text = "\\mathit{g}(x_{3},\\mathit{a})";
  for (unsigned i = 0; i < depth; i++) {
    // The nesting runs through the first argument, so at each level the printer still has a second
    // argument to write after the nested term is finished.
    t = app("f", {t, var(i % 2)});
  }
  std::string expected;
  for (unsigned i = 0; i < depth; i++) {
    expected += "\\mathit{f}(";
  }
  expected += text;
  // The term was wrapped from the inside out, so its closing pieces come in the same order of i. A
  // depth of 2 would read f(f(g(x3,a),x0),x1).
  for (unsigned i = 0; i < depth; i++) {
    expected += ",x_{" + std::to_string(i % 2) + "})";
  }
  std::string printed = LatexProofPrinter::literalToString(lit(true, "p", {t}));
  expected = "\\mathit{p}(" + expected + ")";
  size_t d = std::mismatch(printed.begin(), printed.end(), expected.begin()).first - printed.begin();
  // Both texts hold about 1.8 million characters, 11 before and 7 after the core for each level,
  // so a failure shows 100 characters from the first difference instead of the whole strings.
  EXPECT_TRUE(printed == expected) << d << ": " << printed.substr(d, 100) << " / " << expected.substr(d, 100);
}

// NOT over an equality prints the opposite literal of the one below it.
TEST(LatexProofPrinterTest, NegatedEqualityFollowsPolarity) {
  using namespace FormulaTestSupport;
  TermTestSupport::ensureGlobals();
  Literal* eq = Kernel::Literal::createEquality(true, app("a"), app("b"));
  Literal* neq = Kernel::Literal::createEquality(false, app("a"), app("b"));
  // The expected text comes from literalToString on the opposite literal, so the test does not
  // depend on how the equality sign is written. In the second check the two negations cancel and a
  // plain equality is left.
  EXPECT_EQ(LatexProofPrinter::formulaToString(new Kernel::NegatedFormula(new Kernel::AtomicFormula(eq))),
            LatexProofPrinter::literalToString(neq));
  EXPECT_EQ(LatexProofPrinter::formulaToString(new Kernel::NegatedFormula(new Kernel::AtomicFormula(neq))),
            LatexProofPrinter::literalToString(eq));
}

// The empty clause with a part; a node with two non-constant children gets
// one name and one definition line however often it is printed.
TEST(LatexProofPrinterTest, ClauseBodiesAndNamedBddNodes) {
  Derivation d;
  LatexProofPrinter printer;
  Clause* empty = d.input(5, {});
  unsigned a = d.variable();
  unsigned b = d.variable();
  unsigned c = d.variable();
  // A part that is constant false adds nothing to the clause text. A single variable is joined on
  // with \Qor and written in place, since both children of its node are constants; that is why
  // definitions is still empty afterwards.
  EXPECT_EQ(printer.clauseBodyToString(empty, d.F), "\\QEmptyClause");
  EXPECT_EQ(printer.clauseBodyToString(empty, d.literal(a)),
            "\\QEmptyClause \\Qor \\mathit{b_{" + std::to_string(a) + "}}");
  EXPECT_TRUE(printer.definitions.isEmpty());

  // Whichever variable is at the root, both children are non-constant: a leaves c and b, b leaves
  // (not a or c) and (a and c), c leaves (a or b) and (b and not a). The nodes below have a
  // constant child each, so one name is enough.
  BDDNode* x = d.bdd->conjunction(d.bdd->disjunction(d.literal(a), d.literal(b)),
                                  d.bdd->disjunction(d.literal(a, false), d.literal(c)));
  EXPECT_EQ(printer.bddToString(x), "\\mathit{n_{0}}");
  EXPECT_EQ(printer.bddToString(x), "\\mathit{n_{0}}");
  ASSERT_EQ(printer.definitions.size(), 1u);
  // The compared prefix stops before the variable's name, so the test does not fix which variable
  // is at the root.
  EXPECT_EQ(printer.definitions[0].substr(0, 30), "$\\mathit{n_{0}} \\Qiff (\\mathit");
}

// A long chain of nodes with one constant child below many named nodes is
// named in pieces, not repeated in each of their definitions.
TEST(LatexProofPrinterTest, LongChainsAreNamedNotRepeated) {
  Derivation d;
  LatexProofPrinter printer;
  const unsigned chainLength = 60;
  const unsigned parents = 40;
  std::vector<unsigned> v;
  // The first 60 entries are for the chain, the next 40 for the parents' second children and the
  // last 40 for the parents themselves. Each makeNode call below puts a later entry above earlier
  // ones, which keeps one variable order throughout.
  for (unsigned i = 0; i < chainLength + 2 * parents; i++) {
    v.push_back(d.variable());
  }
  BDDNode* chain = d.literal(v[0]);
  for (unsigned i = 1; i < chainLength; i++) {
    // Each round builds "v[i] or the chain so far": true when v[i] holds, otherwise the old chain.
    // With one constant child such a node can be written in place, which for the full chain would
    // mean 60 nested disjunctions.
    chain = d.bdd->makeNode(v[i], d.T, chain);
  }
  for (unsigned j = 0; j < parents; j++) {
    // Neither child is a constant, so each parent needs a name and a definition, and all 40
    // definitions refer to the same chain.
    printer.bddToString(d.bdd->makeNode(v[chainLength + parents + j], chain, d.literal(v[chainLength + j])));
  }
  size_t total = 0;
  for (const std::string& line : printer.definitions) {
    total += line.size();
  }
  // The limit is 150 * 140 = 21000 characters. A chain link takes about 20 characters, so 60 links
  // repeated in 40 definitions would come to about 48000 and fail.
  EXPECT_LT(total, 150u * (chainLength + 2 * parents));
  // A short node with one constant child is still written in place as a disjunction. The negated
  // v[0] makes it a different node from the chain's own node for v[1], so a name given to that one
  // cannot show up here.
  EXPECT_EQ(printer.bddToString(d.bdd->makeNode(v[1], d.T, d.literal(v[0], false))),
            "(\\mathit{b_{" + std::to_string(v[1]) + "}} \\Qor \\neg \\mathit{b_{" + std::to_string(v[0]) + "}})");
}

// The lines that open steps, in document order.
std::vector<std::string> headers(const std::string& document) {
  std::vector<std::string> result;
  size_t at = 0;
  // Searching for the newline together with [$ picks out headers alone: displayed inferences open
  // with \[ and definitions with $. The first header is found too, because the preamble ends in a
  // newline. Stepping past that newline makes the copied text start at the bracket.
  while ((at = document.find("\n[$", at)) != std::string::npos) {
    at++;
    result.push_back(document.substr(at, document.find('\n', at) - at));
  }
  return result;
}

// The inner braces keep the whole number in the subscript; b_12 without them would lower the 1
// alone.
std::string bv(unsigned v) { return "\\mathit{b_{" + std::to_string(v) + "}}"; }

const char* const closing = "\\end{TalvoroProof}\n\\end{document}\n";

// A refutation without parts: every step by the unit's own inference,
// labelled with plain numbers, from the refutation towards the inputs; an
// input has no premise blocks; no BDD section.
TEST(LatexProofPrinterTest, DocumentOfAPlainRefutation) {
  Derivation d;
  LatexProofPrinter printer;
  std::string document = printer.refutationToString(resolutionProof(d).refutation);
  // Within a step the premises stand in inference order, but the steps deriving them follow in
  // reverse: 14 comes before 12, and 11 before 10. The whole document is compared, so blanks and
  // line ends count as well. The % behind \begin{TalvoroPremise} keeps LaTeX from reading the line
  // end as a space.
  EXPECT_EQ(document, LatexProofPrinter::preamble() +
                          "[$12,14\\rightarrow 15$, resolution]\\\\*[-2ex]\n"
                          "\\[\\begin{TalvoroInference}\n"
                          "\\begin{TalvoroPremise}%\n"
                          "~~\\mathit{p}(x_{0})\n"
                          "\\end{TalvoroPremise}\n"
                          "\\QPremiseSeparator\n"
                          "\\begin{TalvoroPremise}%\n"
                          "~~\\neg \\mathit{p}(\\mathit{a})\n"
                          "\\end{TalvoroPremise}\n"
                          "\\QConclusionSeparator\n"
                          "\\begin{TalvoroConclusion}\n"
                          "~~\\QEmptyClause\n"
                          "\\end{TalvoroConclusion}\n"
                          "\\end{TalvoroInference}\n"
                          "\\]\n"
                          "[$14$, input]\\\\*[-2ex]\n"
                          "\\[\\begin{TalvoroInference}\n"
                          "\\begin{TalvoroConclusion}\n"
                          "~~\\neg \\mathit{p}(\\mathit{a})\n"
                          "\\end{TalvoroConclusion}\n"
                          "\\end{TalvoroInference}\n"
                          "\\]\n"
                          "[$10,11\\rightarrow 12$, resolution]\\\\*[-2ex]\n"
                          "\\[\\begin{TalvoroInference}\n"
                          "\\begin{TalvoroPremise}%\n"
                          "~~\\mathit{p}(x_{0}) \\Qor \\neg \\mathit{q}(x_{0})\n"
                          "\\end{TalvoroPremise}\n"
                          "\\QPremiseSeparator\n"
                          "\\begin{TalvoroPremise}%\n"
                          "~~\\mathit{q}(x_{0})\n"
                          "\\end{TalvoroPremise}\n"
                          "\\QConclusionSeparator\n"
                          "\\begin{TalvoroConclusion}\n"
                          "~~\\mathit{p}(x_{0})\n"
                          "\\end{TalvoroConclusion}\n"
                          "\\end{TalvoroInference}\n"
                          "\\]\n"
                          "[$11$, input]\\\\*[-2ex]\n"
                          "\\[\\begin{TalvoroInference}\n"
                          "\\begin{TalvoroConclusion}\n"
                          "~~\\mathit{q}(x_{0})\n"
                          "\\end{TalvoroConclusion}\n"
                          "\\end{TalvoroInference}\n"
                          "\\]\n"
                          "[$10$, input]\\\\*[-2ex]\n"
                          "\\[\\begin{TalvoroInference}\n"
                          "\\begin{TalvoroConclusion}\n"
                          "~~\\mathit{p}(x_{0}) \\Qor \\neg \\mathit{q}(x_{0})\n"
                          "\\end{TalvoroConclusion}\n"
                          "\\end{TalvoroInference}\n"
                          "\\]\n" +
                          closing);
}

// Stored steps come first, labelled by version (the redundant premise "T",
// an unrecorded one empty); a version without record and its unit print
// the unit's own step once.
TEST(LatexProofPrinterTest, StoredStepsOfClauseVersions) {
  Derivation d;
  LatexProofPrinter printer;
  Built b = mergeProof(d);
  std::string document = printer.refutationToString(b.refutation);
  // The subscript tells versions of one unit apart: 9_{1} is the result of the prop reduce step,
  // 9_{} its premise. The versions 9_{} and 12_{} have no record, so they lead to the plain input
  // steps 9 and 12. Unit 7 is cited as redundant but gets no step, which leaves four headers.
  std::vector<std::string> expected = {
      "[$9_{1},7_{T},12_{}\\rightarrow 12_{1}$, merge]\\\\*[-2ex]",
      "[$12$, input]\\\\*[-2ex]",
      "[$9_{}\\rightarrow 9_{1}$, prop reduce]\\\\*[-2ex]",
      "[$9$, input]\\\\*[-2ex]",
  };
  EXPECT_EQ(headers(document), expected);
  std::string weakened = "~~\\mathit{r}(x_{0}) \\Qor (" + bv(b.v[1]) + " \\Qor " + bv(b.v[0]) + ")\n";
  // The premise after the weakened one has the constant true as its part. It is written out as
  // \top, whereas a false part would be left off.
  EXPECT_NE(document.find("\\begin{TalvoroPremise}%\n" + weakened + "\\end{TalvoroPremise}\n"
                          "\\QPremiseSeparator\n"
                          "\\begin{TalvoroPremise}%\n~~\\mathit{s}(x_{0}) \\Qor \\top\n\\end{TalvoroPremise}\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\\begin{TalvoroConclusion}\n~~\\mathit{p}(x_{0}) \\Qor " + bv(b.v[2]) + "\n"),
            std::string::npos);
  // This step weakens the part: the premise has v[0] alone, the conclusion v[1] or v[0]. Its
  // conclusion is the very text that the merge shows as its first premise.
  EXPECT_NE(document.find("\\begin{TalvoroPremise}%\n~~\\mathit{r}(x_{0}) \\Qor " + bv(b.v[0]) +
                          "\n\\end{TalvoroPremise}\n\\QConclusionSeparator\n\\begin{TalvoroConclusion}\n" +
                          weakened),
            std::string::npos);
}

// A unit printed by its own inference cites a clause premise with a part
// under the label of the version that the document prints for it: the
// record's label when the version without part has one.
TEST(LatexProofPrinterTest, OwnStepCitesThePrintedVersionOfItsPremises) {
  Derivation d;
  LatexProofPrinter printer;
  Clause* c60 = d.input(60, {lit(true, "p", {var(0)})});
  BDDNode* x = d.literal(d.variable());
  BDDNode* y = d.literal(d.variable());
  c60->initProp(x);
  // The merge takes the versions of clause 60 with parts x and y to the one with part false. That
  // result is the recorded version and carries the label 1; the other two have no record and get
  // an empty label.
  d.store->recordMerge(c60, x, y, d.F);
  Clause* c61 = d.derived(61, {lit(true, "q", {var(0)})}, by(Inference::RESOLUTION, c60, c60));
  // Clause 61 has a part but no record, so it is printed by its own inference under its plain
  // number.
  c61->initProp(d.literal(d.variable()));
  // Although clause 60 still carries the part x, the resolution cites 60_{1}, the version whose
  // step follows. Both premises of the merge lead to the same unit, whose input step appears once.
  std::vector<std::string> expected = {
      "[$60_{1},60_{1}\\rightarrow 61$, resolution]\\\\*[-2ex]",
      "[$60_{},60_{}\\rightarrow 60_{1}$, merge]\\\\*[-2ex]",
      "[$60$, input]\\\\*[-2ex]",
  };
  EXPECT_EQ(headers(printer.refutationToString(c61)), expected);
}

// The split clause, then the components from the last pushed, each by its
// name; the split clause's own step follows.
TEST(LatexProofPrinterTest, SplittingStepNamesItsComponents) {
  Derivation d;
  LatexProofPrinter printer;
  Built b = splitProof(d);
  std::string document = printer.refutationToString(b.refutation);
  // A fresh printer gives the part the text it has in the document's first step, untouched by
  // names that the other printer has handed out since.
  LatexProofPrinter parts;
  std::string result = parts.bddToString(static_cast<Clause*>(b.refutation)->prop());
  std::string first = document.substr(LatexProofPrinter::preamble().size());
  // The cut falls at the header of clause 30's own step. The splitting header does not match,
  // because there 30 is followed by an underscore and not by a dollar sign.
  first = first.substr(0, first.find("[$30$"));
  // Component 33 was pushed after 32 and is therefore cited first. Its name is the negated
  // variable v[1], set equivalent to the negative literal, while 32 goes by the positive v[0].
  EXPECT_EQ(first, "[$30_{},33_D,32_D\\rightarrow 31_{1}$, splitting]\\\\*[-2ex]\n"
                   "\\[\\begin{TalvoroInference}\n"
                   "\\begin{TalvoroPremise}%\n"
                   "~~\\mathit{p}(x_{0}) \\Qor \\mathit{q}(x_{1}) \\Qor \\neg \\mathit{r}\n"
                   "\\end{TalvoroPremise}\n"
                   "\\QPremiseSeparator\n"
                   "\\begin{TalvoroPremise}%\n"
                   "~~\\neg " + bv(b.v[1]) + "\\Qiff\\neg \\mathit{r}\n"
                   "\\end{TalvoroPremise}\n"
                   "\\QPremiseSeparator\n"
                   "\\begin{TalvoroPremise}%\n"
                   "~~" + bv(b.v[0]) + "\\Qiff\\mathit{p}(x_{0})\n"
                   "\\end{TalvoroPremise}\n"
                   "\\QConclusionSeparator\n"
                   "\\begin{TalvoroConclusion}\n"
                   "~~\\mathit{q}(x_{1}) \\Qor " + result + "\n"
                   "\\end{TalvoroConclusion}\n"
                   "\\end{TalvoroInference}\n"
                   "\\]\n");
  // The two steps are the splitting and the input of clause 30; the components 32 and 33 are cited
  // without steps of their own.
  EXPECT_EQ(headers(document).size(), 2u);
}

// A component whose text opens with a variable stays apart from \Qiff.
TEST(LatexProofPrinterTest, ComponentOpeningWithAVariable) {
  Derivation d;
  unsigned v = d.variable();
  // Clause 50 is "x0 = x1 or q". Clause 51 keeps q and takes the name v as its part, and clause 52
  // is the equality that v stands for.
  Clause* c50 = d.input(50, {Kernel::Literal::createEquality(true, var(0), var(1)), lit(true, "q")});
  Clause* c51 = d.derived(51, {lit(true, "q")}, new Inference(Inference::TAUTOLOGY_INTRODUCTION));
  Clause* c52 = d.derived(52, {Kernel::Literal::createEquality(true, var(0), var(1))},
                          new Inference(Inference::SPLITTING_COMPONENT_INTRODUCTION));
  c51->initProp(d.literal(v));
  Kernel::InferenceStore::SplittingRecord rec(d.store->getUnitSpec(c50));
  rec.components.push({static_cast<int>(v), c52});
  rec.result = d.store->getUnitSpec(c51);
  LatexProofPrinter printer;
  std::string text = printer.splittingStepToString(&rec);
  std::string body = LatexProofPrinter::literalToString((*c52)[0]);
  // The check below has a point when the component opens with a letter: LaTeX would read \Qiffx as
  // one control word. Before a backslash, as in \Qiff\neg, no blank is needed.
  ASSERT_EQ(body[0], 'x');
  EXPECT_NE(text.find("~~" + bv(v) + "\\Qiff " + body + "\n"), std::string::npos) << text;
}

// A node with two non-constant children, in a premise and in the
// conclusion: named once, defined once in the closing section.
TEST(LatexProofPrinterTest, NamedNodeDefinedOnceAtTheEnd) {
  Derivation d;
  unsigned a = d.variable();
  unsigned b = d.variable();
  unsigned c = d.variable();
  BDDNode* x = d.bdd->conjunction(d.bdd->disjunction(d.literal(a), d.literal(b)),
                                  d.bdd->disjunction(d.literal(a, false), d.literal(c)));
  Clause* c20 = d.input(20, {lit(true, "p", {var(0)})});
  c20->initProp(x);
  Clause* c21 = d.derived(21, {lit(true, "p", {var(0)})}, by(Inference::CONDENSATION, c20));
  c21->initProp(x);
  // Clause 21 has a record and so gets the label 21_{1}. Clause 20 has none: the recorded step
  // cites it as 20_{}, and its own step shows the plain number.
  d.store->recordInference(c21);
  LatexProofPrinter printer;
  std::string document = printer.refutationToString(c21);
  std::vector<std::string> expected = {"[$20_{}\\rightarrow 21_{1}$, condensation]\\\\*[-2ex]",
                                       "[$20$, input]\\\\*[-2ex]"};
  EXPECT_EQ(headers(document), expected);
  EXPECT_NE(document.find("~~\\mathit{p}(x_{0}) \\Qor \\mathit{n_{0}}\n\\end{TalvoroPremise}"), std::string::npos);
  EXPECT_NE(document.find("~~\\mathit{p}(x_{0}) \\Qor \\mathit{n_{0}}\n\\end{TalvoroConclusion}"),
            std::string::npos);
  ASSERT_EQ(printer.definitions.size(), 1u);
  // The tail runs from the end of the last step through the section title and the single
  // definition to the closing lines, so a second definition or a repeated one would break the
  // match.
  std::string tail = "\\]\n\\section{BDD Definitions}\n" + printer.definitions[0] + closing;
  EXPECT_EQ(document.substr(document.size() - tail.size()), tail);
  EXPECT_EQ(printer.definitions[0].substr(printer.definitions[0].size() - 5), ")$\\\\\n");
}

// Formula units print their formulas; a premise of two steps is printed
// once.
TEST(LatexProofPrinterTest, FormulaUnitsAndSharedPremises) {
  Derivation d;
  LatexProofPrinter printer;
  std::string document = printer.refutationToString(formulaProof(d).refutation);
  std::vector<std::string> expected = {
      "[$3,5\\rightarrow 4$, resolution]\\\\*[-2ex]",
      "[$5$, input]\\\\*[-2ex]",
      "[$2\\rightarrow 3$, cnf transformation]\\\\*[-2ex]",
      "[$1\\rightarrow 2$, true and false elimination]\\\\*[-2ex]",
      "[$1$, input]\\\\*[-2ex]",
  };
  EXPECT_EQ(headers(document), expected);
  EXPECT_NE(document.find("~~\\mathit{q}(\\mathit{a}) \\Qand \\top\n\\end{TalvoroPremise}"), std::string::npos);

  Clause* c1 = d.input(71, {lit(true, "p", {var(0)})});
  Clause* c2 = d.input(72, {lit(false, "p", {var(0)}), lit(true, "q")});
  Clause* c3 = d.derived(73, {lit(true, "q")}, by(Inference::RESOLUTION, c1, c2));
  // Clauses 73 and 74 have the same premises in opposite order, so 71 and 72 are each reached
  // twice. Printing them at each visit would give 8 steps instead of 6.
  Clause* c4 = d.derived(74, {lit(true, "q")}, by(Inference::RESOLUTION, c2, c1));
  Clause* c5 = d.derived(75, {lit(true, "q")}, by(Inference::FACTORING, c3));
  Clause* c6 = d.derived(76, {}, by(Inference::RESOLUTION, c5, c4));
  LatexProofPrinter second;
  std::vector<std::string> steps = headers(second.refutationToString(c6));
  EXPECT_EQ(steps.size(), 6u);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "[$71$, input]\\\\*[-2ex]"), 1);
}

// The LaTeX texts of formulas, as a recursive printer puts them together:
// a negated equality as the opposite literal, each quantified variable
// with its own quantifier inside one pair of parentheses.
FormulaTextTestSupport::Style latexStyle() {
  FormulaTextTestSupport::Style s;
  s.literal = [](Literal* l) { return LatexProofPrinter::literalToString(l); };
  s.texts = {"", " \\Qand ", " \\Qor ", " \\Qimp ", " \\Qiff ", " \\Qxor ", "\\neg ", "", "", "\\bot", "\\top"};
  // Two variables with the texts U and V under FORALL give "(\forall U \forall V )", with a blank
  // left before the closing parenthesis.
  s.quantifier = [](Kernel::Formula* f) {
    std::string head = "(";
    for (Kernel::Formula::VarList* v = f->vars(); v; v = v->tail()) {
      head += (f->connective() == Kernel::FORALL ? "\\forall " : "\\exists ") +
              LatexProofPrinter::varToString(static_cast<unsigned>(v->head())) + " ";
    }
    return head + ")";
  };
  // Functor 0 is equality. For it the callback fills text and returns true; for other predicates
  // it returns false and leaves text alone, so the negation is not absorbed into the literal.
  s.negatedAtom = [](Literal* l, std::string& text) {
    if (l->functor() != 0) {
      return false;
    }
    text = LatexProofPrinter::literalToString(Literal::complementary(l));
    return true;
  };
  return s;
}

TEST(LatexProofPrinterTest, RandomFormulasReadAsTheRecursiveReference) {
  TermTestSupport::ensureGlobals();
  FormulaTextTestSupport::Style style = latexStyle();
  std::mt19937 rng(20240612);
  for (unsigned i = 0; i < 3000; i++) {
    // The second argument runs through 1 to 6, each 500 times. The seed is fixed, so the index i
    // shown on a failure can be used to find the same formula again.
    Kernel::Formula* f = FormulaTextTestSupport::randomFormula(rng, 1 + i % 6);
    ASSERT_EQ(LatexProofPrinter::formulaToString(f), FormulaTextTestSupport::reference(f, style)) << i;
    ASSERT_EQ(LatexProofPrinter::bracketedFormulaToString(f), FormulaTextTestSupport::reference(f, style, true))
        << i;
  }
}

// Far deeper than the call stack allows a recursive printer to go.
TEST(LatexProofPrinterTest, FormulaNestedAHundredThousandDeep) {
  TermTestSupport::ensureGlobals();
  FormulaTextTestSupport::Deep deep = FormulaTextTestSupport::deepFormula(100000, latexStyle());
  std::string text = LatexProofPrinter::formulaToString(deep.formula);
  // Comparing the sizes first reports two numbers on a mismatch; the full comparison then shows
  // just the first 200 characters.
  EXPECT_EQ(text.size(), deep.text.size());
  EXPECT_TRUE(text == deep.text) << text.substr(0, 200);
}

} // namespace
