#ifndef SHELL_GROUNDER_HPP
#define SHELL_GROUNDER_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseIterator.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

// Ground instances of clauses over the constants of the signature (symbols
// of positive arity are not part of the domain), and the equality axioms a
// ground clause set needs in place of built-in equality. The domain is
// taken from the signature at construction.
class Grounder {
public:
  typedef Lib::List<Kernel::Clause*> ClauseList;

  // Reflexivity; with full also symmetry-transitivity in one clause and,
  // for every argument position of every predicate but equality, the
  // predicate's substitutivity. Last made first.
  static ClauseList* getEqualityAxioms(bool full);

  Grounder();

  // Every instance of c over the domain, the last made first; the
  // variables, numbered in order of first occurrence, run through the
  // constants like an odometer whose last digit turns fastest.
  ClauseList* ground(Kernel::Clause* c);
  // Grounds every clause of the iterator and keeps none of the instances.
  static void groundAll(Kernel::ClauseIterator clauses);

  void initForClause(Kernel::Clause* c);
  // The constant the variable takes in the current instance.
  Kernel::TermList apply(unsigned variable);

  // As a substitution for Kernel::Literal::apply.
  Kernel::TermList* findBinding(int variable);

private:
  // The next assignment; false after the last one.
  bool advance();
  Kernel::Clause* instance(Kernel::Clause* c);

  Lib::DHMap<unsigned, unsigned> _varNumbers;
  Lib::Stack<Kernel::TermList> _constants;
  Lib::DArray<unsigned> _assignment;
  unsigned _maxIndex;
  unsigned _varCount;
  bool _beforeFirst;
};

} // namespace Shell

#endif
