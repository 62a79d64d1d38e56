/*
 * Numbers first-order atoms as SAT variables on demand and rewrites clauses with those numbers.
 * The clause and list conversions go through convertLiteral, which reads and extends the map, so
 * numbers follow the order in which atoms are met.
 */
#include "SAT/LiteralToVariableMap.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"

namespace SAT {

SATLiteral LiteralToVariableMap::convertLiteral(Kernel::Literal* literal) {
  int known;
  if (map.find(literal, known)) {
    // The sign of the stored number carries the polarity, so numbering has to start at 1 or above.
    return known > 0 ? SATLiteral(static_cast<uint32_t>(known), 1) : SATLiteral(static_cast<uint32_t>(-known), 0);
  }
  if (literal->polarity()) {
    unsigned v = nextVariable++;
    map.insert(literal, static_cast<int>(v));
    return SATLiteral(v, 1);
  }
  // If ~p comes first with the counter at 1, p is stored as 1 and ~p as -1, and the result is word
  // 2; a later p gives word 3.
  Kernel::Literal* positive = Kernel::Literal::complementary(literal);
  int v;
  if (!map.find(positive, v)) {
    v = static_cast<int>(nextVariable++);
    map.insert(positive, v);
  }
  map.insert(literal, -v);
  return SATLiteral(static_cast<uint32_t>(v), 0);
}

SATClause* LiteralToVariableMap::convertClause(Kernel::Clause* clause) {
  unsigned length = clause->length();
  SATClause* result = SATClause::create(length);
  for (unsigned i = 0; i < length; i++) {
    (*result)[i] = convertLiteral((*clause)[i]);
  }
  return result;
}

SATClauseList* LiteralToVariableMap::convertClauses(Lib::VirtualIterator<Kernel::Clause*> clauses) {
  SATClauseList* result = SATClauseList::empty();
  while (clauses.hasNext()) {
    SATClauseList::push(convertClause(clauses.next()), result);
  }
  return result;
}

SATClauseList* LiteralToVariableMap::convert(Lib::VirtualIterator<Kernel::Clause*> clauses) {
  LiteralToVariableMap variables(1);
  return variables.convertClauses(clauses);
}

} // namespace SAT
