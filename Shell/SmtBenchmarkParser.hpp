#ifndef SHELL_SMT_BENCHMARK_PARSER_HPP
#define SHELL_SMT_BENCHMARK_PARSER_HPP

#include <cstdint>
#include <string>

#include "Shell/TokenParser.hpp"

namespace Shell {

// Reads one SMT-LIB 1 benchmark of the logic QF_RDL into plain records:
// declarations, attributes and one formula; no prover terms are built.
// Lists are linked through each record's next field; declarations and
// attributes are kept newest first. Formulas and terms nested deeper than
// MAX_NESTING fail with "nesting too deep".
class SmtBenchmarkParser : public TokenParser {
public:
  static constexpr int MAX_NESTING = 1000;

  struct Attribute {
    std::string name;   // with its ':'
    std::string value;  // the user value's text, or empty
    Attribute* next = nullptr;
  };

  struct FunctionDecl {
    std::string name;
    int32_t sort = 0;  // 0: Real
    FunctionDecl* next = nullptr;
  };

  struct PredicateDecl {
    std::string name;
    PredicateDecl* next = nullptr;
  };

  struct Term {
    enum Kind : int32_t { INTEGER = 0, REAL = 1, OPERATOR = 2, NAME = 3 };
    Kind kind = INTEGER;
    std::string text;
    Term* arguments = nullptr;
    Term* next = nullptr;
    Attribute* annotations = nullptr;
  };

  struct Atom {
    std::string predicate;
    Term* arguments = nullptr;
  };

  struct Formula {
    enum Kind : int32_t { ATOM = 0, NOT = 1, AND = 2, OR = 3, IMPLIES = 4, IFF = 5, XOR = 6 };
    Kind kind = ATOM;
    Atom* atom = nullptr;      // kind ATOM
    Formula* first = nullptr;  // the first child of a connective
    Formula* next = nullptr;
  };

  struct Benchmark {
    std::string name;
    int32_t logic = -1;  // 0: QF_RDL; -1 until :logic
    enum Status : int32_t { SAT = 0, UNSAT = 1, UNKNOWN = 2 };
    Status status = UNKNOWN;
    FunctionDecl* functions = nullptr;
    PredicateDecl* predicates = nullptr;
    Attribute* attributes = nullptr;
    Formula* formula = nullptr;  // null until :formula
  };

  explicit SmtBenchmarkParser(Lexer& lexer) : TokenParser(lexer), _nesting(0) {}

  Benchmark* parseBenchmark();

  // Frees a benchmark and all its records.
  static void destroy(Benchmark* benchmark);

private:
  Attribute* parseAttribute();
  void parseFunctionDeclarations(Benchmark* benchmark);
  void parsePredicateDeclarations(Benchmark* benchmark);
  Term* parseTerm();
  Term* parseTermList();
  Formula* parseFormula();
  // The current token, which must have the type.
  Token& expect(TokenType type, const std::string& message);
  void enterNesting();

  int _nesting;
};

} // namespace Shell

#endif
