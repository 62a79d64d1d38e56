#ifndef SHELL_SINE_SYMBOL_COLLECTOR_HPP
#define SHELL_SINE_SYMBOL_COLLECTOR_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class Literal;
} // namespace Kernel

namespace Shell {

// The symbols of a unit as ids for axiom selection: predicate p is 2p,
// function f is 2f + 1 (equality, predicate 0, is id 0 and counts like any
// other symbol). Stateless; collection uses one process-wide scratch stack
// and is not re-entrant.
class SInESymbolCollector {
public:
  // Every id of the current signature is below this bound.
  static unsigned idBound();
  static void decodeId(unsigned id, bool& isPredicate, unsigned& number);
  static bool isValidId(unsigned id);

  // Append the ids of a literal (predicate, then the functors of its
  // non-variable subterms in pre-order), repeats included.
  static void collectLiteral(Kernel::Literal* l, Lib::Stack<unsigned>& ids);
  // The atoms of the formula pre-order, left to right.
  static void collectFormula(Kernel::Formula* f, int polarity, Lib::Stack<unsigned>& ids);

  // The distinct ids of the unit, in ascending order of the position of
  // their last occurrence; the iterator owns its ids and knows its size.
  Lib::VirtualIterator<unsigned> symbols(Kernel::Unit* u) const;
};

} // namespace Shell

#endif
