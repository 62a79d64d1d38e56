/*
 * Pins down how first-order literals are numbered as SAT variables. An atom takes the next free
 * number when it first occurs in either polarity, and its complement then shares that number with
 * the opposite sign. Whole clause sets go through the static conversion, which returns a list
 * whose cells and clauses the caller must release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Stack.hpp"
#include "SAT/LiteralToVariableMap.hpp"

using namespace SAT;
using Kernel::Clause;
using Kernel::Literal;

namespace {

Lib::VirtualIterator<Clause*> clausesOf(Lib::Stack<Clause*>& clauses) {
  return Lib::makeVirtual<Clause*>(Lib::Stack<Clause*>::Iterator(clauses));
}

} // namespace

TEST(LiteralToVariableMapTest, AtomsGetTheirVariableAtTheFirstOccurrence) {
  Literal* p = TermTestSupport::lit(true, "l2v_p");
  Literal* notP = Literal::complementary(p);
  Literal* notQ = TermTestSupport::lit(false, "l2v_q");
  Literal* q = Literal::complementary(notQ);

  LiteralToVariableMap variables(1);
  EXPECT_EQ(variables.convertLiteral(p).content(), 3u);
  EXPECT_EQ(variables.map.get(p), 1);
  // Converting a positive literal records that literal alone; the entry for its complement, -1
  // here, appears once the complement is converted.
  EXPECT_FALSE(variables.map.find(notP));
  EXPECT_EQ(variables.convertLiteral(notP).content(), 2u);
  EXPECT_EQ(variables.map.get(notP), -1);
  EXPECT_EQ(variables.nextVariable, 2u);

  variables.nextVariable = 5;
  EXPECT_EQ(variables.convertLiteral(notQ).content(), 10u);
  // When the negative literal comes first, the positive one is entered too: q maps to 5 although
  // it has not been converted yet, and ~q gives word 2*5 = 10.
  EXPECT_EQ(variables.map.get(q), 5);
  EXPECT_EQ(variables.map.get(notQ), -5);
  EXPECT_EQ(variables.nextVariable, 6u);
  // Known literals in either polarity hand out no new variable.
  EXPECT_EQ(variables.convertLiteral(q).content(), 11u);
  EXPECT_EQ(variables.convertLiteral(notP).content(), 2u);
  EXPECT_EQ(variables.nextVariable, 6u);
}

TEST(LiteralToVariableMapTest, ClausesKeepTheirOrderAndTheListIsReversed) {
  Literal* a = TermTestSupport::lit(true, "l2v_a");
  Literal* b = TermTestSupport::lit(false, "l2v_b");
  Lib::Stack<Clause*> clauses;
  clauses.push(ClauseTestSupport::clause({a, b, a}));
  clauses.push(ClauseTestSupport::clause({b}));
  clauses.push(ClauseTestSupport::clause({Literal::complementary(a)}));

  // The stack iterator draws from the top: the clause ~a first.
  SATClauseList* list = LiteralToVariableMap::convert(clausesOf(clauses));
  std::vector<std::string> texts;
  for (SATClauseList::Iterator it(list); it.hasNext();) {
    texts.push_back(it.next()->toString());
  }
  // Conversion meets ~a, then b's clause, then the longest one, so a becomes 1 and b becomes 2.
  // The list holds the last converted clause first, and the repeated literal a is kept.
  EXPECT_EQ(texts, (std::vector<std::string>{"1 | ~2 | 1", "~2", "~1"}));
  while (SATClauseList::isNonEmpty(list)) {
    SATClause::destroy(SATClauseList::pop(list));
  }

  Lib::Stack<Clause*> none;
  EXPECT_EQ(LiteralToVariableMap::convert(clausesOf(none)), nullptr);
  for (Clause* c : clauses) {
    ClauseTestSupport::discard(c);
  }
}
