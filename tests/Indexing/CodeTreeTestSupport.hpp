#ifndef TESTS_INDEXING_CODE_TREE_TEST_SUPPORT_HPP
#define TESTS_INDEXING_CODE_TREE_TEST_SUPPORT_HPP

// Random terms, literals and clause instances over a small signature, a
// plain one-sided matcher of literals to check the code trees against, and
// numbered fake addresses for the entries of a tree.

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/TermCodeTree.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"

namespace CodeTreeTestSupport {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

// The plain one-sided matcher is the one all index tests share.
using IndexingTestSupport::Binding;
using IndexingTestSupport::matchTerms;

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

// The fake address of entry number i (of a literal, a clause or leaf
// data): the trees only compare these, never follow them.
template <class T>
T* numbered(unsigned i) {
  return reinterpret_cast<T*>(uintptr_t(16 * (i + 1)));
}
inline unsigned numberOf(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p) / 16 - 1); }

// The numbers, by their clause addresses, of the entries of tree that
// generalise q, sorted.
inline std::vector<unsigned> generalisationNumbers(Indexing::TermCodeTree& tree, TermList q) {
  std::vector<unsigned> found;
  Indexing::CodeTree::Matcher m;
  tree.startMatching(m, q);
  while (Indexing::TermCodeTree::TermEntry* e = Indexing::TermCodeTree::nextMatch(m)) {
    found.push_back(numberOf(e->clause));
  }
  Indexing::TermCodeTree::stopMatching(m);
  std::sort(found.begin(), found.end());
  return found;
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

  // The literals of base under a random instance of its variables X0..:
  // each becomes a fresh variable (one time in four) or a random term of
  // depth at most 1; each literal is complemented one time in
  // complementOneIn.
  std::vector<Literal*> instanceLiterals(Clause* base, unsigned complementOneIn) {
    TermTestSupport::MapSubstitution s;
    for (unsigned v = 0; v < _variables; v++) {
      s.bindings[static_cast<int>(v)] = below(4) == 0 ? TermTestSupport::var(v + _variables) : term(1, 10);
    }
    std::vector<Literal*> literals;
    for (unsigned i = 0; i < base->length(); i++) {
      Literal* l = (*base)[i]->apply(s);
      literals.push_back(below(complementOneIn) == 0 ? Literal::complementary(l) : l);
    }
    return literals;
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
