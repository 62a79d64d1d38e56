/*
 * Runs a worklist over per-predicate polarity counts. removeUnusedAndPure first scans the units,
 * which fills the records and notes definitions, then queues candidates and drains two queues
 * until both are empty. Handling a predicate builds replacement units, counts them in and then
 * counts the old ones out; counting out calls reexamine, which feeds the queues again.
 * _replacements maps a retired unit to its successor, or to null when it is deleted, and the
 * caller's list stays as it was until rewriteList follows those chains at the end.
 */
#include "Shell/PredicateDefinitionRemover.hpp"

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolArray.hpp"
#include "Shell/AtomPolarityWalk.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TrueFalseEliminator.hpp"

namespace Shell {

using namespace Kernel;

namespace {

bool isConstant(Formula* f) { return f->connective() == TRUE || f->connective() == FALSE; }

Formula* newConstant(bool value) { return new ConstantFormula(value ? TRUE : FALSE); }

// Gives a new quantifier its own cells, so that pushing further variables onto the copy leaves the
// source formula's list as it was.
Formula::VarList* copyVars(Formula::VarList* vars) {
  FormulaRebuilder::ListAppender<int> copy;
  for (; vars; vars = vars->tail()) {
    copy.append(vars->head());
  }
  return copy.list();
}

// The body of a FORALL (one quantifier only), else f itself.
Formula* unquantified(Formula* f) { return f->connective() == FORALL ? f->qarg() : f; }

} // namespace

// _records takes its length from _predicateCount, so the class must keep declaring _predicateCount
// first: members are initialised in declaration order.
PredicateDefinitionRemover::PredicateDefinitionRemover()
    : _predicateCount(Lib::globalContext.signature->predicates()),
      _records(Lib::PoolArray::create<PredicateRecord>(_predicateCount)), _unusedQueue(8),
      _pureQueue(8) {
  Signature* signature = Lib::globalContext.signature;
  for (unsigned p = 0; p < _predicateCount; p++) {
    _records[p].predicate = p;
    // Cached for reexamine, which keeps interpreted predicates out of both queues: their meaning
    // is fixed, so they cannot be set to true or false at will.
    _records[p].interpreted = signature->getPredicate(p)->interpreted();
  }
}

PredicateDefinitionRemover::~PredicateDefinitionRemover() {
  Lib::PoolArray::destroy(_records, _predicateCount);
}

void PredicateDefinitionRemover::countAtom(unsigned predicate, int polarity, int delta, Unit* unit) {
  PredicateRecord& record = _records[predicate];
  int& count = polarity > 0 ? record.positiveCount
                            : (polarity < 0 ? record.negativeCount : record.neutralCount);
  count += delta;
  // Units are not taken out of occurrences when counted down; handlePureRound skips the retired
  // ones through _replacements. Re-examining on decreases is enough, because a replacement is
  // counted in before its original is counted out.
  if (delta > 0) {
    record.occurrences.insert(unit);
  } else {
    reexamine(record);
  }
}

// Queues a predicate that has just become unused (its definition's head is
// its only polarity-0 occurrence and it occurs in at most one polarity
// elsewhere) or pure.
void PredicateDefinitionRemover::reexamine(PredicateRecord& record) {
  if (record.interpreted) {
    return;
  }
  // With neutralCount at 1 the single neutral occurrence is the definition's head, so the other
  // two counts describe the uses outside it. Both may be 0, in which case the definition can go
  // altogether.
  bool onePolarity = record.positiveCount == 0 || record.negativeCount == 0;
  if (!record.queuedUnused && record.definition && record.neutralCount == 1 && onePolarity) {
    _unusedQueue.push(record.predicate);
    record.queuedUnused = true;
    return;
  }
  // The inequality holds when exactly one of the two counts is 0. A predicate with no occurrences
  // left is not queued, as there is nothing to rewrite for it.
  if (!record.queuedPure && record.neutralCount == 0 &&
      (record.positiveCount == 0) != (record.negativeCount == 0)) {
    _pureQueue.push(record.predicate);
    record.queuedPure = true;
  }
}

void PredicateDefinitionRemover::countFormula(Formula* f, int polarity, int delta, Unit* unit) {
  AtomPolarityWalk::walk(f, polarity, [&](Literal* l, int p) {
    if (!l->isEquality()) {
      // A negative literal holds its atom in the opposite polarity: ~p met at polarity -1 counts p
      // at +1, while polarity 0 stays 0 either way.
      countAtom(l->predicate(), l->polarity() ? p : -p, delta, unit);
    }
    return false;
  });
}

void PredicateDefinitionRemover::countClause(Clause* c, int delta) {
  for (unsigned i = 0; i < c->length(); i++) {
    Literal* l = (*c)[i];
    countAtom(l->predicate(), l->polarity() ? 1 : -1, delta, c);
  }
}

void PredicateDefinitionRemover::countUnit(Unit* u, int delta) {
  if (u->isClause()) {
    countClause(static_cast<Clause*>(u), delta);
  } else {
    countFormula(static_cast<FormulaUnit*>(u)->formula(), 1, delta, u);
  }
}

void PredicateDefinitionRemover::scanUnit(Unit* u) {
  if (u->isClause()) {
    scanClause(static_cast<Clause*>(u));
  } else {
    scanFormulaUnit(static_cast<FormulaUnit*>(u));
  }
}

void PredicateDefinitionRemover::scanClause(Clause* c) { countClause(c, 1); }

void PredicateDefinitionRemover::scanFormulaUnit(FormulaUnit* u) {
  countFormula(u->formula(), 1, 1, u);
  Formula* f = unquantified(u->formula());
  if (f->connective() != IFF) {
    return;
  }
  Formula* left = f->left();
  Formula* right = f->right();
  // The left side is tried first, so p(X) <=> q(X) is recorded for p, and for q only if p is
  // refused. A unit is therefore the definition of at most one predicate.
  if (left->connective() == LITERAL && tryRecordDefinition(left->literal(), right, u)) {
    return;
  }
  if (right->connective() == LITERAL) {
    tryRecordDefinition(right->literal(), left, u);
  }
}

// Accepts a head whose arguments are distinct variables, with a body that neither mentions the
// predicate nor uses a variable missing from the head. p(X,Y) qualifies as a head; p(X,X) and p(a)
// do not. Returns false without touching the record when a condition fails.
bool PredicateDefinitionRemover::tryRecordDefinition(Literal* head, Formula* body, Unit* unit) {
  unsigned p = head->predicate();
  if (head->isEquality()) {
    return false;
  }
  static Lib::DHMap<unsigned, bool> headVariables;
  headVariables.reset();
  for (const TermList* a = head->args(); a->isNonEmpty(); a = a->next()) {
    // insert reports false for a variable already present, which is how a repeated argument is
    // caught.
    if (!a->isVar() || !headVariables.insert(a->var(), true)) {
      return false;
    }
  }
  SubformulaIterator subformulas(body);
  while (subformulas.hasNext()) {
    Formula* g = subformulas.next();
    if (g->connective() != LITERAL) {
      continue;
    }
    Literal* l = g->literal();
    if (l->predicate() == p) {
      return false;
    }
    VariableIterator variables(l);
    while (variables.hasNext()) {
      // Variables bound inside the body are checked as well, so p(X) <=> ? [Y] : q(X,Y) is
      // refused.
      if (!headVariables.find(variables.next().var())) {
        return false;
      }
    }
  }
  // A second definition of p overwrites the first. Both heads are counted, so neutralCount is then
  // at least 2 and reexamine does not take p for unused.
  _records[p].definition = unit;
  _records[p].replacement = unit;
  return true;
}

// Keeps the direction that the remaining uses of p need. For p <=> b with p used positively
// elsewhere, p => b is kept; with p used negatively, b => p. A negated head turns this round: ~p
// <=> b with positive uses keeps b => ~p.
Unit* PredicateDefinitionRemover::makeOneSidedDefinition(unsigned p, bool occursPositively) {
  Unit* definition = _records[p].definition;
  Formula* whole = static_cast<FormulaUnit*>(definition)->formula();
  Formula* f = unquantified(whole);
  Formula* atomSide = f->left();
  Formula* body = f->right();
  // The left side is p's atom unless shown otherwise; p may have been recorded from the right
  // side.
  if (atomSide->connective() != LITERAL || atomSide->literal()->predicate() != p) {
    std::swap(atomSide, body);
  }
  Formula* implication = occursPositively == atomSide->literal()->polarity()
                             ? new BinaryFormula(IMP, atomSide, body)
                             : new BinaryFormula(IMP, body, atomSide);
  Formula* result = implication;
  if (whole != f) {
    result = new QuantifiedFormula(FORALL, copyVars(whole->vars()), implication);
  }
  Unit* replacement = new FormulaUnit(
      result, new Inference1(Inference::UNUSED_PREDICATE_DEFINITION_REMOVAL, definition),
      definition->inputType());
  _records[p].replacement = replacement;
  return replacement;
}

void PredicateDefinitionRemover::handleUnused(unsigned p) {
  PredicateRecord& record = _records[p];
  // Still a live unit: its atoms lie below an equivalence, so they count as neutral, and a
  // predicate with a neutral occurrence is not queued as pure.
  Unit* definition = record.definition;
  Unit* replacement = nullptr;
  if (record.positiveCount != 0 || record.negativeCount != 0) {
    replacement = makeOneSidedDefinition(p, record.positiveCount != 0);
    // Must come before the definition is counted out. Suppose r occurs positively elsewhere and
    // the replacement is r => p, which holds r negatively: counting out first would briefly show r
    // with positive occurrences alone and queue it as pure.
    countUnit(replacement, 1);
  } else {
    record.replacement = nullptr;
  }
  countUnit(definition, -1);
  _replacements.insert(definition, replacement);
  if (Lib::globalContext.statistics) {
    Lib::globalContext.statistics->unusedPredicateDefinitions++;
  }
}

void PredicateDefinitionRemover::handlePureRound() {
  static Lib::Stack<unsigned> round(16);
  round.reset();
  while (_pureQueue.isNonEmpty()) {
    unsigned p = _pureQueue.pop();
    round.push(p);
    // True for a predicate without negative occurrences, false otherwise, so that its remaining
    // literals become true.
    _purePolarity.insert(p, _records[p].negativeCount == 0);
  }
  // Taken out first: replacing a unit inserts into other occurrence sets.
  // A unit holding several of the predicates is listed once for each and
  // rewritten at its first listing.
  static Lib::Stack<Unit*> affected(16);
  affected.reset();
  for (unsigned p : round) {
    Lib::Set<Unit*>::Iterator it(_records[p].occurrences);
    while (it.hasNext()) {
      Unit* u = it.next();
      if (!_replacements.find(u)) {
        affected.push(u);
      }
    }
  }
  for (Unit* u : affected) {
    if (_replacements.find(u)) {
      continue;
    }
    Unit* replacement = pureUnitReplacement(u);
    if (replacement) {
      // Counted in before u is counted out, for the same reason as in handleUnused.
      countUnit(replacement, 1);
    }
    countUnit(u, -1);
    _replacements.insert(u, replacement);
  }
  if (Lib::globalContext.statistics) {
    Lib::globalContext.statistics->purePredicates += static_cast<unsigned>(round.size());
  }
}

Formula* PredicateDefinitionRemover::simplifyPure(Formula* f) {
  PureStep step{this};
  return FormulaRebuilder::walk(step, f, 0);
}

FormulaRebuilder::Action PredicateDefinitionRemover::PureStep::enter(Formula*& f, int&,
                                                                     Formula*& result) {
  if (f->connective() == LITERAL) {
    bool value;
    result = f;
    if (remover->_purePolarity.find(f->literal()->predicate(), value)) {
      // The literal is true when its sign agrees with the fixed value: with p fixed to false, ~p
      // has polarity false and becomes TRUE.
      result = newConstant(f->literal()->polarity() == value);
    }
    return FormulaRebuilder::DONE;
  }
  if (isConstant(f)) {
    result = f;
    return FormulaRebuilder::DONE;
  }
  return FormulaRebuilder::DESCEND;
}

namespace {

// AND or OR over simplified arguments: absorbing constants decide, neutral
// ones drop out, arguments of the same connective are flattened (their
// lists after all other arguments, the last such argument's first).
Formula* pureJunction(Formula* f, Formula** args, unsigned n) {
  Connective c = f->connective();
  Connective absorbing = c == AND ? FALSE : TRUE;
  Connective neutral = c == AND ? TRUE : FALSE;
  bool changed = false;
  FormulaList* original = f->args();
  for (unsigned i = 0; i < n; i++, original = original->tail()) {
    if (args[i] != original->head()) {
      changed = true;
    }
    if (args[i]->connective() == absorbing) {
      return args[i];
    }
  }
  // Handing back the same pointer tells the callers that nothing changed, since they compare
  // pointers and not contents.
  if (!changed) {
    return f;
  }
  static Lib::Stack<Formula*> kept(8);
  kept.reset();
  FormulaList* flattened = nullptr;
  for (unsigned i = 0; i < n; i++) {
    if (args[i]->connective() == neutral) {
      continue;
    }
    if (args[i]->connective() == c) {
      FormulaRebuilder::ListAppender<Formula*> appender(flattened);
      for (FormulaList* l = args[i]->args(); l; l = l->tail()) {
        appender.append(l->head());
      }
      flattened = appender.list();
      continue;
    }
    kept.push(args[i]);
  }
  // With AND over (a & b), c, (d & e), kept holds c and flattened holds d, e, a, b, giving c, d,
  // e, a, b. Pushing kept from its end preserves its order.
  FormulaList* all = flattened;
  for (size_t i = kept.size(); i > 0; i--) {
    FormulaList::push(kept[i - 1], all);
  }
  // All arguments were neutral, so the junction equals its neutral constant: TRUE for AND, FALSE
  // for OR.
  if (!all) {
    return newConstant(neutral == TRUE);
  }
  return Formula::makeJunction(c, all);
}

} // namespace

Formula* PredicateDefinitionRemover::PureStep::leave(Formula* f, int, Formula** args, unsigned n) {
  switch (f->connective()) {
  case AND:
  case OR:
    return pureJunction(f, args, n);
  case IMP:
  case IFF:
  case XOR:
  case NOT: {
    // The constants fold as in true/false elimination.
    TrueFalseEliminator::Step constants;
    return constants.leave(f, 0, args, n);
  }
  case FORALL:
  case EXISTS: {
    Formula* body = args[0];
    if (body == f->qarg() || isConstant(body)) {
      return body == f->qarg() ? f : body;
    }
    if (body->connective() == f->connective()) {
      // Merges two equal quantifiers into one. The outer variables are pushed one by one onto a
      // copy of the inner list, so outer X, Y over inner Z gives Y, X, Z.
      Formula::VarList* vars = copyVars(body->vars());
      for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
        Formula::VarList::push(v->head(), vars);
      }
      return new QuantifiedFormula(f->connective(), vars, body->qarg());
    }
    return new QuantifiedFormula(f->connective(), f->vars(), body);
  }
  default:
    return f;
  }
}

Unit* PredicateDefinitionRemover::pureFormulaUnitReplacement(FormulaUnit* u) {
  Formula* f = simplifyPure(u->formula());
  if (f == u->formula()) {
    return u;
  }
  return new FormulaUnit(f, new Inference1(Inference::PURE_PREDICATE_REMOVAL, u), u->inputType());
}

Clause* PredicateDefinitionRemover::pureClauseReplacement(Clause* c) {
  for (unsigned i = 0; i < c->length(); i++) {
    // One hit is enough: the predicate was fixed so that its remaining literals are true, which
    // makes the whole clause true.
    if (_purePolarity.find((*c)[i]->predicate())) {
      return nullptr;
    }
  }
  return c;
}

Unit* PredicateDefinitionRemover::pureUnitReplacement(Unit* u) {
  if (u->isClause()) {
    return pureClauseReplacement(static_cast<Clause*>(u));
  }
  return pureFormulaUnitReplacement(static_cast<FormulaUnit*>(u));
}

Unit* PredicateDefinitionRemover::finalReplacement(Unit* u) {
  Unit* next;
  // A unit may be replaced several times, for example a definition by an implication and that by a
  // simplified formula. The walk ends only while no unit is mapped back to itself.
  while (u && _replacements.find(u, next)) {
    u = next;
  }
  return u;
}

void PredicateDefinitionRemover::rewriteList(UnitList*& units) {
  UnitList* previous = nullptr;
  UnitList* cell = units;
  while (cell) {
    UnitList* next = cell->tail();
    Unit* u = cell->head();
    bool removed = false;
    if (_replacements.find(u)) {
      u = finalReplacement(u);
      // A replaced formula that has become TRUE says nothing and is dropped like a deleted unit;
      // FALSE stays, as it is a contradiction.
      removed =
          !u || (!u->isClause() && static_cast<FormulaUnit*>(u)->formula()->connective() == TRUE);
    }
    if (removed) {
      if (previous) {
        previous->setTail(next);
      } else {
        units = next;
      }
      // Frees the list cell alone; the unit may still be the parent in a replacement's inference.
      delete cell;
    } else {
      cell->head() = u;
      previous = cell;
    }
    cell = next;
  }
}

void PredicateDefinitionRemover::removeUnusedAndPure(UnitList*& units) {
  for (UnitList* cell = units; cell; cell = cell->tail()) {
    scanUnit(cell->head());
  }
  // Counting up queues nothing, so the first candidates come from this pass. It has to wait for
  // the full scan, since partial counts could make a predicate look pure.
  for (unsigned p = 1; p < _predicateCount; p++) {
    reexamine(_records[p]);
  }
  // The outer loop is needed because each kind of removal can enable the other: weakening a
  // definition lowers neutral counts, and a pure round may remove the last uses of a defined
  // predicate.
  while (_unusedQueue.isNonEmpty() || _pureQueue.isNonEmpty()) {
    while (_unusedQueue.isNonEmpty()) {
      handleUnused(_unusedQueue.pop());
    }
    while (_pureQueue.isNonEmpty()) {
      handlePureRound();
    }
  }
  rewriteList(units);
}

} // namespace Shell
