/*
 * Tests two layers that recognise clauses equal up to the order of literals and a renaming of
 * variables. ClauseVariantIndex stores clauses and returns the variants of a literal list; it is
 * tried on fixed cases and against an exhaustive pairing on random ones. VariantClauseMerger keeps
 * one clause for such a class and joins the propositional parts of later variants to it by
 * conjunction. Its tests follow the result code, the stored part, the recorded inference and the
 * calls made to the saturation algorithm, including the case where the stored clause was retired
 * with the constant true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Indexing/ClauseVariantIndex.hpp"
#include "Indexing/VariantClauseMerger.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Shell/Statistics.hpp"

using Indexing::ClauseVariantIndex;
using Indexing::VariantClauseMerger;
using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

namespace {

// Makes a new clause object on each call, even for the same literals. Tests rely on this to tell
// stored variants apart by address.
Clause* clause(const std::vector<Literal*>& literals) {
  Lib::Stack<Literal*> stack;
  for (Literal* l : literals) {
    stack.push(l);
  }
  return Clause::fromStack(stack, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
}

// Drains the iterator and keeps its order, which the newest-first test depends on. The literals
// are taken by value, so the index works on a copy and not on the caller's list.
std::vector<Clause*> variants(ClauseVariantIndex& index, std::vector<Literal*> literals) {
  std::vector<Clause*> result;
  Lib::VirtualIterator<Clause*> it = index.retrieveVariants(literals.data(), static_cast<unsigned>(literals.size()));
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

// Whether the literal lists are equal up to an order of the literals and
// a bijective renaming of variables, by trying every pairing.
class NaiveVariantTest {
public:
  static bool variants(const std::vector<Literal*>& a, const std::vector<Literal*>& b) {
    // With equal sizes, giving each literal of a its own partner also uses up all of b, so one
    // direction of pairing is enough.
    if (a.size() != b.size()) {
      return false;
    }
    std::vector<bool> used(b.size(), false);
    return pair(a, b, 0, Renaming(), used);
  }

private:
  // Both directions are needed to keep the renaming one-to-one. With forward alone, p(X, Y) would
  // pass as a variant of p(Z, Z), as X and Y could both go to Z.
  struct Renaming {
    std::map<unsigned, unsigned> forward;
    std::map<unsigned, unsigned> backward;
  };

  static bool terms(TermList s, TermList t, Renaming& r) {
    if (s.isVar() || t.isVar()) {
      if (!s.isVar() || !t.isVar()) {
        return false;
      }
      auto f = r.forward.find(s.var());
      auto g = r.backward.find(t.var());
      // Both variables are new, so they are tied to each other. The two maps are filled together
      // and therefore stay inverse to one another.
      if (f == r.forward.end() && g == r.backward.end()) {
        r.forward[s.var()] = t.var();
        r.backward[t.var()] = s.var();
        return true;
      }
      // At least one of the two is already tied. For X, Y against Z, Z the second step finds Z
      // taken and Y unknown, so the answer is false.
      return f != r.forward.end() && f->second == t.var();
    }
    if (s.term()->functor() != t.term()->functor()) {
      return false;
    }
    for (unsigned i = 0; i < s.term()->arity(); i++) {
      if (!terms(*s.term()->nthArgument(i), *t.term()->nthArgument(i), r)) {
        return false;
      }
    }
    return true;
  }

  // Finds partners for the literals of a from position k on, by backtracking. It stops at the
  // first complete pairing, since the question is only whether one exists.
  static bool pair(const std::vector<Literal*>& a, const std::vector<Literal*>& b, size_t k, const Renaming& r,
                   std::vector<bool>& used) {
    if (k == a.size()) {
      return true;
    }
    Literal* x = a[k];
    for (size_t j = 0; j < b.size(); j++) {
      Literal* y = b[j];
      if (used[j] || x->header() != y->header()) {
        continue;
      }
      // An equality gets a second attempt with its sides exchanged. Other literals are compared in
      // their given argument order.
      for (int swapped = 0; swapped < (x->isEquality() ? 2 : 1); swapped++) {
        // A failed comparison may already have added pairs, so each attempt extends a copy and r
        // stays as the caller passed it.
        Renaming next = r;
        bool ok = true;
        for (unsigned i = 0; ok && i < x->arity(); i++) {
          unsigned other = swapped ? 1 - i : i;
          ok = terms(*x->nthArgument(i), *y->nthArgument(other), next);
        }
        if (!ok) {
          continue;
        }
        used[j] = true;
        bool found = pair(a, b, k + 1, next, used);
        // Unmarked whatever the result, because the vector is shared with the attempts that
        // follow.
        used[j] = false;
        if (found) {
          return true;
        }
      }
    }
    return false;
  }
};

class ClauseVariantIndexTest : public OrderingTestSupport::FreshSignatureTest {};

TEST_F(ClauseVariantIndexTest, FindsClausesEqualUpToRenamingAndLiteralOrder) {
  TermList a = app("a");
  TermList X = var(0);
  TermList Y = var(1);
  TermList U = var(5);
  TermList W = var(7);
  ClauseVariantIndex index;
  Clause* stored = clause({lit(true, "p", {X}), lit(true, "q", {Y, a})});
  index.insert(stored);
  // Differs from the first clause only in using one variable for both literals. Each of the next
  // two queries must therefore find one of the clauses and miss the other.
  index.insert(clause({lit(true, "p", {X}), lit(true, "q", {X, a})}));

  EXPECT_EQ((std::vector<Clause*>{stored}), variants(index, {lit(true, "q", {U, a}), lit(true, "p", {W})}));
  // This query repeats U, so it belongs to the second clause, which has no name here. It is
  // recognised by being a single answer other than stored.
  std::vector<Clause*> same = variants(index, {lit(true, "q", {U, a}), lit(true, "p", {U})});
  ASSERT_EQ(1u, same.size());
  EXPECT_NE(stored, same[0]);
  // One changed polarity, and in the next query one changed constant, is enough to lose the match.
  EXPECT_TRUE(variants(index, {lit(true, "q", {U, a}), lit(false, "p", {W})}).empty());
  EXPECT_TRUE(variants(index, {lit(true, "q", {U, app("b")}), lit(true, "p", {W})}).empty());
}

TEST_F(ClauseVariantIndexTest, GroundUnitsAndEmptyClausesNewestFirst) {
  TermList a = app("a");
  ClauseVariantIndex index;
  // The same ground literal in two clause objects: the index must keep both entries rather than
  // treat the second as a duplicate.
  Clause* first = clause({lit(true, "p", {a})});
  Clause* second = clause({lit(true, "p", {a})});
  Clause* empty1 = clause({});
  Clause* empty2 = clause({});
  index.insert(first);
  index.insert(empty1);
  index.insert(second);
  index.insert(empty2);

  EXPECT_EQ((std::vector<Clause*>{second, first}), variants(index, {lit(true, "p", {a})}));
  // An empty literal list is a valid query and returns the stored empty clauses, again with the
  // latest first.
  EXPECT_EQ((std::vector<Clause*>{empty2, empty1}), variants(index, {}));
  EXPECT_TRUE(variants(index, {lit(false, "p", {a})}).empty());
  // Renaming maps variables to variables, so p(X) is not answered by p(a), although p(a) is an
  // instance of it.
  EXPECT_TRUE(variants(index, {lit(true, "p", {var(0)})}).empty());
  // Contains the stored unit, but has three literals, and no clause of that length was inserted.
  EXPECT_TRUE(variants(index, {lit(true, "p", {a}), lit(true, "q"), lit(true, "r")}).empty());
}

TEST_F(ClauseVariantIndexTest, EqualitiesMatchEitherWayRound) {
  TermList X = var(0);
  TermList Y = var(1);
  ClauseVariantIndex index;
  Clause* stored = clause({Literal::createEquality(true, X, app("f", {Y})), lit(true, "p", {Y})});
  index.insert(stored);

  // The stored Y becomes variable 3 and X becomes variable 4, with the equality turned round and
  // the literals in the other order.
  EXPECT_EQ((std::vector<Clause*>{stored}),
            variants(index, {lit(true, "p", {var(3)}), Literal::createEquality(true, app("f", {var(3)}), var(4))}));
  // Here p holds the variable that stands alone in the equality, not the one under f. Each literal
  // has a variant of its own, but no single renaming serves both.
  EXPECT_TRUE(variants(index, {lit(true, "p", {var(4)}), Literal::createEquality(true, app("f", {var(3)}), var(4))})
                  .empty());
}

TEST_F(ClauseVariantIndexTest, CompareUpToRenaming) {
  TermList X = var(0);
  TermList Y = var(1);
  TermList a = app("a");
  // The expected results are exactly -1, 0 or 1. Zero stands for equality up to renaming: p(X, Y)
  // ties with p(Y, X), while p(X, X) comes after p(X, Y). The other rows place negative before
  // positive, a variable before the constant a, a before f(X), and p before q. An equality ties
  // with its renamed, turned version.
  struct Case {
    Literal* first;
    Literal* second;
    int expected;
  } cases[] = {
      {lit(false, "p", {X}), lit(true, "p", {X}), -1},
      {lit(true, "p", {X, Y}), lit(true, "p", {Y, X}), 0},
      {lit(true, "p", {X, X}), lit(true, "p", {X, Y}), 1},
      {lit(true, "p", {X}), lit(true, "p", {a}), -1},
      {lit(true, "p", {a}), lit(true, "p", {app("f", {X})}), -1},
      {lit(true, "q", {X}), lit(true, "p", {X}), 1},
      {Literal::createEquality(true, X, app("f", {Y})), Literal::createEquality(true, app("f", {X}), Y), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ClauseVariantIndex::compareUpToRenaming(c.first, c.second))
        << c.first->toString() << " vs " << c.second->toString();
    // Exchanging the arguments must turn the sign round, as an ordering needs.
    EXPECT_EQ(-c.expected, ClauseVariantIndex::compareUpToRenaming(c.second, c.first))
        << c.second->toString() << " vs " << c.first->toString();
  }
}

// Random terms over a, b, f/1, g/2 and the variables 0 .. 3.
class RandomTerms {
public:
  explicit RandomTerms(unsigned seed) : _state(seed) {}
  unsigned below(unsigned n) {
    // A linear congruential step in unsigned arithmetic, where overflow simply wraps. The low
    // eight bits are shifted out before use because they repeat with short periods.
    _state = _state * 1103515245u + 12345u;
    return (_state >> 8) % n;
  }
  TermList term(unsigned depth, unsigned varBase) {
    // At depth 0 the draw is limited to 0 to 3, the variables and constants, so the recursion
    // ends. Deeper terms draw from seven values, three of which build a compound term.
    switch (below(depth ? 7 : 4)) {
    case 0:
    case 1:
      return var(varBase + below(4));
    case 2:
      return app("a");
    case 3:
      return app("b");
    case 4:
    case 5:
      return app("f", {term(depth - 1, varBase)});
    default:
      return app("g", {term(depth - 1, varBase), term(depth - 1, varBase)});
    }
  }
  Literal* literal(unsigned varBase) {
    // About one literal in three is negative.
    bool polarity = below(3) != 0;
    switch (below(3)) {
    case 0:
      return lit(polarity, "p", {term(2, varBase)});
    case 1:
      return lit(polarity, "q", {term(1, varBase), term(1, varBase)});
    default:
      return Literal::createEquality(polarity, term(2, varBase), term(1, varBase));
    }
  }
  // 1 to 3 distinct literals (clauses reach the index without duplicates).
  std::vector<Literal*> literals(unsigned varBase) {
    std::vector<Literal*> result;
    unsigned n = 1 + below(3);
    while (result.size() < n) {
      Literal* l = literal(varBase);
      // A repeated literal is dropped and the loop draws again, so the list always ends up with n
      // entries.
      if (std::find(result.begin(), result.end(), l) == result.end()) {
        result.push_back(l);
      }
    }
    return result;
  }

private:
  unsigned _state;
};

// Renames the variables of a literal list by v -> 10 + 3v and reverses
// its order: a variant.
std::vector<Literal*> renamedReversed(const std::vector<Literal*>& literals) {
  std::vector<Literal*> result;
  for (auto it = literals.rbegin(); it != literals.rend(); ++it) {
    Literal* l = *it;
    std::vector<TermList> args;
    for (unsigned i = 0; i < l->arity(); i++) {
      struct Renamer {
        static TermList apply(TermList t) {
          if (t.isVar()) {
            // The variables 0, 1, 2, 3 become 10, 13, 16, 19. Different variables stay different,
            // which makes the result a true variant, also when the function is applied to its own
            // output.
            return var(10 + 3 * t.var());
          }
          std::vector<TermList> sub;
          for (unsigned k = 0; k < t.term()->arity(); k++) {
            sub.push_back(apply(*t.term()->nthArgument(k)));
          }
          return TermList(Term::create(t.term()->functor(), t.term()->arity(), sub.data()));
        }
      };
      args.push_back(Renamer::apply(*l->nthArgument(i)));
    }
    // Equalities are rebuilt through createEquality, while other literals are made from l with the
    // renamed arguments.
    result.push_back(l->isEquality() ? Literal::createEquality(l->polarity(), args[0], args[1])
                                     : Literal::create(l, args.data()));
  }
  return result;
}

// The best literal and the comparison do not see the names of variables,
// and the index answers exactly the stored variants of every query.
TEST_F(ClauseVariantIndexTest, RandomizedAgainstExhaustiveVariantTest) {
  RandomTerms random(17);
  ClauseVariantIndex index;
  std::vector<std::vector<Literal*>> stored;
  std::vector<Clause*> clauses;
  for (unsigned i = 0; i < 150; i++) {
    // Every third clause is a variant of an earlier one, so that queries can have several answers.
    // The first such i is 2, when two lists are already there to choose from.
    std::vector<Literal*> literals = i % 3 == 2 ? renamedReversed(stored[random.below(i)]) : random.literals(0);
    Clause* c = clause(literals);
    index.insert(c);
    stored.push_back(literals);
    clauses.push_back(c);
  }
  unsigned hits = 0;
  for (unsigned round = 0; round < 300; round++) {
    // Odd rounds ask for a renamed stored clause and so have at least one answer. Even rounds ask
    // for a random list, which may have none.
    std::vector<Literal*> query = round % 2 ? renamedReversed(stored[random.below(150)]) : random.literals(0);
    unsigned n = static_cast<unsigned>(query.size());
    std::vector<Literal*> renamed = renamedReversed(query);
    // The query and its renamed, reversed copy may yield different literal objects. They need only
    // be variants, which is checked by the exhaustive test and by the comparison under test.
    Literal* best = ClauseVariantIndex::getBestLiteral(query.data(), n);
    Literal* renamedBest = ClauseVariantIndex::getBestLiteral(renamed.data(), n);
    EXPECT_TRUE(NaiveVariantTest::variants({best}, {renamedBest})) << best->toString() << " / " << renamedBest->toString();
    EXPECT_EQ(0, ClauseVariantIndex::compareUpToRenaming(best, renamedBest));

    std::vector<Clause*> answered = variants(index, query);
    std::set<Clause*> answeredSet(answered.begin(), answered.end());
    // Turning the answers into a set would hide a clause returned twice, so the sizes are compared
    // first.
    EXPECT_EQ(answered.size(), answeredSet.size());
    std::set<Clause*> expected;
    for (size_t i = 0; i < clauses.size(); i++) {
      if (NaiveVariantTest::variants(query, stored[i])) {
        expected.insert(clauses[i]);
      }
    }
    EXPECT_EQ(expected, answeredSet);
    hits += static_cast<unsigned>(expected.size());
  }
  // The 150 odd rounds give at least one hit each, so a smaller total would mean that the test no
  // longer covers real matches.
  EXPECT_GT(hits, 100u);
}

class VariantClauseMergerTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  // Gives a newly made clause its first propositional part. Later changes in these tests use
  // setProp instead.
  static Clause* withProp(Clause* c, Kernel::BDDNode* prop) {
    c->initProp(prop);
    return c;
  }
  static Kernel::BDDManager& bdd() { return *Kernel::BDDManager::instance(); }
  // Returns the rule recorded for the clause together with its present part. The same clause can
  // therefore give another answer once its part has changed. The parents themselves are ignored
  // here.
  static Kernel::Inference::Rule stepOf(Clause* c) {
    Kernel::Inference::Rule rule;
    Kernel::InferenceStore::instance()->parentsOf(c, c->prop(), rule);
    return rule;
  }
};

TEST_F(VariantClauseMergerTest, FindOrInsertCodes) {
  TermList X = var(0);
  // Two fresh variables, so neither part implies the other and their conjunction is stronger than
  // both.
  Kernel::BDDNode* p = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  Kernel::BDDNode* q = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  VariantClauseMerger merger;
  // The counter is global and may already be above zero, so the checks below compare with this
  // starting value.
  unsigned components = Lib::globalContext.statistics->uniqueComponents;
  Clause* c = withProp(clause({lit(true, "p", {X}), lit(false, "q", {X})}), p);
  int code = -1;

  EXPECT_EQ(c, merger.findOrInsert(c, code));
  EXPECT_EQ(VariantClauseMerger::INSERTED, code);
  // The clause had no other holder, so this one reference comes from being stored.
  EXPECT_EQ(1, c->refCnt());
  EXPECT_EQ(components + 1, Lib::globalContext.statistics->uniqueComponents);

  // Passing the stored object itself is told apart from passing a variant of it, and has its own
  // code.
  EXPECT_EQ(c, merger.findOrInsert(c, code));
  EXPECT_EQ(VariantClauseMerger::ALREADY_STORED, code);

  // A variant with the same part adds nothing, as p and p is p. The stored clause keeps its part,
  // and no merge step is recorded.
  Clause* samePart = withProp(clause({lit(false, "q", {var(3)}), lit(true, "p", {var(3)})}), p);
  EXPECT_EQ(c, merger.findOrInsert(samePart, code));
  EXPECT_EQ(VariantClauseMerger::UNCHANGED, code);
  EXPECT_EQ(p, c->prop());
  EXPECT_NE(Kernel::Inference::MERGE, stepOf(c));

  // Now q is new information: the stored clause takes the part p and q, and the inference for that
  // part is a merge.
  Clause* otherPart = withProp(clause({lit(true, "p", {var(2)}), lit(false, "q", {var(2)})}), q);
  EXPECT_EQ(c, merger.findOrInsert(otherPart, code));
  EXPECT_EQ(VariantClauseMerger::MERGED, code);
  EXPECT_EQ(bdd().conjunction(p, q), c->prop());
  EXPECT_EQ(Kernel::Inference::MERGE, stepOf(c));

  EXPECT_EQ(c, merger.findVariant(otherPart));
  EXPECT_EQ(nullptr, merger.findVariant(clause({lit(true, "p", {X}), lit(true, "q", {X})})));
  // Neither the merged variants nor the lookups count as new components.
  EXPECT_EQ(components + 1, Lib::globalContext.statistics->uniqueComponents);
}

// Records the hooks the merger calls.
class HookRecordingAlgorithm : public SaturationTestSupport::AlgorithmDouble {
public:
  void addNewClause(Clause* c) override { calls.push_back("new " + c->toString()); }
  void onParenthood(Clause* child, Clause* parent) override {
    calls.push_back("parent " + child->toString() + " <- " + parent->toString());
  }
  void onNonRedundantClause(Clause* c) override { calls.push_back("kept " + c->toString()); }
  // The calls in the order they came, as text. The leading words new, parent and kept are what the
  // tests look for.
  std::vector<std::string> calls;
};

TEST_F(VariantClauseMergerTest, TryMergeWithVariantReportsToTheAlgorithm) {
  Kernel::BDDNode* p = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  Kernel::BDDNode* q = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  HookRecordingAlgorithm salg;
  VariantClauseMerger merger;
  merger.init(&salg);
  Clause* stored = withProp(clause({lit(true, "p", {var(0)})}), p);
  // False means that the clause was not merged away. The second call passes the clause that is now
  // stored, which must not be absorbed into itself.
  EXPECT_FALSE(merger.tryMergeWithVariant(stored));
  EXPECT_FALSE(merger.tryMergeWithVariant(stored));
  EXPECT_TRUE(salg.calls.empty());

  // Same part, variant not in a kept store: absorbed, only the link.
  Clause* same = withProp(clause({lit(true, "p", {var(4)})}), p);
  EXPECT_TRUE(merger.tryMergeWithVariant(same));
  ASSERT_EQ(1u, salg.calls.size());
  // The surviving clause is reported as the child and the absorbed variant as its parent.
  EXPECT_EQ("parent " + stored->toString() + " <- " + same->toString(), salg.calls[0]);

  // Same part, variant passive: reported as surviving.
  salg.calls.clear();
  stored->setStore(Clause::PASSIVE);
  Clause* again = withProp(clause({lit(true, "p", {var(5)})}), p);
  EXPECT_TRUE(merger.tryMergeWithVariant(again));
  ASSERT_EQ(2u, salg.calls.size());
  EXPECT_EQ("kept " + stored->toString(), salg.calls[1]);

  // Another part: the variant goes back as a new clause before the link.
  salg.calls.clear();
  Clause* other = withProp(clause({lit(true, "p", {var(6)})}), q);
  EXPECT_TRUE(merger.tryMergeWithVariant(other));
  ASSERT_EQ(2u, salg.calls.size());
  EXPECT_EQ("new " + stored->toString(), salg.calls[0]);
  EXPECT_EQ(0u, salg.calls[1].find("parent "));
  // Undoes the setStore above before the merger and the algorithm go out of scope.
  stored->setStore(Clause::NONE);
}

// A stored clause retired with the constant true merges into the part it had
// then: variants that add nothing leave it retired (and are absorbed), one
// with a strictly stronger part brings it back, citing the retired version.
TEST_F(VariantClauseMergerTest, RetiredVariantComesBackOnlyStronger) {
  Kernel::BDDNode* p = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  Kernel::BDDNode* q = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  Kernel::BDDNode* r = bdd().atomic(static_cast<int>(bdd().freshVariable()), true);
  Kernel::BDDNode* pq = bdd().conjunction(p, q);
  HookRecordingAlgorithm salg;
  {
    // The merger lives in an inner block, so that its destruction can be observed after the
    // closing brace.
    VariantClauseMerger merger;
    merger.init(&salg);
    EXPECT_EQ(&merger, VariantClauseMerger::registeredInstance);
    Clause* stored = withProp(clause({lit(true, "p", {var(0)}), lit(false, "q", {var(0)})}), p);
    ASSERT_FALSE(merger.tryMergeWithVariant(stored));
    // Setting the part to true is what retires the clause. The test does not inform the merger
    // separately, yet strongestPart must still give p.
    stored->setProp(bdd().trueNode());
    EXPECT_EQ(p, merger.strongestPart(stored));

    struct Case {
      const char* what;
      Kernel::BDDNode* part;
    };
    // The remembered part p implies both p and p or q, so the conjunction stays p. Measured
    // against the present constant true, either one would wrongly look stronger.
    const Case weaker[] = {{"the retired part", p}, {"a weaker part", bdd().disjunction(p, q)}};
    for (const Case& w : weaker) {
      SCOPED_TRACE(w.what);
      salg.calls.clear();
      Clause* v = withProp(clause({lit(false, "q", {var(1)}), lit(true, "p", {var(1)})}), w.part);
      int code = -1;
      EXPECT_EQ(stored, merger.findOrInsert(v, code));
      EXPECT_EQ(VariantClauseMerger::UNCHANGED, code);
      EXPECT_TRUE(merger.tryMergeWithVariant(v));
      EXPECT_TRUE(bdd().isTrue(stored->prop()));
      // A position of 0 means that the text starts with the word. The clause may be neither added
      // again nor reported as kept, but a parent link is allowed.
      for (const std::string& call : salg.calls) {
        EXPECT_NE(0u, call.find("new ")) << call;
        EXPECT_NE(0u, call.find("kept ")) << call;
      }
    }

    salg.calls.clear();
    // Since p does not imply q, this part is a real gain, and the clause returns with p and q.
    Clause* stronger = withProp(clause({lit(true, "p", {var(2)}), lit(false, "q", {var(2)})}), q);
    EXPECT_TRUE(merger.tryMergeWithVariant(stronger));
    // Comparing node pointers is enough, because a BDD manager represents equal functions by one
    // shared node.
    EXPECT_EQ(pq, stored->prop());
    ASSERT_FALSE(salg.calls.empty());
    EXPECT_EQ("new " + stored->toString(), salg.calls[0]);
    std::vector<Kernel::Unit*> parents;
    std::vector<Kernel::BDDNode*> parentParts;
    Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec> it =
        Kernel::InferenceStore::instance()->parentsOf(stored, pq);
    while (it.hasNext()) {
      Kernel::InferenceStore::UnitSpec parent = it.next();
      parents.push_back(parent.unit);
      parentParts.push_back(parent.prop);
    }
    ASSERT_EQ(2u, parents.size());
    // The clause is its own first parent, cited with the part p it had before retirement and not
    // with the constant true.
    EXPECT_EQ(stored, parents[0]);
    EXPECT_EQ(p, parentParts[0]);

    // Retired again: the part it had last is the one kept.
    stored->setProp(bdd().trueNode());
    EXPECT_EQ(pq, merger.strongestPart(stored));
    // Against p alone, q was a gain. Against the remembered p and q it is already implied, so
    // nothing changes this time.
    Clause* old = withProp(clause({lit(true, "p", {var(3)}), lit(false, "q", {var(3)})}), q);
    int code = -1;
    merger.findOrInsert(old, code);
    EXPECT_EQ(VariantClauseMerger::UNCHANGED, code);
    Clause* newer = withProp(clause({lit(true, "p", {var(3)}), lit(false, "q", {var(3)})}), r);
    merger.findOrInsert(newer, code);
    EXPECT_EQ(VariantClauseMerger::MERGED, code);
    // The merge starts from the remembered part, so the result is p, q and r together, not r
    // alone.
    EXPECT_EQ(bdd().conjunction(pq, r), stored->prop());

    // A clause the merger does not store is not remembered.
    Clause* other = withProp(clause({lit(true, "r", {var(0)})}), p);
    other->setProp(bdd().trueNode());
    EXPECT_TRUE(bdd().isTrue(merger.strongestPart(other)));
  }
  EXPECT_EQ(nullptr, VariantClauseMerger::registeredInstance);
}

} // namespace
