/*
 * Rewrites equality literals of clauses into literals of a fresh binary predicate, then puts the
 * axioms for that predicate into the unit list. The constructor must run first, since it registers
 * the predicate whose number every proxy literal uses. Rewriting comes before the axioms exist, so
 * replaceEqualities records each new inference and addAxioms completes their premises at the end
 * through citeAxioms. Units that are not clauses pass through apply unchanged.
 */
#include "Shell/EqualityProxyTransformer.hpp"

#include <string>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

using namespace Kernel;

unsigned EqualityProxyTransformer::proxyPredicateNumber = 0;

EqualityProxyTransformer::EqualityProxyTransformer()
    : EqualityProxyTransformer(Lib::globalContext.options->equalityProxy()) {}

EqualityProxyTransformer::EqualityProxyTransformer(Options::EqualityProxy mode)
    : _mode(mode), _replacePositive(mode != Options::EqualityProxy::ON) {
  std::string name = "sQ1_eqProxy";
  // Only a predicate that was newly added ends the loop, so the proxy never coincides with a
  // symbol already in the signature. If the first name is taken, "sQ1_eqProxy_" is tried next.
  for (;;) {
    bool added;
    unsigned p = Lib::globalContext.signature->addPredicate(name, 2, added);
    if (added) {
      Lib::globalContext.signature->getPredicate(p)->markIntroduced();
      proxyPredicateNumber = p;
      return;
    }
    name += "_";
  }
}

Literal* EqualityProxyTransformer::makeProxyLiteral(bool polarity, TermList a, TermList b) {
  TermList args[2] = {a, b};
  return Literal::create(proxyPredicateNumber, 2, polarity, false, args);
}

Literal* EqualityProxyTransformer::replaceEquality(Literal* l) {
  if (!l->isEquality()) {
    return l;
  }
  TermList a = *l->nthArgument(0);
  TermList b = *l->nthArgument(1);
  // With mode ON, f(X) != Y and X = Y become proxy literals, while f(X) = Y stays an equality. In
  // the other modes all three are replaced.
  if (!l->polarity() || _replacePositive || (a.isVar() && b.isVar())) {
    return makeProxyLiteral(l->polarity(), a, b);
  }
  return l;
}

Clause* EqualityProxyTransformer::replaceEqualities(Clause* c) {
  // Shared by all calls to save allocation, hence the reset; a nested call would overwrite the
  // literals gathered so far.
  static Lib::Stack<Literal*> literals(8);
  literals.reset();
  Replacement replacement{nullptr, false, false};
  for (unsigned i = 0; i < c->length(); i++) {
    Literal* l = replaceEquality((*c)[i]);
    // Comparing pointers is enough, because replaceEquality returns its argument itself when it
    // replaces nothing. Replacement keeps the polarity, so the new literal tells which flag to
    // set.
    if (l != (*c)[i]) {
      (l->polarity() ? replacement.positive : replacement.negative) = true;
    }
    literals.push(l);
  }
  if (!replacement.positive && !replacement.negative) {
    return c;
  }
  // Starts with the original clause as its one premise; the axioms are appended later through the
  // pointer kept in _replacements.
  replacement.inference =
      new InferenceMany(Inference::EQUALITY_PROXY_REPLACEMENT, UnitList::cons(c, nullptr));
  Clause* d = Clause::fromStack(literals, c->inputType(), replacement.inference);
  d->setAge(c->age());
  _replacements.push(replacement);
  return d;
}

void EqualityProxyTransformer::apply(UnitList*& units) {
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    if (cell->head()->isClause()) {
      cell->head() = replaceEqualities(static_cast<Clause*>(cell->head()));
    }
  }
  // Has to follow the loop: in mode ON the link axiom contains X0 = X1, an equality between two
  // variables, which the loop would replace as well, cutting the proxy's tie to equality.
  addAxioms(units);
}

// Each axiom is pushed at the front, so mode RST leaves transitivity, symmetry, reflexivity and
// then the units given.
void EqualityProxyTransformer::addAxioms(UnitList*& units) {
  TermList x0(0, false), x1(1, false), x2(2, false);
  auto add = [&units](std::initializer_list<Literal*> literals, Inference::Rule rule) {
    Lib::Stack<Literal*> stack;
    for (Literal* l : literals) {
      stack.push(l);
    }
    Clause* axiom = Clause::fromStack(stack, Unit::AXIOM, new Inference(rule));
    UnitList::push(axiom, units);
    return axiom;
  };
  Clause* reflexivity = add({makeProxyLiteral(true, x0, x0)}, Inference::EQUALITY_PROXY_REFLEXIVITY_AXIOM);
  if (_mode == Options::EqualityProxy::RS || _mode == Options::EqualityProxy::RST) {
    add({makeProxyLiteral(false, x0, x1), makeProxyLiteral(true, x1, x0)},
        Inference::EQUALITY_PROXY_AXIOM);
  }
  if (_mode == Options::EqualityProxy::RST) {
    add({makeProxyLiteral(false, x0, x1), makeProxyLiteral(false, x1, x2),
         makeProxyLiteral(true, x0, x2)},
        Inference::EQUALITY_PROXY_AXIOM);
  }
  // What a negative proxy literal rests on: the link to equality, or,
  // without one, the definition of the proxy as equality.
  Unit* link = nullptr;
  if (!_replacePositive) {
    link = add({makeProxyLiteral(false, x0, x1), Literal::createEquality(true, x0, x1)},
               Inference::EQUALITY_PROXY_AXIOM);
  }
  citeAxioms(reflexivity, link);
}

void EqualityProxyTransformer::citeAxioms(Unit* reflexivity, Unit* link) {
  for (const Replacement& r : _replacements) {
    // From a = b and the axiom p(X,X), with p the proxy, follows p(a,b).
    if (r.positive) {
      r.inference->appendPremise(reflexivity);
    }
    // Since p(a,b) implies a = b, the literal a != b gives the negated p(a,b).
    if (r.negative) {
      // Made at the first negative replacement that needs it and then shared by the later ones; it
      // is cited as a premise but not added to the unit list.
      if (!link) {
        link = makeDefinition();
      }
      r.inference->appendPremise(link);
    }
  }
  // Without this, a second call would append premises again to inferences that already have
  // theirs.
  _replacements.reset();
}

Unit* EqualityProxyTransformer::makeDefinition() {
  TermList x0(0, false), x1(1, false);
  Literal* proxy = makeProxyLiteral(true, x0, x1);
  Formula* body = new BinaryFormula(IFF, new AtomicFormula(proxy),
                                    new AtomicFormula(Literal::createEquality(true, x0, x1)));
  Formula::VarList* vars = Formula::VarList::cons(0, Formula::VarList::cons(1, nullptr));
  Unit* definition = new FormulaUnit(new QuantifiedFormula(FORALL, vars, body),
                                     new Inference(Inference::EQUALITY_PROXY_AXIOM), Unit::AXIOM);
  InferenceStore* store = InferenceStore::instance();
  store->recordIntroducedSymbol(definition, store->getUnitSpec(definition).prop, proxy);
  return definition;
}

} // namespace Shell
