/*
 * Tests a tree of shared instruction blocks that stores clauses and finds those that subsume a
 * query clause or, on request, resolve with it on one literal. The fixture's query function runs a
 * whole ClauseSearch and turns the hits into pairs: the position of the clause in the caller's
 * list, and the index of the resolved query literal or -1 for plain subsumption. Fixed cases pin
 * the block layout, the answers and the behaviour of removal. A random run then compares the tree
 * with an exhaustive search and, for subsumption, with ClauseMatcher.
 */
#include "Indexing/ClauseCodeTree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/CodeTreeTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Lib/List.hpp"

using namespace Indexing;
using namespace Kernel;
using namespace TermTestSupport;
using namespace CodeTreeTestSupport;
using ClauseTestSupport::clause;

namespace {

using Instruction = CodeTree::Instruction;
// (stored clause number, resolved literal)
using Results = std::set<std::pair<unsigned, int>>;

// Keeps the clauses of a test alive while a tree refers to them. TearDown runs after the test body
// has returned, so trees that are local to the body are gone before the clauses in made are
// discarded.
class ClauseCodeTreeTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  void TearDown() override {
    for (Clause* c : made) {
      ClauseTestSupport::discard(c);
    }
  }

  Clause* make(std::initializer_list<Literal*> literals) {
    Clause* c = clause(literals);
    made.push_back(c);
    return c;
  }

  // Results of a query, by the position of the clause in `stored`.
  static Results query(ClauseCodeTree& tree, const std::vector<Clause*>& stored, Clause* q, bool resolution) {
    Results results;
    ClauseCodeTree::ClauseSearch search;
    search.init(&tree, q, resolution);
    int resolved;
    while (Clause* c = search.next(resolved)) {
      // For a clause that is not in the list, find gives the end and number becomes stored.size(),
      // which the next check reports.
      unsigned number = static_cast<unsigned>(std::find(stored.begin(), stored.end(), c) - stored.begin());
      EXPECT_LT(number, stored.size());
      // A repeat means the same clause with the same resolved literal. The set would swallow it
      // silently, so the insertion result is checked.
      EXPECT_TRUE(results.emplace(number, resolved).second) << "reported twice";
    }
    search.deinit();
    return results;
  }

  ClauseTestSupport::OptionsGuard options;
  std::vector<Clause*> made;
};

} // namespace

// Clauses that agree up to their last literal's variables share that code
// and branch off at the last literal end.
TEST_F(ClauseCodeTreeTest, ClausesBranchAtTheirLiteralEnd) {
  TermList x = var(0), y = var(1);
  Clause* same = make({lit(true, "p", {x}), lit(true, "q", {x})});
  Clause* other = make({lit(true, "p", {x}), lit(true, "q", {y})});
  ClauseCodeTree tree;
  tree.insert(same);
  tree.insert(other);

  Instruction* root = tree.root();
  // Each of the two literals takes three instructions, the last being its literal end, and the
  // leaf follows: 2 * 3 + 1 = 7.
  ASSERT_EQ(CodeTree::CodeBlock::length(root), 7u);
  EXPECT_EQ(root[2].kind(), CodeTree::LITERAL_END);
  EXPECT_EQ(root[5].kind(), CodeTree::LITERAL_END);
  // The variable of q(x) is the one already numbered 0 in p(x), whereas q(y) brings in a new one,
  // numbered 1 in the branch below. This number is where the two clauses part.
  EXPECT_EQ(root[5].literalEndRecord()->globalNumbers[0], 0u);
  EXPECT_EQ(root[5].literalEndRecord()->depth, 1u);
  EXPECT_EQ(root[6].leafData(), same);
  // An alternative at a smaller index would mean that the second clause did not reuse the whole
  // common prefix.
  for (unsigned i = 0; i < 7; i++) {
    EXPECT_EQ(root[i].alternative != nullptr, i == 5) << i;
  }
  Instruction* branch = root[5].alternative;
  ASSERT_EQ(CodeTree::CodeBlock::length(branch), 2u);
  EXPECT_EQ(branch[0].literalEndRecord()->globalNumbers[0], 1u);
  // The branch holds no code for p(x), so its record links back to the literal end in the shared
  // block.
  EXPECT_EQ(branch[0].literalEndRecord()->previous, root[2].literalEndRecord());
  EXPECT_EQ(branch[1].leafData(), other);
  EXPECT_EQ(tree.maxRegisterCount(), 2u);

  // The literals come in the opposite order to the stored ones, and both clauses match with their
  // variables bound to a.
  Clause* q = make({lit(true, "q", {app("a")}), lit(true, "p", {app("a")})});
  EXPECT_EQ(query(tree, {same, other}, q, false), (Results{{0, -1}, {1, -1}}));
  // Here p needs a and q needs b, which the clause with a single variable cannot give.
  Clause* q2 = make({lit(true, "p", {app("a")}), lit(true, "q", {app("b")})});
  EXPECT_EQ(query(tree, {same, other}, q2, false), (Results{{1, -1}}));
}

TEST_F(ClauseCodeTreeTest, QueryCases) {
  TermList x = var(0), y = var(1), a = app("a"), b = app("b");
  Literal* px = lit(true, "p", {x});
  Literal* py = lit(true, "p", {y});
  Literal* pa = lit(true, "p", {a});
  Literal* notPa = lit(false, "p", {a});
  Literal* qx = lit(true, "q", {x});
  Literal* qa = lit(true, "q", {a});
  Literal* qb = lit(true, "q", {b});
  Literal* r = lit(true, "r");
  Literal* s = lit(true, "s");
  // Matching x = f(y) onto f(a) = b works with the sides exchanged: x goes to b and y to a.
  Literal* eqXfY = Literal::createEquality(true, x, app("f", {y}));
  Literal* eqFaB = Literal::createEquality(true, app("f", {a}), b);

  struct Case {
    std::string name;
    std::vector<Clause*> stored;
    Clause* query;
    bool resolution;
    Results expected;
  };
  Clause* empty = make({});
  // The first number of an expected pair is a position in stored, the second a position in the
  // query. In the first case p(x) resolves with the complement of p(a), which is query literal 1,
  // giving {1, 1}. Stored literals need distinct partners, so p(x), p(y) does not fit the single
  // literal p(a). In the other direction, p(a) and p(b) both fit p(x), yet the clause is expected
  // once.
  std::vector<Case> cases = {
      {"empty clause subsumes everything", {empty, make({px})}, make({qa, notPa}), true, {{0, -1}, {1, 1}}},
      {"empty query only by the empty clause", {make({px}), empty}, make({}), false, {{1, -1}}},
      {"unit resolves", {make({px})}, make({notPa, s}), true, {{0, 0}}},
      {"unit does not subsume", {make({px})}, make({notPa, s}), false, {}},
      {"two literals need two query literals", {make({px, py})}, make({pa}), false, {}},
      {"variable bound differently", {make({px, qx})}, make({pa, qb}), false, {}},
      {"variable bound the same", {make({px, qx})}, make({pa, qa, r}), false, {{0, -1}}},
      {"equality through the swapped item", {make({eqXfY})}, make({eqFaB}), false, {{0, -1}}},
      {"one leaf for many items", {make({px})}, make({pa, qa, lit(true, "p", {b}), r}), true, {{0, -1}}},
      {"resolution on the second literal", {make({px, qx})}, make({pa, lit(false, "q", {a})}), true, {{0, 1}}},
      {"only one literal complemented", {make({px, qx})}, make({notPa, lit(false, "q", {a})}), true, {}},
      {"shared prefix, both found",
       {make({px, qx, r}), make({px, qx, s})},
       make({s, qa, r, pa}),
       false,
       {{0, -1}, {1, -1}}},
  };
  for (const Case& c : cases) {
    ClauseCodeTree tree;
    for (Clause* stored : c.stored) {
      tree.insert(stored);
    }
    EXPECT_EQ(query(tree, c.stored, c.query, c.resolution), c.expected) << c.name;
  }
}

TEST_F(ClauseCodeTreeTest, RemovalKeepsOthersAndThrowsForAbsentClauses) {
  TermList x = var(0), a = app("a");
  Clause* first = make({lit(true, "p", {x}), lit(true, "q", {x}), lit(true, "r")});
  Clause* second = make({lit(true, "p", {x}), lit(true, "q", {x}), lit(true, "s")});
  // Its literals are the first two of both stored clauses, so its code can be followed a long way
  // before it turns out that no leaf belongs to it.
  Clause* absent = make({lit(true, "p", {x}), lit(true, "q", {x})});
  Clause* empty = make({});
  // Contains an instance of each literal in the stored clauses, so the answers below list exactly
  // what the tree holds at that moment.
  Clause* q = make({lit(true, "s"), lit(true, "r"), lit(true, "q", {a}), lit(true, "p", {a})});
  std::vector<Clause*> stored = {first, second, empty};

  // The failure is recorded when remove returns normally. An exception of another type is not
  // caught here and fails the test by itself.
  auto expectThrow = [](ClauseCodeTree& tree, Clause* c, const char* message) {
    try {
      tree.remove(c);
      ADD_FAILURE() << "no exception for " << message;
    } catch (const Lib::InvalidOperationException& e) {
      EXPECT_EQ(e.message(), message);
    }
  };

  ClauseCodeTree tree;
  // The same two removals are tried on a tree with no clauses and again after two insertions, as
  // the empty clause has its own message in both states.
  expectThrow(tree, absent, "clause to be removed was not found");
  expectThrow(tree, empty, "empty clause to be removed was not found");
  tree.insert(first);
  tree.insert(second);
  expectThrow(tree, absent, "clause to be removed was not found");
  expectThrow(tree, empty, "empty clause to be removed was not found");
  // The failed removals must not have damaged the code of the clauses that are present.
  EXPECT_EQ(query(tree, stored, q, false), (Results{{0, -1}, {1, -1}}));

  tree.insert(empty);
  // The first clause shares p(x), q(x) with the second, which must still be found afterwards.
  tree.remove(first);
  expectThrow(tree, first, "clause to be removed was not found");
  EXPECT_EQ(query(tree, stored, q, false), (Results{{1, -1}, {2, -1}}));
  tree.remove(empty);
  EXPECT_EQ(query(tree, stored, q, false), (Results{{1, -1}}));
  tree.remove(second);
  EXPECT_TRUE(tree.isEmpty());
  // A tree that has been emptied by removals must accept clauses again.
  tree.insert(first);
  EXPECT_EQ(query(tree, stored, q, false), (Results{{0, -1}}));
}

namespace {

// Every outcome of matching stored onto query as the tree defines it: the
// literals of stored go to distinct literals of query under one
// substitution, an equality in either order; with resolution at most one of
// them may go to the complement of its query literal. -1 stands for a plain
// subsumption, k for a resolution of query literal k.
void outcomes(Clause* stored, Clause* query, bool resolution, unsigned i, std::vector<bool>& used,
              Binding& binding, int complemented, std::set<int>& out) {
  // All stored literals have a partner. Returning here lets the loops of the callers go on, so out
  // gathers every possible outcome and not just the first.
  if (i == stored->length()) {
    out.insert(complemented);
    return;
  }
  Literal* l = (*stored)[i];
  for (unsigned j = 0; j < query->length(); j++) {
    if (used[j]) {
      continue;
    }
    Literal* m = (*query)[j];
    // The second pass, against the complement, is open only while complemented is still -1. This
    // is what limits a match to one resolved literal.
    for (int complement = 0; complement <= (resolution && complemented == -1 ? 1 : 0); complement++) {
      unsigned header = complement ? m->complementaryHeader() : m->header();
      if (l->header() != header) {
        continue;
      }
      for (int swapped = 0; swapped <= (l->isEquality() ? 1 : 0); swapped++) {
        // Each attempt gets its own copy, because matching may bind some variables before a later
        // argument fails.
        Binding extended = binding;
        bool ok = true;
        for (unsigned k = 0; k < l->arity() && ok; k++) {
          // For an equality the swapped pass pairs argument 0 with 2 - 1 - 0 = 1, and argument 1
          // with 0.
          unsigned other = swapped ? l->arity() - 1 - k : k;
          ok = matchTerms(*l->nthArgument(k), *m->nthArgument(other), extended);
        }
        if (!ok) {
          continue;
        }
        // The vector is shared by the whole recursion, so the mark is taken back after the call.
        // The binding needs no such step, being a copy.
        used[j] = true;
        outcomes(stored, query, resolution, i + 1, used, extended, complement ? static_cast<int>(j) : complemented,
                 out);
        used[j] = false;
      }
    }
  }
}

// Starts the search with no query literal taken and nothing bound. An empty result means no match,
// while an empty stored clause gives {-1}, since the recursion ends at once.
std::set<int> outcomes(Clause* stored, Clause* query, bool resolution) {
  std::vector<bool> used(query->length(), false);
  Binding binding;
  std::set<int> out;
  outcomes(stored, query, resolution, 0, used, binding, -1, out);
  return out;
}

// The clause matcher's answer to the same subsumption question.
bool clauseMatcherSubsumes(Clause* stored, Clause* query) {
  unsigned n = stored->length();
  // The empty clause is answered here and does not reach the matcher.
  if (n == 0) {
    return true;
  }
  std::vector<Literal*> bases(n);
  // For each stored literal, the query literals it matches when taken alone. Whether one
  // substitution fits them together is left to findMatch.
  std::vector<Lib::List<Literal*>*> alternatives(n, nullptr);
  for (unsigned i = 0; i < n; i++) {
    bases[i] = (*stored)[i];
    for (unsigned j = 0; j < query->length(); j++) {
      // Two bindings, so that a failed direct attempt leaves nothing behind for the swapped one.
      Binding b, c;
      Literal* m = (*query)[j];
      if (matchLiterals(bases[i], m, false, b) || (m->isEquality() && matchLiterals(bases[i], m, true, c))) {
        Lib::List<Literal*>::push(m, alternatives[i]);
      }
    }
  }
  bool found = ClauseMatcher::findMatch(bases.data(), n, query, alternatives.data(), nullptr, true);
  // The lists were built here by push and are released here, once the matcher has answered.
  for (auto* list : alternatives) {
    Lib::List<Literal*>::destroy(list);
  }
  return found;
}

} // namespace

// Random insertions, removals and queries against a brute-force search.
TEST_F(ClauseCodeTreeTest, AgreesWithBruteForceSubsumption) {
  std::srand(11);
  TermGenerator gen(977, 3, 3);
  ClauseCodeTree tree;
  std::vector<Clause*> stored;
  unsigned queries = 0, hits = 0, resolutions = 0;

  auto randomClause = [&](unsigned maxLength, unsigned depth, unsigned variablePercent) {
    Lib::Stack<Literal*> literals;
    // The length may be 0, which yields the empty clause.
    unsigned n = gen.below(maxLength + 1);
    for (unsigned i = 0; i < n; i++) {
      literals.push(gen.literal(depth, variablePercent));
    }
    Clause* c = Clause::fromStack(literals, Unit::AXIOM, new Inference(Inference::INPUT));
    made.push_back(c);
    return c;
  };
  // A query built around an instance of a stored clause, without repeated
  // or complementary literals.
  auto randomQuery = [&]() {
    std::vector<Literal*> literals;
    // About two queries in three start from an instance of a stored clause. Purely random literals
    // would rarely be subsumed, and the run would say little.
    if (!stored.empty() && gen.below(3) != 0) {
      literals = gen.instanceLiterals(stored[gen.below(static_cast<unsigned>(stored.size()))], 6);
    }
    unsigned extra = gen.below(3);
    for (unsigned i = 0; i < extra; i++) {
      literals.push_back(gen.literal(1, 10));
    }
    // Mixes the instance literals with the extra ones, so that the tree cannot profit from the
    // order of the stored clause.
    std::shuffle(literals.begin(), literals.end(), gen.random());
    Lib::Stack<Literal*> kept;
    for (Literal* l : literals) {
      bool clash = false;
      for (Literal* k : kept) {
        clash |= k == l || k == Literal::complementary(l);
      }
      if (!clash) {
        kept.push(l);
      }
    }
    Clause* c = Clause::fromStack(kept, Unit::AXIOM, new Inference(Inference::INPUT));
    made.push_back(c);
    return c;
  };

  for (unsigned round = 0; round < 800; round++) {
    unsigned action = gen.below(100);
    // Insertions get 55 of 100 draws, so the tree tends to grow while removals still happen often.
    // With nothing stored, an insertion is the only choice.
    if (stored.empty() || action < 55) {
      Clause* c = randomClause(3, 2, 45);
      // The empty clause would answer every query; keep it rare.
      if (c->length() == 0 && gen.below(4) != 0) {
        // Leaves out the probes of this round as well. Neither the tree nor stored has changed, so
        // they still agree.
        continue;
      }
      tree.insert(c);
      stored.push_back(c);
    } else {
      unsigned k = gen.below(static_cast<unsigned>(stored.size()));
      tree.remove(stored[k]);
      // Erasing at the same position keeps stored equal to the tree's contents. The numbers
      // returned by query are positions in this vector.
      stored.erase(stored.begin() + k);
    }

    for (unsigned probe = 0; probe < 4; probe++) {
      Clause* q = randomQuery();
      for (bool resolution : {false, true}) {
        // A tree without clauses is not searched, and its result is taken as empty.
        Results found = tree.isEmpty() ? Results{} : query(tree, stored, q, resolution);
        std::map<unsigned, int> reported;
        for (auto& [number, resolved] : found) {
          reported[number] = resolved;
        }
        queries++;
        for (unsigned i = 0; i < stored.size(); i++) {
          std::set<int> possible = outcomes(stored[i], q, resolution);
          auto it = reported.find(i);
          // Checks both directions: a reported clause must have an outcome, and a clause with an
          // outcome must be reported.
          ASSERT_EQ(it != reported.end(), !possible.empty())
              << "round " << round << (resolution ? " with" : " without") << " resolution: "
              << stored[i]->literalsToString() << " on " << q->literalsToString();
          if (it != reported.end()) {
            hits++;
            resolutions += it->second != -1;
            // A clause may have several outcomes, such as plain subsumption and a resolution. The
            // tree is free to report whichever it meets, as long as the exhaustive search knows
            // it.
            ASSERT_TRUE(possible.count(it->second))
                << "resolved " << it->second << ": " << stored[i]->literalsToString() << " on "
                << q->literalsToString();
          }
          if (!resolution) {
            // A second opinion on the exhaustive search itself. ClauseMatcher is asked about
            // subsumption alone, so this runs without resolution.
            ASSERT_EQ(clauseMatcherSubsumes(stored[i], q), !possible.empty())
                << stored[i]->literalsToString() << " on " << q->literalsToString();
          }
        }
      }
    }
  }
  // The random clauses did exercise the tree.
  EXPECT_GT(hits, queries / 4);
  EXPECT_GT(resolutions, 20u);

  // Takes the rest out in an order unrelated to insertion. A clause that the tree cannot find
  // makes remove throw, which fails the test.
  std::shuffle(stored.begin(), stored.end(), gen.random());
  for (Clause* c : stored) {
    tree.remove(c);
  }
  EXPECT_TRUE(tree.isEmpty());
}

// Deep literals are compiled, matched and removed without recursion on
// their depth.
TEST_F(ClauseCodeTreeTest, DeepLiterals) {
  TermList stored = var(0);
  TermList deep = app("a");
  for (unsigned i = 0; i < 20000; i++) {
    stored = app("f", {stored});
    deep = app("f", {deep});
  }
  // Both literals share the variable, so the term matched by the second literal must equal what
  // lies under the 20000 applications of f in the first.
  Clause* c = make({lit(true, "p", {stored}), lit(false, "p", {var(0)})});
  ClauseCodeTree tree;
  tree.insert(c);
  // The deep term ends in a, but the negative literal asks for b. The mismatch shows only after
  // the whole depth has been walked.
  Clause* q = make({lit(false, "p", {app("b")}), lit(true, "p", {deep})});
  EXPECT_EQ(query(tree, {c}, q, false), (Results{}));
  Clause* q2 = make({lit(false, "p", {app("a")}), lit(true, "p", {deep})});
  EXPECT_EQ(query(tree, {c}, q2, false), (Results{{0, -1}}));
  tree.remove(c);
  EXPECT_TRUE(tree.isEmpty());
}
