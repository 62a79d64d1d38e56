#ifndef TESTS_INDEXING_INDEXING_TEST_SUPPORT_HPP
#define TESTS_INDEXING_INDEXING_TEST_SUPPORT_HPP

// What the index tests share: builders over the small signature f, g, a, b,
// c most of them use, the answers of a query collected and ordered,
// brute-force unification and matching to check retrievals against, random
// terms over f/2, g/1, a and b, and a fixture that owns the clauses its
// test makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/QueryResults.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"

namespace IndexingTestSupport {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

using Terms = std::vector<TermList>;
// An indexed literal with its clause, as a literal index answers it.
using LiteralEntry = std::pair<Literal*, Clause*>;
using LiteralEntries = std::vector<LiteralEntry>;

// ---------------------------------------------------------------- builders

inline TermList f(TermList x) { return TermTestSupport::app("f", {x}); }
inline TermList f(TermList x, TermList y) { return TermTestSupport::app("f", {x, y}); }
inline TermList g(TermList x) { return TermTestSupport::app("g", {x}); }
inline TermList a() { return TermTestSupport::app("a"); }
inline TermList b() { return TermTestSupport::app("b"); }
inline TermList c() { return TermTestSupport::app("c"); }

// The binary term t = f(x, y) turned into f(y, x): what a reversed query
// asks for.
inline TermList swapped(TermList t) { return f(*t.term()->nthArgument(1), *t.term()->nthArgument(0)); }

// ---------------------------------------------------------------- answers

// In an order of their own, for comparing answers as multisets.
inline Terms sorted(Terms ts) {
  std::sort(ts.begin(), ts.end(), [](TermList x, TermList y) { return x.content() < y.content(); });
  return ts;
}
inline LiteralEntries sorted(LiteralEntries es) {
  std::sort(es.begin(), es.end());
  return es;
}

// The literals and clauses of every answer, in the order they came.
inline LiteralEntries drain(Indexing::SLQueryResultIterator it) {
  LiteralEntries found;
  while (it.hasNext()) {
    Indexing::SLQueryResult r = it.next();
    found.push_back({r.literal, r.clause});
  }
  return found;
}

// ---------------------------------------------------------------- brute force

using Binding = std::map<unsigned, TermList>;

// Extends b so that pattern instantiated by it is instance; the instance's
// variables count as constants. b is left changed on failure.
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

// Whether some substitution of pattern's variables turns it into instance.
inline bool matches(TermList pattern, TermList instance) {
  Binding b;
  return matchTerms(pattern, instance, b);
}

// Robinson unification with occurs check over two variable name spaces,
// side 0 for the query and side 1 for the entry; the bindings are
// triangular and grow over successive calls, so that argument lists unify
// pair by pair. Recursive: for the small terms of the tests.
class SidedUnifier {
public:
  using Sided = std::pair<TermList, int>;

  bool unify(TermList s, int ss, TermList t, int ts) {
    Sided x = walk(s, ss);
    Sided y = walk(t, ts);
    if (x.first.isVar() && y.first.isVar() && x == y) {
      return true;
    }
    if (x.first.isVar()) {
      return bind(x, y);
    }
    if (y.first.isVar()) {
      return bind(y, x);
    }
    Term* p = x.first.term();
    Term* q = y.first.term();
    if (p->functor() != q->functor()) {
      return false;
    }
    for (unsigned i = 0; i < p->arity(); i++) {
      if (!unify(*p->nthArgument(i), x.second, *q->nthArgument(i), y.second)) {
        return false;
      }
    }
    return true;
  }

private:
  using Key = std::pair<int, unsigned>;

  Sided walk(TermList t, int side) const {
    while (t.isVar()) {
      auto found = _bindings.find(Key(side, t.var()));
      if (found == _bindings.end()) {
        break;
      }
      t = found->second.first;
      side = found->second.second;
    }
    return Sided(t, side);
  }

  bool occurs(const Sided& v, TermList t, int side) const {
    Sided w = walk(t, side);
    if (w.first.isVar()) {
      return w == v;
    }
    Term* u = w.first.term();
    for (unsigned i = 0; i < u->arity(); i++) {
      if (occurs(v, *u->nthArgument(i), w.second)) {
        return true;
      }
    }
    return false;
  }

  bool bind(const Sided& v, const Sided& t) {
    if (occurs(v, t.first, t.second)) {
      return false;
    }
    _bindings[Key(v.second, v.first.var())] = t;
    return true;
  }

  std::map<Key, Sided> _bindings;
};

enum class QueryKind { UNIFICATIONS, GENERALIZATIONS, INSTANCES, VARIANTS };

inline const char* kindName(QueryKind kind) {
  switch (kind) {
  case QueryKind::UNIFICATIONS:
    return "unifications";
  case QueryKind::GENERALIZATIONS:
    return "generalizations";
  case QueryKind::INSTANCES:
    return "instances";
  case QueryKind::VARIANTS:
    return "variants";
  }
  return "";
}

// Whether an entry with the arguments entry answers a query of this kind
// with the arguments query, position by position under one substitution:
// unifiable with the variables of the two apart, the entry a generalisation
// or an instance of the query, or both (a variant). In matching, the
// variables of the side matched onto count as constants.
inline bool related(QueryKind kind, const Terms& query, const Terms& entry) {
  if (kind == QueryKind::UNIFICATIONS) {
    SidedUnifier u;
    for (size_t i = 0; i < query.size(); i++) {
      if (!u.unify(query[i], 0, entry[i], 1)) {
        return false;
      }
    }
    return true;
  }
  Binding up, down;
  bool entryGeneralises = true, queryGeneralises = true;
  for (size_t i = 0; i < query.size(); i++) {
    entryGeneralises = entryGeneralises && matchTerms(entry[i], query[i], up);
    queryGeneralises = queryGeneralises && matchTerms(query[i], entry[i], down);
  }
  switch (kind) {
  case QueryKind::GENERALIZATIONS:
    return entryGeneralises;
  case QueryKind::INSTANCES:
    return queryGeneralises;
  default:
    return entryGeneralises && queryGeneralises;
  }
}

inline bool related(QueryKind kind, TermList query, TermList entry) {
  return related(kind, Terms{query}, Terms{entry});
}

// The retrieval of this kind from a literal index structure.
inline Indexing::SLQueryResultIterator ask(Indexing::LiteralIndexingStructure& is, QueryKind kind, Literal* query,
                                           bool complementary, bool withSubstitutions) {
  switch (kind) {
  case QueryKind::UNIFICATIONS:
    return is.getUnifications(query, complementary, withSubstitutions);
  case QueryKind::GENERALIZATIONS:
    return is.getGeneralizations(query, complementary, withSubstitutions);
  case QueryKind::INSTANCES:
    return is.getInstances(query, complementary, withSubstitutions);
  case QueryKind::VARIANTS:
    break;
  }
  return is.getVariants(query, complementary, withSubstitutions);
}

// ---------------------------------------------------------------- random terms

// How random terms are drawn: the variables are X0..X(variables-1), and
// the weights say how often each variable, a, b, g(...) and f(..., ...) is
// taken at one position. At the depth limit only a variable, a or b is
// taken, by the same weights.
struct TermMix {
  unsigned variables;
  unsigned variableWeight;
  unsigned aWeight;
  unsigned bWeight;
  unsigned gWeight;
  unsigned fWeight;
};

// Random terms over f/2, g/1, a and b from a seeded generator, which also
// serves the other random choices of a test. Each position takes one draw
// over a, b, the variables, g and f in this order, weighted as the mix
// says.
class RandomTerms {
public:
  explicit RandomTerms(unsigned seed) : _random(seed) {}

  std::mt19937& engine() { return _random; }
  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(_random); }

  // A term of at most depth nested symbols.
  TermList term(const TermMix& mix, unsigned depth) { return draw(mix, depth, mix.variableWeight); }

  // A term of at most depth nested symbols with a symbol on top, chosen by
  // the weights of a, b, g and f.
  TermList compound(const TermMix& mix, unsigned depth) { return draw(mix, depth, 0); }

private:
  TermList draw(const TermMix& mix, unsigned depth, unsigned variableWeight) {
    unsigned variablesWeight = mix.variables * variableWeight;
    unsigned gWeight = depth == 0 ? 0 : mix.gWeight;
    unsigned fWeight = depth == 0 ? 0 : mix.fWeight;
    unsigned roll = below(mix.aWeight + mix.bWeight + variablesWeight + gWeight + fWeight);
    if (roll < mix.aWeight) {
      return a();
    }
    roll -= mix.aWeight;
    if (roll < mix.bWeight) {
      return b();
    }
    roll -= mix.bWeight;
    if (roll < variablesWeight) {
      return TermTestSupport::var(roll / variableWeight);
    }
    roll -= variablesWeight;
    if (roll < gWeight) {
      return g(term(mix, depth - 1));
    }
    // The arguments in a fixed order, whatever the compiler's order of
    // evaluating call arguments.
    TermList x = term(mix, depth - 1);
    TermList y = term(mix, depth - 1);
    return f(x, y);
  }

  std::mt19937 _random;
};

// ---------------------------------------------------------------- fixture

// A test with a signature of its own (symbol numbers are those it
// declares) that frees the clauses it makes before the signature goes.
class ClauseOwningTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void TearDown() override {
    for (Clause* c : _owned) {
      ClauseTestSupport::discard(c);
    }
    _owned.clear();
    FreshSignatureTest::TearDown();
  }

  // c, freed after the test.
  Clause* own(Clause* c) {
    _owned.push_back(c);
    return c;
  }

  // An input clause of the literals with the first `selected` of them
  // selected, freed after the test.
  Clause* clause(std::initializer_list<Literal*> literals, unsigned selected = 0) {
    Clause* c = own(ClauseTestSupport::clause(literals));
    c->setSelected(selected);
    return c;
  }

private:
  std::vector<Clause*> _owned;
};

} // namespace IndexingTestSupport

#endif
