#ifndef SHELL_PROBLEM_NORMALIZER_HPP
#define SHELL_PROBLEM_NORMALIZER_HPP

#include "Kernel/Unit.hpp"
#include "Lib/Comparison.hpp"
#include "Lib/List.hpp"
#include "Shell/SymbolOccurrenceCounter.hpp"

namespace Kernel {
class Clause;
class Formula;
class Literal;
class TermList;
} // namespace Kernel

namespace Shell {

// Puts a problem into a canonical order that does not depend on how the
// input listed it: the literals inside every clause are sorted, then the
// units. The orders look only at the shape of literals and formulas and at
// the occurrence counts of predicates, never at names or unit numbers.
class ProblemNormalizer {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // Counts over the symbols of the global signature.
  ProblemNormalizer();

  // The same units in canonical order in a new list; the cells of the given
  // list are freed, and every clause's literals are sorted in place.
  UnitList* normalizeUnits(UnitList* units);

  Lib::Comparison compare(Kernel::Literal* l1, Kernel::Literal* l2) const;
  Lib::Comparison compare(Kernel::Clause* c1, Kernel::Clause* c2) const;
  Lib::Comparison compare(Kernel::Formula* f1, Kernel::Formula* f2) const;
  // Not used by the normalisation itself.
  Lib::Comparison compare(Kernel::TermList t1, Kernel::TermList t2) const;
  // u1 goes before u2.
  bool less(Kernel::Unit* u1, Kernel::Unit* u2) const;

  const SymbolOccurrenceCounter& counter() const { return _counter; }

private:
  // Argument lists position by position: a non-variable is greater than a
  // variable, and the list that ends first is smaller.
  static Lib::Comparison compareArguments(const Kernel::TermList* a, const Kernel::TermList* b);

  SymbolOccurrenceCounter _counter;
};

} // namespace Shell

#endif
