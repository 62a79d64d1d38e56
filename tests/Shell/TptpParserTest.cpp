/*
 * Feeds short TPTP texts to the parser and compares the resulting units, or the report of the
 * exception, with fixed strings. Formulas and clauses are checked through their printed form,
 * roles through input type, inference rule and conjecture flag, and failures through the line and
 * token they name. A small truth-table evaluator further down checks that conjecture roles keep
 * the meaning of a problem. The signature, options and statistics are global and outlive each
 * parse, so tests compare counter differences, restore options they change, and may see symbols
 * left by earlier parses.
 */
#include <gtest/gtest.h>


#include <map>
#include <vector>
#include <string>

#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TokenParser.hpp"
#include "Shell/TptpTestSupport.hpp"

using namespace Kernel;
using Lib::globalContext;
using TptpTestSupport::parse;
using TptpTestSupport::parseReport;

namespace {

// The kind decides which cast is valid. The "cnf " prefix lets expected strings tell a unit clause
// p from a formula p.
std::string textOf(Unit* u) {
  if (u->kind() == Unit::CLAUSE) {
    return "cnf " + static_cast<Clause*>(u)->literalsToString();
  }
  return static_cast<FormulaUnit*>(u)->formula()->toString();
}

// Texts of the units of one parse, separated by "; ".
std::string unitsOf(const std::string& text) {
  std::string out;
  for (Unit* u : parse(text).units) {
    // The separator goes before every unit but the first, so a text that yields no units gives an
    // empty string, which is what the rows with a lone comment or a dropped clause expect.
    out += (out.empty() ? "" : "; ") + textOf(u);
  }
  return out;
}

} // namespace

// Variables are numbered in reading order, not in printed order: in X = f(Y) the X is read first
// and becomes X0, although the equation is printed as f(X1) = X0. Nested operands of the same & or
// | are merged into one list, while =>, <=> and <~> chains group to the right.
TEST(TptpParserTest, FormulaShapes) {
  struct Case {
    const char* input;
    const char* units;
  };
  const Case cases[] = {
      {"% only a comment\n", ""},
      {"fof(a, axiom, p).", "p"},
      {"input_formula(a, axiom, p).", "p"},
      {"fof(a, axiom, a & (b & c) | d).", "(a & b & c) | d"},
      {"fof(a, axiom, (a & b) & (c & d)).", "a & b & c & d"},
      {"fof(a, axiom, (a | b) | c & d | (e | f)).", "a | b | (c & d) | e | f"},
      {"fof(a, axiom, a => b => c).", "a => (b => c)"},
      {"fof(a, axiom, a <= b).", "b => a"},
      {"fof(a, axiom, a <= b <= c).", "(c => b) => a"},
      {"fof(a, axiom, a <~> b <~> c).", "a <~> (b <~> c)"},
      {"fof(a, axiom, a <=> b <~> c).", "a <=> (b <~> c)"},
      {"fof(a, axiom, a <~> b <=> c => d).", "(a <~> b) <=> (c => d)"},
      {"fof(a, axiom, a & b => c | d).", "(a & b) => (c | d)"},
      {"fof(a, axiom, ~ ~ p & ~ (q | r)).", "~~p & ~(q | r)"},
      {"fof(a, axiom, ! [X, Y] : ? [Z] : r(X, Y, Z)).", "! [X0,X1] : ? [X2] : r(X0,X1,X2)"},
      {"fof(a, axiom, $true & ~ $false).", "true & ~false"},
      {"fof(a, axiom, X = f(Y) & g != 3).", "f(X1) = X0 & g != 3"},
      {"fof(1, axiom, p).", "p"},
      {"fof(a, lemma, p). fof(b, hypothesis, q). fof(c, definition, r).", "p; q; r"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.units, unitsOf(c.input)) << c.input;
  }
}

// A true literal drops the whole clause, so no unit comes out, while a false literal just
// vanishes. If nothing remains, the result is the empty clause, printed as $false. Repeated
// literals are kept: p | p still has two.
TEST(TptpParserTest, ClauseItems) {
  struct Case {
    const char* input;
    const char* units;
  };
  const Case cases[] = {
      {"cnf(a, axiom, p | $true).", ""},
      {"cnf(a, axiom, p | ~ $false).", ""},
      {"cnf(a, axiom, p | $false | ~ $true).", "cnf p"},
      {"cnf(a, axiom, $false).", "cnf $false"},
      {"cnf(a, axiom, (p(X) | ~ q(X, Y) | X = a | Y != b)).", "cnf p(X0) | ~q(X0,X1) | a = X0 | b != X1"},
      {"cnf(a, axiom, p | p).", "cnf p | p"},
      {"input_clause(a, axiom, [++p(X), --q(X)]).", "cnf p(X0) | ~q(X0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.units, unitsOf(c.input)) << c.input;
  }
}

TEST(TptpParserTest, RolesGiveInputTypesRulesAndTheConjectureFlag) {
  // The free variable is closed before the negation is put in front, giving ~! [X0] : p(X0). The
  // other order would give ! [X0] : ~p(X0), which is a stronger statement than the negated
  // conjecture.
  auto conjecture = parse("fof(c, conjecture, p(X)).");
  ASSERT_EQ(1u, conjecture.units.size());
  EXPECT_TRUE(conjecture.conjectureSeen);
  EXPECT_EQ(Unit::CONJECTURE, conjecture.units[0]->inputType());
  EXPECT_EQ(Inference::NEGATED_CONJECTURE, conjecture.units[0]->inference()->rule());
  EXPECT_EQ("~! [X0] : p(X0)", textOf(conjecture.units[0]));
  EXPECT_EQ("~p", unitsOf("fof(c, conjecture, p)."));

  // A negated conjecture is taken as it stands, only closed.
  auto negated = parse("fof(c, negated_conjecture, ~ p(X)).");
  // ASSERT leaves the test at once on a mismatch, so units[0] below is not read from an empty
  // vector.
  ASSERT_EQ(1u, negated.units.size());
  EXPECT_TRUE(negated.conjectureSeen);
  EXPECT_EQ(Unit::CONJECTURE, negated.units[0]->inputType());
  EXPECT_EQ(Inference::NEGATED_CONJECTURE, negated.units[0]->inference()->rule());
  EXPECT_EQ("! [X0] : ~p(X0)", textOf(negated.units[0]));
  EXPECT_EQ("~p", unitsOf("fof(c, negated_conjecture, ~p)."));

  // The same role on a cnf item sets the input type only: the conjecture flag stays false, the
  // rule stays INPUT, and the variable is printed without a quantifier.
  auto clause = parse("cnf(c, negated_conjecture, ~p(X)).");
  ASSERT_EQ(1u, clause.units.size());
  EXPECT_FALSE(clause.conjectureSeen);
  EXPECT_EQ(Unit::CONJECTURE, clause.units[0]->inputType());
  EXPECT_EQ(Inference::INPUT, clause.units[0]->inference()->rule());
  EXPECT_EQ("cnf ~p(X0)", textOf(clause.units[0]));

  auto axiom = parse("fof(a, axiom, p). cnf(b, hypothesis, q).");
  EXPECT_FALSE(axiom.conjectureSeen);
  EXPECT_EQ(Unit::AXIOM, axiom.units[0]->inputType());
  EXPECT_EQ(Unit::HYPOTHESIS, axiom.units[1]->inputType());
  EXPECT_EQ(Inference::INPUT, axiom.units[0]->inference()->rule());
  EXPECT_FALSE(axiom.units[0]->included());
}

// A claim does not assert its formula. It becomes an equivalence between a new predicate, named
// after the item, and the closed formula, and enters as a hypothesis.
TEST(TptpParserTest, ClaimsNameTheirFormula) {
  auto claim = parse("fof(claimOne, claim, p(X)).");
  ASSERT_EQ(1u, claim.units.size());
  EXPECT_EQ(Unit::HYPOTHESIS, claim.units[0]->inputType());
  EXPECT_EQ("claimOne <=> ! [X0] : p(X0)", textOf(claim.units[0]));
  Signature* signature = globalContext.signature;
  // Adding the name with arity 0 serves as a lookup here: it must lead to the symbol the parse
  // created, which carries the claim mark.
  EXPECT_TRUE(signature->getPredicate(signature->addPredicate("claimOne", 0))->claim());
  // This relies on the parse at the top of the test: claimOne is still in the global signature, so
  // a second claim of that name is refused even from a separate text.
  EXPECT_EQ("User error: Names of claims must be unique: claimOne",
            parseReport("fof(claimOne, claim, q)."));
  // An earlier use as an ordinary predicate takes the name too, not just an earlier claim.
  EXPECT_EQ("User error: Names of claims must be unique: usedBefore",
            parseReport("fof(a, axiom, usedBefore). fof(usedBefore, claim, q)."));
}

// Numbering runs on through one parse: Y gets 0 in the first item and keeps it, and X, first met
// in the second item, gets 1. Hence q(X, Y) prints as q(X1,X0).
TEST(TptpParserTest, VariablesKeepTheirNumberAcrossItems) {
  auto parsed = parse("fof(a, axiom, p(Y)). cnf(b, axiom, q(X, Y)).");
  EXPECT_EQ("p(X0)", textOf(parsed.units[0]));
  EXPECT_EQ("cnf q(X1,X0)", textOf(parsed.units[1]));
}

TEST(TptpParserTest, ErrorReports) {
  struct Case {
    const char* input;
    const char* report;
  };
  const Case cases[] = {
      {"fof(a,axiom,p).\nfof(b,theorem,q).", "Parser exception: axiom, conjecture or hypothesis expected in line 2 at ,"},
      {"fof(A,axiom,p).", "Parser exception: name expected in line 1 at A"},
      {"\n\nfof(a,axiom,![X]:~p(X)).", "Lexer exception: illegal symbolic character :~ in line 3"},
      {"fof(a,axiom,p(\n1.5)).", "Parser exception: reading reals is not supported in line 2 at 1.5"},
      {"fof(a,axiom,1.5 = a).", "Parser exception: reading reals is not supported in line 1 at 1.5"},
      {"fof(a,axiom,(a <=> b <=> c)).", "Parser exception: ) expected in line 1 at <=>"},
      {"talvoro(foo).", "Parser exception: unrecognised Talvoro command in line 1 at )"},
      {"fof(a,axiom,p)", "Parser exception: . expected in line 1 at "},
      {"fof(a,axiom,p)\n", "Parser exception: . expected in line 2 at "},
      {"p(a).", "Parser exception: either input_formula or input_clause expected in line 1 at p"},
      {"fof(a,axiom,f() = a).", "Parser exception: term expected in line 1 at )"},
      {"fof(a,axiom,p(f(a) b)).", "Parser exception: either ',' or ')' expected at the end of term in line 1 at b"},
      {"fof(a,axiom,p(99999999999)).", "Parser exception: unsupported integer value in line 1 at 99999999999"},
      {"fof(a,axiom,X).", "Parser exception: = or != expected after term in line 1 at X"},
      {"fof(a,axiom,f(X) & X).", "Parser exception: = or != expected after term in line 1 at X"},
      {"fof(a,axiom,! [a] : p).", "Parser exception: variable expected in line 1 at a"},
      {"fof(a,axiom,! X : p).", "Parser exception: [ expected in line 1 at X"},
      {"fof(a,axiom,& p).", "Parser exception: atom expected in line 1 at &"},
      {"input_clause(a,axiom,[p]).", "Parser exception: either ++ or -- expected in line 1 at p"},
      {"fof(a axiom,p).", "Parser exception: , expected in line 1 at axiom"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, parseReport(c.input)) << c.input;
  }
}

TEST(TptpParserTest, NestingIsBoundedAndLongChainsAreFlat) {
  const int limit = Shell::TptpParser::MAX_NESTING;
  // Repeats the opening and closing parts depth times around the core: "(", "p", ")" with depth 2
  // gives fof(a,axiom,((p))). with the last parenthesis closing the item.
  auto nested = [](const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text = "fof(a,axiom,";
    for (int i = 0; i < depth; i++) {
      text += open;
    }
    text += inner;
    for (int i = 0; i < depth; i++) {
      text += close;
    }
    return text + ").";
  };
  struct Kind {
    const char* open;
    const char* inner;
    const char* close;
  };
  // Negations and quantifiers have nothing to close, so their closing part is empty. Each of the
  // three kinds must use up the same limit.
  const Kind kinds[] = {{"(", "p", ")"}, {"~ ", "p", ""}, {"! [X] : ", "p(X)", ""}};
  for (const Kind& kind : kinds) {
    EXPECT_EQ("<no error>", parseReport(nested(kind.open, kind.inner, kind.close, limit))) << kind.open;
    // One level more must fail. Only the start of the report is compared, because the token after
    // "at" depends on the kind of nesting.
    std::string report = parseReport(nested(kind.open, kind.inner, kind.close, limit + 1));
    EXPECT_EQ(0u, report.find("Parser exception: nesting too deep in line 1 at ")) << kind.open << report;
  }
  // Terms: the atom's own argument list is not a level.
  auto term = [](int depth) {
    // With depth 2 this builds fof(a,axiom,p(f(f(a)))). where the last two parentheses belong to p
    // and to the item.
    std::string text = "fof(a,axiom,p(";
    for (int i = 0; i < depth; i++) {
      text += "f(";
    }
    text += "a";
    for (int i = 0; i < depth; i++) {
      text += ")";
    }
    return text + ")).";
  };
  // The constant a is a term as well: limit - 1 applications of f plus a make limit nested terms,
  // which still pass, and one more f goes over.
  EXPECT_EQ("<no error>", parseReport(term(limit - 1)));
  EXPECT_EQ(0u, parseReport(term(limit)).find("Parser exception: nesting too deep"));

  // 20,000 operands of each chain need no stack per operand.
  std::string conjunction = "fof(a,axiom,p0";
  // Taking i % 7 reuses the names p0 to p6, so the chains grow long without adding thousands of
  // predicates to the signature.
  std::string implication = "fof(b,axiom,p0";
  for (int i = 1; i < 20000; i++) {
    conjunction += " & p" + std::to_string(i % 7);
    implication += " => p" + std::to_string(i % 7);
  }
  auto parsed = parse(conjunction + "). " + implication + ").");
  ASSERT_EQ(2u, parsed.units.size());
  Formula* f = static_cast<FormulaUnit*>(parsed.units[0])->formula();
  // All operands must sit in one AND node. The check also has to come before args() is read, since
  // that list belongs to this connective.
  ASSERT_EQ(AND, f->connective());
  EXPECT_EQ(20000u, FormulaList::length(f->args()));
  Formula* g = static_cast<FormulaUnit*>(parsed.units[1])->formula();
  unsigned chain = 0;
  // Implications nest to the right, so the chain is walked by a loop down the right-hand sides.
  // 20,000 operands are joined by 19,999 arrows.
  for (; g->connective() == IMP; g = g->right()) {
    chain++;
  }
  EXPECT_EQ(19999u, chain);
}

TEST(TptpParserTest, AxiomNamesAreRecordedWhenAsked) {
  // The options are shared by all tests, so the old value is kept and put back straight after the
  // parse, before an ASSERT can leave the test early.
  bool saved = globalContext.options->outputAxiomNames();
  globalContext.options->setByLongName("output_axiom_names", "on");
  auto parsed = parse("fof(named_one, axiom, p). cnf('Ax 1', axiom, q). cnf(dropped, axiom, $true).");
  globalContext.options->setByLongName("output_axiom_names", saved ? "on" : "off");
  // The third clause contains $true and yields no unit, so three items give two units.
  ASSERT_EQ(2u, parsed.units.size());
  std::string name;
  EXPECT_TRUE(Shell::TokenParser::findAxiomName(parsed.units[0], name));
  EXPECT_EQ("named_one", name);
  EXPECT_TRUE(Shell::TokenParser::findAxiomName(parsed.units[1], name));
  // The name is recorded without the quotes it had in the text.
  EXPECT_EQ("Ax 1", name);
  // The first name recorded stays.
  Shell::TokenParser::recordAxiomName(parsed.units[1], "other");
  EXPECT_TRUE(Shell::TokenParser::findAxiomName(parsed.units[1], name));
  EXPECT_EQ("Ax 1", name);

  // The option is back at its saved value, which this part expects to be off. A failed lookup must
  // leave the caller's string untouched.
  auto unnamed = parse("fof(n, axiom, p).");
  name = "unchanged";
  EXPECT_FALSE(Shell::TokenParser::findAxiomName(unnamed.units[0], name));
  EXPECT_EQ("unchanged", name);
}

TEST(TptpParserTest, InputCountersGrow) {
  Shell::Statistics* statistics = globalContext.statistics;
  // The counters add up over every parse in the process, so only the growth from these starting
  // values can be compared.
  uint32_t formulas = statistics->inputFormulas;
  uint32_t clauses = statistics->inputClauses;
  parse("fof(a, axiom, p). cnf(b, axiom, q). cnf(c, axiom, $true). input_clause(d, axiom, [++q]).");
  EXPECT_EQ(formulas + 1, statistics->inputFormulas);
  // Of the three clause items only b and d count. The one holding $true is dropped and leaves the
  // counter alone.
  EXPECT_EQ(clauses + 2, statistics->inputClauses);
}

namespace {

// Truth of a quantifier-free formula under an assignment of its atoms.
bool holds(Formula* f, const std::map<Literal*, bool>& atoms) {
  switch (f->connective()) {
  case LITERAL: {
    // The map is keyed by the positive literal, so p and ~p share one entry. For ~p with p set to
    // false, the entry is false, the polarity is false, and the comparison gives true. at() throws
    // if collectAtoms did not enter the atom first.
    Literal* positive = f->literal()->polarity() ? f->literal() : Literal::complementary(f->literal());
    return atoms.at(positive) == f->literal()->polarity();
  }
  case AND:
  case OR:
    // One loop serves both connectives: AND stops at the first false operand and returns false, OR
    // stops at the first true one and returns true. If no operand decides, the result is true for
    // AND and false for OR.
    for (FormulaList* args = f->args(); args; args = args->tail()) {
      if (holds(args->head(), atoms) != (f->connective() == AND)) {
        return f->connective() == OR;
      }
    }
    return f->connective() == AND;
  case IMP:
    return !holds(f->left(), atoms) || holds(f->right(), atoms);
  case IFF:
    return holds(f->left(), atoms) == holds(f->right(), atoms);
  case XOR:
    return holds(f->left(), atoms) != holds(f->right(), atoms);
  case NOT:
    return !holds(f->uarg(), atoms);
  case TRUE:
    return true;
  // Whatever has no case above counts as false, quantifiers included, so callers must pass
  // quantifier-free formulas.
  default:
    return false;
  }
}

// Enters every atom below the formula under the same positive key that holds looks up; the two
// must stay in step. The stored false is a placeholder which satisfiable overwrites, and a
// repeated atom lands on its existing entry.
void collectAtoms(Formula* f, std::map<Literal*, bool>& atoms) {
  switch (f->connective()) {
  case LITERAL:
    atoms[f->literal()->polarity() ? f->literal() : Literal::complementary(f->literal())] = false;
    break;
  case AND:
  case OR:
    for (FormulaList* args = f->args(); args; args = args->tail()) {
      collectAtoms(args->head(), atoms);
    }
    break;
  case IMP:
  case IFF:
  case XOR:
    collectAtoms(f->left(), atoms);
    collectAtoms(f->right(), atoms);
    break;
  case NOT:
    collectAtoms(f->uarg(), atoms);
    break;
  default:
    break;
  }
}

// Whether the propositional units of a text have a model.
bool satisfiable(const std::string& text) {
  std::vector<Formula*> formulas;
  std::map<Literal*, bool> atoms;
  for (Unit* u : parse(text).units) {
    // The cast assumes formula units, so the texts given here may contain fof items but no cnf
    // items.
    formulas.push_back(static_cast<FormulaUnit*>(u)->formula());
    collectAtoms(formulas.back(), atoms);
  }
  std::vector<Literal*> keys;
  for (auto& atom : atoms) {
    keys.push_back(atom.first);
  }
  // Each value of bits is one assignment, bit i giving the truth of keys[i]: with two atoms, bits
  // = 2 makes the first false and the second true. The work doubles with each atom, and the shift
  // needs fewer atoms than unsigned has bits.
  for (unsigned bits = 0; bits < (1u << keys.size()); bits++) {
    for (size_t i = 0; i < keys.size(); i++) {
      atoms[keys[i]] = (bits >> i) & 1;
    }
    // Every formula must hold under the same assignment. With no formulas this stays true, so an
    // empty text counts as satisfiable.
    bool all = true;
    for (Formula* f : formulas) {
      all = all && holds(f, atoms);
    }
    if (all) {
      return true;
    }
  }
  return false;
}

} // namespace

// The units handed to the prover must be refutable exactly when the
// conjecture follows: a negated conjecture is not negated a second time.
TEST(TptpParserTest, ConjectureRolesKeepTheProblemsMeaning) {
  struct Case {
    const char* input;
    bool satisfiable;
  };
  // With axiom rp, the conjecture rp is stored as ~rp, which leaves no model. The negated
  // conjecture rp is stored unchanged, so rp = true satisfies both units.
  const Case cases[] = {
      {"fof(a,axiom,rp). fof(c,negated_conjecture,~rp).", false},
      {"fof(a,axiom,rp). fof(c,negated_conjecture,rp).", true},
      {"fof(a,axiom,rp). fof(c,conjecture,rp).", false},
      {"fof(a,axiom,rp). fof(c,conjecture,~rp).", true},
      {"fof(a,axiom,rp => rq). fof(b,axiom,rp). fof(c,conjecture,rq | rr).", false},
      {"fof(a,axiom,rp => rq). fof(c,negated_conjecture,~rq & rp).", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.satisfiable, satisfiable(c.input)) << c.input;
  }
}

// An include that cannot be read is the user error naming the resolved
// path: a folder, and a missing file whose selection keeps no name, which
// is opened all the same. A name holding a NUL character is refused as it
// is read, so the file named by its first part is never opened.
TEST(TptpParserTest, UnreadableIncludesAreUserErrors) {
  // The folder sets the TPTP variable while it lives, and the expected paths below start with it.
  // It must therefore exist before the first include is parsed.
  TptpTestSupport::TptpFolder folder;
  Shell::Options saved = *globalContext.options;
  globalContext.options->setByLongName("include", "");
  folder.write("Axioms/A.ax", "fof(a1, axiom, inFolder).\n");
  // This file makes the NUL case meaningful: a name cut off at the NUL would open it and parse
  // without an error.
  folder.write("a", "fof(a1, axiom, firstPartOfTheName).\n");
  // The outer selection [a1] and the inner [b1] share no name, so nothing from Missing.ax could be
  // kept, yet the failed opening must still be reported.
  folder.write("Outer.ax", "fof(a1, axiom, outer).\ninclude('Missing.ax', [b1]).\n");
  const std::string path = folder.path() + "/";
  struct Case {
    std::string input;
    std::string report;
  };
  const Case cases[] = {
      {"include('Axioms').", "User error: cannot open file " + path + "Axioms"},
      {"include('Axioms', [a1]).", "User error: cannot open file " + path + "Axioms"},
      {"include('Outer.ax', [a1]).", "User error: cannot open file " + path + "Missing.ax"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, parseReport(c.input)) << c.input;
  }
  // The NUL is appended as a single character because building the string from one literal would
  // stop at it.
  EXPECT_EQ("Lexer exception: non-printable character \\x00 in quoted string in line 1",
            parseReport(std::string("include('a") + '\0' + "b.ax')."));
  // Opening the folder directly through parseFile must give the same report as reaching it through
  // an include.
  EXPECT_EQ("User error: cannot open file " + path + "Axioms", TptpTestSupport::reportOf([&] {
              bool conjecture;
              Shell::TptpParser::parseFile(path + "Axioms", conjecture);
            }));
  *globalContext.options = saved;
}
