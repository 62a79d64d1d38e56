/*
 * Replaces the variables of a clause by constants in every possible way, and builds axioms that
 * describe equality by ordinary clauses. ground() has initForClause() number the variables, then
 * alternates advance(), which picks the next assignment, with instance(), which applies it with
 * this object as the substitution. Numbering and assignment belong to the clause last initialised,
 * so apply() and findBinding() hold for that clause alone.
 */
#include "Shell/Grounder.hpp"

#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/GlobalContext.hpp"

namespace Shell {

using namespace Kernel;

namespace {

TermList variable(unsigned n) { return TermList(n, false); }

Clause* axiom(std::initializer_list<Literal*> literals) {
  Clause* c = new (static_cast<unsigned>(literals.size()))
      Clause(static_cast<unsigned>(literals.size()), Unit::AXIOM,
             new Inference(Inference::EQUALITY_AXIOM));
  unsigned i = 0;
  for (Literal* l : literals) {
    (*c)[i++] = l;
  }
  return c;
}

} // namespace

Grounder::ClauseList* Grounder::getEqualityAxioms(bool full) {
  ClauseList* result = nullptr;
  TermList x0 = variable(0), x1 = variable(1), x2 = variable(2);
  ClauseList::push(axiom({Literal::createEquality(true, x0, x0)}), result);
  if (!full) {
    return result;
  }
  // Setting x1 to x0 in the next clause leaves symmetry once reflexivity has removed x0 != x0: x0
  // = x2 gives x2 = x0.
  Literal* differ = Literal::createEquality(false, x0, x1);
  ClauseList::push(axiom({differ, Literal::createEquality(false, x0, x2),
                          Literal::createEquality(true, x2, x1)}),
                   result);
  Signature* signature = Lib::globalContext.signature;
  Lib::DArray<TermList> arguments;
  for (unsigned p = 1; p < signature->predicates(); p++) {
    unsigned arity = signature->getPredicate(p)->arity();
    if (arity == 0) {
      continue;
    }
    arguments.expand(arity);
    for (unsigned j = 0; j < arity; j++) {
      // Refilled for each j, as the last round left x1 behind. The other arguments start at x2 to
      // stay apart from x0 and x1: a binary p gives x0 != x1 | ~p(x0, x3) | p(x1, x3) for j = 0.
      for (unsigned i = 0; i < arity; i++) {
        arguments[i] = variable(i + 2);
      }
      arguments[j] = x0;
      Literal* before = Literal::create(p, arity, false, false, &arguments[0]);
      arguments[j] = x1;
      Literal* after = Literal::create(p, arity, true, false, &arguments[0]);
      ClauseList::push(axiom({differ, before, after}), result);
    }
  }
  return result;
}

Grounder::Grounder() : _constants(8), _maxIndex(0), _varCount(0), _beforeFirst(false) {
  Signature* signature = Lib::globalContext.signature;
  for (unsigned f = 0; f < signature->functions(); f++) {
    if (signature->functionArity(f) == 0) {
      _constants.push(TermList(Term::create(f, 0, nullptr)));
    }
  }
  if (_constants.isNonEmpty()) {
    _maxIndex = static_cast<unsigned>(_constants.size()) - 1;
  }
}

void Grounder::initForClause(Clause* c) {
  _varNumbers.reset();
  _varCount = 0;
  for (unsigned i = 0; i < c->length(); i++) {
    VariableIterator it((*c)[i]);
    while (it.hasNext()) {
      unsigned v = it.next().var();
      // insert() succeeds just for a new variable, so repeats keep their number.
      if (_varNumbers.insert(v, _varCount)) {
        _varCount++;
      }
    }
  }
  _assignment.ensure(_varCount);
  for (unsigned& a : _assignment) {
    a = 0;
  }
  _beforeFirst = true;
}

TermList Grounder::apply(unsigned v) { return _constants[_assignment[_varNumbers.get(v)]]; }

TermList* Grounder::findBinding(int v) {
  return &_constants[_assignment[_varNumbers.get(static_cast<unsigned>(v))]];
}

bool Grounder::advance() {
  // The first assignment, all zeros, is used as it stands. A clause without variables has this one
  // instance; one with variables has none when there are no constants.
  if (_beforeFirst) {
    _beforeFirst = false;
    return _varCount == 0 || _constants.isNonEmpty();
  }
  if (_varCount == 0) {
    return false;
  }
  // Trailing digits at the maximum wrap to 0 and the one before them goes up: with two constants
  // [0, 1] becomes [1, 0]. After [1, 1] the digits are back at zero, so a further call would start
  // over; ground() stops at the first false.
  unsigned i = _varCount;
  while (i > 0 && _assignment[i - 1] == _maxIndex) {
    _assignment[i - 1] = 0;
    i--;
  }
  if (i == 0) {
    return false;
  }
  _assignment[i - 1]++;
  return true;
}

Clause* Grounder::instance(Clause* c) {
  unsigned length = c->length();
  Clause* result =
      new (length) Clause(length, c->inputType(), new Inference1(Inference::GROUNDING, c));
  for (unsigned i = 0; i < length; i++) {
    (*result)[i] = (*c)[i]->apply(*this);
  }
  result->setAge(c->age());
  return result;
}

Grounder::ClauseList* Grounder::ground(Clause* c) {
  initForClause(c);
  ClauseList* result = nullptr;
  while (advance()) {
    ClauseList::push(instance(c), result);
  }
  return result;
}

void Grounder::groundAll(ClauseIterator clauses) {
  Grounder grounder;
  while (clauses.hasNext()) {
    ClauseList::destroy(grounder.ground(clauses.next()));
  }
}

} // namespace Shell
