/*
 * Rewrites a formula under a polarity that is false where the current node is to be negated. The
 * walker calls Step::enter on the way down, childContext for the polarity of each child, and leave
 * with the finished children. Negations are absorbed by flipping the polarity and take effect at
 * the literals and in swapped connectives. Nodes that need no change are returned as they are, so
 * callers compare pointers to see whether anything changed.
 */
#include "Shell/NegationNormalForm.hpp"

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"

namespace Shell {

using namespace Kernel;

Formula* NegationNormalForm::nnf(Formula* f, bool polarity) { return transform(f, polarity, false); }

Formula* NegationNormalForm::ennf(Formula* f, bool polarity) { return transform(f, polarity, true); }

FormulaUnit* NegationNormalForm::nnfUnit(FormulaUnit* unit) { return transformUnit(unit, false); }

FormulaUnit* NegationNormalForm::ennfUnit(FormulaUnit* unit) { return transformUnit(unit, true); }

FormulaList* NegationNormalForm::nnf(FormulaList* fs, bool polarity) {
  return transform(fs, polarity, false);
}

FormulaList* NegationNormalForm::ennf(FormulaList* fs, bool polarity) {
  return transform(fs, polarity, true);
}

Formula* NegationNormalForm::transform(Formula* f, bool polarity, bool extended) {
  Step step(extended);
  return FormulaRebuilder::walk(step, f, polarity);
}

FormulaList* NegationNormalForm::transform(FormulaList* fs, bool polarity, bool extended) {
  FormulaRebuilder::ListAppender<Formula*> result;
  bool changed = false;
  for (FormulaList* l = fs; l; l = l->tail()) {
    Formula* g = transform(l->head(), polarity, extended);
    changed |= g != l->head();
    result.append(g);
  }
  // Only the copied cells are dropped; the formulas still belong to the old list, which is
  // returned.
  if (!changed) {
    FormulaList::destroy(result.list());
    return fs;
  }
  return result.list();
}

FormulaUnit* NegationNormalForm::transformUnit(FormulaUnit* unit, bool extended) {
  Formula* f = transform(unit->formula(), true, extended);
  if (f == unit->formula()) {
    return unit;
  }
  Inference::Rule rule = extended ? Inference::ENNF_TRANSFORMATION : Inference::NNF_TRANSFORMATION;
  return new FormulaUnit(f, new Inference1(rule, unit), unit->inputType());
}

FormulaRebuilder::Action NegationNormalForm::Step::enter(Formula*& f, bool& polarity,
                                                        Formula*& result) {
  switch (f->connective()) {
  case LITERAL:
    result = polarity ? f : new AtomicFormula(Literal::complementary(f->literal()));
    return FormulaRebuilder::DONE;
  case TRUE:
  case FALSE:
    result = f;
    return FormulaRebuilder::DONE;
  case NOT:
    // A double negation passes here twice and restores the polarity, leaving no node behind.
    f = f->uarg();
    polarity = !polarity;
    return FormulaRebuilder::REPLACE;
  case IFF:
  case XOR: {
    if (extended) {
      return FormulaRebuilder::DESCEND;
    }
    Formula* a = f->left();
    Formula* b = f->right();
    Formula* first;
    Formula* second;
    // True for a positive IFF and for a negated XOR, which both mean that the sides agree; the
    // other two cases mean that they differ.
    if ((f->connective() == IFF) == polarity) {
      // (A => B) & (B => A)
      first = new BinaryFormula(IMP, a, b);
      second = new BinaryFormula(IMP, b, a);
    } else {
      // (A | B) & (~A | ~B)
      Formula* both[2] = {a, b};
      first = new JunctionFormula(OR, FormulaRebuilder::listOf(both, 2));
      Formula* negated[2] = {new NegatedFormula(a), new NegatedFormula(b)};
      second = new JunctionFormula(OR, FormulaRebuilder::listOf(negated, 2));
    }
    Formula* conjuncts[2] = {first, second};
    f = new JunctionFormula(AND, FormulaRebuilder::listOf(conjuncts, 2));
    // The choice of expansion has used up the polarity; keeping false would negate the formula a
    // second time.
    polarity = true;
    return FormulaRebuilder::REPLACE;
  }
  default:
    return FormulaRebuilder::DESCEND;
  }
}

bool NegationNormalForm::Step::childContext(Formula* parent, bool polarity, unsigned i) {
  switch (parent->connective()) {
  case IMP:
    // A => B is ~A | B, so the premise flips and the conclusion does not; negated, the whole
    // becomes A & ~B.
    return i == 0 ? !polarity : polarity;
  case IFF:
  case XOR:
    // Reached in the extended form alone: both sides stay positive, and leave expresses a negation
    // by swapping IFF and XOR.
    return true;
  default:
    return polarity;
  }
}

Formula* NegationNormalForm::Step::leave(Formula* f, bool polarity, Formula** args, unsigned n) {
  switch (f->connective()) {
  case AND:
  case OR: {
    Formula* same = FormulaRebuilder::rebuild(f, args, n);
    // A negated junction does not end here, because its literals come back as new complements and
    // so its arguments differ.
    if (same == f) {
      return f;
    }
    Connective c = f->connective();
    if (!polarity) {
      // The new node's list is fresh; only its connective changes.
      FormulaList* list = same->args();
      same->destroyNode();
      return new JunctionFormula(c == AND ? OR : AND, list);
    }
    return same;
  }
  case IMP:
    return new JunctionFormula(polarity ? OR : AND, FormulaRebuilder::listOf(args, 2));
  case FORALL:
  case EXISTS: {
    if (args[0] == f->qarg()) {
      return f;
    }
    Connective c = f->connective();
    if (!polarity) {
      // A negated FORALL x F becomes EXISTS x ~F, and args[0] is already ~F.
      c = c == FORALL ? EXISTS : FORALL;
    }
    return new QuantifiedFormula(c, f->vars(), args[0]);
  }
  case IFF:
  case XOR: {
    if (polarity) {
      return FormulaRebuilder::rebuild(f, args, n);
    }
    return new BinaryFormula(f->connective() == IFF ? XOR : IFF, args[0], args[1]);
  }
  default:
    return f;
  }
}

} // namespace Shell
