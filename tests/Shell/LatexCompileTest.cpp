// LaTeX documents of refutations must compile. With pdflatex installed each
// document is compiled (without shell escape, stopping at the first error);
// every document is also checked for balanced braces and environments and
// for special characters that only an escape would make harmless.

#include <gtest/gtest.h>

#include <cctype>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Saturation/SaturationRun.hpp"
#include "Saturation/SaturationTestSupport.hpp"
#include "Shell/LatexProofPrinter.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TptpParser.hpp"
#include "axiomconv/ToolRunTestSupport.hpp"

using namespace ProofPrinterTestSupport;
using Shell::LatexProofPrinter;

namespace {

// Whether a step line (one starting with "[$") holds the label of a
// recorded version, such as 12_{1}: a digit, "_{", digits, "}".
bool hasVersionLabel(const std::string& document) {
  size_t line = 0;
  while (line < document.size()) {
    size_t end = document.find('\n', line);
    if (end == std::string::npos) {
      end = document.size();
    }
    if (document.compare(line, 2, "[$") == 0) {
      for (size_t i = line + 1; i + 3 < end; i++) {
        if (!std::isdigit(static_cast<unsigned char>(document[i])) || document.compare(i + 1, 2, "_{") != 0) {
          continue;
        }
        size_t j = i + 3;
        while (j < end && std::isdigit(static_cast<unsigned char>(document[j]))) {
          j++;
        }
        if (j > i + 3 && j < end && document[j] == '}') {
          return true;
        }
      }
    }
    line = end + 1;
  }
  return false;
}

// What is wrong with the document's structure, empty when nothing is:
// braces and \begin/\end must pair up, and after the preamble the
// characters # & ^ % ~ may appear only escaped, except the "%" that ends
// a premise's opening line and the "~~" that opens a body line; no byte
// outside the printable ASCII range but the line feed.
std::string structureProblems(const std::string& document) {
  int depth = 0;
  std::vector<std::string> environments;
  const size_t bodyStart = LatexProofPrinter::preamble().size();
  for (size_t i = 0; i < document.size(); i++) {
    unsigned char ch = static_cast<unsigned char>(document[i]);
    if ((ch < 32 && ch != '\n' && !(ch == '\t' && i < bodyStart)) || ch > 126) {
      return "byte " + std::to_string(ch) + " at " + std::to_string(i);
    }
    if (ch == '\\') {
      for (const char* command : {"\\begin{", "\\end{"}) {
        std::string c = command;
        if (document.compare(i, c.size(), c) == 0) {
          size_t close = document.find('}', i + c.size());
          std::string name = document.substr(i + c.size(), close - i - c.size());
          if (c == "\\begin{") {
            environments.push_back(name);
          } else if (environments.empty() || environments.back() != name) {
            return "\\end{" + name + "} at " + std::to_string(i) + " closes nothing open";
          } else {
            environments.pop_back();
          }
        }
      }
      i++;  // the escaped character or the command's first letter
      continue;
    }
    if (ch == '{') {
      depth++;
    } else if (ch == '}' && --depth < 0) {
      return "unbalanced } at " + std::to_string(i);
    }
    if (i < bodyStart) {
      continue;
    }
    bool premiseLine = ch == '%' && document.compare(i + 1 - 23, 23, "\\begin{TalvoroPremise}%") == 0;
    bool bodyOpening = ch == '~' && (document[i - 1] == '\n' || (document[i - 1] == '~' && document[i - 2] == '\n'));
    if ((ch == '#' || ch == '&' || ch == '^' || ch == '%' || ch == '~') && !premiseLine && !bodyOpening) {
      return std::string("unescaped ") + static_cast<char>(ch) + " at " + std::to_string(i) + ": " +
             document.substr(i < 40 ? 0 : i - 40, 80);
    }
  }
  if (depth != 0) {
    return "braces open at the end: " + std::to_string(depth);
  }
  if (!environments.empty()) {
    return "environment left open: " + environments.back();
  }
  return "";
}

bool havePdflatex() {
  static const bool found = tool_test::run_command({"pdflatex", "--version"}, ".").status == 0;
  return found;
}

// Compiles the document in a folder of its own; the log's end when it does
// not compile, empty when it does. Debian keeps fullpage.sty outside the
// basic LaTeX package, so an empty one stands in when none is installed.
std::string compileProblems(const std::string& document) {
  tool_test::TempDir dir;
  tool_test::write_text(dir / "proof.tex", document);
  tool_test::ToolRun found = tool_test::run_command({"kpsewhich", "fullpage.sty"}, dir.path());
  if (found.status != 0 || found.out.empty()) {
    tool_test::write_text(dir / "fullpage.sty", "");
  }
  tool_test::ToolRun run = tool_test::run_command(
      {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", "proof.tex"}, dir.path());
  std::ifstream pdf(dir / "proof.pdf");
  if (run.status == 0 && pdf.good()) {
    return "";
  }
  return "pdflatex exit " + std::to_string(run.status) + ":\n" +
         run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
}

// Checks the document's structure and, with pdflatex installed, compiles
// it.
void expectCompiles(const std::string& document, const std::string& what) {
  EXPECT_EQ(structureProblems(document), "") << what;
  if (havePdflatex()) {
    EXPECT_EQ(compileProblems(document), "") << what;
  } else {
    std::cout << "pdflatex not installed: only the structure of " << what << " was checked\n";
  }
}

TEST(LatexCompileTest, StructureCheckCatchesBrokenDocuments) {
  std::string good = LatexProofPrinter::preamble() + "\\end{TalvoroProof}\n\\end{document}\n";
  EXPECT_EQ(structureProblems(good), "");
  EXPECT_NE(structureProblems(good + "}"), "");
  EXPECT_NE(structureProblems(LatexProofPrinter::preamble() + "\\end{document}\n"), "");
  for (const char* bad : {"a#b", "a&b", "a^b", "a%b", "a~b", "a\xc3"}) {
    EXPECT_NE(structureProblems(LatexProofPrinter::preamble() + bad + "\n\\end{TalvoroProof}\n\\end{document}\n"),
              "")
        << bad;
  }
}

// Every character that needs an escape, in function, predicate and BDD
// variable names, with a named BDD node, a splitting step and a formula
// with quantifiers, negated equalities and every binary connective.
TEST(LatexCompileTest, SpecialCharactersInNamesCompile) {
  using namespace FormulaTestSupport;
  Derivation d;
  const std::string special = "x\\input{/etc/passwd}%#&$_~^ {}\t\xc3\xa9";
  unsigned named = d.bdd->newVariable(TermTestSupport::predicate(special + "v", 0));
  unsigned a = d.variable();
  unsigned b = d.variable();
  BDDNode* node = d.bdd->conjunction(d.bdd->disjunction(d.literal(named), d.literal(a)),
                                     d.bdd->disjunction(d.literal(named, false), d.literal(b)));
  Literal* l1 = lit(true, special + "p", {app(special + "f", {var(0), app("42")}), app("$$x_y")});
  Literal* l2 = lit(false, "a_1", {app("p3")});
  Clause* c1 = d.input(81, {l1, l2});
  c1->initProp(node);
  Clause* c2 = d.input(82, {lit(false, special + "p", {app(special + "f", {var(0), app("42")}), app("$$x_y")})});
  Clause* c3 = d.derived(83, {l2}, by(Inference::RESOLUTION, c1, c2));
  c3->initProp(node);
  d.store->recordInference(c3);

  Formula* f = forall({0, 1}, conj({imp(atom(l1), neg(atom(Kernel::Literal::createEquality(true, var(0), app("p3"))))),
                                    binary(Kernel::IFF, atom(l2), neg(atom(Kernel::Literal::createEquality(
                                                                      false, var(1), app(special + "f", {var(0), app("42")}))))),
                                    binary(Kernel::XOR, exists({2}, atom(lit(true, "q", {var(2)}))), constant(false)),
                                    disj({constant(true), atom(l2)})}));
  FormulaUnit* f4 = d.formula(84, f, new Inference(Inference::INPUT));
  Clause* c5 = d.derived(85, {l2}, by(Inference::CNF_TRANSFORMATION, f4));

  unsigned v1 = d.variable();
  Clause* c6 = d.derived(86, {}, new Inference(Inference::TAUTOLOGY_INTRODUCTION));
  Clause* c7 = d.derived(87, {l2}, new Inference(Inference::SPLITTING_COMPONENT_INTRODUCTION));
  c7->initProp(d.literal(v1, false));
  c6->initProp(d.bdd->disjunction(d.literal(v1), node));
  auto* rec = new Kernel::InferenceStore::SplittingRecord(d.store->getUnitSpec(c3));
  rec->components.push({static_cast<int>(v1), c7});
  rec->result = d.store->getUnitSpec(c6);
  Kernel::InferenceStore::UnitSpec premises[] = {d.store->getUnitSpec(c3), d.store->getUnitSpec(c7)};
  d.store->recordSplitting(rec, 2, premises);
  Clause* c8 = d.derived(88, {}, by(Inference::RESOLUTION, c6, c5));
  c8->initProp(d.bdd->disjunction(d.literal(v1), node));
  d.store->recordInference(c8);

  LatexProofPrinter printer;
  std::string document = printer.refutationToString(c8);
  ASSERT_FALSE(printer.definitions.isEmpty());
  ASSERT_NE(document.find("\\forall x_{0} \\forall x_{1} )"), std::string::npos);
  ASSERT_NE(document.find(", splitting]"), std::string::npos);
  EXPECT_EQ(document.find("\\input"), std::string::npos);
  expectCompiles(document, "the special-character fixture");
}

// A clause iterator over a parsed cnf problem, null when it holds a
// formula.
Kernel::ClauseIterator clausesOf(Lib::Stack<Clause*>& clauses, Kernel::UnitList* units) {
  for (Kernel::UnitList* u = units; u; u = u->tail()) {
    if (!u->head()->isClause()) {
      return Kernel::ClauseIterator();
    }
    clauses.push(static_cast<Clause*>(u->head()));
  }
  return Kernel::ClauseIterator(
      new Lib::ProxyIterator<Clause*, Lib::Stack<Clause*>::Iterator>(Lib::Stack<Clause*>::Iterator(clauses)));
}

// The document of the problem's refutation under the options, made in a
// child (one proof attempt per process) given a minute; empty when the
// child finds none.
std::string refutationDocument(const std::string& path, const std::vector<std::pair<std::string, std::string>>& opts) {
  std::string out = SaturationTestSupport::forked([&]() -> std::string {
    alarm(60);
    for (const auto& o : opts) {
      Lib::globalContext.options->setByLongName(o.first, o.second);
    }
    bool conjectureSeen = false;
    Kernel::UnitList* units = Shell::TptpParser::parseFile(path, conjectureSeen);
    Lib::Stack<Clause*> clauses;
    Kernel::ClauseIterator it = clausesOf(clauses, units);
    Saturation::SaturationRun::runOnClauses(it);
    Unit* refutation = Lib::globalContext.statistics->refutation;
    if (!refutation) {
      return "";
    }
    LatexProofPrinter printer;
    return "OK" + printer.refutationToString(refutation);
  });
  return out.compare(0, 2, "OK") == 0 ? out.substr(2) : "";
}

// Refutations of bench cnf problems found by the saturation loop, with and
// without propositional parts, compile. With the default options the last
// two split clauses and merge versions, and one names BDD nodes.
TEST(LatexCompileTest, RefutationsOfBenchProblemsCompile) {
  const std::string bench = std::string(TALVORO_BENCH_DIR) + "/problems/";
  if (access(bench.c_str(), R_OK) != 0) {
    GTEST_SKIP() << "no bench folder";
  }
  const std::vector<std::pair<std::string, std::string>> configurations[] = {
      {},
      {{"splitting", "off"}, {"propositional_to_bdd", "off"}},
  };
  int compiled = 0;
  bool sawParts = false;
  bool sawDefinitions = false;
  for (const char* problem : {"HEN007-3.p", "LCL175-3.p", "PUZ019-1.p", "SYN181-1.p"}) {
    for (const auto& configuration : configurations) {
      std::string document = refutationDocument(bench + problem, configuration);
      if (document.empty()) {
        continue;
      }
      sawParts = sawParts || hasVersionLabel(document);
      sawDefinitions = sawDefinitions || document.find("\\section{BDD Definitions}") != std::string::npos;
      expectCompiles(document, problem);
      compiled++;
    }
  }
  std::cout << compiled << " documents of bench refutations checked"
            << (havePdflatex() ? " and compiled" : "") << "\n";
  EXPECT_GE(compiled, 4);
  EXPECT_TRUE(sawParts) << "no document had a version of a clause";
  EXPECT_TRUE(sawDefinitions) << "no document named a BDD node";
}

} // namespace
