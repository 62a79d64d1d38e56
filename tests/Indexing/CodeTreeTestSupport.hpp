#ifndef TESTS_INDEXING_CODE_TREE_TEST_SUPPORT_HPP
#define TESTS_INDEXING_CODE_TREE_TEST_SUPPORT_HPP

// Random terms and literals over a small signature, and a plain one-sided
// matcher to check the code trees against.

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"

namespace CodeTreeTestSupport {

using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

using Binding = std::map<unsigned, TermList>;

// Extends b so that pattern instantiated by it is instance; the query's
// variables are constants. b is left changed on failure.
inline bool matchTerms(TermList pattern, TermList instance, Binding& b) {
  std::vector<std::pair<TermList, TermList>> todo{{pattern, instance}};
  while (!todo.empty()) {
    auto [p, i] = todo.back();
    todo.pop_back();
    if (p.isVar()) {
      auto found = b.find(p.var());
      if (found == b.end()) {
        b.emplace(p.var(), i);
      } else if (found->second != i) {
        return false;
      }
      continue;
    }
    if (!i.isTerm() || p.term()->functor() != i.term()->functor()) {
      return false;
    }
    for (unsigned k = 0; k < p.term()->arity(); k++) {
      todo.emplace_back(*p.term()->nthArgument(k), *i.term()->nthArgument(k));
    }
  }
  return true;
}

// pattern matches instance with the same header; `swapped` exchanges the
// two arguments of instance first.
inline bool matchLiterals(Literal* pattern, Literal* instance, bool swapped, Binding& b) {
  if (pattern->header() != instance->header()) {
    return false;
  }
  unsigned n = pattern->arity();
  for (unsigned k = 0; k < n; k++) {
    unsigned j = swapped ? n - 1 - k : k;
    if (!matchTerms(*pattern->nthArgument(k), *instance->nthArgument(j), b)) {
      return false;
    }
  }
  return true;
}

// The distinct variables of t in order of first occurrence.
inline std::vector<unsigned> variablesInOrder(TermList t) {
  std::vector<unsigned> result;
  std::vector<TermList> todo{t};
  while (!todo.empty()) {
    TermList s = todo.back();
    todo.pop_back();
    if (s.isVar()) {
      bool seen = false;
      for (unsigned v : result) {
        seen |= v == s.var();
      }
      if (!seen) {
        result.push_back(s.var());
      }
      continue;
    }
    for (unsigned k = s.term()->arity(); k-- > 0;) {
      todo.push_back(*s.term()->nthArgument(k));
    }
  }
  return result;
}

// Random shared terms over constants c0..c(constants-1), unary f, binary g
// and ternary h, with variables X0..X(variables-1).
class TermGenerator {
public:
  TermGenerator(unsigned seed, unsigned constants, unsigned variables)
      : _random(seed), _constants(constants), _variables(variables) {}

  std::mt19937& random() { return _random; }
  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(_random); }

  TermList variable() { return TermTestSupport::var(below(_variables)); }
  TermList constant() { return TermTestSupport::app("c" + std::to_string(below(_constants))); }

  // A term of at most the given depth; variables with the given percentage.
  TermList term(unsigned depth, unsigned variablePercent = 25) {
    if (below(100) < variablePercent) {
      return variable();
    }
    if (depth == 0 || below(3) == 0) {
      return constant();
    }
    switch (below(3)) {
    case 0:
      return TermTestSupport::app("f", {term(depth - 1, variablePercent)});
    case 1:
      return TermTestSupport::app("g", {term(depth - 1, variablePercent), term(depth - 1, variablePercent)});
    default:
      return TermTestSupport::app(
          "h", {term(depth - 1, variablePercent), term(depth - 1, variablePercent), constant()});
    }
  }

  // An instance of t: every variable replaced by the same random term or
  // variable.
  TermList instanceOf(TermList t, unsigned depth) {
    TermTestSupport::MapSubstitution s;
    for (unsigned v : variablesInOrder(t)) {
      s.bindings[static_cast<int>(v)] = term(depth, 40);
    }
    if (t.isVar()) {
      return s.bindings[static_cast<int>(t.var())];
    }
    return TermList(t.term()->apply(s));
  }

  // A literal over p/1, q/2, r/0 or equality.
  Literal* literal(unsigned depth, unsigned variablePercent = 25) {
    bool polarity = below(2) == 0;
    switch (below(4)) {
    case 0:
      return TermTestSupport::lit(polarity, "p", {term(depth, variablePercent)});
    case 1:
      return TermTestSupport::lit(polarity, "q", {term(depth, variablePercent), term(depth, variablePercent)});
    case 2:
      return TermTestSupport::lit(polarity, "r");
    default:
      return Literal::createEquality(polarity, term(depth, variablePercent), term(depth, variablePercent));
    }
  }

private:
  std::mt19937 _random;
  unsigned _constants;
  unsigned _variables;
};

} // namespace CodeTreeTestSupport

#endif
