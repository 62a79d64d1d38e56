/*
 * Builds first-order axioms about built-in arithmetic symbols and hands them back as a list of
 * units. The run is driven by apply, which lets the subclass grow the set of wanted
 * interpretations to a fixed point and only then has it make axioms, each passed to addAxiom. The
 * builders nest: term builders end in functionTerm, literal builders in literalFormula, and the
 * connectives wrap the results. Interpretations are turned into symbol numbers through the global
 * signature, which therefore has to be in place before any builder runs.
 */
#include "Shell/AxiomGenerator.hpp"

#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"

namespace Shell {

using Kernel::AtomicFormula;
using Kernel::BinaryFormula;
using Kernel::Formula;
using Kernel::FormulaList;
using Kernel::JunctionFormula;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

namespace {

Kernel::Signature& signature() { return *Lib::globalContext.signature; }

// The builders' argument array, grown to the largest arity asked for.
TermList* argumentArray(unsigned arity) {
  // Shared by all the builders, so the contents hold only until the next builder call. Nested
  // calls such as plus(plus(X0, X1), X2) work because the inner term is finished before the outer
  // call fills the array.
  static Lib::DArray<TermList> args(2);
  if (arity > args.size()) {
    args.ensure(arity);
  }
  return args.begin();
}

} // namespace

AxiomGenerator::UnitList* AxiomGenerator::apply() {
  // The constructor does not set the variables, so this has to come before the subclass hooks that
  // may use them.
  X0 = variable(0);
  X1 = variable(1);
  X2 = variable(2);
  X3 = variable(3);
  X4 = variable(4);
  _zero = 0;
  _one = 1;
  // Starts a new list on every call; an axiom added before this point is not in the result.
  _axioms = nullptr;
  unsigned count = _interpretations.size();
  collectSymbols();
  // Growth is seen by size alone, and the last pass must add nothing. With 2 symbols at the start
  // and a first pass that adds a third, 2 differs from 3, so a second pass runs; if it adds none,
  // the loop ends.
  while (_interpretations.size() != count) {
    count = _interpretations.size();
    collectSymbols();
  }
  generateAxioms();
  return _axioms;
}

void AxiomGenerator::addAxiom(Formula* f) {
  Kernel::Unit* unit = new Kernel::FormulaUnit(f, new Kernel::Inference(Kernel::Inference::THEORY_AXIOM),
                                               Kernel::Unit::AXIOM);
  UnitList::push(unit, _axioms);
}

Formula* AxiomGenerator::negation(Formula* f) { return new Kernel::NegatedFormula(f); }

Formula* AxiomGenerator::conjunction(Formula* f, Formula* g) {
  return new JunctionFormula(Kernel::AND, FormulaList::cons(f, FormulaList::cons(g, nullptr)));
}

Formula* AxiomGenerator::disjunction(Formula* f, Formula* g) {
  return new JunctionFormula(Kernel::OR, FormulaList::cons(f, FormulaList::cons(g, nullptr)));
}

Formula* AxiomGenerator::implies(Formula* f, Formula* g) { return new BinaryFormula(Kernel::IMP, f, g); }

Formula* AxiomGenerator::iff(Formula* f, Formula* g) { return new BinaryFormula(Kernel::IFF, f, g); }

Formula* AxiomGenerator::exists(TermList variable, Formula* f) {
  // Undoes the encoding of variable(n), whose content is 4 * n + 1: X3 has content 13, and 13 >> 2
  // gives 3. The argument must therefore be a variable, not a compound term.
  return new Kernel::QuantifiedFormula(
      Kernel::EXISTS, Formula::VarList::cons(static_cast<int>(variable.content() >> 2), nullptr), f);
}

Formula* AxiomGenerator::literalFormula(unsigned predicate, bool polarity, TermList a, TermList b) {
  if (predicate == 0) {
    return new AtomicFormula(Literal::createEquality(polarity, a, b));
  }
  TermList* args = argumentArray(2);
  args[0] = a;
  args[1] = b;
  return new AtomicFormula(Literal::create(predicate, 2, polarity, false, args));
}

Formula* AxiomGenerator::interpretedLiteral(Interpretation itp, bool polarity, const TermList* args) {
  // Reads exactly two elements, so the array must hold at least two.
  return interpretedLiteral(itp, polarity, args[0], args[1]);
}

Formula* AxiomGenerator::interpretedLiteral(Interpretation itp, bool polarity, TermList a, TermList b) {
  return literalFormula(signature().symbolForInterpretation(itp), polarity, a, b);
}

// Each comparison keeps its own interpretation and argument order: greater(a, b) is not turned
// into less(b, a).
Formula* AxiomGenerator::greater(TermList a, TermList b) { return positive(Interpretation::GREATER, a, b); }
Formula* AxiomGenerator::greaterEqual(TermList a, TermList b) { return positive(Interpretation::GREATER_EQUAL, a, b); }
Formula* AxiomGenerator::less(TermList a, TermList b) { return positive(Interpretation::LESS, a, b); }
Formula* AxiomGenerator::lessEqual(TermList a, TermList b) { return positive(Interpretation::LESS_EQUAL, a, b); }
Formula* AxiomGenerator::integerGreater(TermList a, TermList b) { return positive(Interpretation::INT_GREATER, a, b); }
Formula* AxiomGenerator::integerGreaterEqual(TermList a, TermList b) {
  return positive(Interpretation::INT_GREATER_EQUAL, a, b);
}
Formula* AxiomGenerator::integerLess(TermList a, TermList b) { return positive(Interpretation::INT_LESS, a, b); }
Formula* AxiomGenerator::integerLessEqual(TermList a, TermList b) {
  return positive(Interpretation::INT_LESS_EQUAL, a, b);
}
Formula* AxiomGenerator::equality(TermList a, TermList b) { return literalFormula(0, true, a, b); }
// The negation lies in the literal's polarity, with no NOT formula around it.
Formula* AxiomGenerator::disequality(TermList a, TermList b) { return literalFormula(0, false, a, b); }

TermList AxiomGenerator::functionTerm(unsigned function, const TermList* args) {
  // The arity comes from the signature, so args must hold at least that many terms; null is fine
  // only for a constant.
  unsigned arity = signature().functionArity(function);
  TermList* copy = argumentArray(arity);
  for (unsigned i = 0; i < arity; i++) {
    copy[i] = args[i];
  }
  return TermList(Term::create(function, arity, copy));
}

TermList AxiomGenerator::functionTerm(Interpretation itp, const TermList* args) {
  return functionTerm(signature().symbolForInterpretation(itp), args);
}

TermList AxiomGenerator::functionTerm(Interpretation itp) { return functionTerm(itp, nullptr); }

TermList AxiomGenerator::functionTerm(Interpretation itp, TermList a, TermList b) {
  TermList args[2] = {a, b};
  return functionTerm(itp, args);
}

TermList AxiomGenerator::numeral(int value) { return TermList(Term::create(signature().addNumeralConstant(value), 0, nullptr)); }

// The unnamed flag only selects this overload; without it, a call with one int would be ambiguous.
TermList AxiomGenerator::numeral(const int& value, bool) { return numeral(value); }

TermList AxiomGenerator::successor(TermList a) { return functionTerm(Interpretation::SUCCESSOR, &a); }
TermList AxiomGenerator::unaryMinus(TermList a) { return functionTerm(Interpretation::INT_UNARY_MINUS, &a); }
TermList AxiomGenerator::plus(TermList a, TermList b) { return functionTerm(Interpretation::INT_PLUS, a, b); }
TermList AxiomGenerator::minus(TermList a, TermList b) { return functionTerm(Interpretation::INT_MINUS, a, b); }
TermList AxiomGenerator::multiply(TermList a, TermList b) { return functionTerm(Interpretation::INT_PRODUCT, a, b); }
TermList AxiomGenerator::divide(TermList a, TermList b) { return functionTerm(Interpretation::DIVISION, a, b); }
TermList AxiomGenerator::integerDivide(TermList a, TermList b) {
  return functionTerm(Interpretation::INT_DIVISION, a, b);
}

} // namespace Shell
