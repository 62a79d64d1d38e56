/*
 * Checks how ground SAT clauses are written as annotated DIMACS text, and the multimap that feeds
 * the writer. First-order clauses are turned into SAT clauses through one shared variable map,
 * stored under the clause they came from, and then printed with that clause and the names of its
 * variables as "%" lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/MapToLIFO.hpp"
#include "SAT/DimacsIO.hpp"
#include "SAT/LiteralToVariableMap.hpp"

using namespace SAT;
using Kernel::Clause;
using Kernel::Literal;

TEST(DimacsGroundingTest, GroupsSatClausesUnderTheirClause) {
  TermTestSupport::ensureGlobals();
  Literal* p = TermTestSupport::lit(true, "gr_p");
  Literal* notQ = TermTestSupport::lit(false, "gr_q");
  Clause* first = ClauseTestSupport::clause({p, notQ});
  Clause* second = ClauseTestSupport::clause({Literal::complementary(notQ)});

  LiteralToVariableMap variables;
  Lib::MapToLIFO<Clause*, SATClause*> groundings;
  groundings.pushToKey(first, variables.convertClause(first));   // variables 1 (p) and 2 (q)
  // The atom gr_q already has variable 2 from the first clause, so this conversion adds none and
  // the header below reads two variables and two clauses.
  groundings.pushToKey(second, variables.convertClause(second));

  std::ostringstream out;
  DimacsIO::writeGrounding(groundings, variables, out);

  // The two keys come in the table's order; each block is fixed.
  std::string firstBlock = "% 1: gr_p\n% 2: gr_q\n% Grounding gr_p | ~gr_q\n" +
                           groundings.values(first)->head()->toDimacsString() + "\n";
  std::string secondBlock =
      "% 2: gr_q\n% Grounding gr_q\n" + groundings.values(second)->head()->toDimacsString() + "\n";
  std::string text = out.str();
  ASSERT_EQ(text.rfind("p cnf 2  2\n", 0), 0u) << text;
  std::string body = text.substr(std::string("p cnf 2  2\n").size());
  EXPECT_TRUE(body == firstBlock + secondBlock + "%\n0\n" || body == secondBlock + firstBlock + "%\n0\n") << text;
}

TEST(DimacsGroundingTest, MapToLIFOKeepsValuesNewestFirst) {
  Lib::MapToLIFO<int, int> map;
  map.pushToKey(3, 1);
  map.pushToKey(3, 2);
  map.pushToKey(5, 7);
  EXPECT_EQ(map.keyCount(), 2u);
  Lib::List<int>* values = map.values(3);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->head(), 2);
  EXPECT_EQ(values->tail()->head(), 1);
  // Pushing 1 and then 2 under key 3 gives the list 2, 1, ended by null; a key never pushed to
  // also yields null, the empty list.
  EXPECT_EQ(values->tail()->tail(), nullptr);
  EXPECT_EQ(map.values(4), nullptr);
}
