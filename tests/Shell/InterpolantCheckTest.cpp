// Interpolants of real refutations, checked by an outside prover: the left
// units must imply the interpolant, the interpolant with the right units
// must be unsatisfiable, and the interpolant's symbols must be transparent.
// Skips when neither SPASS nor cvc5 is installed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/TptpText.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Shell/InterpolantBuilder.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpParser.hpp"
#include "axiomconv/ToolRunTestSupport.hpp"

namespace {

using Kernel::Clause;

struct Problem {
  const char* name;
  // Colour directives and the left and right clauses, as TPTP cnf text.
  const char* colours;
  std::vector<const char*> left;
  std::vector<const char*> right;
};

// What a run of the problem gave: the units by side and the interpolant,
// as closed TPTP formulas.
struct Outcome {
  std::vector<std::string> left;
  std::vector<std::string> right;
  std::string interpolant;
  bool transparent = false;
  std::string error;
};

std::string problemText(const Problem& p) {
  std::string text = p.colours;
  int n = 0;
  text += "\ntalvoro(left_formula).\n";
  for (const char* c : p.left) {
    text += "cnf(l" + std::to_string(n++) + ", axiom, " + c + ").\n";
  }
  text += "talvoro(right_formula).\n";
  for (const char* c : p.right) {
    text += "cnf(r" + std::to_string(n++) + ", axiom, " + c + ").\n";
  }
  return text + "talvoro(end_formula).\n";
}

// Saturates the problem in a child with the options that keep a refutation
// local (no splitting, no BDD parts, no demodulation, no subsumption
// resolution) and reports the outcome one line per item.
Outcome run(const Problem& p) {
  std::string out = SaturationTestSupport::forked([&]() -> std::string {
    alarm(60);
    Shell::Options& options = *Lib::globalContext.options;
    for (const char* o : {"splitting", "propositional_to_bdd", "forward_demodulation", "backward_demodulation",
                          "forward_subsumption_resolution", "backward_subsumption_resolution"}) {
      options.setByLongName(o, "off");
    }
    std::istringstream in(problemText(p));
    bool conjectureSeen = false;
    Kernel::UnitList* units = Shell::TptpParser::parse(in, conjectureSeen);
    std::string lines;
    Lib::Stack<Clause*> clauses;
    for (Kernel::UnitList* u = units; u; u = u->tail()) {
      Kernel::Unit* unit = u->head();
      lines += (unit->inheritedColor() == Kernel::COLOR_LEFT ? "L " : "R ") +
               Kernel::InferenceStore::instance()->getQuantifiedTptpStr(unit) + "\n";
      clauses.push(static_cast<Clause*>(unit));
    }
    Saturation::SaturationRun::runOnClauses(Kernel::ClauseIterator(
        new Lib::ProxyIterator<Clause*, Lib::Stack<Clause*>::Iterator>(Lib::Stack<Clause*>::Iterator(clauses))));
    Kernel::Unit* refutation = Lib::globalContext.statistics->refutation;
    if (!refutation) {
      return "E no refutation\n";
    }
    std::string unshared;
    Shell::InterpolantBuilder::BddDefinitions definitions;
    Kernel::Formula* interpolant = Shell::InterpolantBuilder::getInterpolant(refutation, unshared, definitions);
    if (!interpolant) {
      return "E refused: names " + unshared + "\n";
    }
    lines += std::string("C ") + (interpolant->computeColor() == Kernel::COLOR_TRANSPARENT ? "1" : "0") + "\n";
    return lines + "I " + Kernel::TptpText::formula(interpolant) + "\n";
  });
  Outcome outcome;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::string rest = line.size() > 2 ? line.substr(2) : "";
    switch (line[0]) {
    case 'L':
      outcome.left.push_back(rest);
      break;
    case 'R':
      outcome.right.push_back(rest);
      break;
    case 'C':
      outcome.transparent = rest == "1";
      break;
    case 'I':
      outcome.interpolant = rest;
      break;
    default:
      outcome.error += line + "\n";
    }
  }
  if (outcome.interpolant.empty() && outcome.error.empty()) {
    outcome.error = out;
  }
  return outcome;
}

bool installed(const std::string& prover) {
  static const bool spass = tool_test::run_command({"which", "SPASS"}, ".").status == 0;
  static const bool cvc5 = tool_test::run_command({"which", "cvc5"}, ".").status == 0;
  return prover == "SPASS" ? spass : cvc5;
}

// "confirmed" when a prover shows the problem unsatisfiable (its
// conjecture a theorem), "refuted" when one finds a model, else
// "unknown". SPASS goes first, cvc5 when SPASS does not settle it.
std::string verdict(const std::string& problem) {
  tool_test::TempDir dir;
  tool_test::write_text(dir / "problem.p", problem);
  if (installed("SPASS")) {
    std::string out = tool_test::run_command({"SPASS", "-TPTP", "-TimeLimit=10", "problem.p"}, dir.path()).out;
    if (out.find("Proof found") != std::string::npos) {
      return "confirmed";
    }
    if (out.find("Completion found") != std::string::npos) {
      return "refuted";
    }
  }
  if (installed("cvc5")) {
    std::string out = tool_test::run_command({"cvc5", "--lang=tptp", "--tlimit=10000", "problem.p"}, dir.path()).out;
    for (const char* yes : {"SZS status Theorem", "SZS status Unsatisfiable"}) {
      if (out.find(yes) != std::string::npos) {
        return "confirmed";
      }
    }
    for (const char* no : {"SZS status CounterSatisfiable", "SZS status Satisfiable"}) {
      if (out.find(no) != std::string::npos) {
        return "refuted";
      }
    }
  }
  return "unknown";
}

std::string axioms(const std::vector<std::string>& formulas) {
  std::string text;
  int n = 0;
  for (const std::string& f : formulas) {
    text += "fof(a" + std::to_string(n++) + ", axiom, " + f + ").\n";
  }
  return text;
}

TEST(InterpolantCheckTest, InterpolantsOfLocalRefutationsSeparateLeftFromRight) {
  if (!installed("SPASS") && !installed("cvc5")) {
    GTEST_SKIP() << "neither SPASS nor cvc5 is installed";
  }
  const Problem problems[] = {
      {"propositional",
       "talvoro(symbol, predicate, l, 0, left). talvoro(symbol, predicate, r, 0, right).",
       {"l", "~l | s"},
       {"~s | r", "~r"}},
      {"propositional, several shared atoms",
       "talvoro(symbol, predicate, l1, 0, left). talvoro(symbol, predicate, l2, 0, left). "
       "talvoro(symbol, predicate, r1, 0, right).",
       {"l1 | l2", "~l1 | s | t", "~l2 | s", "~l2 | t"},
       {"~s | r1", "~t | r1", "~r1"}},
      {"first-order with variables",
       "talvoro(symbol, predicate, q, 1, left). talvoro(symbol, predicate, r, 1, right). "
       "talvoro(symbol, function, c, 0, left).",
       {"q(c)", "~q(X) | p(X, a)"},
       {"~p(Y, a) | r(Y)", "~r(Z)"}},
      {"with equality",
       "talvoro(symbol, predicate, l, 1, left). talvoro(symbol, function, g, 1, right).",
       {"l(c)", "~l(X) | f(X) = b"},
       {"g(f(c)) != g(b)"}},
  };
  for (const Problem& p : problems) {
    Outcome outcome = run(p);
    ASSERT_EQ(outcome.error, "") << p.name;
    EXPECT_TRUE(outcome.transparent) << p.name << ": " << outcome.interpolant;
    std::string implied = axioms(outcome.left) + "fof(interpolant, conjecture, " + outcome.interpolant + ").\n";
    std::string separated = axioms(outcome.right) + "fof(interpolant, axiom, " + outcome.interpolant + ").\n";
    EXPECT_EQ(verdict(implied), "confirmed") << p.name << ": the left units do not imply\n" << implied;
    EXPECT_EQ(verdict(separated), "confirmed") << p.name << ": the right units do not contradict\n" << separated;
    std::cout << p.name << ": " << outcome.interpolant << "\n";
  }
  // The refutation through s and ~s gives s itself; the check tells a
  // formula that the left units do not imply.
  Outcome first = run(problems[0]);
  EXPECT_EQ(first.interpolant, "s");
  EXPECT_NE(verdict(axioms(first.left) + "fof(interpolant, conjecture, ~s).\n"), "confirmed");
}

} // namespace
