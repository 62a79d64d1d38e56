#ifndef SHELL_CLAUSIFIER_HPP
#define SHELL_CLAUSIFIER_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Literal;
}

namespace Shell {

// Turns a formula unit in Skolemised negation normal form (LITERAL, AND, OR
// and FORALL, or TRUE or FALSE as the whole formula) into clauses by
// distributing OR over AND. A disjunction is expanded from its last
// disjunct to its first, so A | B | C over literals gives the clause C, B,
// A; clauses come out in depth-first order of the expansion. Nothing is
// simplified: duplicate and complementary literals stay.
//
// The expansion runs on an explicit stack of tasks, so deep formulas need
// no recursion; the stacks keep their storage from one unit to the next.
class Clausifier {
public:
  Clausifier() : _literals(16), _waiting(16), _tasks(16), _unit(nullptr), _output(nullptr) {}

  // Pushes the unit's clauses onto the output stack.
  void clausify(Kernel::FormulaUnit* unit, Lib::Stack<Kernel::Clause*>& output);

private:
  enum TaskKind { EXPAND, RESTORE_WAITING, POP_LITERAL, CUT_WAITING };
  struct Task {
    TaskKind kind;
    Kernel::Formula* formula;
    size_t height;
  };

  void expand(Kernel::Formula* f);
  void makeClause();

  // The literals of the clause under construction.
  Lib::Stack<Kernel::Literal*> _literals;
  // Disjuncts waiting to be expanded.
  Lib::Stack<Kernel::Formula*> _waiting;
  Lib::Stack<Task> _tasks;
  Kernel::FormulaUnit* _unit;
  Lib::Stack<Kernel::Clause*>* _output;
};

} // namespace Shell

#endif
