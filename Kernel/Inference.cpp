/*
 * Keeps the reference counts of premises in step with the records that cite them, and turns rule
 * numbers into printed names. A constructor takes one reference per citation and destroy gives the
 * same number back, so a record that is deleted directly leaves its references to whoever deletes
 * it. The virtual destroy picks the release that fits the record's premises.
 */
#include "Kernel/Inference.hpp"

#include "Kernel/Unit.hpp"

namespace Kernel {

void Inference::destroy() { delete this; }

std::string Inference::ruleName(Rule rule) {
  // The rule's number is the index, so the order here must follow the enum: RESOLUTION is 11 and
  // names[11] is "resolution". The assertion below checks the number of names, not their order.
  static const char* const names[] = {
      "input",
      "negated conjecture",
      "rectify",
      "closure",
      "flattening",
      "literal reordering",
      "ennf transformation",
      "nnf transformation",
      "skolemisation",
      "cnf transformation",
      "duplicate literal removal",
      "resolution",
      "equality proxy replacement",
      "equality proxy reflexivity axiom",
      "equality proxy axiom",
      "definition unfolding",
      "definition folding",
      "predicate definition introduction",
      "true and false elimination",
      "trivial inequality removal",
      "factoring",
      "subsumption resolution",
      "superposition",
      "equality factoring",
      "equality resolution",
      "forward demodulation",
      "backward demodulation",
      "forward literal rewriting",
      "condensation",
      "evaluation",
      "interpreted simplification",
      "unused predicate definition removal",
      "pure predicate removal",
      "inequality splitting",
      "inequality splitting name introduction",
      "grounding",
      "equality axiom",
      "theory axiom",
      "boolean term encoding",
      "term if-then-else definition",
      "splitting",
      "splitting component introduction",
      "backtracking splitting component",
      "backtracking split refutation",
      "general splitting",
      "general splitting component introduction",
      "merge",
      "prop reduce",
      "clause naming",
      "bddzation",
      "tautology introduction",
  };
  static_assert(sizeof(names) / sizeof(names[0]) == TAUTOLOGY_INTRODUCTION + 1,
                "one name per rule");
  unsigned number = rule;
  if (number > TAUTOLOGY_INTRODUCTION) {
    return "!UNKNOWN INFERENCE RULE!";
  }
  return names[number];
}

Inference1::Inference1(Rule rule, Unit* premise) : Inference(rule), _premise(premise) {
  _premise->incRefCnt();
}

void Inference1::destroy() {
  _premise->decRefCnt();
  delete this;
}

// The same unit given twice is counted twice, and destroy releases it twice.
Inference2::Inference2(Rule rule, Unit* first, Unit* second)
    : Inference(rule), _first(first), _second(second) {
  _first->incRefCnt();
  _second->incRefCnt();
}

void Inference2::destroy() {
  _first->decRefCnt();
  _second->decRefCnt();
  delete this;
}

InferenceMany::InferenceMany(Rule rule, UnitList* premises)
    : Inference(rule), _premises(premises) {
  for (UnitList* cell = _premises; cell; cell = cell->tail()) {
    cell->head()->incRefCnt();
  }
}

InferenceMany::~InferenceMany() { UnitList::destroy(_premises); }

// Walks to the last cell on each call, so the cost grows with the list. The reference taken here
// is released by destroy with the others.
void InferenceMany::appendPremise(Unit* premise) {
  premise->incRefCnt();
  UnitList* cell = UnitList::cons(premise, nullptr);
  if (!_premises) {
    _premises = cell;
    return;
  }
  UnitList* last = _premises;
  while (last->tail()) {
    last = last->tail();
  }
  last->setTail(cell);
}

// The premises are released before the delete, since the destructor frees the cells this loop
// walks.
void InferenceMany::destroy() {
  for (UnitList* cell = _premises; cell; cell = cell->tail()) {
    cell->head()->decRefCnt();
  }
  delete this;
}

} // namespace Kernel
