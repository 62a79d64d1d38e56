/*
 * Covers the packed literal word and the clause block built from such words: text forms, sorting,
 * the mark bit, memory layout and the creation counter. A word holds the variable shifted left by
 * one with the polarity in the lowest bit, so comparing words orders literals by variable first
 * and polarity second.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Lib/GlobalContext.hpp"
#include "SAT/SATClause.hpp"
#include "Shell/Statistics.hpp"

using namespace SAT;

namespace {

// The length is fixed at creation and the literals are filled in afterwards, from raw words rather
// than signed numbers.
SATClause* makeClause(const std::vector<uint32_t>& words) {
  SATClause* clause = SATClause::create(static_cast<unsigned>(words.size()));
  for (unsigned i = 0; i < words.size(); i++) {
    (*clause)[i] = SATLiteral(words[i]);
  }
  return clause;
}

std::vector<uint32_t> wordsOf(const SATClause* clause) {
  std::vector<uint32_t> words;
  for (unsigned i = 0; i < clause->length(); i++) {
    words.push_back((*clause)[i].content());
  }
  return words;
}

} // namespace

TEST(SATLiteralTest, PacksVariableAndPolarity) {
  SATLiteral positive(5, 1);
  SATLiteral negative(5, 0);
  EXPECT_EQ(positive.content(), 11u);
  EXPECT_EQ(negative.content(), 10u);
  EXPECT_EQ(positive.var(), 5u);
  EXPECT_TRUE(positive.isPositive());
  EXPECT_TRUE(negative.isNegative());
  // Opposite literals differ in the lowest bit alone: 11 is 2*5+1 and 10 is 2*5.
  EXPECT_EQ(positive.opposite(), negative);
  EXPECT_EQ(negative.opposite(), positive);
  EXPECT_EQ(SATLiteral(0, 0).content(), 0u);
}

TEST(SATClauseTest, Texts) {
  struct Case {
    std::vector<uint32_t> words;
    const char* text;
    const char* dimacs;
  };
  // The empty clause reads "#" as text but " 0" in DIMACS form. Variable 0 negated prints as "-0",
  // so the sign comes from the polarity bit and not from a negated number. Word 4000000001 is
  // 2*2000000000+1, too large for a signed 32-bit integer.
  const Case cases[] = {
      {{}, "#", " 0"},
      {{7, 10}, "3 | ~5", "3 -5 0"},
      {{0}, "~0", "-0 0"},
      {{1}, "0", "0 0"},
      {{3, 2, 4000000001u}, "1 | ~1 | 2000000000", "1 -1 2000000000 0"},
  };
  for (const Case& c : cases) {
    SATClause* clause = makeClause(c.words);
    EXPECT_EQ(clause->toString(), c.text);
    EXPECT_EQ(clause->toDimacsString(), c.dimacs);
    std::ostringstream streamed;
    streamed << *clause;
    EXPECT_EQ(streamed.str(), c.text);
    SATClause::destroy(clause);
  }
  std::ostringstream literal;
  literal << SATLiteral(10) << " " << SATLiteral(7);
  EXPECT_EQ(literal.str(), "~5 3");
}

TEST(SATClauseTest, SortPutsLargestWordFirst) {
  SATClause* clause = makeClause({7, 10});
  clause->sortLiterals();
  EXPECT_EQ(wordsOf(clause), (std::vector<uint32_t>{10, 7}));
  EXPECT_EQ(clause->toString(), "~5 | 3");
  SATClause::destroy(clause);

  // Positive before negative of one variable, repeats adjacent, and words
  // with the top bit set compare unsigned.
  clause = makeClause({4, 9, 5, 0x80000000u, 8, 5, 1});
  clause->sortLiterals();
  // A signed comparison would put 0x80000000 last instead of first. Variable 4 shows the polarity
  // order, with 9 (positive) ahead of 8 (negative).
  EXPECT_EQ(wordsOf(clause), (std::vector<uint32_t>{0x80000000u, 9, 8, 5, 5, 4, 1}));
  SATClause::destroy(clause);
}

TEST(SATClauseTest, CreateMarksAndCountsEveryClause) {
  // The counter is global and other tests also create clauses, so differences are compared rather
  // than absolute values.
  uint32_t before = Lib::globalContext.statistics->satClauses;
  SATClause* empty = SATClause::create(0);
  SATClause* three = SATClause::create(3);
  EXPECT_EQ(Lib::globalContext.statistics->satClauses, before + 2);
  EXPECT_EQ(empty->length(), 0u);
  EXPECT_EQ(three->length(), 3u);
  EXPECT_TRUE(empty->mark());
  EXPECT_TRUE(three->mark());
  // The mark shares the header word with the length without disturbing it.
  three->setMark(false);
  EXPECT_FALSE(three->mark());
  EXPECT_EQ(three->length(), 3u);
  // The literals follow the header directly: the block is 4 + 4n bytes.
  EXPECT_EQ(reinterpret_cast<char*>(three->literals()) - reinterpret_cast<char*>(three), 4);
  EXPECT_EQ(SATClause::blockSize(3), 16u);
  SATClause::destroy(empty);
  SATClause::destroy(three);
  // Destroying clauses leaves the counter alone: it counts creations, not live clauses.
  EXPECT_EQ(Lib::globalContext.statistics->satClauses, before + 2);
}
