/*
 * Feeds talvoro directives and include items to the TPTP parser and checks what they change, or
 * the exact text of the error. Most inputs go through parse, which hands back the units, or
 * parseReport, which gives the error as a string. The options, the signature, the colour flag, the
 * statistics and the clock are global and outlive a single parse. The fixture puts back the
 * options; a test that changes the colour flag, the clock or the termination reason restores it
 * itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpTestSupport.hpp"

using namespace Kernel;
using Lib::globalContext;
using TptpTestSupport::parse;
using TptpTestSupport::parseReport;
using TptpTestSupport::TptpFolder;

namespace {

// Options changed by a test are put back afterwards.
class TptpDirectiveTest : public ::testing::Test {
protected:
  // Copies the whole object, and TearDown assigns it back in place, so globalContext.options keeps
  // pointing to the same object. TearDown also runs after a failed assertion.
  void SetUp() override { _saved = *globalContext.options; }
  void TearDown() override { *globalContext.options = _saved; }

private:
  Shell::Options _saved;
};

// Joins the formulas with spaces and puts a star after units that came from an included file. The
// cast is unchecked, so the input may hold fof items but no cnf clauses, which are units of
// another class.
std::string namesOf(const TptpTestSupport::Parsed& parsed) {
  std::string out;
  for (Unit* u : parsed.units) {
    std::string text = static_cast<FormulaUnit*>(u)->formula()->toString();
    out += (out.empty() ? "" : " ") + text + (u->included() ? "*" : "");
  }
  return out;
}

} // namespace

TEST_F(TptpDirectiveTest, OptionsAreSetThroughTheRestrictedSetter) {
  parse("talvoro(option, time_limit, 60).");
  // The directive gives seconds and the getter tenths of a second, so 60 becomes 600.
  EXPECT_EQ(600, globalContext.options->timeLimitInDeciseconds());
  struct Case {
    const char* input;
    const char* report;
  };
  // The decode row shows that the restriction also holds for options packed inside an encoded
  // strategy string, not just for those named directly.
  const Case cases[] = {
      {"talvoro(option, no_such_option, 1).", "User error: no_such_option is not a valid option"},
      {"talvoro(option, latex_output, 'x.tex').",
       "User error: option latex_output names a file to write and cannot be set from a problem file"},
      {"talvoro(option, decode, 'lrs+10_1_fs=off:latex_output=/tmp/x_600').",
       "User error: option latex_output names a file to write and cannot be set from a problem file"},
      {"talvoro(option, time_limit, 1.5).", "Parser exception: name expected in line 1 at 1.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, parseReport(c.input)) << c.input;
  }
  // The refused directives must not have changed the option before they failed.
  EXPECT_EQ("off", globalContext.options->latexOutput());
}

TEST_F(TptpDirectiveTest, SymbolsGetColoursAndSkipMarks) {
  bool colorsUsed = globalContext.colorsUsed;
  // Cleared first, so that the check after the parse shows that the directive itself set the flag.
  globalContext.colorsUsed = false;
  parse("talvoro(symbol, predicate, dirLeft, 1, left). talvoro(symbol, function, dirSkip, 2, skip).");
  EXPECT_TRUE(globalContext.colorsUsed);
  Signature* signature = globalContext.signature;
  // Adding a symbol with a known name and arity yields the existing one, so addPredicate and
  // addFunction serve as lookups here.
  EXPECT_EQ(COLOR_LEFT, signature->getPredicate(signature->addPredicate("dirLeft", 1))->color());
  EXPECT_TRUE(signature->getFunction(signature->addFunction("dirSkip", 2))->skip());
  // The left colour was given in an earlier parse and still counts, because the signature is kept
  // between parses.
  EXPECT_EQ("User error: A symbol cannot have two colors",
            parseReport("talvoro(symbol, predicate, dirLeft, 1, right)."));
  struct Case {
    const char* input;
    const char* report;
  };
  // In the first five rows the wrong word has been consumed by the time the error is raised, so
  // the report names the token after it: a comma or a closing parenthesis.
  const Case cases[] = {
      {"talvoro(symbol, constant, c, 0, left).",
       "Parser exception: either 'predicate' or 'function' expected in line 1 at ,"},
      {"talvoro(symbol, predicate, dirBad, -1, left).",
       "Parser exception: a non-negative integer (denoting arity) expected in line 1 at ,"},
      {"talvoro(symbol, predicate, dirBad, 1, up).",
       "Parser exception: 'left', 'right' or 'skip' expected in line 1 at )"},
      {"talvoro(interpreted_symbol, dirGt, bigger).", "Parser exception: unrecognised interpreted symbol in line 1 at )"},
      {"talvoro(foo).", "Parser exception: unrecognised Talvoro command in line 1 at )"},
      {"talvoro(end_formula) .", "<no error>"},
      {"talvoro(end_formula).\ntalvoro(end_formula)", "Parser exception: . expected in line 2 at "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, parseReport(c.input)) << c.input;
  }
  globalContext.colorsUsed = colorsUsed;
}

// A colour directive holds until the next one, and end_formula returns to transparent.
TEST_F(TptpDirectiveTest, ColourDirectivesColourTheFollowingUnits) {
  auto parsed = parse(
      "talvoro(left_formula). fof(a, axiom, p). talvoro(right_formula). fof(b, axiom, q). "
      "talvoro(end_formula). fof(c, axiom, r).");
  ASSERT_EQ(3u, parsed.units.size());
  EXPECT_EQ(COLOR_LEFT, parsed.units[0]->inheritedColor());
  EXPECT_EQ(COLOR_RIGHT, parsed.units[1]->inheritedColor());
  EXPECT_EQ(COLOR_TRANSPARENT, parsed.units[2]->inheritedColor());
}

TEST_F(TptpDirectiveTest, InterpretedSymbolsAreDeclared) {
  // Interpretations that no other test of this program declares.
  parse("talvoro(interpreted_symbol, dirGreater, greater). talvoro(interpreted_symbol, dirSucc, successor).");
  Signature* signature = globalContext.signature;
  // The directives state no arity. Looking up dirGreater with 2 and dirSucc with 1 finds the
  // declared symbols just because the arity follows from the interpretation.
  Signature::Symbol* greater = signature->getPredicate(signature->addPredicate("dirGreater", 2));
  EXPECT_TRUE(greater->interpreted());
  EXPECT_EQ(Interpretation::GREATER, greater->interpretation());
  Signature::Symbol* successor = signature->getFunction(signature->addFunction("dirSucc", 1));
  EXPECT_EQ(Interpretation::SUCCESSOR, successor->interpretation());
}

TEST_F(TptpDirectiveTest, IncludesReadFilesInPlace) {
  TptpFolder folder;
  folder.write("Axioms/A.ax", "fof(a1, axiom, incA1). fof(a2, conjecture, incA2).");
  auto parsed = parse("fof(before, axiom, incBefore). include('Axioms/A.ax'). fof(after, axiom, incAfter).");
  // Included units stand where the include item was. The tilde is there because a conjecture is
  // stored negated, also when it comes from an included file.
  EXPECT_EQ("incBefore incA1* ~incA2* incAfter", namesOf(parsed));
  EXPECT_TRUE(parsed.conjectureSeen);

  // The option include wins over TPTP; absolute names are used as they are.
  {
    TptpFolder other;
    other.write("Axioms/A.ax", "fof(o1, axiom, incOther).");
    globalContext.options->setByLongName("include", other.path());
    setenv("TPTP", folder.path().c_str(), 1);
    // The same relative name exists in both folders with different contents, so the unit's name
    // tells which folder was used.
    EXPECT_EQ("incOther*", namesOf(parse("include('Axioms/A.ax').")));
    EXPECT_EQ("incA1* ~incA2*", namesOf(parse("include('" + folder.path() + "/Axioms/A.ax').")));
    globalContext.options->setByLongName("include", "");
  }
  // Points TPTP at the outer folder again, so the includes below do not depend on what the inner
  // block left behind.
  setenv("TPTP", folder.path().c_str(), 1);

  EXPECT_EQ("User error: cannot open file " + folder.path() + "/Axioms/None.ax",
            parseReport("include('Axioms/None.ax')."));
  // Errors in an included file carry its own line numbers.
  folder.write("Bad.ax", "fof(a, axiom, p).\nfof(b, axiom, p q).");
  EXPECT_EQ("Parser exception: ) expected in line 2 at q", parseReport("\n\n\ninclude('Bad.ax')."));
}

TEST_F(TptpDirectiveTest, IncludeSelectionsIntersect) {
  TptpFolder folder;
  folder.write("A.ax", "fof(a1, axiom, selA1). fof(a2, axiom, selA2). fof(a3, axiom, selA3). "
                       "include('B.ax', [a2, a3]). include('B.ax', [a3]).");
  folder.write("B.ax", "fof(a1, axiom, selB1). fof(a2, axiom, selB2). fof(a3, axiom, selB3).");
  // The outer selection a1, a2 also limits the nested includes. The first include of B.ax asks for
  // a2, a3 and keeps a2; the second asks for a3 and keeps nothing.
  EXPECT_EQ("selA1* selA2* selB2*", namesOf(parse("include('A.ax', [a1, a2]).")));
  // Without an outer selection the nested ones apply alone: a2 and a3 from the first include, then
  // a3 once more from the second.
  EXPECT_EQ("selA1* selA2* selA3* selB2* selB3* selB3*", namesOf(parse("include('A.ax').")));
  // An empty list does not mean "select nothing"; it is a parse error.
  EXPECT_EQ("Parser exception: , expected in line 1 at )", parseReport("include('A.ax', [])."));
}

TEST_F(TptpDirectiveTest, SkippedIncludesAreReadAndIgnoredAtTheTopOnly) {
  TptpFolder folder;
  folder.write("Axioms/A.ax", "fof(a1, axiom, skipA).");
  folder.write("Outer.ax", "include('Axioms/A.ax').");
  std::istringstream input("include('Axioms/A.ax'). include('Outer.ax'). fof(x, axiom, skipX).");
  Shell::TPTPLexer lexer(input);
  // The parser is built by hand because the skipped names have to be set before units() runs.
  Shell::TptpParser parser(lexer, 0);
  Shell::TptpParser::NameList* skipped = new Shell::TptpParser::NameList("Axioms/A.ax", nullptr);
  parser.setSkippedIncludes(skipped);
  TptpTestSupport::Parsed parsed;
  parsed.units = TptpTestSupport::toVector(parser.units());
  // The direct include of Axioms/A.ax adds no unit, while the same name inside Outer.ax does, so
  // skipA appears once.
  EXPECT_EQ("skipA* skipX", namesOf(parsed));
  // The test made this list and frees it, after the parser has finished reading.
  Shell::TptpParser::NameList::destroy(skipped);
}

TEST_F(TptpDirectiveTest, IncludeCyclesAreRefused) {
  TptpFolder folder;
  folder.write("Self.ax", "fof(a, axiom, cycleA).\ninclude('Self.ax').");
  // A cycle is caught by the depth limit, not by comparing names, so a long chain of different
  // files would meet the same error.
  EXPECT_EQ("User error: include nesting deeper than 64 levels: " + folder.path() + "/Self.ax",
            parseReport("include('Self.ax')."));
}

// With the limit passed the parse ends with an error instead of handing
// back a partial problem, also inside an included file.
TEST_F(TptpDirectiveTest, TimeLimitStopsTheParse) {
  Shell::Statistics::TerminationReason reason = globalContext.statistics->terminationReason;
  int ticks = Lib::MilliClock::ticks;
  // Moves the clock far ahead, so the limit has passed at once and the test need not wait.
  Lib::MilliClock::ticks = ticks + 10000000;
  globalContext.options->setByLongName("time_limit", "1");
  EXPECT_EQ("The time limit exceeded", parseReport("fof(a, axiom, p)."));
  EXPECT_EQ(Shell::Statistics::TIME_LIMIT, globalContext.statistics->terminationReason);
  // Put back between the two cases; otherwise the second check of the reason could pass on the
  // value left by the first.
  globalContext.statistics->terminationReason = reason;

  globalContext.options->setByLongName("time_limit", "0");
  TptpFolder folder;
  // Here the limit is set by the included file, so it takes effect in the middle of a parse that
  // has already begun.
  folder.write("Late.ax", "talvoro(option, time_limit, 1). fof(a, axiom, p).");
  bool thrown = false;
  try {
    parse("include('Late.ax'). fof(b, axiom, q).");
  } catch (const Lib::TimeLimitExceededException&) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(Shell::Statistics::TIME_LIMIT, globalContext.statistics->terminationReason);
  // The clock is shared by the whole program; left ahead, it could make later parses with a time
  // limit stop early.
  Lib::MilliClock::ticks = ticks;
  globalContext.statistics->terminationReason = reason;
}
