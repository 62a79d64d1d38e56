#ifndef SHELL_EQUALITY_RESOLUTION_PREPROCESSOR_HPP
#define SHELL_EQUALITY_RESOLUTION_PREPROCESSOR_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"

namespace Kernel {
class Literal;
}

namespace Shell {

// Equality resolution with deletion on input clauses: C | X != t with X not
// in t becomes C with t for X, one literal per pass, until no such literal
// is left. The object is the substitution of one pass.
class EqualityResolutionPreprocessor {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  EqualityResolutionPreprocessor() {}

  // Replaces every clause by the end of its chain.
  void apply(UnitList*& units);
  // The clause itself when no literal resolves away, else the last clause
  // of the chain, each derived from the one before by one resolution.
  Kernel::Clause* simplify(Kernel::Clause* c);
  // Binds the variable side of a negative equality X != t (X not in t, not
  // bound yet), the first argument first.
  bool addBinding(Kernel::Literal* l);
  // The bound term, or the variable itself.
  Kernel::TermList bindingOf(unsigned var);

  // The view of the bindings that Kernel::Literal::apply reads.
  Kernel::TermList* findBinding(int var);

private:
  Lib::DHMap<unsigned, Kernel::TermList> _bindings;
  Kernel::TermList _found;
};

} // namespace Shell

#endif
