/*
 * Checks the units, errors, sorts and option changes that come from translating Simplify
 * expressions. Most tests call translate, which parses a text, runs a translator over the tree and
 * renders the resulting units or the error as one string to compare with a table. Tests that need
 * the translator itself build the tree with treeOf and must destroy it. Options and signature are
 * global, so changed options are put back, and the numbers of fresh symbols are masked before
 * comparison.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/LispExpressionParser.hpp"
#include "Shell/LispLexer.hpp"
#include "Shell/Options.hpp"
#include "Shell/SimplifySyntaxTranslator.hpp"

using namespace Kernel;
using Shell::SimplifySyntaxTranslator;

namespace {

// "sK" and "sP" followed by digits become "sK#" and "sP#".
std::string maskSymbolNumbers(const std::string& text) {
  std::string out;
  // The header has no increment because each branch moves i itself. For example "sK12(X0)" becomes
  // "sK#(X0)", while "sKx" has no digit after the prefix and is copied unchanged.
  for (size_t i = 0; i < text.size();) {
    bool prefix = text.compare(i, 2, "sK") == 0 || text.compare(i, 2, "sP") == 0;
    // The cast matters because isdigit is undefined for negative char values.
    if (prefix && i + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += text.substr(i, 2) + "#";
      i += 2;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        i++;
      }
    } else {
      out += text[i++];
    }
  }
  return out;
}

typedef Shell::LispExpressionParser::Expression Expression;

// The caller owns the returned tree and frees it with Expression::destroy. The stream, lexer and
// parser are gone by then, so the tree is used without them.
Expression* treeOf(const std::string& text) {
  std::istringstream input(text);
  Shell::LispLexer lexer(input);
  Shell::LispExpressionParser parser(lexer);
  return parser.parse();
}

// "formula [rule, type]" of each unit, front to back, one per line; or
// the error message when it matches what went to standard error.
std::string translate(const std::string& text) {
  // Parsing stands outside the try, so a lexer or parser exception leaves this function and fails
  // the test instead of being returned as a translation error.
  Expression* root = treeOf(text);
  std::string out;
  // A copy of the options object, not of the pointer: translation can switch options on, and both
  // ways out below write the copy back so that one case does not influence the next.
  Shell::Options saved = *Lib::globalContext.options;
  testing::internal::CaptureStderr();
  try {
    SimplifySyntaxTranslator translator;
    for (auto* l = translator.units(root); l; l = l->tail()) {
      // The cast is unchecked and relies on the translator producing formula units. Rule and input
      // type are printed as numbers, so reordering either enumeration changes the expected texts.
      FormulaUnit* u = static_cast<FormulaUnit*>(l->head());
      out += u->formula()->toString() + " [" + std::to_string(u->inference()->rule()) + "," +
             std::to_string(u->inputType()) + "]\n";
    }
  } catch (const Lib::Exception& exception) {
    // The capture has to be ended on this path too, as a second one cannot start while the first
    // is open.
    std::string printed = testing::internal::GetCapturedStderr();
    Expression::destroy(root);
    *Lib::globalContext.options = saved;
    // The error must be printed exactly once, followed by one line end. A message that itself ends
    // in a line end, such as "FOO not implemented\n", therefore needs two on standard error.
    if (printed != exception.message() + "\n") {
      return "<stderr differs: " + printed + ">";
    }
    return "error: " + exception.message();
  }
  testing::internal::GetCapturedStderr();
  // The units were already turned into text above, so the tree is no longer needed.
  Expression::destroy(root);
  *Lib::globalContext.options = saved;
  // Fresh symbols are numbered over the whole process.
  return maskSymbolNumbers(out);
}

// Closes each expected unit list in the tables below, even that of the empty input, where it is
// the sole unit.
const std::string AXIOM01 = "'0' != '1' [37,0]\n";

// The suffix of units that come from BG_PUSH, DEFPRED and LET formula definitions, as against
// plain top-level formulas.
std::string input(const std::string& formula) { return formula + " [0,1]\n"; }
// The negation is not added here: the expected formulas spell out the leading "~" themselves.
std::string conjecture(const std::string& formula) { return formula + " [1,3]\n"; }

} // namespace

TEST(SimplifySyntaxTranslatorTest, UnitsFrontToBack) {
  struct Case {
    const char* input;
    std::string units;
  };
  // Units come out with the latest first: "(P x) (Q x)" lists Q before P. AND turns its arguments
  // round as well, so "(AND a b c)" gives "c & b & a". Under BG_PUSH a conjunction or DISTINCT is
  // split into one unit per part, while at top level it stays one negated formula. Numbers 12 and
  // -7 stay integers, but 2.5 becomes a quoted name.
  const Case cases[] = {
      {"", AXIOM01},
      {"(BG_PUSH (AND (P a) (AND (Q a) (R a))) (S a))",
       input("'S'(a)") + input("'R'(a)") + input("'Q'(a)") + input("'P'(a)") + AXIOM01},
      {"(DISTINCT a b c)", conjecture("~(a != b & a != c & c != b)") + AXIOM01},
      {"(BG_PUSH (DISTINCT a b c))", input("a != b") + input("a != c") + input("c != b") + AXIOM01},
      {"(FORALL (x y) (P x y))", conjecture("~! [X0,X1] : 'P'(X0,X1)") + AXIOM01},
      {"(LET ((TERM x a) (TERM y (f x))) (P y))", conjecture("~'P'(f(a))") + AXIOM01},
      {"(P x) (Q x)", conjecture("~'Q'(x)") + conjecture("~'P'(x)") + AXIOM01},
      {"(AND a b c)", conjecture("~(c & b & a)") + AXIOM01},
      {"(IMPLIES a b) (IFF a b)", conjecture("~(a <=> b)") + conjecture("~(a => b)") + AXIOM01},
      {"(EQ x y) (NEQ x y)", conjecture("~x != y") + conjecture("~x = y") + AXIOM01},
      {"(LBLPOS l (P x)) (LBLNEG l TRUE)", conjecture("~true") + conjecture("~'P'(x)") + AXIOM01},
      {"(DEFPRED (p x y) (Q x y))", input("p(X0,X1) <=> 'Q'(X0,X1)") + AXIOM01},
      {"(DEFPRED p TRUE)", input("p <=> true") + AXIOM01},
      {"(SETPARAMETER anything at all) DBG_VALID", AXIOM01},
      {"(P 12 -7 2.5)", conjecture("~'P'(12,-7,'2.5')") + AXIOM01},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.units, translate(c.input)) << c.input;
  }
}

TEST(SimplifySyntaxTranslatorTest, BooleanSortsGuardsAndEncodings) {
  const std::string types = "(DEFTYPE b :BUILTIN bool) (DEFTYPE A) ";
  struct Case {
    std::string input;
    std::string units;
  };
  // A variable of the bool sort is guarded to be '0' or '1', joined by "=>" under FORALL and by
  // "&" under EXISTS; with two variables the guard of the later one is outermost. As a bool
  // argument, TRUE is passed as '1', whereas a compound formula is replaced by a fresh sK symbol
  // with two further units, fixing it to '1' when the formula holds and to '0' when it does not.
  const Case cases[] = {
      {types + "(FORALL (x :TYPE b) (P x))",
       conjecture("~! [X0] : (('0' = X0 | '1' = X0) => 'P'(X0))") + AXIOM01},
      {types + "(EXISTS (x :TYPE b) (P x))",
       conjecture("~? [X0] : (('0' = X0 | '1' = X0) & 'P'(X0))") + AXIOM01},
      {types + "(FORALL (x :TYPE b y :TYPE b) (P x y))",
       conjecture("~! [X0,X1] : (('0' = X1 | '1' = X1) => (('0' = X0 | '1' = X0) => 'P'(X0,X1)))") + AXIOM01},
      {types + "(DEFOP p b A b) (p TRUE c)", conjecture("~p('1',c)") + AXIOM01},
      {types + "(DEFOP p b A b) (p (AND q r) c)",
       conjecture("~p(sK#,c)") + "(r & q) => '1' = sK# [38,0]\n" + "~(r & q) => '0' = sK# [38,0]\n" + AXIOM01},
  };
  for (const Case& c : cases) {
    std::string got = translate(c.input);
    EXPECT_EQ(c.units, got) << c.input;
  }
}

TEST(SimplifySyntaxTranslatorTest, Errors) {
  struct Case {
    const char* input;
    const char* message;
  };
  // Messages are compared whole, including the quoted expression, which is the offending part and
  // not always the full input: "(NOT ())" complains about "()". Cases with two expressions need
  // what the first one declared: f with one argument clashes with f with two, and q as a predicate
  // clashes with q as a function.
  const Case cases[] = {
      {"(AND a)", "Formula (AND a) cannot be parsed"},
      {"(IMPLIES a)", "Formula (IMPLIES a) cannot be parsed: binary connective (such as <=>) must have two arguments"},
      {"(FORALL x (P x))", "Formula (FORALL x (P x)) cannot be parsed: variable sequence should be a a list"},
      {"(FORALL (x))", "Formula (FORALL (x)) cannot be parsed: quantified formula too short"},
      {"(FORALL (x) (MPAT (f x)) (P x))",
       "Formula (FORALL (x) (MPAT (f x)) (P x)) cannot be parsed: pattern or weight declaration expected"},
      {"(FORALL (x) () (P x))", "Formula (FORALL (x) () (P x)) cannot be parsed: pattern or weight declaration expected"},
      {"(DEFOP f C)", "Type C not declared in (DEFOP f C)"},
      {"FOO", "FOO not implemented\n"},
      {"((a) b)", "This kind of top-level expression is not implemented\n((a) b)"},
      {"()", "This kind of top-level expression is not implemented\n()"},
      {"(EQ a 99999999999)", "unsupported integer value: 99999999999"},
      {"(NOT ())", "Formula () cannot be parsed"},
      {"(EQ a ())", "Term () cannot be parsed"},
      {"(DEFTYPE)", "Bad DEFTYPE declaration (DEFTYPE)"},
      {"(DEFOP)", "Bad DEFOP declaration: (DEFOP)"},
      {"(DEFPRED)", "empty DEFPRED definition: (DEFPRED)"},
      {"(DEFPRED p a b)", "incorrect DEFPRED definition: (DEFPRED p a b)"},
      {"(DEFPRED (p (x)) a)", "Variable expected: (x)"},
      {"(DISTINCT a)", "Formula (DISTINCT a) cannot be parsed"},
      {"(NOT (DISTINCT))", "Formula (DISTINCT) cannot be parsed"},
      {"(P (ITE (P a) b))", "Term (ITE (P a) b) cannot be parsed"},
      {"(LET ((FOO x a)) (P x))", "Formula (LET ((FOO x a)) (P x)) cannot be parsed"},
      {"AND", "AND not implemented\n"},
      {"(NOT AND)", "Formula AND cannot be parsed: unknown token"},
      {"(P (f a)) (P (f a b))", "function symbol f is used with an arity different from declared"},
      {"(q a) (P (q b))", "symbol q is used both as a function and as a predicate"},
      {"(P (+ a b c))", "function symbol + not previously defined"},
      {"(DEFUN f (x) x)", "Formula (DEFUN f (x) x) cannot be parsed"},
      {"(DEFOP f :BUILTIN x)", "Bad DEFOP declaration: (DEFOP f :BUILTIN x)"},
      {"(DEFTYPE I :BUILTIN Int 32)", "Bad DEFTYPE declaration (DEFTYPE I :BUILTIN Int 32)"},
      {"(DEFTYPE W :BUILTIN BitVec)", "Bad DEFTYPE declaration (DEFTYPE W :BUILTIN BitVec)"},
      {"(FORALL (x :TYPE U) (P x))", "Formula (FORALL (x :TYPE U) (P x)) cannot be parsed: type of variable not previously declared"},
      {"(FORALL (x :TYPE) (P x))", "Formula (FORALL (x :TYPE) (P x)) cannot be parsed: wrong type declaration of a variable"},
      {"(FORALL ((x)) (P x))", "Formula (FORALL ((x)) (P x)) cannot be parsed: variable cannot be a list"},
      {"(FORALL (AND) (P x))", "Formula (FORALL (AND) (P x)) cannot be parsed: keyword found where variable name expected"},
      {"(LBL l)", "Formula (LBL l) cannot be parsed: LBL expression has a wrong length"},
      {"(P TRUE)", "term expected: TRUE"},
      {"(P (NOT a))", "term expected: (NOT a)"},
  };
  for (const Case& c : cases) {
    // translate adds the "error: " prefix, so an input that is accepted, or whose printed error
    // differs from its message, fails here as well.
    EXPECT_EQ(std::string("error: ") + c.message, translate(c.input)) << c.input;
  }
}

TEST(SimplifySyntaxTranslatorTest, LetFormulaIteAndLongDistinct) {
  // The formula bound by LET is named by a fresh sP predicate over the enclosing variable z, and
  // its definition follows as a separate unit.
  std::string let = translate("(FORALL (z) (LET ((FORMULA q (R z))) (AND q q)))");
  EXPECT_EQ(conjecture("~! [X0] : (sP#(X0) & sP#(X0))") + input("sP#(X0) <=> 'R'(X0)") + AXIOM01, let) << let;

  // The term ITE becomes a fresh sK function of x, with one unit for each branch, guarded by the
  // condition or by its negation.
  std::string ite = translate("(FORALL (x) (P (ITE (Q x) a b)))");
  EXPECT_EQ(conjecture("~! [X0] : 'P'(sK#(X0))") + "~'Q'(X0) => b = sK#(X0) [39,0]\n" +
                "'Q'(X0) => a = sK#(X0) [39,0]\n" + AXIOM01,
            ite);

  // Every pair of 301 constants, the first constant's among them.
  std::string distinct = "(BG_PUSH (DISTINCT";
  for (int i = 0; i < 301; i++) {
    distinct += " c" + std::to_string(i);
  }
  std::string units = translate(distinct + "))");
  size_t lines = 0;
  for (char ch : units) {
    // The comparison adds 1 for each line end, which counts units because each is rendered on one
    // line.
    lines += ch == '\n';
  }
  // 301 constants make 301 * 300 / 2 = 45150 pairs, each its own unit under BG_PUSH, and the
  // closing axiom adds one.
  EXPECT_EQ(45150u + 1, lines);
  EXPECT_NE(std::string::npos, units.find("c1 != c0 [0,1]\n"));
}

TEST(SimplifySyntaxTranslatorTest, SortsAndVariableScopes) {
  Expression* root = treeOf("(DEFTYPE A) (DEFTYPE B) (DEFTYPE A) (DEFTYPE C) (DEFTYPE I :BUILTIN Int) "
                            "(DEFTYPE W :BUILTIN BitVec 32) (DEFTYPE b :BUILTIN bool)");
  SimplifySyntaxTranslator translator;
  // The declarations take effect when units runs, so the sortOf checks have to come after it and
  // on the same translator.
  translator.units(root);
  // Declaring A a second time leaves it at 3 but still uses up a number: B has 4 and C gets 6, not
  // 5. The built-in sorts keep their fixed numbers 0, 1 and 2.
  EXPECT_EQ(3, translator.sortOf("A"));
  EXPECT_EQ(4, translator.sortOf("B"));
  EXPECT_EQ(6, translator.sortOf("C"));
  EXPECT_EQ(0, translator.sortOf("I"));
  EXPECT_EQ(2, translator.sortOf("W"));
  EXPECT_EQ(1, translator.sortOf("b"));
  // Int was named as a built-in but never declared as a sort of its own, so the lookup gives -1.
  EXPECT_EQ(-1, translator.sortOf("Int"));
  Expression::destroy(root);

  // A bound name hides a constant of the same name only inside its scope.
  EXPECT_EQ(conjecture("~(! [X0] : (? [X1] : 'P'(X1) & 'P'(X0)) & 'P'(x))") + AXIOM01,
            translate("(AND (P x) (FORALL (x) (AND (P x) (EXISTS (x) (P x)))))"));
}

TEST(SimplifySyntaxTranslatorTest, KeywordsAndOptions) {
  // Zero means no keyword. The match is case-sensitive and covers the whole word, so neither "and"
  // nor "ANDX" counts as AND.
  EXPECT_EQ(0, SimplifySyntaxTranslator::keywordOf(""));
  EXPECT_EQ(0, SimplifySyntaxTranslator::keywordOf("and"));
  EXPECT_EQ(0, SimplifySyntaxTranslator::keywordOf("ANDX"));
  EXPECT_EQ(18, SimplifySyntaxTranslator::keywordOf("CHECK*"));
  EXPECT_EQ(19, SimplifySyntaxTranslator::keywordOf(":BUILTIN"));
  EXPECT_EQ(65, SimplifySyntaxTranslator::keywordOf("SLEEP"));

  Shell::Options saved = *Lib::globalContext.options;
  // Switched off first so that the change made by declareFunction below can be seen.
  Lib::globalContext.options->setByLongName("theory_axioms", "off");
  {
    SimplifySyntaxTranslator translator;
    // The arity is part of the match: "+" with one argument yields no declaration and leaves the
    // option off, while "*" with two is taken as the integer product and turns it on.
    EXPECT_EQ(nullptr, translator.declareFunction("+", 1));
    EXPECT_FALSE(Lib::globalContext.options->theoryAxioms());
    SimplifySyntaxTranslator::OperatorDecl* times = translator.declareFunction("*", 2);
    // ASSERT rather than EXPECT, because times is dereferenced just below.
    ASSERT_NE(nullptr, times);
    EXPECT_TRUE(Lib::globalContext.options->theoryAxioms());
    EXPECT_EQ(Interpretation::INT_PRODUCT, Lib::globalContext.signature->getFunction(times->symbol)->interpretation());
    // Translating an empty input is enough for units to switch on interpreted evaluation once an
    // interpreted function has been declared.
    Expression* root = treeOf("");
    translator.units(root);
    Expression::destroy(root);
    EXPECT_TRUE(Lib::globalContext.options->interpretedEvaluation());
  }
  *Lib::globalContext.options = saved;
}

// Nesting is bounded by memory only: 100,000 nested lists and a chain of
// 100,000 negations (walked here without printing, which recurses).
TEST(SimplifySyntaxTranslatorTest, DeepInputNeedsNoStack) {
  const int depth = 100000;
  std::string nots;
  for (int i = 0; i < depth; i++) {
    nots += "(NOT ";
  }
  // The negations come first, so their unit exists by the time the nested lists, which are no
  // valid top-level expression, make the translator throw.
  Expression* root = treeOf(nots + "p" + std::string(depth, ')') + " " + std::string(depth, '(') +
                            std::string(depth, ')'));
  testing::internal::CaptureStderr();
  std::string message;
  {
    // Lives outside the try so that the units gathered before the exception can still be asked for
    // afterwards.
    SimplifySyntaxTranslator translator;
    try {
      translator.units(root);
    } catch (const Lib::Exception& exception) {
      message = exception.message();
    }
    // The conjecture unit of the first expression is at the front.
    Formula* f = static_cast<FormulaUnit*>(translator.units(treeOf(""))->head())->formula();
    int negations = 0;
    for (; f->connective() == NOT; f = f->uarg()) {
      negations++;
    }
    // The extra negation is that of the conjecture: "(NOT p)" alone would give "~~p", two for a
    // depth of one.
    EXPECT_EQ(depth + 1, negations);
  }
  testing::internal::GetCapturedStderr();
  // Position 0 means that the message starts with this text. The failure output is cut to 80
  // characters because the message quotes a very deep expression.
  EXPECT_EQ(0u, message.find("This kind of top-level expression is not implemented\n((((")) << message.substr(0, 80);
  Expression::destroy(root);
}
