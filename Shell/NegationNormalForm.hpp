#ifndef SHELL_NEGATION_NORMAL_FORM_HPP
#define SHELL_NEGATION_NORMAL_FORM_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Shell {

// Pushes negations down to the atoms; a negated atom becomes the
// complementary literal. The extended form (ENNF) removes NOT and IMP and
// keeps IFF and XOR; the full form (NNF) expands those too, leaving
// LITERAL, AND, OR, FORALL and EXISTS. The input has been through
// true/false elimination: TRUE and FALSE stand at most as the whole formula.
//
// NNF expands A <=> B into two implications (and A <~> B into two
// disjunctions) that share the nodes of A and B, so the result may be a
// graph in which a quantifier occurs twice; Skolemisation rectifies again.
class NegationNormalForm {
public:
  // polarity: true for a positive occurrence.
  static Kernel::Formula* nnf(Kernel::Formula* f, bool polarity);
  static Kernel::Formula* ennf(Kernel::Formula* f, bool polarity);
  // The unit itself when its formula does not change.
  static Kernel::FormulaUnit* nnfUnit(Kernel::FormulaUnit* unit);
  static Kernel::FormulaUnit* ennfUnit(Kernel::FormulaUnit* unit);
  // Every formula of the list with one polarity: the same list when no
  // element changed, else a new one.
  static Kernel::FormulaList* nnf(Kernel::FormulaList* fs, bool polarity);
  static Kernel::FormulaList* ennf(Kernel::FormulaList* fs, bool polarity);

  // The walk's step (see FormulaRebuilder); the context is the polarity.
  struct Step {
    explicit Step(bool extended) : extended(extended) {}
    FormulaRebuilder::Action enter(Kernel::Formula*& f, bool& polarity, Kernel::Formula*& result);
    bool childContext(Kernel::Formula* parent, bool polarity, unsigned i);
    Kernel::Formula* leave(Kernel::Formula* f, bool polarity, Kernel::Formula** args, unsigned n);

    bool extended;
  };

private:
  static Kernel::Formula* transform(Kernel::Formula* f, bool polarity, bool extended);
  static Kernel::FormulaList* transform(Kernel::FormulaList* fs, bool polarity, bool extended);
  static Kernel::FormulaUnit* transformUnit(Kernel::FormulaUnit* unit, bool extended);
};

} // namespace Shell

#endif
