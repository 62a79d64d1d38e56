/*
 * Parses a benchmark by recursive descent, one token ahead, into linked records owned by the
 * Benchmark. parseBenchmark dispatches on each attribute name; formulas call themselves for the
 * children of connectives and parseTermList for the arguments of atoms. Each level that builds a
 * list or tree frees its own part when an error passes through, and parseBenchmark frees all that
 * was already attached. Formulas and terms share one nesting counter, which bounds the recursion.
 * Freeing works with explicit stacks instead.
 */
#include "Shell/SmtBenchmarkParser.hpp"

#include "Lib/Stack.hpp"
#include "Shell/ParserException.hpp"

namespace Shell {

namespace {

// Undoes one enterNesting when the parse function is left, by return or by exception. It is
// created only after enterNesting has succeeded.
struct NestingGuard {
  int& depth;
  ~NestingGuard() { depth--; }
};

void destroyAttributes(SmtBenchmarkParser::Attribute* a) {
  while (a) {
    SmtBenchmarkParser::Attribute* next = a->next;
    delete a;
    a = next;
  }
}

// Frees a term, its later siblings and everything below them. Both links are pushed before the
// record is deleted, and the explicit stack keeps a long sibling list from costing a call per
// element. Null is accepted.
void destroyTerms(SmtBenchmarkParser::Term* root) {
  Lib::Stack<SmtBenchmarkParser::Term*> todo(8);
  if (root) {
    todo.push(root);
  }
  while (todo.isNonEmpty()) {
    SmtBenchmarkParser::Term* t = todo.pop();
    if (t->next) {
      todo.push(t->next);
    }
    if (t->arguments) {
      todo.push(t->arguments);
    }
    destroyAttributes(t->annotations);
    delete t;
  }
}

// Works like destroyTerms, with the children of a connective under first; an atom's arguments are
// handed to destroyTerms before the atom itself goes.
void destroyFormulas(SmtBenchmarkParser::Formula* root) {
  Lib::Stack<SmtBenchmarkParser::Formula*> todo(8);
  if (root) {
    todo.push(root);
  }
  while (todo.isNonEmpty()) {
    SmtBenchmarkParser::Formula* f = todo.pop();
    if (f->next) {
      todo.push(f->next);
    }
    if (f->first) {
      todo.push(f->first);
    }
    if (f->atom) {
      destroyTerms(f->atom->arguments);
      delete f->atom;
    }
    delete f;
  }
}

} // namespace

void SmtBenchmarkParser::enterNesting() {
  // Counts first, then compares: level 1000 is still accepted and level 1001 throws.
  if (++_nesting > MAX_NESTING) {
    throwError("nesting too deep");
  }
}

// Checks the token but leaves it current, so the caller reads its text and then calls popToken
// itself.
Token& SmtBenchmarkParser::expect(TokenType type, const std::string& message) {
  expectToken(type, message);
  return currentToken();
}

SmtBenchmarkParser::Benchmark* SmtBenchmarkParser::parseBenchmark() {
  consumeToken(TT_LPAR);
  expectToken(TT_NAME);
  expectKeyword("benchmark");
  popToken();
  std::string name = expect(TT_NAME, "benchmark name expected").text;
  Benchmark* benchmark = new Benchmark;
  benchmark->name = name;
  popToken();
  // From here on an error frees the benchmark with everything linked into it, then passes on to
  // the caller.
  try {
    while (currentToken().type != TT_RPAR) {
      std::string attribute = expect(TT_ATTRIBUTE, "<attribute> expected").text;
      if (attribute == ":logic") {
        popToken();
        Token& logic = expect(TT_NAME, "logic name expected");
        if (logic.text != "QF_RDL") {
          throwError("unknown logic: '" + logic.text + "'");
        }
        benchmark->logic = 0;
        popToken();
      } else if (attribute == ":assumption" || attribute == ":extrasorts" || attribute == ":notes") {
        throwError("not implemented");
      } else if (attribute == ":formula") {
        popToken();
        destroyFormulas(benchmark->formula);
        // The field must be null while the new formula is parsed: if parseFormula throws, destroy
        // would otherwise free the old formula a second time. A repeated :formula thus replaces
        // the earlier one.
        benchmark->formula = nullptr;
        benchmark->formula = parseFormula();
      } else if (attribute == ":extrafuns") {
        popToken();
        parseFunctionDeclarations(benchmark);
      } else if (attribute == ":extrapreds") {
        popToken();
        parsePredicateDeclarations(benchmark);
      } else if (attribute == ":status") {
        popToken();
        Token& status = expect(TT_NAME, "status description expected");
        if (status.text == "sat") {
          benchmark->status = Benchmark::SAT;
        } else if (status.text == "unsat") {
          benchmark->status = Benchmark::UNSAT;
        } else if (status.text == "unknown") {
          benchmark->status = Benchmark::UNKNOWN;
        } else {
          throwError("unknown status: '" + status.text + "'");
        }
        popToken();
      } else {
        // Any other attribute is kept with its optional user value and not interpreted.
        Attribute* a = parseAttribute();
        a->next = benchmark->attributes;
        benchmark->attributes = a;
      }
    }
    popToken();
    // Looks at the token behind the closing parenthesis while still inside the try, so an
    // exception raised here also frees the benchmark.
    currentToken();
  } catch (...) {
    destroy(benchmark);
    throw;
  }
  return benchmark;
}

SmtBenchmarkParser::Attribute* SmtBenchmarkParser::parseAttribute() {
  Attribute* a = new Attribute;
  a->name = currentToken().text;
  popToken();
  if (currentToken().type == TT_USER_VALUE) {
    a->value = currentToken().text;
    popToken();
  }
  return a;
}

void SmtBenchmarkParser::parseFunctionDeclarations(Benchmark* benchmark) {
  consumeToken(TT_LPAR);
  while (currentToken().type == TT_LPAR) {
    popToken();
    FunctionDecl* f = new FunctionDecl;
    f->name = expect(TT_NAME, "function name expected").text;
    // Linked in before the sort is checked, so a later error frees it with the benchmark. For ((x
    // Real) (y Real)) the list ends up as y, x.
    f->next = benchmark->functions;
    benchmark->functions = f;
    popToken();
    Token& sort = expect(TT_NAME, "sort name expected");
    if (sort.text != "Real") {
      throwError("unknown sort: '" + sort.text + "'");
    }
    popToken();
    expect(TT_RPAR, "complex function declarations not implemented");
    popToken();
  }
  expect(TT_RPAR, "function declaration expected");
  popToken();
}

void SmtBenchmarkParser::parsePredicateDeclarations(Benchmark* benchmark) {
  consumeToken(TT_LPAR);
  while (currentToken().type == TT_LPAR) {
    popToken();
    PredicateDecl* p = new PredicateDecl;
    p->name = expect(TT_NAME, "predicate name expected").text;
    // Owned by the benchmark from here on, as with functions. Only a bare name in parentheses is
    // accepted, so a predicate with argument sorts is an error.
    p->next = benchmark->predicates;
    benchmark->predicates = p;
    popToken();
    expect(TT_RPAR, "complex predicate declarations not implemented");
    popToken();
  }
  expect(TT_RPAR, "predicate declaration expected");
  popToken();
}

SmtBenchmarkParser::Formula* SmtBenchmarkParser::parseFormula() {
  enterNesting();
  NestingGuard guard{_nesting};
  consumeToken(TT_LPAR);
  Token& head = currentToken();
  if (head.type != TT_NAME && head.type != TT_ARITH) {
    throwError("connective or predicate name expected");
  }
  // Copied because the text is still needed after popToken has moved on.
  std::string text = head.text;
  if (text == "if_then_else") {
    throwError("if-then-else formulas are not supported");
  }
  popToken();
  Formula* f = new Formula;
  try {
    static const struct {
      const char* word;
      Formula::Kind kind;
    } CONNECTIVES[] = {{"and", Formula::AND},         {"or", Formula::OR},   {"implies", Formula::IMPLIES},
                       {"not", Formula::NOT},         {"xor", Formula::XOR}, {"iff", Formula::IFF}};
    bool connective = false;
    for (const auto& row : CONNECTIVES) {
      if (text == row.word) {
        f->kind = row.kind;
        connective = true;
      }
    }
    if (connective) {
      // Points at the link to fill next, which keeps the children in source order: for (and (p)
      // (q)) first leads to p and p's next to q. Each finished child is already attached when the
      // next one is parsed, so the catch below frees it too.
      Formula** place = &f->first;
      while (currentToken().type != TT_RPAR) {
        *place = parseFormula();
        place = &(*place)->next;
      }
    } else {
      // Whatever is not one of the connective words is taken as a predicate name, without a look
      // at the declarations.
      f->kind = Formula::ATOM;
      f->atom = new Atom;
      f->atom->predicate = text;
      f->atom->arguments = parseTermList();
    }
    consumeToken(TT_RPAR);
  } catch (...) {
    destroyFormulas(f);
    throw;
  }
  return f;
}

// Reads terms up to a closing parenthesis or an attribute and leaves that token to the caller. An
// empty list gives null.
SmtBenchmarkParser::Term* SmtBenchmarkParser::parseTermList() {
  Term* first = nullptr;
  Term** place = &first;
  try {
    while (currentToken().type != TT_RPAR && currentToken().type != TT_ATTRIBUTE) {
      *place = parseTerm();
      place = &(*place)->next;
    }
  } catch (...) {
    destroyTerms(first);
    throw;
  }
  return first;
}

SmtBenchmarkParser::Term* SmtBenchmarkParser::parseTerm() {
  Token& token = currentToken();
  // Maps the token types that can stand alone as a term; for other types it returns false and
  // leaves kind unset.
  auto kindOf = [](TokenType type, Term::Kind& kind) {
    switch (type) {
    case TT_INTEGER:
      kind = Term::INTEGER;
      return true;
    case TT_REAL:
      kind = Term::REAL;
      return true;
    case TT_NAME:
      kind = Term::NAME;
      return true;
    default:
      return false;
    }
  };
  Term::Kind kind;
  if (kindOf(token.type, kind)) {
    Term* t = new Term;
    t->kind = kind;
    t->text = token.text;
    popToken();
    return t;
  }
  if (token.type != TT_LPAR) {
    throwError("term expected");
  }
  // Only a parenthesised term counts as a level; a bare number or name has returned above.
  enterNesting();
  NestingGuard guard{_nesting};
  popToken();
  Token& head = currentToken();
  if (!kindOf(head.type, kind)) {
    if (head.type != TT_ARITH) {
      throwError("beginning of term expected");
    }
    kind = Term::OPERATOR;
  }
  Term* t = new Term;
  t->kind = kind;
  t->text = head.text;
  popToken();
  try {
    // A number in parentheses takes no arguments, only annotations.
    if (kind == Term::NAME || kind == Term::OPERATOR) {
      t->arguments = parseTermList();
    }
    while (currentToken().type == TT_ATTRIBUTE) {
      Attribute* a = parseAttribute();
      a->next = t->annotations;
      t->annotations = a;
    }
    // The closing parenthesis, taken without a check of its type.
    popToken();
  } catch (...) {
    destroyTerms(t);
    throw;
  }
  return t;
}

// Needs a non-null benchmark, though its lists and formula may be empty. Each next link is read
// before its record is deleted.
void SmtBenchmarkParser::destroy(Benchmark* benchmark) {
  for (FunctionDecl* f = benchmark->functions; f;) {
    FunctionDecl* next = f->next;
    delete f;
    f = next;
  }
  for (PredicateDecl* p = benchmark->predicates; p;) {
    PredicateDecl* next = p->next;
    delete p;
    p = next;
  }
  destroyAttributes(benchmark->attributes);
  destroyFormulas(benchmark->formula);
  delete benchmark;
}

} // namespace Shell
