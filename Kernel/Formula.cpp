/*
 * Builds and frees single formula nodes, prints formulas and computes properties of whole trees.
 * The printing methods hand the tree to a writer that supplies only the text of atoms and
 * constants. Skip flags, colour, weight and bound variables come from one loop over a
 * SubformulaIterator, which takes a non-const formula, hence the const_cast in methods that change
 * nothing. Free variables come from FormulaFreeVars instead, since they depend on which
 * quantifiers enclose an occurrence.
 */
#include "Kernel/Formula.hpp"

#include "Kernel/FormulaFreeVars.hpp"
#include "Kernel/FormulaWriter.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Set.hpp"

namespace Kernel {

namespace {

// Adds v at the end of the list whose first and last cells are first and
// last (both null for the empty list).
void append(Formula::VarList*& first, Formula::VarList*& last, int v) {
  Formula::VarList* cell = new Formula::VarList(v, nullptr);
  if (last) {
    last->setTail(cell);
  } else {
    first = cell;
  }
  last = cell;
}

} // namespace

Formula* Formula::makeJunction(Connective c, FormulaList* args) {
  if (!args) {
    return new ConstantFormula(c == AND ? TRUE : FALSE);
  }
  if (!args->tail()) {
    return FormulaList::pop(args);
  }
  return new JunctionFormula(c, args);
}

// The destructor is not virtual, so the connective has to select the record type before delete; a
// new connective needs a case here, or its nodes are silently kept.
void Formula::destroyNode() {
  switch (_connective) {
  case LITERAL:
    delete static_cast<AtomicFormula*>(this);
    break;
  case AND:
  case OR:
    delete static_cast<JunctionFormula*>(this);
    break;
  case IMP:
  case IFF:
  case XOR:
    delete static_cast<BinaryFormula*>(this);
    break;
  case NOT:
    delete static_cast<NegatedFormula*>(this);
    break;
  case FORALL:
  case EXISTS:
    delete static_cast<QuantifiedFormula*>(this);
    break;
  case FALSE:
  case TRUE:
    delete static_cast<ConstantFormula*>(this);
    break;
  }
}

const std::string& Formula::connectiveText(Connective c) {
  // Indexed by the connective's numeric value, so the order of the texts must follow the
  // enumerators.
  static const std::string texts[CONNECTIVE_COUNT] = {"",  "&", "|", "=>",    "<=>", "<~>",
                                                      "~", "!", "?", "false", "true"};
  return texts[c];
}

namespace {

// The text of toString: the writer's own layout, atoms as
// Literal::toString writes them, "false" and "true" for the constants.
class PlainWriter : public FormulaWriter {
protected:
  void writeLiteral(std::string& out, const Literal* l) const override { out += l->toString(); }
  // The pointer stays valid after the return because connectiveText hands out a reference to a
  // static string.
  const char* constant(Connective c) const override { return Formula::connectiveText(c).c_str(); }
};

} // namespace

std::string Formula::toString() const {
  std::string out;
  PlainWriter().write(out, this);
  return out;
}

std::string Formula::toBracketedString() const {
  std::string out;
  PlainWriter().writeArgument(out, this);
  return out;
}

// Stops at the first atom whose literal lacks the flag; a formula without atoms gives true.
bool Formula::onlySkipSymbols() const {
  SubformulaIterator sub(const_cast<Formula*>(this));
  while (sub.hasNext()) {
    Formula* f = sub.next();
    if (f->connective() == LITERAL && !f->literal()->skip()) {
      return false;
    }
  }
  return true;
}

// The search ends at the first coloured atom, so a different colour further on goes unnoticed.
Color Formula::computeColor() const {
  SubformulaIterator sub(const_cast<Formula*>(this));
  while (sub.hasNext()) {
    Formula* f = sub.next();
    if (f->connective() == LITERAL && f->literal()->color() != COLOR_TRANSPARENT) {
      return f->literal()->color();
    }
  }
  return COLOR_TRANSPARENT;
}

// A conjunction of an atom of weight 3 and a negated atom of weight 2 weighs 1 + 3 + 1 + 2 = 7.
unsigned Formula::weight() const {
  unsigned result = 0;
  SubformulaIterator sub(const_cast<Formula*>(this));
  while (sub.hasNext()) {
    Formula* f = sub.next();
    result += f->connective() == LITERAL ? f->literal()->weight() : 1;
  }
  return result;
}

Formula::VarList* Formula::boundVariables() const {
  VarList* result = nullptr;
  SubformulaIterator sub(const_cast<Formula*>(this));
  while (sub.hasNext()) {
    Formula* f = sub.next();
    if (f->connective() != FORALL && f->connective() != EXISTS) {
      continue;
    }
    // A copy of the quantifier's variables, in order, in front of what was
    // collected before.
    VarList* copy = nullptr;
    VarList* last = nullptr;
    for (const Formula::VarList* v = f->vars(); v; v = v->tail()) {
      append(copy, last, v->head());
    }
    // Linking through the copy's last cell leaves the quantifier's own list untouched. If a
    // quantifier over 0, 1 is met before one over 2, the result is 2, 0, 1. An empty variable list
    // has no last cell and adds nothing.
    if (last) {
      last->setTail(result);
      result = copy;
    }
  }
  return result;
}

Formula::VarList* Formula::freeVariables() const {
  VarList* result = nullptr;
  VarList* last = nullptr;
  FormulaFreeVars fv(const_cast<Formula*>(this));
  while (fv.hasNext()) {
    append(result, last, static_cast<int>(fv.next()));
  }
  return result;
}

Formula* Formula::universalClosure() {
  // The iterator already yields each variable once, so the set decides only the order of the
  // quantifier's variables, not which ones appear.
  Lib::Set<int> free;
  FormulaFreeVars fv(this);
  while (fv.hasNext()) {
    free.insert(static_cast<int>(fv.next()));
  }
  VarList* vars = nullptr;
  Lib::Set<int>::Iterator cells(free);
  while (cells.hasNext()) {
    VarList::push(cells.next(), vars);
  }
  if (!vars) {
    return this;
  }
  // The new node points to this formula without copying it, so the body is shared with whoever
  // else holds it.
  return new QuantifiedFormula(FORALL, vars, this);
}

} // namespace Kernel
