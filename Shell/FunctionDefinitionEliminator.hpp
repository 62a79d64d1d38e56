#ifndef SHELL_FUNCTION_DEFINITION_ELIMINATOR_HPP
#define SHELL_FUNCTION_DEFINITION_ELIMINATOR_HPP

#include "Kernel/TermList.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Clause;
class Literal;
class Term;
class Unit;
} // namespace Kernel

namespace Shell {

// Function definitions: unit equalities f(X1,...,Xn) = t in which the Xi
// are pairwise distinct variables, every variable of t is one of them, t is
// not a variable and f does not occur in t (with n = 0 only c = d between
// two distinct constants counts). Mode all unfolds the definitions into one
// another in dependency order, then into every clause, and takes them out
// of the problem; mode unused only takes out definitions of symbols used
// nowhere else.
//
// The object (mode all) holds the definitions by function, the ones the
// ordering blocked (they close a cycle) and the ordered ones in the order
// they are unfolded. Work stacks live in function-local static storage, so
// nothing here is re-entrant.
class FunctionDefinitionEliminator {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // One accepted definition lhs = rhs of `function`. Records come from the
  // pool allocator and are given back by destroyDefinition, which also frees
  // the usedArguments bytes (one per argument of lhs) when there are any.
  struct DefinitionRecord {
    USE_POOL_ALLOCATOR(DefinitionRecord)

    // DONE: ordered, usedArguments known; IN_PROGRESS: its right side is
    // being walked by the ordering; BLOCKED: not to be applied (closes a
    // cycle, or its own clause is being unfolded); REMOVED: deleted by
    // mode unused.
    enum State : unsigned {
      UNVISITED = 0,
      DONE = 1,
      IN_PROGRESS = 2,
      BLOCKED = 3,
      UNFOLDED = 4,
      REMOVED = 5
    };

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

  FunctionDefinitionEliminator() : _blocked(8), _ordered(8) {}
  FunctionDefinitionEliminator(const FunctionDefinitionEliminator&) = delete;
  FunctionDefinitionEliminator& operator=(const FunctionDefinitionEliminator&) = delete;
  ~FunctionDefinitionEliminator();

  // Mode all; blocked definitions go back to the front of the list.
  void eliminateAll(UnitList*& units);
  // Mode unused: needs no object.
  static void removeUnusedDefinitions(UnitList*& units);
  // Orders d and the definitions its right side needs (post-order).
  void orderDefinitions(DefinitionRecord* d);
  // Which argument variables of d's left side survive unfolding its right
  // side; the records the right side uses are ordered already.
  void computeUsedArguments(DefinitionRecord* d);
  // The clause itself when no literal contains an applicable definition;
  // else a new clause of rule "definition unfolding" whose premises are
  // the clause and the definition units in order of application.
  Kernel::Clause* unfoldClause(Kernel::Clause* c);
  // Pushes every definition applied, in order of application.
  Kernel::Literal* unfoldLiteral(Kernel::Literal* l, Lib::Stack<DefinitionRecord*>& used);

private:
  // The record of a function that may be applied, or null.
  DefinitionRecord* applicable(unsigned function);

  Lib::DHMap<unsigned, DefinitionRecord*> _definitions;
  Lib::Stack<DefinitionRecord*> _blocked;
  Lib::Stack<DefinitionRecord*> _ordered;
};

} // namespace Shell

#endif
