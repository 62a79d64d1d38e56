/*
 * The tests build small propositional clause sets, run the clause set transformations on them and
 * compare the clauses that come back. Clauses are compared as lists of literal words, or as
 * pointers where the test is about which object is returned. The random tests also decide
 * satisfiability before and after a transformation with a separate solver, working on copies. Most
 * of the tests also fix the order of the output, and the final destroy calls follow who owns the
 * clauses after each transformation. Random problems come from rand(), so seeds make them
 * repeatable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <set>
#include <vector>

#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Random.hpp"
#include "Lib/Set.hpp"
#include "SAT/ClauseSetUtils.hpp"
#include "SAT/SATClause.hpp"
#include "SAT/TWLSolver.hpp"

using namespace SAT;

namespace {

// A clause by value: it stays usable after the clause object has been edited in place or
// destroyed.
typedef std::vector<uint32_t> Words;

// Literals are stored in the given order and not sorted, so a test that needs sorted input has to
// write it that way. The caller owns the clause.
SATClause* makeClause(const Words& words) {
  SATClause* clause = SATClause::create(static_cast<unsigned>(words.size()));
  for (unsigned i = 0; i < words.size(); i++) {
    (*clause)[i] = SATLiteral(words[i]);
  }
  return clause;
}

Words wordsOf(const SATClause* clause) {
  Words words;
  for (unsigned i = 0; i < clause->length(); i++) {
    words.push_back((*clause)[i].content());
  }
  return words;
}

// Hands out a fixed sequence of clauses.
class VectorCore : public Lib::IteratorCore<SATClause*> {
public:
  // Copies the list of pointers, so the iterator outlives a temporary such as {a, b, c} passed to
  // over(). The clauses themselves stay with their owner.
  explicit VectorCore(const std::vector<SATClause*>& clauses) : _clauses(clauses) {}
  bool hasNext() override { return _next < _clauses.size(); }
  SATClause* next() override { return _clauses[_next++]; }

private:
  std::vector<SATClause*> _clauses;
  size_t _next = 0;
};

SATClauseIterator over(const std::vector<SATClause*>& clauses) {
  return SATClauseIterator(new VectorCore(clauses));
}

std::vector<SATClause*> drain(SATClauseIterator it) {
  std::vector<SATClause*> result;
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

std::vector<Words> wordsOfAll(const std::vector<SATClause*>& clauses) {
  std::vector<Words> result;
  for (const SATClause* c : clauses) {
    result.push_back(wordsOf(c));
  }
  return result;
}

void destroyAll(const std::vector<SATClause*>& clauses) {
  for (SATClause* c : clauses) {
    SATClause::destroy(c);
  }
}

// Decides the clause set with the two-watched-literal solver. The solver
// keeps and reorders the clauses it is given, so it works on copies that
// outlive it.
bool satisfiable(const std::vector<Words>& clauses, unsigned varCount) {
  std::vector<SATClause*> copies;
  for (const Words& w : clauses) {
    // An empty clause can't be satisfied and is answered without the solver. The check has its own
    // loop, so returning here leaves no copies behind.
    if (w.empty()) {
      return false;
    }
  }
  for (const Words& w : clauses) {
    copies.push_back(makeClause(w));
  }
  bool result;
  {
    // The block ends the solver's life before the copies it refers to are destroyed; the status is
    // read while it still exists.
    TWLSolver solver;
    solver.ensureVarCount(varCount);
    solver.addClauses(over(copies));
    result = solver.status == TWLSolver::SATISFIABLE;
  }
  destroyAll(copies);
  return result;
}

// Word of a literal: variable v, positive or negative.
uint32_t pos(uint32_t v) { return 2 * v + 1; }
// Variable 3 has the words 7 and 6. So l >> 1 gives the variable of a word and l ^ 1 the opposite
// literal, which the random tests below use.
uint32_t neg(uint32_t v) { return 2 * v; }

// The returned clauses belong to the caller, which has to destroy them.
std::vector<SATClause*> randomClauses(unsigned k, unsigned varCount, float ratio) {
  return drain(ClauseSetUtils::generateRandomProblem(k, varCount, ratio));
}

} // namespace

TEST(ClauseSetUtilsTest, RandomProblemHasTheDrawnLiteralsSortedAndNewestFirst) {
  std::srand(5);
  std::vector<Words> expected;
  // Replays the generator by hand: 10 * 4.26 is 42.6, cut to 42 clauses, and 10 variables give the
  // 20 literal words 0 to 19.
  for (unsigned c = 0; c < 42; c++) {
    SATClause* clause = SATClause::create(3);
    for (unsigned i = 0; i < 3; i++) {
      (*clause)[i] = SATLiteral(static_cast<uint32_t>(std::rand() % 20));
    }
    clause->sortLiterals();
    // Put in front because the generator returns the clause drawn last first.
    expected.insert(expected.begin(), wordsOf(clause));
    SATClause::destroy(clause);
  }
  // The draw that follows the 42 * 3 = 126 used above. Meeting it again after the real call shows
  // that the generator draws exactly as many numbers.
  int following = std::rand();

  std::srand(5);
  std::vector<SATClause*> clauses = randomClauses(3, 10, 4.26f);
  EXPECT_EQ(std::rand(), following);
  ASSERT_EQ(clauses.size(), 42u);
  for (const SATClause* c : clauses) {
    ASSERT_EQ(c->length(), 3u);
    for (unsigned i = 0; i < 3; i++) {
      EXPECT_LT((*c)[i].content(), 20u);
    }
  }
  EXPECT_EQ(wordsOfAll(clauses), expected);
  destroyAll(clauses);
}

TEST(ClauseSetUtilsTest, RandomProblemClauseCountIsTruncatedProduct) {
  struct Case {
    unsigned k, n;
    float ratio;
    size_t count;
  };
  // 5 * 0.5 is 2.5 and gives 2 clauses. No variables give no clauses, while a clause length of 0
  // with 3 * 2.0 gives 6 empty ones.
  for (const Case& c : {Case{2, 5, 0.5f, 2}, Case{4, 7, 1.0f, 7}, Case{3, 0, 4.0f, 0}, Case{0, 3, 2.0f, 6}}) {
    std::vector<SATClause*> clauses = randomClauses(c.k, c.n, c.ratio);
    EXPECT_EQ(clauses.size(), c.count) << c.n << " x " << c.ratio;
    for (const SATClause* clause : clauses) {
      EXPECT_EQ(clause->length(), c.k);
    }
    destroyAll(clauses);
  }
}

TEST(ClauseSetUtilsTest, RenameVariablesEditsInPlaceSortsAndReverses) {
  SATClause* a = makeClause({pos(0), neg(2)});
  SATClause* b = makeClause({neg(1)});
  SATClause* c = makeClause({});
  // Indexed by the old variable and holding the new one: 0 becomes 2, 1 becomes 0 and 2 becomes 1.
  const unsigned map[] = {2, 0, 1};

  std::vector<SATClause*> once = drain(ClauseSetUtils::renameVariables(3, over({a, b, c}), map));
  // Compares pointers: the same clause objects return, last one first, with their literals changed
  // in place.
  ASSERT_EQ(once, (std::vector<SATClause*>{c, b, a}));
  EXPECT_EQ(wordsOf(a), (Words{pos(2), neg(1)}));
  EXPECT_EQ(wordsOf(b), (Words{neg(0)}));
  EXPECT_EQ(wordsOf(c), Words{});

  // A second pass restores the input order.
  const unsigned identity[] = {0, 1, 2};
  EXPECT_EQ(drain(ClauseSetUtils::renameVariables(3, over(once), identity)), (std::vector<SATClause*>{a, b, c}));
  destroyAll({a, b, c});
}

TEST(ClauseSetUtilsTest, RemoveDuplicatesAndTautologies) {
  struct Case {
    Words in;
    bool kept;
    Words out;
  };
  // The inputs are in descending order, so equal literals and the two polarities of a variable are
  // neighbours: 5 and 4 are variable 2 positive and negative, 11 and 10 are variable 5.
  const std::vector<Case> cases = {
      {{7, 5, 5, 3}, true, {7, 5, 3}},
      {{5, 4}, false, {}},
      // The repeat of 5 is moved away before 4 is compared, so the
      // tautology on variable 2 is not seen.
      {{7, 5, 5, 4}, true, {7, 5, 4}},
      {{9, 9, 9}, true, {9}},
      {{9, 7, 7, 5, 5}, true, {9, 7, 5}},
      {{11, 10, 3, 3}, false, {}},
      {{9, 7, 3}, true, {9, 7, 3}},
      {{6}, true, {6}},
      {{}, true, {}},
  };
  std::vector<SATClause*> input;
  std::vector<Words> expected;
  for (const Case& c : cases) {
    input.push_back(makeClause(c.in));
    if (c.kept) {
      // Inserted in front because the surviving clauses come back in reverse input order.
      expected.insert(expected.begin(), c.out);
    }
  }
  std::vector<SATClause*> output = drain(ClauseSetUtils::removeDuplicatesAndTautologies(over(input)));
  EXPECT_EQ(wordsOfAll(output), expected);
  // Clauses without repeats come out as themselves.
  ASSERT_EQ(output.size(), 7u);
  // Two of the nine cases are dropped, which leaves seven outputs in reverse: output[0] is the
  // empty clause of the last case, and output[6] is the shortened form of the first one, held in
  // another object.
  EXPECT_EQ(output[0], input[8]);
  EXPECT_EQ(output[1], input[7]);
  EXPECT_EQ(output[2], input[6]);
  EXPECT_NE(output[6], input[0]);
  destroyAll(output);
}

TEST(ClauseSetUtilsTest, PureLiteralEliminationCascades) {
  // p | q, ~q | r, ~r with p, q, r the variables 0, 1, 2.
  std::vector<SATClause*> input = {makeClause({pos(0), pos(1)}), makeClause({neg(1), pos(2)}), makeClause({neg(2)})};
  // Only p is pure at first. Removing p | q leaves q with just its negative literal, so ~q | r
  // goes, and then ~r is pure and goes as well.
  EXPECT_TRUE(drain(ClauseSetUtils::eliminatePureLiterals(3, over(input))).empty());
  for (const SATClause* c : input) {
    // The mark is false on eliminated clauses and true on the survivors, as the next test checks.
    // Eliminated clauses aren't destroyed, so the caller still frees the whole input.
    EXPECT_FALSE(c->mark());
  }
  destroyAll(input);
}

TEST(ClauseSetUtilsTest, PureLiteralEliminationKeepsTheRestInReverseOrder) {
  // p | q goes with the pure p; q and r then still occur in both polarities.
  std::vector<SATClause*> input = {makeClause({pos(0), pos(1)}), makeClause({neg(1), pos(2)}),
                                   makeClause({pos(1), neg(2)}), makeClause({neg(1), neg(2)})};
  // The variable count is 4 although the clauses mention just 0 to 2, so variable 3 has no
  // occurrence in either polarity.
  std::vector<SATClause*> output = drain(ClauseSetUtils::eliminatePureLiterals(4, over(input)));
  EXPECT_EQ(output, (std::vector<SATClause*>{input[3], input[2], input[1]}));
  EXPECT_FALSE(input[0]->mark());
  for (const SATClause* c : output) {
    EXPECT_TRUE(c->mark());
  }
  destroyAll(input);
}

TEST(ClauseSetUtilsTest, PureLiteralEliminationIsEquisatisfiableAndLeavesNoPureLiteral) {
  std::srand(11);
  const unsigned n = 8;
  int outcomes[2] = {0, 0};
  for (int round = 0; round < 40; round++) {
    // The ratio grows from 2.0 to 5.9, that is from 16 to 47 clauses over 8 variables, to move
    // from mostly loose problems to tight ones.
    std::vector<SATClause*> input = randomClauses(3, n, 2.0f + 0.1f * static_cast<float>(round));
    std::vector<Words> before = wordsOfAll(input);
    std::vector<SATClause*> output = drain(ClauseSetUtils::eliminatePureLiterals(n, over(input)));
    std::vector<Words> after = wordsOfAll(output);
    bool expected = satisfiable(before, n);
    // The bool serves as the index: 0 counts unsatisfiable rounds and 1 satisfiable ones.
    outcomes[expected]++;
    EXPECT_EQ(satisfiable(after, n), expected) << "round " << round;

    std::set<uint32_t> literals;
    for (const Words& w : after) {
      literals.insert(w.begin(), w.end());
    }
    for (uint32_t l : literals) {
      // Each literal left over must also occur with the opposite polarity; otherwise a further
      // elimination step would have been possible.
      EXPECT_TRUE(literals.count(l ^ 1u)) << "pure literal " << l << " in round " << round;
    }
    destroyAll(input);
  }
  // The rounds span both outcomes.
  EXPECT_GT(outcomes[0], 0);
  // Without both outcomes, a transformation that gave the same answer for every problem could pass
  // the comparison above.
  EXPECT_GT(outcomes[1], 0);
}

TEST(ClauseSetUtilsTest, OccurrenceProfileCountsLiteralsOutsideTheChosenVariables) {
  SATClause* c1 = makeClause({pos(2), pos(1), pos(0)});
  SATClause* c2 = makeClause({neg(4), pos(3), neg(0)});
  SATClause* c3 = makeClause({pos(0)});
  SATClause* c4 = makeClause({pos(1), neg(0)});
  Lib::DArray<SATClauseList*> occurrences(5);
  for (unsigned v = 0; v < 5; v++) {
    occurrences[v] = SATClauseList::empty();
  }
  for (SATClause* c : {c4, c3, c2, c1}) {
    SATClauseList::push(c, occurrences[0]);
  }
  Lib::Set<unsigned> chosen;
  chosen.insert(2);

  Lib::DArray<unsigned> histogram(6);
  // Old contents and a larger size, to show that the call replaces both.
  for (unsigned i = 0; i < 6; i++) {
    histogram[i] = 9;
  }
  // For each clause in the list of variable 0, counts the literals on variables other than 0 and
  // the chosen 2. c3 has none, c1 and c4 have one (variable 1) and c2 has two (variables 3 and 4).
  ClauseSetUtils::occurrenceProfile(0, histogram, occurrences, chosen);
  ASSERT_EQ(histogram.size(), 3u);
  EXPECT_EQ(histogram[0], 1u);
  EXPECT_EQ(histogram[1], 2u);
  EXPECT_EQ(histogram[2], 1u);

  // A variable without occurrences has the empty profile.
  ClauseSetUtils::occurrenceProfile(3, histogram, occurrences, chosen);
  // Variable 3 does appear in c2, but its occurrence list was left empty, and the profile is taken
  // from the lists.
  EXPECT_EQ(histogram.size(), 0u);

  SATClauseList::destroy(occurrences[0]);
  destroyAll({c1, c2, c3, c4});
}

TEST(ClauseSetUtilsTest, GreedyOrderSwapsForEveryCandidate) {
  // Variable 1 wins the first position against 0, but the losing candidate
  // 2 swaps 0 back; 2 then wins the second position: the order is 0, 2, 1.
  SATClause* c1 = makeClause({neg(2), pos(1)});
  SATClause* c2 = makeClause({pos(1)});
  SATClause* c3 = makeClause({pos(2), pos(1), neg(0)});
  std::vector<SATClause*> output = drain(ClauseSetUtils::orderVariablesGreedily(3, over({c1, c2, c3})));
  EXPECT_EQ(output, (std::vector<SATClause*>{c1, c2, c3}));
  // Order 0, 2, 1 means that 0 stays 0, 2 becomes 1 and 1 becomes 2. So c1 turns from ~2 | 1 into
  // ~1 | 2, which sorts to the words of 2 and ~1.
  EXPECT_EQ(wordsOfAll(output), (std::vector<Words>{{pos(2), neg(1)}, {pos(2)}, {pos(2), pos(1), neg(0)}}));
  destroyAll(output);
}

TEST(ClauseSetUtilsTest, GreedyOrderOfTwoVariablesPutsTheUnitVariableFirst) {
  SATClause* c1 = makeClause({pos(1), neg(0)});
  SATClause* c2 = makeClause({neg(1)});
  std::vector<SATClause*> output = drain(ClauseSetUtils::orderVariablesGreedily(2, over({c1, c2})));
  // Variable 1 has the unit clause and becomes 0, while 0 becomes 1: 1 | ~0 turns into 0 | ~1 and
  // the unit ~1 into ~0.
  EXPECT_EQ(wordsOfAll(output), (std::vector<Words>{{neg(1), pos(0)}, {neg(0)}}));
  destroyAll(output);

  // With fewer than two variables the clauses only come back, in order.
  SATClause* c3 = makeClause({pos(0)});
  SATClause* c4 = makeClause({neg(0)});
  EXPECT_EQ(drain(ClauseSetUtils::orderVariablesGreedily(1, over({c3, c4}))), (std::vector<SATClause*>{c3, c4}));
  EXPECT_EQ(wordsOf(c3), Words{pos(0)});
  destroyAll({c3, c4});
}

TEST(ClauseSetUtilsTest, ScoreOrderGivesTheHighestScoreVariableZero) {
  // Scores: 1/11, 2*10/5, 2*2/20, 8/3: the order is 1, 3, 2, 0.
  const unsigned weights[] = {1, 10, 2, 8};
  SATClause* c = makeClause({pos(3), neg(1), pos(0)});
  std::vector<SATClause*> output = drain(ClauseSetUtils::orderVariablesByScore(4, over({c}), weights));
  ASSERT_EQ(output, std::vector<SATClause*>{c});
  // With the order 1, 3, 2, 0, variable 1 becomes 0, 3 becomes 1 and 0 becomes 3. The clause 3 |
  // ~1 | 0 turns into 1 | ~0 | 3 and is then sorted.
  EXPECT_EQ(wordsOf(c), (Words{pos(3), pos(1), neg(0)}));

  // Below three variables the weights are the scores.
  const unsigned small[] = {3, 5};
  SATClause* d = makeClause({neg(1), pos(0)});
  SATClause* e = makeClause({pos(1)});
  EXPECT_EQ(drain(ClauseSetUtils::orderVariablesByScore(2, over({d, e}), small)), (std::vector<SATClause*>{d, e}));
  // Weight 5 beats 3, so the two variables swap places.
  EXPECT_EQ(wordsOf(d), (Words{pos(1), neg(0)}));
  EXPECT_EQ(wordsOf(e), Words{pos(0)});
  destroyAll({c, d, e});
}

TEST(ClauseSetUtilsTest, RandomRenamingIsAPermutation) {
  std::srand(3);
  int first = std::rand();
  // Seeded again so that the next draw equals first, provided that the call in between takes no
  // number.
  std::srand(3);
  SATClause* only = makeClause({neg(0)});
  EXPECT_EQ(drain(ClauseSetUtils::renameVariablesRandomly(1, over({only}))), std::vector<SATClause*>{only});
  EXPECT_EQ(std::rand(), first) << "one variable must not draw";
  EXPECT_EQ(wordsOf(only), Words{neg(0)});
  SATClause::destroy(only);

  const unsigned n = 6;
  std::vector<SATClause*> units;
  for (unsigned v = 0; v < n; v++) {
    // Odd variables get a positive literal and even ones a negative, which ties the polarity to
    // the position in units and lets it be checked after renaming.
    units.push_back(makeClause({v % 2 ? pos(v) : neg(v)}));
  }
  std::vector<SATClause*> output = drain(ClauseSetUtils::renameVariablesRandomly(n, over(units)));
  EXPECT_EQ(output.size(), n);
  std::set<uint32_t> variables;
  for (unsigned v = 0; v < n; v++) {
    ASSERT_EQ(units[v]->length(), 1u);
    // Read through the input pointers, because the renaming edits the clauses in place and the
    // output order doesn't matter here. Polarity must be unchanged, and the new variables together
    // must again be 0 to 5.
    SATLiteral l = (*units[v])[0];
    EXPECT_EQ(l.polarity(), v % 2);
    variables.insert(l.var());
  }
  EXPECT_EQ(variables, (std::set<uint32_t>{0, 1, 2, 3, 4, 5}));
  destroyAll(units);
}

TEST(ClauseSetUtilsTest, UnitPropagationDerivesUnitsOverSeveralPasses) {
  // p, ~p | q, ~q | r | s with p, q, r, s the variables 0 ... 3.
  SATClause* p = makeClause({pos(0)});
  SATClause* notPOrQ = makeClause({neg(0), pos(1)});
  SATClause* notQOrROrS = makeClause({neg(1), pos(2), pos(3)});
  SATClauseIterator units, rest;
  // p reduces ~p | q to the unit q, and q in turn reduces ~q | r | s to r | s. Both output handles
  // are filled by the call.
  ClauseSetUtils::propagateUnits(over({p, notPOrQ, notQOrROrS}), units, rest);
  std::vector<SATClause*> unitClauses = drain(units);
  std::vector<SATClause*> restClauses = drain(rest);
  // The unit found last comes first, so the derived q precedes p.
  EXPECT_EQ(wordsOfAll(unitClauses), (std::vector<Words>{{pos(1)}, {pos(0)}}));
  ASSERT_EQ(unitClauses.size(), 2u);
  EXPECT_EQ(unitClauses[1], p);
  EXPECT_EQ(wordsOfAll(restClauses), (std::vector<Words>{{pos(2), pos(3)}}));
  // The two clauses that propagation shortened are not freed here, because the call has taken them
  // over; what remains to the caller is in the two outputs.
  destroyAll(unitClauses);
  destroyAll(restClauses);
}

TEST(ClauseSetUtilsTest, UnitPropagationSimplifications) {
  struct Case {
    std::vector<Words> in;
    std::vector<Words> units;
    // The empty clause and no clause differ here: {{}} expects one clause without literals and {}
    // expects nothing.
    std::vector<Words> rest;
  };
  // In the third case p yields q from the second clause, q yields r from the first and r yields s
  // from the third. The expected units list them newest first: s, r, q, p.
  const std::vector<Case> cases = {
      // A satisfied clause goes.
      {{{pos(0)}, {pos(1), pos(0)}}, {{pos(0)}}, {}},
      // A falsified clause stays as the empty clause.
      {{{pos(0)}, {pos(1)}, {neg(0), neg(1)}}, {{pos(1)}, {pos(0)}}, {{}}},
      // Derived units feed later clauses and further passes.
      {{{neg(1), pos(2)}, {neg(0), pos(1)}, {neg(2), pos(3)}, {pos(0)}},
       {{pos(3)}, {pos(2)}, {pos(1)}, {pos(0)}},
       {}},
      // Untouched clauses keep their reverse input order.
      {{{pos(1), pos(2)}, {neg(0)}, {neg(1), neg(2)}, {pos(0), pos(3), pos(1)}},
       {{neg(0)}},
       {{pos(3), pos(1)}, {neg(1), neg(2)}, {pos(1), pos(2)}}},
      // No units at all.
      {{{pos(1), pos(2)}, {}}, {}, {{}, {pos(1), pos(2)}}},
  };
  for (size_t i = 0; i < cases.size(); i++) {
    std::vector<SATClause*> input;
    for (const Words& w : cases[i].in) {
      input.push_back(makeClause(w));
    }
    SATClauseIterator units, rest;
    ClauseSetUtils::propagateUnits(over(input), units, rest);
    std::vector<SATClause*> unitClauses = drain(units);
    std::vector<SATClause*> restClauses = drain(rest);
    EXPECT_EQ(wordsOfAll(unitClauses), cases[i].units) << "case " << i;
    EXPECT_EQ(wordsOfAll(restClauses), cases[i].rest) << "case " << i;
    destroyAll(unitClauses);
    destroyAll(restClauses);
  }
}

TEST(ClauseSetUtilsTest, UnitPropagationDropsRepeatedUnitsAndStopsAtAContradiction) {
  SATClause* p = makeClause({pos(0)});
  SATClause* again = makeClause({pos(0)});
  SATClause* q = makeClause({pos(1)});
  SATClause* notP = makeClause({neg(0)});
  SATClause* other = makeClause({pos(1), pos(2)});

  SATClauseIterator units, rest;
  ClauseSetUtils::propagateUnits(over({p, again, q}), units, rest);
  // The second p is a different object with the same literal and is missing from the output, but
  // it still exists and is freed by the test at the end.
  EXPECT_EQ(drain(units), (std::vector<SATClause*>{q, p}));
  EXPECT_TRUE(drain(rest).empty());

  ClauseSetUtils::propagateUnits(over({other, p, notP}), units, rest);
  // A contradiction is signalled by the shared empty iterator in units together with a single
  // empty clause in rest. The handles still hold the first call's results, so this also shows that
  // the call replaces them.
  EXPECT_EQ(units.core(), SATClauseIterator::getEmpty().core());
  EXPECT_FALSE(units.hasNext());
  std::vector<SATClause*> restClauses = drain(rest);
  ASSERT_EQ(restClauses.size(), 1u);
  EXPECT_EQ(restClauses[0]->length(), 0u);
  // The empty clause is not one of the inputs, so it is freed apart from them.
  destroyAll(restClauses);
  // Neither call destroyed a clause of its input.
  destroyAll({p, again, q, notP, other});
}

TEST(ClauseSetUtilsTest, UnitPropagationIsEquisatisfiable) {
  std::srand(17);
  const unsigned n = 7;
  int outcomes[2] = {0, 0};
  int contradictions = 0;
  for (int round = 0; round < 60; round++) {
    std::vector<SATClause*> input = randomClauses(3, n, 2.5f);
    // The ratio grows from 0.3 to 1.48, that is from 2 to 10 unit clauses over 7 variables, so
    // contradicting units become likelier in later rounds.
    std::vector<SATClause*> forced = randomClauses(1, n, 0.3f + 0.02f * static_cast<float>(round));
    // Puts the units behind the first 0 to 4 of the 17 longer clauses, so that propagation also
    // meets clauses that come before their units.
    input.insert(input.begin() + round % 5, forced.begin(), forced.end());
    std::vector<Words> before = wordsOfAll(input);
    // Input units are never destroyed: those not handed back are dropped
    // repeats, still ours.
    std::vector<SATClause*> inputUnits;
    for (SATClause* c : input) {
      if (c->length() == 1) {
        inputUnits.push_back(c);
      }
    }

    SATClauseIterator units, rest;
    ClauseSetUtils::propagateUnits(over(input), units, rest);
    // Compares the core and not just emptiness: a run that finds no units also gives an empty
    // iterator, but it is no contradiction and leaves different clauses to free.
    bool contradiction = units.core() == SATClauseIterator::getEmpty().core();
    std::vector<SATClause*> unitClauses = drain(units);
    std::vector<SATClause*> restClauses = drain(rest);
    std::vector<Words> unitWords = wordsOfAll(unitClauses);
    std::vector<Words> after = wordsOfAll(restClauses);

    std::set<uint32_t> unitVariables;
    for (const Words& w : unitWords) {
      ASSERT_EQ(w.size(), 1u);
      // The word shifted right is the variable, and insert reports false in second if it was there
      // before, in either polarity.
      EXPECT_TRUE(unitVariables.insert(w[0] >> 1).second) << "two units on one variable";
    }
    for (const Words& w : after) {
      for (uint32_t l : w) {
        EXPECT_FALSE(unitVariables.count(l >> 1)) << "rest still mentions a unit variable, round " << round;
      }
    }
    // The units are part of the result: rest and units together must be satisfiable exactly when
    // the input was. On a contradiction the empty clause in rest makes them unsatisfiable.
    std::vector<Words> all = after;
    all.insert(all.end(), unitWords.begin(), unitWords.end());
    bool expected = satisfiable(before, n);
    outcomes[expected]++;
    contradictions += contradiction;
    EXPECT_EQ(satisfiable(all, n), expected) << "round " << round;

    // Gathers what is left to free. A set is used because a clause may be both in the input and in
    // an output, and it must be destroyed once.
    std::set<SATClause*> alive(restClauses.begin(), restClauses.end());
    if (contradiction) {
      // On a contradiction the call leaves the whole input to the caller. Otherwise the longer
      // input clauses that are in neither output count as already taken by the call.
      alive.insert(input.begin(), input.end());
    } else {
      alive.insert(unitClauses.begin(), unitClauses.end());
      alive.insert(inputUnits.begin(), inputUnits.end());
    }
    destroyAll(std::vector<SATClause*>(alive.begin(), alive.end()));
  }
  // The rounds span both outcomes and reach contradicting input units.
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[1], 0);
  EXPECT_GT(contradictions, 0);
  // Some rounds must also finish without a contradiction, so that the checks on the units and the
  // rest have something to work on.
  EXPECT_LT(contradictions, 60);
}
