#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Kernel/Literal.hpp"
#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Shell/LatexProofPrinter.hpp"

using namespace ProofPrinterTestSupport;
using Shell::LatexProofPrinter;

namespace {

TEST(LatexProofPrinterTest, PreambleHas25LinesFromDocumentclassToProof) {
  std::string p = LatexProofPrinter::preamble();
  EXPECT_EQ(std::count(p.begin(), p.end(), '\n'), 25);
  EXPECT_EQ(p.substr(0, 31), "\\documentclass[fleqn]{article}\n");
  EXPECT_NE(p.find("\n\t#1.~#2~[#3]}\n\\newcommand{\\QPremiseSeparator}{\\\\}\n"), std::string::npos);
  EXPECT_EQ(p.substr(p.size() - 38), "\\begin{document}\n\\begin{TalvoroProof}\n");
}

TEST(LatexProofPrinterTest, SymbolNamesSubscriptTrailingDigitsAndEscapeForMathMode) {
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

// NOT over an equality prints the opposite literal of the one below it.
TEST(LatexProofPrinterTest, NegatedEqualityFollowsPolarity) {
  using namespace FormulaTestSupport;
  TermTestSupport::ensureGlobals();
  Literal* eq = Kernel::Literal::createEquality(true, app("a"), app("b"));
  Literal* neq = Kernel::Literal::createEquality(false, app("a"), app("b"));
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
  EXPECT_EQ(printer.clauseBodyToString(empty, d.F), "\\QEmptyClause");
  EXPECT_EQ(printer.clauseBodyToString(empty, d.literal(a)),
            "\\QEmptyClause \\Qor \\mathit{b_{" + std::to_string(a) + "}}");
  EXPECT_TRUE(printer.definitions.isEmpty());

  BDDNode* x = d.bdd->conjunction(d.bdd->disjunction(d.literal(a), d.literal(b)),
                                  d.bdd->disjunction(d.literal(a, false), d.literal(c)));
  EXPECT_EQ(printer.bddToString(x), "\\mathit{n_{0}}");
  EXPECT_EQ(printer.bddToString(x), "\\mathit{n_{0}}");
  ASSERT_EQ(printer.definitions.size(), 1u);
  EXPECT_EQ(printer.definitions[0].substr(0, 30), "$\\mathit{n_{0}} \\Qiff (\\mathit");
}

} // namespace
