#ifndef SHELL_FUNCTION_DEFINITION_ELIMINATOR_HPP
#define SHELL_FUNCTION_DEFINITION_ELIMINATOR_HPP

#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {
class Clause;
class Literal;
class Term;
class Unit;
} // namespace Kernel

namespace Shell {

// Recognition of function definitions: unit equalities f(X1,...,Xn) = t in
// which the Xi are pairwise distinct variables, every variable of t is one
// of them, t is not a variable and f does not occur in t. With n = 0 only
// c = d between two distinct constants counts.
class FunctionDefinitionEliminator {
public:
  // One accepted definition lhs = rhs of `function`. Records come from the
  // pool allocator and are given back by destroyDefinition, which also frees
  // the usedArguments bytes (one per argument of lhs) when there are any.
  struct DefinitionRecord {
    USE_POOL_ALLOCATOR(DefinitionRecord)

    enum State : unsigned { UNVISITED = 0, UNFOLDING = 1, UNFOLDED = 2, BLOCKED = 3, REMOVED = 4 };

    DefinitionRecord(Kernel::Term* lhs, Kernel::TermList rhs);

    // Set by the caller; null in a record the test makes.
    Kernel::Clause* unit;
    unsigned function;
    Kernel::Term* lhs;
    Kernel::TermList rhs;
    unsigned state;
    unsigned char* usedArguments;
  };

  // The definition a unit states, or null. A formula unit may put universal
  // quantifiers in front of its literal; a clause must be a unit clause.
  static DefinitionRecord* definitionOf(Kernel::Unit* unit);
  // A positive equality between two non-variable terms, tried first with
  // the first argument as the defined side, then with the sides swapped.
  static DefinitionRecord* definitionOf(Kernel::Literal* literal);
  // lhs = rhs as a definition of lhs's function; rhs is not a variable.
  static DefinitionRecord* definitionOf(Kernel::Term* lhs, Kernel::TermList rhs);
  // The function occurs in t, t's own symbol included.
  static bool occursIn(unsigned function, Kernel::Term* t);
  static void destroyDefinition(DefinitionRecord* definition);
};

} // namespace Shell

#endif
