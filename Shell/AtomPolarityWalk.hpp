#ifndef SHELL_ATOM_POLARITY_WALK_HPP
#define SHELL_ATOM_POLARITY_WALK_HPP

#include <algorithm>
#include <utility>

#include "Kernel/Formula.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

// Visits the atoms of a formula with the polarity of their position: +1 or
// -1 as the number of enclosing negations (NOT and left sides of IMP) is
// even or odd, 0 below an IFF or XOR. AND, OR and the quantifiers pass the
// polarity on. The walk keeps its work stack in static storage per visitor
// type and is not re-entrant for one type.
class AtomPolarityWalk {
public:
  // visit(literal, polarity) returns true to end the walk; the walk then
  // returns true.
  template <class Visit>
  static bool walk(Kernel::Formula* f, int polarity, Visit visit) {
    static Lib::Stack<std::pair<Kernel::Formula*, int>> todo(16);
    todo.reset();
    todo.push(std::make_pair(f, polarity));
    while (todo.isNonEmpty()) {
      std::pair<Kernel::Formula*, int> item = todo.pop();
      Kernel::Formula* g = item.first;
      int p = item.second;
      switch (g->connective()) {
      case Kernel::LITERAL:
        if (visit(g->literal(), p)) {
          todo.reset();
          return true;
        }
        break;
      case Kernel::AND:
      case Kernel::OR:
        pushArguments(todo, g->args(), p);
        break;
      case Kernel::IMP:
        todo.push(std::make_pair(g->right(), p));
        todo.push(std::make_pair(g->left(), -p));
        break;
      case Kernel::IFF:
      case Kernel::XOR:
        todo.push(std::make_pair(g->right(), 0));
        todo.push(std::make_pair(g->left(), 0));
        break;
      case Kernel::NOT:
        todo.push(std::make_pair(g->uarg(), -p));
        break;
      case Kernel::FORALL:
      case Kernel::EXISTS:
        todo.push(std::make_pair(g->qarg(), p));
        break;
      case Kernel::TRUE:
      case Kernel::FALSE:
        break;
      }
    }
    return false;
  }

private:
  // In reverse, so that the first argument is visited first.
  static void pushArguments(Lib::Stack<std::pair<Kernel::Formula*, int>>& todo,
                            Kernel::FormulaList* args, int p) {
    size_t base = todo.size();
    for (; args; args = args->tail()) {
      todo.push(std::make_pair(args->head(), p));
    }
    std::reverse(todo.begin() + base, todo.end());
  }
};

} // namespace Shell

#endif
