#ifndef SHELL_PROPERTY_HPP
#define SHELL_PROPERTY_HPP

#include <cstdint>
#include <string>

#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace Kernel {
class Clause;
class Formula;
class Literal;
class TermList;
} // namespace Kernel

namespace Shell {

// The profile of a problem: counters, maximal arities, a flag word and the
// problem's category, filled by scanning unit lists.
//
// A plain value record of 26 signed 32-bit words in the order below. A scan
// adds to what the record holds (counters only grow, flags once set stay
// set) and recomputes the category from the accumulated counters, so a copy
// of a scanned record can be scanned further. `clauseVariableCount` and
// `category` are unset until the first scan.
class Property {
public:
  enum Flag : unsigned {
    FLAG_X_EQUALS_Y = 0x1,
    FLAG_FUNCTION_DEFINITION = 0x2,
    FLAG_INCLUSION_DEFINITION = 0x4,
    FLAG_EXTENSIONALITY = 0x8,
    FLAG_COMBINATOR_B = 0x800,
    FLAG_COMBINATOR_OTHER = 0x1000,
    FLAG_DETACHMENT = 0x2000,
    FLAG_DETACHMENT_OR_NOT = 0x4000,
    FLAG_RELATIONAL_DISTRIBUTIVITY = 0x8000,
    FLAG_RELATIONAL_INVERSE = 0x10000,
    FLAG_RESOLVABLE_DISEQUALITY = 0x20000
  };

  enum Category : int32_t {
    NEQ = 0,
    HEQ = 1,
    PEQ = 2,
    HNE = 3,
    NNE = 4,
    FEQ = 5,
    FNE = 6,
    EPR = 7,
    UEQ = 8
  };

  Property();

  void scan(Lib::List<Kernel::Unit*>* units);

  // The category's name; "UNKNOWN" for a record that was never scanned.
  std::string categoryName() const;
  std::string toString() const;
  // An SQL statement that stores the flag word and category of the named
  // problem in table problem.
  std::string toSqlUpdate(const std::string& problemName) const;

  bool hasFlag(Flag f) const { return (static_cast<uint32_t>(flags) & f) != 0; }
  void addFlag(Flag f) { flags = static_cast<int32_t>(static_cast<uint32_t>(flags) | f); }

  int32_t goalClauseCount;
  int32_t axiomClauseCount;
  int32_t positiveEqualityAtomCount;
  int32_t equalityAtomCount;
  int32_t atomCount;
  int32_t goalFormulaCount;
  int32_t axiomFormulaCount;
  int32_t subformulaCount;
  int32_t termCount;
  int32_t unitGoalCount;
  int32_t unitAxiomCount;
  int32_t hornGoalCount;
  int32_t hornAxiomCount;
  int32_t equationalClauseCount;
  int32_t pureEquationalClauseCount;
  int32_t groundUnitAxiomCount;
  int32_t positiveAxiomCount;
  int32_t groundPositiveAxiomCount;
  int32_t groundGoalCount;
  int32_t maxFunctionArity;
  int32_t maxPredicateArity;
  // Variable occurrences of the clause being scanned.
  int32_t clauseVariableCount;
  int32_t variableCount;
  int32_t maxClauseVariables;
  int32_t flags;
  int32_t category;

private:
  void scanClause(Kernel::Clause* c);
  void scanFormula(Kernel::Formula* f);
  // The counts every atom adds, of clauses and formulas alike; true when
  // the atom is ground.
  bool scanAtom(Kernel::Literal* l);
  // Visits every argument of the list at every depth; clears `ground` when
  // a variable occurs.
  void scanArguments(const Kernel::TermList* args, bool& ground);
  void scanDisequality(Kernel::Literal* l);
  void computeCategory();
  // The X = Y test over a formula with its polarity rule.
  static bool hasXEqualsY(Kernel::Formula* f);
  static bool isXEqualsY(Kernel::Literal* l);
};

} // namespace Shell

#endif
