/*
 * Checks the SMT benchmark reader by turning what it builds, or the error it reports, into one
 * line of text. read runs lexer and parser on an input, walks the linked lists of the benchmark
 * and prints terms and formulas through termText and formulaText, then destroys the benchmark. The
 * tests compare these lines with tables of valid and invalid inputs, and the last one also tries a
 * zero byte and very deep nesting.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Shell/SMTLexer.hpp"
#include "Shell/SmtBenchmarkParser.hpp"
#include "Shell/TptpTestSupport.hpp"

using Shell::SmtBenchmarkParser;

namespace {

typedef SmtBenchmarkParser::Formula Formula;
typedef SmtBenchmarkParser::Term Term;

// Writes a term in prefix form, so "(- x y)" reads "-(x,y)". Annotations follow the closing
// parenthesis by name alone: "(7 :weight {1})" gives "7 :weight", without the value.
std::string termText(const Term* t) {
  std::string out = t->text;
  if (t->arguments) {
    out += "(";
    for (const Term* a = t->arguments; a; a = a->next) {
      out += (a == t->arguments ? "" : ",") + termText(a);
    }
    out += ")";
  }
  for (const SmtBenchmarkParser::Attribute* a = t->annotations; a; a = a->next) {
    out += " " + a->name;
  }
  return out;
}

std::string formulaText(const Formula* f) {
  // Indexed by f->kind, so the order must follow that of the kind enumerators. The first entry
  // just holds its place, because atoms return before the lookup.
  static const char* const NAMES[] = {"atom", "not", "and", "or", "implies", "iff", "xor"};
  if (f->kind == Formula::ATOM) {
    std::string out = "atom " + f->atom->predicate + "(";
    for (const Term* a = f->atom->arguments; a; a = a->next) {
      // The pointer comparison finds the first argument, which gets no comma. An atom without
      // arguments still prints its parentheses, as in "p()".
      out += (a == f->atom->arguments ? "" : ",") + termText(a);
    }
    return out + ")";
  }
  std::string out = std::string(NAMES[f->kind]) + "(";
  for (const Formula* c = f->first; c; c = c->next) {
    out += (c == f->first ? "" : ", ") + formulaText(c);
  }
  return out + ")";
}

// A summary of the benchmark, or the report of the error.
std::string read(const std::string& text) {
  std::string out;
  // The lambda fills out by reference while reportOf turns an exception into text. When parsing
  // throws, the rest of the lambda is skipped and the report is returned in place of the summary.
  std::string report = TptpTestSupport::reportOf([&] {
    std::istringstream input(text);
    Shell::SMTLexer lexer(input);
    SmtBenchmarkParser parser(lexer);
    SmtBenchmarkParser::Benchmark* b = parser.parseBenchmark();
    // Logic and status are printed as numbers: -1 stands for no logic given, and a missing status
    // prints 2, the same as "unknown".
    out = b->name + " logic " + std::to_string(b->logic) + " status " + std::to_string(b->status) + " funs";
    for (auto* f = b->functions; f; f = f->next) {
      out += " " + f->name;
    }
    out += " preds";
    for (auto* p = b->predicates; p; p = p->next) {
      out += " " + p->name;
    }
    for (auto* a = b->attributes; a; a = a->next) {
      out += " " + a->name + "{" + a->value + "}";
    }
    out += b->formula ? " formula " + formulaText(b->formula) : " no formula";
    // Reached once everything needed has been copied into out, since the names and formulas belong
    // to the benchmark.
    SmtBenchmarkParser::destroy(b);
  });
  return report == "<no error>" ? out : report;
}

} // namespace

TEST(SmtBenchmarkParserTest, Benchmarks) {
  struct Case {
    const char* input;
    const char* summary;
  };
  // Declarations come out latest first, so x and y are listed as "y x", whereas formula arguments
  // keep their order. A repeated :formula replaces the earlier one, and connectives are taken with
  // any number of arguments shown here, even "(or)" with none. In user values "\}" loses its
  // backslash, but "\\" and "\d" stay as written.
  const Case cases[] = {
      {"(benchmark b :logic QF_RDL :extrafuns ((x Real) (y Real)) "
       ":formula (and (< (- x y) 2) (not (= x y))) :status sat)",
       "b logic 0 status 0 funs y x preds formula and(atom <(-(x,y),2), not(atom =(x,y)))"},
      {"(benchmark b :source { some text } :extrapreds ((p) (q)) ; comment\n :status unknown)",
       "b logic -1 status 2 funs preds q p :source{ some text } no formula"},
      {"(benchmark b :formula (p (3.5) (7 :weight {1}) (f x :named n)))",
       "b logic -1 status 2 funs preds formula atom p(3.5,7 :weight,f(x) :named)"},
      // user values are free text, which may run over several lines
      {"(benchmark b :source {one\n\ttwo})", "b logic -1 status 2 funs preds :source{one\n\ttwo} no formula"},
      {"(benchmark b :notice {a\\}b\\\\c\\d} :status unsat)", "b logic -1 status 1 funs preds :notice{a}b\\\\c\\d} no formula"},
      {"(benchmark b :formula (or) :formula (xor (iff (implies (p) (q)))))",
       "b logic -1 status 2 funs preds formula xor(iff(implies(atom p(), atom q())))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.summary, read(c.input)) << c.input;
  }
}

TEST(SmtBenchmarkParserTest, Errors) {
  struct Case {
    const char* input;
    const char* report;
  };
  const Case cases[] = {
      {"(benchmark b :logic QF_LIA)", "Parser exception: unknown logic: 'QF_LIA' in line 1 at QF_LIA"},
      {".", "Lexer exception: illegal character . in line 1"},
      {"(benchmark b :source {abc", "Lexer exception: file ended while reading user value at end of input"},
      {"(bench b)", "Parser exception: keyword 'benchmark' expected in line 1 at bench"},
      {"(benchmark (b))", "Parser exception: benchmark name expected in line 1 at ("},
      {"(benchmark b status)", "Parser exception: <attribute> expected in line 1 at status"},
      {"(benchmark b :extrafuns ((f Real Real)))",
       "Parser exception: complex function declarations not implemented in line 1 at Real"},
      {"(benchmark b :extrafuns ((x Int)))", "Parser exception: unknown sort: 'Int' in line 1 at Int"},
      {"(benchmark b :extrapreds ((p q)))",
       "Parser exception: complex predicate declarations not implemented in line 1 at q"},
      {"(benchmark b :status maybe)", "Parser exception: unknown status: 'maybe' in line 1 at maybe"},
      {"(benchmark b :notes {x})", "Parser exception: not implemented in line 1 at :notes"},
      {"(benchmark b :formula (if_then_else (p) (q) (r)))",
       "Parser exception: if-then-else formulas are not supported in line 1 at if_then_else"},
      {"(benchmark b :formula ((p)))", "Parser exception: connective or predicate name expected in line 1 at ("},
      {"(benchmark b :formula (p (:x)))", "Parser exception: beginning of term expected in line 1 at :x"},
      {"(benchmark b :formula (p x", "Parser exception: term expected in line 1 at "},
      {"(benchmark b :formula (p x;c\n))", "Lexer exception: illegal character ; in line 1"},
      {"(benchmark b\n\n:formula (p $))", "Lexer exception: illegal character $ in line 3"},
      // a character that is not printable is shown by its code
      {"(benchmark b :formula (p \x01))", "Lexer exception: illegal character \\x01 in line 1"},
      {"(benchmark b :formula (p\x7f))", "Lexer exception: illegal character \\x7f in line 1"},
      {"(benchmark b :formula (p x\xc3\xa9))", "Lexer exception: illegal character \\xc3 in line 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.report, read(c.input)) << c.input;
  }
  // The explicit length of 14 keeps the zero byte and the parenthesis after it; built from the
  // literal alone, the string would end at "b".
  EXPECT_EQ("Lexer exception: illegal character \\x00 in line 1", read(std::string("(benchmark b\0)", 14)));
  std::string deep = "(benchmark b :formula ";
  // Unlike the Simplify reader, this one limits nesting: 2000 levels must end in a parser error,
  // not exhaust the stack.
  for (int i = 0; i < 2000; i++) {
    deep += "(not ";
  }
  deep += "(p)" + std::string(2000, ')') + ")";
  // Compares just the start of the report, so the depth at which the parser gives up is left open.
  EXPECT_EQ(0u, read(deep).find("Parser exception: nesting too deep"));
}
