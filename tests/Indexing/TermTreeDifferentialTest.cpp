// The term substitution tree against brute-force unification and matching
// over random terms, through thousands of random insertions and removals:
// the answers as a multiset, the place of the variable entries among them,
// and every answer's substitution.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/TermSubstitutionTree.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace TermTestSupport;
using Indexing::ResultSubstitution;
using Indexing::TermQueryResult;
using Indexing::TermQueryResultIterator;
using Indexing::TermSubstitutionTree;

namespace {

enum class Kind { UNIFICATIONS, GENERALIZATIONS, INSTANCES };

const char* kindName(Kind k) {
  switch (k) {
  case Kind::UNIFICATIONS:
    return "unifications";
  case Kind::GENERALIZATIONS:
    return "generalizations";
  case Kind::INSTANCES:
    return "instances";
  }
  return "";
}

// ------------------------------------------------------------ brute force

// Robinson unification with occurs check over two variable name spaces
// (side 0 the query, side 1 the entry).
class Unifier {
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
  using Key = std::pair<unsigned, int>;

  Sided walk(TermList t, int side) {
    while (t.isVar()) {
      auto found = _bindings.find(Key(t.var(), side));
      if (found == _bindings.end()) {
        break;
      }
      t = found->second.first;
      side = found->second.second;
    }
    return Sided(t, side);
  }

  bool occurs(const Sided& v, TermList t, int side) {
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
    _bindings[Key(v.first.var(), v.second)] = t;
    return true;
  }

  std::map<Key, Sided> _bindings;
};

// Whether some substitution of base's variables turns base into instance,
// whose variables count as constants.
bool matches(TermList base, TermList instance, std::map<unsigned, TermList>& bindings) {
  if (base.isVar()) {
    auto found = bindings.find(base.var());
    if (found != bindings.end()) {
      return found->second == instance;
    }
    bindings[base.var()] = instance;
    return true;
  }
  if (!instance.isTerm() || instance.term()->functor() != base.term()->functor()) {
    return false;
  }
  for (unsigned i = 0; i < base.term()->arity(); i++) {
    if (!matches(*base.term()->nthArgument(i), *instance.term()->nthArgument(i), bindings)) {
      return false;
    }
  }
  return true;
}

bool meets(Kind kind, TermList query, TermList entry) {
  std::map<unsigned, TermList> bindings;
  switch (kind) {
  case Kind::UNIFICATIONS:
    return Unifier().unify(query, 0, entry, 1);
  case Kind::GENERALIZATIONS:
    return matches(entry, query, bindings);
  case Kind::INSTANCES:
    return matches(query, entry, bindings);
  }
  return false;
}

// Whether the answer's substitution makes query and entry meet as the
// query kind says, applied the way the engines apply it.
bool substitutionMeets(Kind kind, ResultSubstitution& s, TermList query, TermList entry) {
  switch (kind) {
  case Kind::UNIFICATIONS:
    return s.applyToQuery(query) == s.applyToResult(entry);
  case Kind::GENERALIZATIONS:
    return s.applyToBoundResult(entry) == (s.isIdentityOnQueryWhenResultBound() ? query : s.applyToQuery(query));
  case Kind::INSTANCES:
    return s.applyToBoundQuery(query) == (s.isIdentityOnResultWhenQueryBound() ? entry : s.applyToResult(entry));
  }
  return false;
}

// ------------------------------------------------------------ the run

struct Entry {
  TermList term;
  Literal* literal;
  bool operator<(const Entry& o) const {
    return term.content() != o.term.content() ? term.content() < o.term.content() : literal < o.literal;
  }
  bool operator==(const Entry& o) const { return term == o.term && literal == o.literal; }
};

using Entries = std::vector<Entry>;

std::string show(const Entries& es) {
  std::string s;
  for (const Entry& e : es) {
    s += e.term.toString() + "@" + e.literal->toString() + " ";
  }
  return s;
}

class RandomTerms {
public:
  explicit RandomTerms(unsigned seed) : _rng(seed) {}

  // A term over f/2, g/1, a, b and X0..X3 of depth at most depth.
  TermList term(int depth) {
    unsigned pick = below(depth == 0 ? 3 : 6);
    switch (pick) {
    case 0:
      return var(below(4));
    case 1:
      return app("a");
    case 2:
      return app("b");
    case 3:
      return app("g", {term(depth - 1)});
    default: {
      TermList x = term(depth - 1);
      TermList y = term(depth - 1);
      return app("f", {x, y});
    }
    }
  }

  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(_rng); }

private:
  std::mt19937 _rng;
};

class DifferentialRun {
public:
  DifferentialRun() : _terms(20240611u) {
    // Tags of different weights, so that skip-list entries order by them.
    _tags = {lit(true, "p", {app("a")}), lit(true, "p", {app("f", {app("a"), app("b")})}),
             lit(false, "q", {var(0), app("b")})};
  }

  void step() {
    bool insert = _stored.empty() || _terms.below(100) < (_stored.size() < 120 ? 65u : 40u);
    if (insert) {
      Entry e{_terms.term(static_cast<int>(_terms.below(4))), _tags[_terms.below(3)]};
      _tree.insert(e.term, e.literal, nullptr);
      _stored.push_back(e);
      return;
    }
    size_t i = _terms.below(static_cast<unsigned>(_stored.size()));
    Entry e = _stored[i];
    _stored[i] = _stored.back();
    _stored.pop_back();
    _tree.remove(e.term, e.literal, nullptr);
  }

  TermList randomQuery() { return _terms.term(static_cast<int>(_terms.below(4))); }

  // Compares one query with brute force; false after the first difference.
  bool check(Kind kind, TermList query, bool withSubstitutions) {
    std::string what = std::string(kindName(kind)) + " of " + query.toString() +
                       (withSubstitutions ? " with substitutions" : "");
    Entries expected;
    for (const Entry& e : _stored) {
      if (meets(kind, query, e.term)) {
        expected.push_back(e);
      }
    }
    Entries found;
    bool treeAnswerSeen = false;
    bool variableEntrySeen = false;
    TermQueryResultIterator it = answers(kind, query, withSubstitutions);
    while (it.hasNext()) {
      TermQueryResult r = it.next();
      found.push_back(Entry{r.term, r.literal});
      if (r.clause != nullptr) {
        ADD_FAILURE() << what << ": answer with a clause";
        return false;
      }
      // A compound query answers the variable entries first, a variable
      // query answers them last.
      bool variableEntry = r.term.isVar();
      if (query.isVar() ? !variableEntry && variableEntrySeen : variableEntry && treeAnswerSeen) {
        ADD_FAILURE() << what << ": answer out of place at " << r.term.toString();
        return false;
      }
      variableEntrySeen = variableEntrySeen || variableEntry;
      treeAnswerSeen = treeAnswerSeen || !variableEntry;
      if (!withSubstitutions) {
        if (!r.substitution.isEmpty()) {
          ADD_FAILURE() << what << ": a substitution that was not asked for";
          return false;
        }
        continue;
      }
      if (r.substitution.isEmpty() || !substitutionMeets(kind, *r.substitution, query, r.term)) {
        ADD_FAILURE() << what << ": the substitution does not relate it to " << r.term.toString();
        return false;
      }
    }
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    if (expected != found) {
      ADD_FAILURE() << what << "\n expected " << show(expected) << "\n found    " << show(found);
      return false;
    }
    return true;
  }

  size_t size() const { return _stored.size(); }

  void removeAll() {
    while (!_stored.empty()) {
      Entry e = _stored.back();
      _stored.pop_back();
      _tree.remove(e.term, e.literal, nullptr);
    }
  }

  TermSubstitutionTree& tree() { return _tree; }

private:
  TermQueryResultIterator answers(Kind kind, TermList query, bool withSubstitutions) {
    switch (kind) {
    case Kind::UNIFICATIONS:
      return _tree.getUnifications(query, withSubstitutions);
    case Kind::GENERALIZATIONS:
      return _tree.getGeneralizations(query, withSubstitutions);
    case Kind::INSTANCES:
      return _tree.getInstances(query, withSubstitutions);
    }
    return TermQueryResultIterator::getEmpty();
  }

  RandomTerms _terms;
  std::vector<Literal*> _tags;
  TermSubstitutionTree _tree;
  Entries _stored;
};

} // namespace

TEST(TermTreeDifferentialTest, RandomInsertionsRemovalsAndQueries) {
  DifferentialRun run;
  size_t largest = 0;
  int checks = 0;
  for (int round = 0; round < 100; round++) {
    for (int i = 0; i < 40; i++) {
      run.step();
    }
    largest = std::max(largest, run.size());
    for (int q = 0; q < 8; q++) {
      TermList query = run.randomQuery();
      for (Kind kind : {Kind::UNIFICATIONS, Kind::GENERALIZATIONS, Kind::INSTANCES}) {
        for (bool withSubstitutions : {false, true}) {
          ASSERT_TRUE(run.check(kind, query, withSubstitutions)) << "round " << round;
          checks++;
        }
      }
    }
  }
  // The run must have grown the tree well past the small-node limits.
  EXPECT_GT(largest, 60u);
  EXPECT_EQ(4800, checks);

  run.removeAll();
  EXPECT_FALSE(run.tree().getUnifications(var(0), false).hasNext());
  EXPECT_FALSE(run.tree().generalizationExists(var(0)));
}
