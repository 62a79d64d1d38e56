/*
 * Replaces existential variables by fresh function terms in one walk over a rectified formula.
 * skolemiseUnit prepares the unit and its colour, then FormulaRebuilder::walk calls enter on the
 * way down and leave on the way up. The two must mirror each other: enter records universal
 * variables and binds existential ones, and leave takes back exactly what enter added for the same
 * quantifier. Leaves are rewritten with the bindings in force where they stand.
 */
#include "Shell/Skolemiser.hpp"

#include <ostream>

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/Rectify.hpp"

namespace Shell {

using namespace Kernel;

FormulaUnit* Skolemiser::skolemiseUnit(FormulaUnit* unit) {
  FormulaUnit* rectified = Rectify::rectifyUnit(unit);
  Formula* f = rectified->formula();
  // A constant has no quantifier, so there is nothing to walk.
  if (f->connective() == TRUE || f->connective() == FALSE) {
    return rectified;
  }
  Skolemiser s;
  s._unit = rectified;
  s._color = rectified->nameColor(COLOR_TRANSPARENT);
  Formula* g = s.skolemise(f);
  // The same pointer back means that the walk changed nothing, so no inference is recorded.
  if (g == f) {
    return rectified;
  }
  return new FormulaUnit(g, new Inference1(Inference::SKOLEMISATION, rectified),
                         rectified->inputType());
}

Formula* Skolemiser::skolemise(Formula* f) { return FormulaRebuilder::walk(*this, f, 0); }

FormulaList* Skolemiser::skolemise(FormulaList* fs) {
  Lib::Stack<Formula*> results;
  for (FormulaList* l = fs; l; l = l->tail()) {
    results.push(skolemise(l->head()));
  }
  return FormulaRebuilder::rebuildList(fs, results.begin());
}

FormulaRebuilder::Action Skolemiser::enter(Formula*& f, int&, Formula*& result) {
  if (FormulaRebuilder::applyToLeaf(f, _substitution, result)) {
    return FormulaRebuilder::DONE;
  }
  switch (f->connective()) {
  case FORALL:
    _heights.push(_universals.size());
    for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
      _universals.push(static_cast<unsigned>(v->head()));
    }
    return FormulaRebuilder::DESCEND;
  case EXISTS: {
    unsigned arity = static_cast<unsigned>(_universals.size());
    Lib::Stack<TermList> args(arity ? arity : 1);
    // Runs from the top of _universals down: with X1 bound outside X2 the stack holds 1, 2 and the
    // arguments become (X2, X1).
    for (size_t i = arity; i-- > 0;) {
      args.push(TermList(_universals[i], false));
    }
    // The variables of one EXISTS share the same arguments and none depends on another, since
    // _universals does not change here.
    for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
      unsigned function = Lib::globalContext.signature->addFreshFunction(arity);
      if (_color != COLOR_TRANSPARENT) {
        // Before the term is shared, which reads the colour.
        Lib::globalContext.signature->getFunction(function)->addColor(_color);
      }
      Term* skolem = Term::create(function, arity, args.begin());
      _substitution.bind(v->head(), TermList(skolem));
      Options* options = Lib::globalContext.options;
      if (options && options->showSkolemisations()) {
        Lib::globalContext.lockOutput();
        Lib::globalContext.outputStream()
            << "Skolemising: " << skolem->toString() << " for X" << v->head() << " in "
            << f->toString() << " in formula " << (_unit ? _unit->toString() : f->toString()) << std::endl;
        Lib::globalContext.unlockOutput();
      }
    }
    return FormulaRebuilder::DESCEND;
  }
  default:
    return FormulaRebuilder::DESCEND;
  }
}

Formula* Skolemiser::leave(Formula* f, int, Formula** args, unsigned n) {
  switch (f->connective()) {
  case FORALL: {
    size_t height = _heights.pop();
    // Drops this quantifier's variables only: entered at height 2 with three variables, the stack
    // shrinks from 5 back to 2.
    while (_universals.size() > height) {
      _universals.pop();
    }
    return FormulaRebuilder::rebuild(f, args, n);
  }
  case EXISTS:
    for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
      _substitution.unbind(v->head());
    }
    // The rebuilt body takes the place of the quantifier, whose variables no longer occur in it.
    return args[0];
  default:
    return FormulaRebuilder::rebuild(f, args, n);
  }
}

} // namespace Shell
