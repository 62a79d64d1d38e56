// The term substitution tree against brute-force unification and matching
// over random terms, through thousands of random insertions and removals:
// the answers as a multiset, the place of the variable entries among them,
// and every answer's substitution.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/TermSubstitutionTree.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::ResultSubstitution;
using Indexing::TermQueryResult;
using Indexing::TermQueryResultIterator;
using Indexing::TermSubstitutionTree;

namespace {

using Kind = QueryKind;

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
  case Kind::VARIANTS:
    break;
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

// f/2, g/1, a, b and the variables X0..X3; a variable (any of the four)
// as likely as a, b or g, and f twice as likely.
const TermMix MIX{4, 1, 4, 4, 4, 8};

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
      Entry e{_terms.term(MIX, _terms.below(4)), _tags[_terms.below(3)]};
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

  TermList randomQuery() { return _terms.term(MIX, _terms.below(4)); }

  // Compares one query with brute force; false after the first difference.
  bool check(Kind kind, TermList query, bool withSubstitutions) {
    std::string what = std::string(kindName(kind)) + " of " + query.toString() +
                       (withSubstitutions ? " with substitutions" : "");
    Entries expected;
    for (const Entry& e : _stored) {
      if (related(kind, query, e.term)) {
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
    case Kind::VARIANTS:
      break;
    }
    ADD_FAILURE() << "the term tree has no variant retrieval";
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
