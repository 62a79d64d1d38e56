/*
 * Parses short TPTP texts and compares what the writer makes of the units with exact strings,
 * spaces and line breaks included. Formula layout is checked on bare formulas, roles and names on
 * whole units. For quoted names the written text is parsed and written again and must not change.
 * A last test writes a very deep formula.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/TptpTestSupport.hpp"
#include "Shell/TptpWriter.hpp"

using namespace Kernel;
using Shell::TptpWriter;
using TptpTestSupport::parse;

namespace {

// Uses EXPECT because ASSERT needs a function returning void. A wrong count is recorded as a
// failure, and the result is then the first unit, or null when there is none.
Unit* only(const std::string& text) {
  auto parsed = parse(text);
  EXPECT_EQ(1u, parsed.units.size()) << text;
  return parsed.units.empty() ? nullptr : parsed.units[0];
}

std::string formulaOf(const std::string& text) {
  // The cast requires the text to hold a fof item, not a clause.
  return TptpWriter::formulaToString(static_cast<FormulaUnit*>(only(text))->formula());
}

// Reads texts with output_axiom_names on.
struct AxiomNamesOn {
  // This initialiser runs before the constructor body switches the option on, so it keeps the
  // earlier value. The destructor puts that value back on every way out of the test's scope.
  bool saved = Lib::globalContext.options->outputAxiomNames();
  AxiomNamesOn() { Lib::globalContext.options->setByLongName("output_axiom_names", "on"); }
  ~AxiomNamesOn() { Lib::globalContext.options->setByLongName("output_axiom_names", saved ? "on" : "off"); }
};

} // namespace

TEST(TptpWriterTest, FormulaLayout) {
  struct Case {
    const char* input;
    const char* text;
  };
  // Connectives bring their own parentheses and atoms have none. A written ~ before an equation
  // stays a separate negation in parentheses, while X != a is a single negative literal, printed
  // with its sides in stored order as a != X0.
  const Case cases[] = {
      {"fof(a,axiom,p & q & r).", "(p & q & r)"},
      {"fof(a,axiom,~p).", "(~p)"},
      {"fof(a,axiom,? [X] : r(X)).", "(?[X0] : (r(X0)) )"},
      {"fof(a,axiom,! [X,Y] : p(X,Y)).", "(![X0,X1] : (p(X0,X1)) )"},
      {"fof(a,axiom,(p => q) <=> (r <~> $true) | $false).", "((p => q) <=> ((r <~> $true) | $false))"},
      {"fof(a,axiom,~ f(X) = g(a) & X != a).", "((~f(X0) = g(a)) & a != X0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, formulaOf(c.input)) << c.input;
  }
}

TEST(TptpWriterTest, UnitsWithRolesAndNames) {
  Unit* clause = only("cnf(c1, axiom, p(X) | ~q(X)).");
  // Unit numbers depend on what was parsed before, so the expected name is built from the number
  // of this unit rather than fixed.
  EXPECT_EQ("cnf(u" + std::to_string(clause->number()) + ",axiom,\n    p(X0) | ~q(X0)).\n",
            TptpWriter::unitToString(clause));
  Unit* negated = only("cnf(c2, negated_conjecture, ~p(a)).");
  EXPECT_EQ("cnf(u" + std::to_string(negated->number()) + ",negated_conjecture,\n    ~p(a)).\n",
            TptpWriter::unitToString(negated));
  Unit* empty = only("cnf(c3, hypothesis, $false).");
  EXPECT_EQ("cnf(u" + std::to_string(empty->number()) + ",hypothesis,\n    $false).\n",
            TptpWriter::unitToString(empty));
  Unit* lemma = only("fof(c4, lemma, p).");
  // The lemma role is not kept: the unit is written as an axiom.
  EXPECT_EQ("fof(u" + std::to_string(lemma->number()) + ",axiom,\n    p).\n", TptpWriter::unitToString(lemma));

  // Conjectures come out as they were written: the stored negation undone.
  Unit* conjecture = only("fof(c5, conjecture, p(X)).");
  EXPECT_EQ("fof(u" + std::to_string(conjecture->number()) + ",conjecture,\n    (![X0] : (p(X0)) )).\n",
            TptpWriter::unitToString(conjecture));
  // A stored conjecture formula that is no negation is written negated.
  Unit* negatedFormula = only("fof(c6, negated_conjecture, ! [X] : q(X)).");
  // Reading a conjecture negates it, so the added ~ keeps the meaning: the stored q formula comes
  // back as a double negation of itself.
  EXPECT_EQ("fof(u" + std::to_string(negatedFormula->number()) + ",conjecture,\n    (~(![X0] : (q(X0)) ))).\n",
            TptpWriter::unitToString(negatedFormula));
}

// Names that TPTP can only read in quotes go out quoted and read back as
// the same names and symbols.
TEST(TptpWriterTest, QuotedNamesReadBack) {
  // Must live through the whole loop, since both the first reading and the reading of the written
  // text have to record the item's name.
  AxiomNamesOn on;
  struct Case {
    const char* input;
    const char* text;
  };
  // The backslashes are doubled for C++, so it\\'s here is it\'s in TPTP. The rows with '0' and
  // '$true' check that a quoted symbol stays distinct from the integer 0 and the constant $true.
  const Case cases[] = {
      {"cnf('Ax 1', axiom, 'Ax 1'(a)).", "cnf('Ax 1',axiom,\n    'Ax 1'(a)).\n"},
      {"cnf('it\\'s', axiom, p('it\\'s')).", "cnf('it\\'s',axiom,\n    p('it\\'s')).\n"},
      {"cnf('a\\\\b', axiom, ~'a\\\\b'(c)).", "cnf('a\\\\b',axiom,\n    ~'a\\\\b'(c)).\n"},
      {"fof('X', axiom, 'X').", "fof('X',axiom,\n    'X').\n"},
      {"fof('$true', axiom, '$true' & $true).", "fof('$true',axiom,\n    ('$true' & $true)).\n"},
      {"cnf(17, axiom, p('0', 0, -3, '-3')).", "cnf(17,axiom,\n    p('0',0,-3,'-3')).\n"},
      {"fof(plain_name, axiom, f_1(b) = 'B').", "fof(plain_name,axiom,\n    f_1(b) = 'B').\n"},
  };
  for (const Case& c : cases) {
    std::string text = TptpWriter::unitToString(only(c.input));
    EXPECT_EQ(c.text, text) << c.input;
    // The written text reads back to the same text.
    EXPECT_EQ(text, TptpWriter::unitToString(only(text))) << c.input;
  }
}

TEST(TptpWriterTest, DeepFormulasAreWrittenWithoutRecursion) {
  std::string text = "fof(a,axiom,p0";
  for (int i = 1; i < 50000; i++) {
    // Each arrow nests one level deeper on the right, giving 49,999 levels from 50,000 operands.
    // Taking i % 5 keeps to the names p0 to p4.
    text += " => p" + std::to_string(i % 5);
  }
  std::string written = formulaOf(text + ").");
  EXPECT_EQ(0u, written.find("(p0 => (p1 => "));
  // Every arrow opens one parenthesis and all of them close after the last operand, so the text
  // must end in exactly as many closing parentheses as there are arrows, or more.
  EXPECT_EQ(std::string(49999, ')'), written.substr(written.size() - 49999));
}
