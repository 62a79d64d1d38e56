/*
 * Drives naming through one bottom-up walk by FormulaRebuilder. enter settles literals and
 * constants, childContext passes the both-polarities flag down, and leave estimates a connective
 * once its arguments are done, replacing arguments where the estimate is too high. The estimates
 * travel on _counts, which must stay in step with the walk's results: a finished subformula has
 * one entry, and its parent pops it. introduceDefinition fills _definitions and _equivalences,
 * from which apply builds its results.
 */
#include "Shell/SubformulaNaming.hpp"

#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Statistics.hpp"

namespace Shell {

using namespace Kernel;

SubformulaNaming::SubformulaNaming(unsigned optionValue)
    : _threshold(static_cast<int32_t>(optionValue) + 1),
      _unit(nullptr),
      _definitions(nullptr),
      _equivalences(nullptr) {}

FormulaUnit* SubformulaNaming::apply(FormulaUnit* unit, UnitList*& definitions) {
  definitions = nullptr;
  Formula* f = unit->formula();
  if (f->connective() == TRUE || f->connective() == FALSE) {
    return unit;
  }
  _definitions = nullptr;
  // nameSubformulas and introduceDefinition can also be called directly and push here; entries
  // left by such calls must not become premises of this unit.
  UnitList::destroy(_equivalences);
  _equivalences = nullptr;
  int32_t pos;
  int32_t neg;
  _unit = unit;
  Formula* g = nameSubformulas(f, false, pos, neg);
  _unit = nullptr;
  if (g == f) {
    return unit;
  }
  definitions = _definitions;
  FormulaRebuilder::ListAppender<Unit*> premises;
  premises.append(unit);
  for (UnitList* d = _equivalences; d; d = d->tail()) {
    premises.append(d->head());
  }
  // The definition list now belongs to the caller, so it is dropped, not destroyed. The
  // equivalence list can go because its units were appended to the premises above.
  _definitions = nullptr;
  UnitList::destroy(_equivalences);
  _equivalences = nullptr;
  return new FormulaUnit(g, new InferenceMany(Inference::DEFINITION_FOLDING, premises.list()),
                         unit->inputType());
}

Formula* SubformulaNaming::nameSubformulas(Formula* f, bool bothPolarities, int32_t& pos,
                                           int32_t& neg) {
  Formula* result = FormulaRebuilder::walk(*this, f, bothPolarities);
  Counts counts = _counts.pop();
  pos = counts.pos;
  neg = counts.neg;
  return result;
}

FormulaRebuilder::Action SubformulaNaming::enter(Formula*& f, bool&, Formula*& result) {
  switch (f->connective()) {
  case LITERAL:
  case TRUE:
  case FALSE:
    _counts.push(Counts{1, 1});
    result = f;
    return FormulaRebuilder::DONE;
  default:
    return FormulaRebuilder::DESCEND;
  }
}

bool SubformulaNaming::childContext(Formula* parent, bool both, unsigned) {
  return parent->connective() == IFF || parent->connective() == XOR ? true : both;
}

Formula* SubformulaNaming::leave(Formula* f, bool both, Formula** args, unsigned n) {
  // Points at the arguments' own entries on the stack, which nameList changes in place, so nothing
  // may be pushed on _counts until they are popped below.
  Counts* childCounts = _counts.end() - n;
  Counts counts{1, 1};
  switch (f->connective()) {
  case AND:
  case OR:
    counts = nameList(f, both, args, childCounts, n);
    break;
  case IFF:
  case XOR:
    counts = nameEquivalence(f, both, args, childCounts[0], childCounts[1]);
    break;
  case FORALL:
  case EXISTS:
    counts = childCounts[0];
    break;
  default:
    // IMP and NOT do not occur in extended negation normal form.
    break;
  }
  for (unsigned i = 0; i < n; i++) {
    _counts.pop();
  }
  _counts.push(counts);
  return FormulaRebuilder::rebuild(f, args, n);
}

// Starts the estimate afresh after each naming, since the named argument counts 1 from then on.
// With threshold 9 and a single polarity, an OR over conjunctions of 3 and 4 literals gives 3 * 4
// = 12, capped to 9; the second is named, the next round gives 3 * 1 = 3 and the loop ends.
// Without both, the returned neg is a mere start value.
SubformulaNaming::Counts SubformulaNaming::nameList(Formula* f, bool both, Formula** args,
                                                    Counts* counts, unsigned n) {
  bool isAnd = f->connective() == AND;
  for (;;) {
    int32_t pos = isAnd ? 0 : 1;
    int32_t neg = isAnd ? 1 : 0;
    unsigned iP = 0;
    unsigned iN = 0;
    int32_t maxPos = 0;
    int32_t maxNeg = 0;
    for (unsigned i = 0; i < n; i++) {
      // AND adds the positive counts and multiplies the negative ones; OR
      // the other way round.
      if (isAnd) {
        pos = cap(int64_t(pos) + counts[i].pos);
      } else {
        pos = cap(int64_t(pos) * counts[i].pos);
      }
      if (counts[i].pos > maxPos) {
        maxPos = counts[i].pos;
        iP = i;
      }
      if (both) {
        if (isAnd) {
          neg = cap(int64_t(neg) * counts[i].neg);
        } else {
          neg = cap(int64_t(neg) + counts[i].neg);
        }
        if (counts[i].neg > maxNeg) {
          maxNeg = counts[i].neg;
          iN = i;
        }
      }
    }
    // A product of 1 means no argument multiplies clauses, so naming stops even if the sum reaches
    // the threshold: an AND of ten literals has neg 1 and stays whole.
    if (both && (isAnd ? neg : pos) <= 1) {
      return Counts{pos, neg};
    }
    // In a single polarity an AND never triggers. Its count is a sum, and naming an argument would
    // only move that argument's clauses into the definition. The sum goes up instead, where an
    // enclosing OR can name the whole AND.
    bool posTrigger = isAnd ? both && maxPos > 1 && pos >= _threshold : pos >= _threshold;
    bool negTrigger = both && neg >= _threshold;
    if (!posTrigger && !negTrigger) {
      return Counts{pos, neg};
    }
    // kind is 1 for pos alone, 2 for neg alone, 3 for both. For 3 the larger estimate decides, a
    // tie going to neg; when no neg exceeds 1, the argument with the largest pos is taken, as
    // naming by neg would gain nothing.
    int kind = negTrigger ? 2 + (posTrigger ? 1 : 0) : 1;
    unsigned chosen = (kind == 1 || (kind == 3 && neg < pos) || maxNeg == 1) ? iP : iN;
    args[chosen] = introduceDefinition(args[chosen], both);
    counts[chosen].pos = 1;
    if (both) {
      counts[chosen].neg = 1;
    }
  }
}

SubformulaNaming::Counts SubformulaNaming::nameEquivalence(Formula* f, bool both, Formula** args,
                                                           Counts left, Counts right) {
  bool iff = f->connective() == IFF;
  int64_t a = iff ? left.pos : left.neg;
  int64_t b = iff ? left.neg : left.pos;
  int64_t c = iff ? right.pos : right.neg;
  int64_t d = iff ? right.neg : right.pos;
  if (!both && ((a == 1 && c == 1) || (b == 1 && d == 1))) {
    return Counts{cap(a > c ? a : c), 1};
  }
  int32_t pos = cap(a * d + b * c);
  int32_t neg = cap(b * d + a * c);
  bool nameLeft;
  bool nameRight;
  if (pos < _threshold) {
    if (!both || neg < _threshold) {
      return Counts{pos, neg};
    }
    // One name is enough here: with counts of at least 1, neither a + b nor c + d can exceed a * d
    // + b * c, which is below the threshold.
    nameLeft = a * c > b * d ? a >= c : b >= d;
    nameRight = !nameLeft;
  } else {
    // Names the larger factor of the larger product. For an IFF with left 3/2 and right 4/5
    // (pos/neg) and threshold 9, a * d = 15 beats b * c = 8 and d = 5 beats a = 3, so the right
    // side is named. What remains is a + b = 5; had it reached the threshold, both sides would be
    // named.
    nameLeft = b * c > a * d ? b >= c : a >= d;
    nameRight = !nameLeft;
    if ((nameLeft ? c + d : a + b) >= _threshold) {
      nameLeft = nameRight = true;
    }
  }
  if (nameLeft) {
    args[0] = introduceDefinition(args[0], true);
  }
  if (nameRight) {
    args[1] = introduceDefinition(args[1], true);
  }
  int32_t count = nameLeft && nameRight ? 2 : nameLeft ? cap(c + d) : cap(a + b);
  return Counts{count, count};
}

Formula* SubformulaNaming::introduceDefinition(Formula* f, bool equivalence) {
  Formula::VarList* vars = f->freeVariables();
  unsigned arity = static_cast<unsigned>(Formula::VarList::length(vars));
  Signature* signature = Lib::globalContext.signature;
  unsigned predicate = signature->addFreshPredicate(arity);
  if (Lib::globalContext.colorsUsed) {
    Signature::Symbol* symbol = signature->getPredicate(predicate);
    // The name belongs to the side of the unit it is made for; transparent,
    // an interpolant could name it.
    Color color = f->computeColor();
    if (_unit) {
      color = _unit->nameColor(color);
    }
    if (color == COLOR_LEFT || color == COLOR_RIGHT) {
      symbol->addColor(color);
    }
    if (f->onlySkipSymbols()) {
      symbol->markSkip();
    }
  }
  Lib::Stack<TermList> args(arity ? arity : 1);
  for (Formula::VarList* v = vars; v; v = v->tail()) {
    args.push(TermList(static_cast<unsigned>(v->head()), false));
  }
  Literal* name = Literal::create(predicate, arity, true, false, args.begin());
  Formula* full = new BinaryFormula(IFF, new AtomicFormula(name), f);
  if (vars) {
    full = new QuantifiedFormula(FORALL, vars, full);
  }
  Unit* equivalent = new FormulaUnit(full, new Inference(Inference::PREDICATE_DEFINITION_INTRODUCTION),
                                     Unit::AXIOM);
  Kernel::InferenceStore* store = Kernel::InferenceStore::instance();
  store->recordIntroducedSymbol(equivalent, store->getUnitSpec(equivalent).prop, name);
  Unit* unit = equivalent;
  if (!equivalence) {
    // The arguments of an OR are spliced in, so naming p | q as n gives the flat ~n | p | q; any
    // other f becomes a single argument beside ~n.
    FormulaList* rest = f->connective() == OR ? f->args() : FormulaList::cons(f, nullptr);
    Formula* definition =
        new JunctionFormula(OR, FormulaList::cons(new NegatedFormula(new AtomicFormula(name)), rest));
    if (vars) {
      definition = new QuantifiedFormula(FORALL, vars, definition);
    }
    unit = new FormulaUnit(definition,
                           new Inference1(Inference::PREDICATE_DEFINITION_INTRODUCTION, equivalent),
                           Unit::AXIOM);
  }
  if (Lib::globalContext.statistics) {
    Lib::globalContext.statistics->formulaNames++;
  }
  UnitList::push(unit, _definitions);
  UnitList::push(equivalent, _equivalences);
  return new AtomicFormula(name);
}

} // namespace Shell
