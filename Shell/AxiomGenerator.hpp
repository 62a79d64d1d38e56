#ifndef SHELL_AXIOM_GENERATOR_HPP
#define SHELL_AXIOM_GENERATOR_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"

namespace Shell {

// The base of theory-axiom generators: the set of built-in symbols whose
// axioms are wanted, the variables X0 .. X4, builders of interpreted
// terms, literals and formulas, and the list of axiom units made (newest
// first). A subclass closes the set under what its axioms need
// (collectSymbols, called until the set stops growing) and makes the
// axioms (generateAxioms); apply runs both and returns the list.
//
// Formulas keep their variables free; each axiom becomes a formula unit of
// input type AXIOM with rule "theory axiom" and no premises. The builders
// share one static argument array: not re-entrant.
class AxiomGenerator {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  Lib::List<Kernel::Unit*>* apply();

  void addInterpretation(Kernel::Interpretation itp) { _interpretations.insert(itp, true); }
  bool has(Kernel::Interpretation itp) const { return _interpretations.find(itp); }
  unsigned interpretationCount() const { return _interpretations.size(); }

protected:
  AxiomGenerator() : _zero(0), _one(1), _axioms(nullptr) {}
  ~AxiomGenerator() {}

  virtual void generateAxioms() = 0;
  virtual void collectSymbols() = 0;

  void addAxiom(Kernel::Formula* f);

  typedef Kernel::Formula Formula;
  typedef Kernel::TermList TermList;
  typedef Kernel::Interpretation Interpretation;

  static Formula* negation(Formula* f);
  static Formula* conjunction(Formula* f, Formula* g);
  static Formula* disjunction(Formula* f, Formula* g);
  static Formula* implies(Formula* f, Formula* g);
  static Formula* iff(Formula* f, Formula* g);
  static Formula* exists(TermList variable, Formula* f);

  // Predicate 0 makes an equality; any other predicate a literal of arity 2.
  static Formula* literalFormula(unsigned predicate, bool polarity, TermList a, TermList b);
  static Formula* interpretedLiteral(Interpretation itp, bool polarity, const TermList* args);
  static Formula* interpretedLiteral(Interpretation itp, bool polarity, TermList a, TermList b);
  static Formula* greater(TermList a, TermList b);
  static Formula* greaterEqual(TermList a, TermList b);
  static Formula* less(TermList a, TermList b);
  static Formula* lessEqual(TermList a, TermList b);
  static Formula* integerGreater(TermList a, TermList b);
  static Formula* integerGreaterEqual(TermList a, TermList b);
  static Formula* integerLess(TermList a, TermList b);
  static Formula* integerLessEqual(TermList a, TermList b);
  static Formula* equality(TermList a, TermList b);
  static Formula* disequality(TermList a, TermList b);

  static TermList functionTerm(unsigned function, const TermList* args);
  static TermList functionTerm(Interpretation itp, const TermList* args);
  static TermList functionTerm(Interpretation itp);
  static TermList functionTerm(Interpretation itp, TermList a, TermList b);
  static TermList numeral(int value);
  static TermList numeral(const int& value, bool byReference);
  static TermList successor(TermList a);
  static TermList unaryMinus(TermList a);
  static TermList plus(TermList a, TermList b);
  static TermList minus(TermList a, TermList b);
  static TermList multiply(TermList a, TermList b);
  static TermList divide(TermList a, TermList b);
  static TermList integerDivide(TermList a, TermList b);
  static TermList variable(unsigned n) { return Kernel::TermList::fromContent(4 * n + 1); }

  TermList X0, X1, X2, X3, X4;
  int _zero;
  int _one;

private:
  static Formula* positive(Interpretation itp, TermList a, TermList b) { return interpretedLiteral(itp, true, a, b); }

  UnitList* _axioms;
  Lib::DHMap<Kernel::Interpretation, bool> _interpretations;
};

} // namespace Shell

#endif
