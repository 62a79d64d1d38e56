#ifndef SAT_LITERALTOVARIABLEMAP_HPP
#define SAT_LITERALTOVARIABLEMAP_HPP

#include "Lib/DHMap.hpp"
#include "Lib/VirtualIterator.hpp"
#include "SAT/SATClause.hpp"
#include "SAT/SATLiteral.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace SAT {

// Gives every first-order atom a SAT variable at its first occurrence in
// either polarity. The map holds shared literals (compared by address): the
// positive literal of an atom maps to +v, the negative one to -v. After a
// negative first occurrence both literals of the atom are in the map.
class LiteralToVariableMap {
public:
  explicit LiteralToVariableMap(unsigned firstVariable = 1) : nextVariable(firstVariable) {}

  SATLiteral convertLiteral(Kernel::Literal* literal);
  // The clause's literals converted in its own order, repeats kept.
  SATClause* convertClause(Kernel::Clause* clause);
  // Null for no clauses; otherwise each converted clause is pushed at the
  // front, so the list holds them in reverse order of drawing.
  SATClauseList* convertClauses(Lib::VirtualIterator<Kernel::Clause*> clauses);
  // Converts with a fresh map numbering from 1.
  static SATClauseList* convert(Lib::VirtualIterator<Kernel::Clause*> clauses);

  Lib::DHMap<Kernel::Literal*, int> map;
  unsigned nextVariable;
};

} // namespace SAT

#endif
