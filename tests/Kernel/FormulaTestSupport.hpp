/*
 * Lets tests write formula trees as nested calls. Each node builder allocates one node around the
 * pointers it is given, without copying, so the same subformula may stand in several places.
 * Braced arguments become linked lists in the order written, and takeVars turns a variable list
 * back into a vector for comparison.
 */
#ifndef TESTS_KERNEL_FORMULA_TEST_SUPPORT_HPP
#define TESTS_KERNEL_FORMULA_TEST_SUPPORT_HPP

// Builders for formula trees over the shared literals of TermTestSupport.
// The nodes are left allocated: formula trees are never freed as a whole.

#include <initializer_list>
#include <vector>

#include "Kernel/Formula.hpp"
#include "Kernel/TermTestSupport.hpp"

namespace FormulaTestSupport {

using Kernel::Formula;
using Kernel::FormulaList;

inline Formula* atom(Kernel::Literal* l) { return new Kernel::AtomicFormula(l); }

// The atom of the positive literal name(args...).
inline Formula* atom(const std::string& name, std::initializer_list<Kernel::TermList> args = {}) {
  return atom(TermTestSupport::lit(true, name, args));
}

inline FormulaList* formulas(std::initializer_list<Formula*> fs) {
  FormulaList* result = nullptr;
  // Push adds at the front, so the elements are taken from the last to the first: for {p, q}, q
  // goes in first and the list reads p, q. Empty braces give a null list.
  for (auto it = fs.end(); it != fs.begin();) {
    FormulaList::push(*--it, result);
  }
  return result;
}

inline Formula::VarList* varList(std::initializer_list<int> vs) {
  Formula::VarList* result = nullptr;
  for (auto it = vs.end(); it != vs.begin();) {
    Formula::VarList::push(*--it, result);
  }
  return result;
}

// Makes the node directly, whatever the number of arguments, where Formula::makeJunction would
// return a lone argument itself or a constant for none.
inline Formula* junction(Kernel::Connective c, std::initializer_list<Formula*> fs) {
  return new Kernel::JunctionFormula(c, formulas(fs));
}
inline Formula* conj(std::initializer_list<Formula*> fs) { return junction(Kernel::AND, fs); }
inline Formula* disj(std::initializer_list<Formula*> fs) { return junction(Kernel::OR, fs); }

inline Formula* binary(Kernel::Connective c, Formula* l, Formula* r) {
  return new Kernel::BinaryFormula(c, l, r);
}
inline Formula* imp(Formula* l, Formula* r) { return binary(Kernel::IMP, l, r); }

inline Formula* neg(Formula* f) { return new Kernel::NegatedFormula(f); }

inline Formula* forall(std::initializer_list<int> vs, Formula* f) {
  return new Kernel::QuantifiedFormula(Kernel::FORALL, varList(vs), f);
}
inline Formula* exists(std::initializer_list<int> vs, Formula* f) {
  return new Kernel::QuantifiedFormula(Kernel::EXISTS, varList(vs), f);
}

inline Formula* constant(bool value) {
  return new Kernel::ConstantFormula(value ? Kernel::TRUE : Kernel::FALSE);
}

// The list's elements, front first; the list itself is freed.
inline std::vector<int> takeVars(Formula::VarList* vs) {
  std::vector<int> result;
  // Pop removes the front cell and moves vs on. Only this local pointer becomes null, so the
  // caller's own pointer must not be used afterwards.
  while (vs) {
    result.push_back(Formula::VarList::pop(vs));
  }
  return result;
}

} // namespace FormulaTestSupport

#endif
