/*
 * Reports transparent clauses that descend from coloured ones, as numbered claims on the output.
 * Two maps carry the state: one gives the colour an origin clause came from, the other links a
 * clause to the premise it descends from, with null at an origin. Input clauses and parenthood
 * events fill the maps, a non-redundant clause is traced back through the links to its origin and
 * reported, and both maps are emptied together once all clauses are processed.
 */
#include "Saturation/SymbolEliminator.hpp"

#include <ostream>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Shell/TptpWriter.hpp"

namespace Saturation {

using Kernel::Clause;
using Kernel::Color;

namespace {

Color colorOf(Clause* c) {
  // COLOR_INVALID stands for a colour not computed yet, so it is computed on first use.
  if (c->color() == Kernel::COLOR_INVALID) {
    c->computeColor();
  }
  return c->color();
}

// Whether the problem has a predicate of arity 0 with this name.
bool nullaryPredicateNamed(const std::string& name) {
  const Kernel::Signature& signature = *Lib::globalContext.signature;
  for (unsigned p = 0; p < signature.predicates(); p++) {
    if (signature.predicateArity(p) == 0 && signature.predicateName(p) == name) {
      return true;
    }
  }
  return false;
}

// Clauses that never take part in a report.
bool ignored(Clause* cl) { return cl->onlySkipSymbols() || !cl->noSplits(); }

} // namespace

SymbolEliminator::SymbolEliminator() : _nameCounter(0), _salg(nullptr) {}

void SymbolEliminator::recordOrigin(Color k, Clause* cl, bool reportNow) {
  if (ignored(cl)) {
    return;
  }
  // The first colour recorded for a clause stays; a second coloured premise changes nothing.
  if (!_originColors.insert(cl, k)) {
    return;
  }
  if (reportNow) {
    report(k, cl);
  } else {
    _parentLinks.insert(cl, nullptr);
  }
}

// If c is transparent with a left-coloured premise, c becomes an origin with a null link. A clause
// d derived from c is then linked to c. A transparent premise without a link passes nothing on.
void SymbolEliminator::onParenthood(Clause* child, Clause* premise) {
  Color k = colorOf(premise);
  if (k != Kernel::COLOR_TRANSPARENT) {
    if (colorOf(child) == Kernel::COLOR_TRANSPARENT) {
      recordOrigin(k, child, false);
    }
    return;
  }
  if (_parentLinks.find(premise)) {
    _parentLinks.insert(child, premise);
  }
}

void SymbolEliminator::onInputClause(Clause* cl) {
  static Lib::Stack<Kernel::Unit*> toVisit(8);
  static Lib::DHMap<Kernel::FormulaUnit*, Color> formulaColors;

  if (!Lib::globalContext.colorsUsed || colorOf(cl) != Kernel::COLOR_TRANSPARENT || cl->onlySkipSymbols()) {
    return;
  }
  // The stack is static and an early return can leave units on it, so it is cleared before each
  // walk.
  toVisit.reset();
  toVisit.push(cl);
  while (toVisit.isNonEmpty()) {
    Kernel::Unit* u = toVisit.pop();
    Kernel::Inference* inference = u->inference();
    Kernel::Inference::Cursor cursor = inference->premiseCursor();
    // A unit with premises is only expanded; colours are looked at in the units without premises,
    // and the first coloured one found decides.
    if (inference->hasNextPremise(cursor)) {
      while (inference->hasNextPremise(cursor)) {
        toVisit.push(inference->nextPremise(cursor));
      }
      continue;
    }
    Color d;
    if (u->isClause()) {
      d = colorOf(static_cast<Clause*>(u));
    } else {
      auto* fu = static_cast<Kernel::FormulaUnit*>(u);
      if (!formulaColors.find(fu, d)) {
        d = fu->computeColor();
        formulaColors.insert(fu, d);
      }
    }
    if (d != Kernel::COLOR_TRANSPARENT) {
      recordOrigin(d, cl, false);
      return;
    }
  }
}

// With links e to d, d to c and c to null, the walk from e stops at c, and e itself is reported
// with the colour of c.
void SymbolEliminator::onNonRedundantClause(Clause* cl) {
  if (colorOf(cl) != Kernel::COLOR_TRANSPARENT || cl->onlySkipSymbols()) {
    return;
  }
  Clause* x = cl;
  for (;;) {
    Clause* y;
    if (!_parentLinks.find(x, y)) {
      return;
    }
    if (!y) {
      break;
    }
    x = y;
  }
  Color k;
  if (_originColors.find(x, k)) {
    report(k, cl);
  }
}

void SymbolEliminator::onAllProcessed() {
  _parentLinks.reset();
  _originColors.reset();
}

// With n = 3, literals p(a) and a propositional part written b1, the line is "fof(inv3, claim, (
// p(a) | b1 ) ).".
std::string SymbolEliminator::claimLine(unsigned n, Clause* cl) {
  std::string literals = Shell::TptpWriter::literalsToString(cl);
  std::string line = "fof(inv" + std::to_string(n) + ", claim, ( " + (literals.empty() ? "$false" : literals);
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  if (cl->prop() && !bdd->isFalse(cl->prop())) {
    line += " | " + bdd->toTPTPString(cl->prop());
  }
  return line + " ) ).";
}

void SymbolEliminator::report(Color k, Clause* cl) {
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  Lib::globalContext.lockOutput();
  std::ostream& out = Lib::globalContext.outputStream();
  // Definition lines of BDD names made while the clause is written wait
  // until its line is out.
  bdd->setPrintDefinitions(false);
  out << "%" << (k == Kernel::COLOR_LEFT ? "Left" : "Right") << " symbol elimination" << std::endl;
  // If inv0 and inv1 are already predicates of arity 0, the counter moves from 0 to 2, and the
  // next report starts at 3.
  while (nullaryPredicateNamed("inv" + std::to_string(_nameCounter))) {
    _nameCounter++;
  }
  out << claimLine(_nameCounter, cl) << std::endl;
  bdd->setPrintDefinitions(true);
  _nameCounter++;
  Lib::globalContext.unlockOutput();
}

} // namespace Saturation
