/*
 * Walks a proof backwards from the refutation and prints its steps. writeProof pops a version,
 * asks the store for its rule and premises, and either hands a recorded splitting to
 * handleSplitting or pushes the premises and calls writeStep. Both paths queue work through
 * requestStep, whose _handled set keeps shared premises from being printed twice. The virtual
 * methods let a subclass change the output of a step while the walk stays the same.
 */
#include "Kernel/ProofPrinter.hpp"

#include <ostream>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"
#include "Shell/TokenParser.hpp"

namespace Kernel {

namespace {

// Holds BDD definition lines back while one step is written and lets them
// out after it, also when the step throws.
class HeldDefinitions {
public:
  explicit HeldDefinitions(BDDManager* bdd) : _bdd(bdd) { _bdd->setPrintDefinitions(false); }
  // Turns printing on whatever the setting was before, so these scopes must not nest: the end of
  // an inner one would let lines out in the middle of the outer step.
  ~HeldDefinitions() { _bdd->setPrintDefinitions(true); }
  HeldDefinitions(const HeldDefinitions&) = delete;
  HeldDefinitions& operator=(const HeldDefinitions&) = delete;

private:
  BDDManager* _bdd;
};

} // namespace

InferenceStore::ProofPrinter::ProofPrinter(Unit* refutation, std::ostream& out,
                                           InferenceStore* store)
    : _outstanding(8),
      _store(store),
      _out(out),
      _bdd(BDDManager::instance()),
      _outputAxiomNames(Lib::globalContext.options->outputAxiomNames()) {
  requestStep(store->getUnitSpec(refutation));
}

void InferenceStore::ProofPrinter::requestStep(UnitSpec version) {
  if (!_handled.contains(version)) {
    // Marked when pushed, not when popped: a premise shared by two steps may be asked for again
    // while it still waits on the stack.
    _handled.insert(version);
    _outstanding.push(version);
  }
}

bool InferenceStore::ProofPrinter::inputName(Unit* u, std::string& name) const {
  return _outputAxiomNames && Shell::TokenParser::findAxiomName(u, name);
}

std::string InferenceStore::ProofPrinter::componentText(Clause* component, bool tptp) const {
  if (!tptp) {
    return _store->getQuantifiedStr(component);
  }
  // A ground disjunction gets parentheses so it can stand beside "<=>".
  std::string text = _store->getQuantifiedTptpStr(component);
  return component->length() > 1 && component->isGround() ? "(" + text + ")" : text;
}

std::string InferenceStore::ProofPrinter::splitLevelsText(Clause* c) {
  if (c->noSplits()) {
    return "";
  }
  return " {" + Clause::splitsToString(c->splits()) + "}";
}

void InferenceStore::ProofPrinter::writeProof() {
  while (_outstanding.isNonEmpty()) {
    UnitSpec step = _outstanding.pop();
    // Lives for one pass of the loop, so held lines come out before the next step starts, also on
    // the continue below.
    HeldDefinitions held(_bdd);
    Inference::Rule rule;
    Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(step, rule);
    // Tried before the premises are pushed, because handleSplitting requests the split clause
    // itself and leaves the components out of the walk.
    if (trySplittingStep(step.unit, step.prop, rule)) {
      continue;
    }
    while (premises.hasNext()) {
      UnitSpec premise = premises.next();
      if (!_bdd->isTrue(premise.prop)) {
        requestStep(premise);
      }
    }
    if (!isHiddenStep(rule)) {
      writeStep(step.unit, step.prop);
    }
  }
}

bool InferenceStore::ProofPrinter::isHiddenStep(Inference::Rule) { return false; }

bool InferenceStore::ProofPrinter::trySplittingStep(Unit* u, BDDNode* prop, Inference::Rule rule) {
  if (rule != Inference::SPLITTING) {
    return false;
  }
  // A splitting without a record is printed like other steps, with its premises walked.
  SplittingRecord* rec = _store->getSplittingRecord(u, prop);
  if (!rec) {
    return false;
  }
  handleSplitting(rec);
  return true;
}

void InferenceStore::ProofPrinter::writeStep(Unit* u, BDDNode* prop) {
  Inference::Rule rule;
  // Asked for again because the walk has already used up its own iterator over the premises.
  Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop, rule);

  std::string line = _store->getUnitIdStr(u, prop) + ". ";
  if (u->isClause()) {
    Clause* c = static_cast<Clause*>(u);
    line += c->literalsToString();
    if (!_bdd->isFalse(prop)) {
      line += " | " + _bdd->toString(prop);
    }
    line += splitLevelsText(c);
    line += " (" + std::to_string(c->age()) + ":" + std::to_string(c->weight()) + ") ";
  } else {
    line += static_cast<FormulaUnit*>(u)->formula()->toString();
  }
  line += "[" + Inference::ruleName(rule);
  std::string name;
  if (rule == Inference::INPUT && inputName(u, name)) {
    line += " " + name;
  }
  // The first premise named follows a space and later ones a comma, as in "[rule 4,7]". A skipped
  // premise leaves the separator alone, so the list never starts with a comma.
  const char* separator = " ";
  while (premises.hasNext()) {
    UnitSpec premise = premises.next();
    if (_bdd->isTrue(premise.prop)) {
      continue;
    }
    line += separator + _store->getUnitIdStr(premise.unit, premise.prop);
    separator = ",";
  }
  _out << line << "]\n" << std::flush;
}

void InferenceStore::ProofPrinter::handleSplitting(SplittingRecord* rec) {
  if (!_bdd->isTrue(rec->premise.prop)) {
    requestStep(rec->premise);
  }
  Clause* c = static_cast<Clause*>(rec->result.unit);
  BDDNode* p = rec->result.prop;
  std::string line = _store->getUnitIdStr(c, p) + ". " + c->literalsToString();
  if (!_bdd->isFalse(p)) {
    line += " | " + _bdd->toString(p);
  }
  line += " (" + std::to_string(c->age()) + ":" + std::to_string(c->weight()) + ") ";
  line += "[" + Inference::ruleName(Inference::SPLITTING) + " " +
          _store->getUnitIdStr(rec->premise.unit, rec->premise.prop);
  // These names refer to the definition lines written below, which go through the components in
  // the same reverse order.
  for (size_t i = rec->components.size(); i-- > 0;) {
    line += "," + std::to_string(rec->components[i].second->number()) + "_D";
  }
  _out << line << "]\n";

  const std::string introduction = Inference::ruleName(Inference::SPLITTING_COMPONENT_INTRODUCTION);
  for (size_t i = rec->components.size(); i-- > 0;) {
    int componentName = rec->components[i].first;
    Clause* component = rec->components[i].second;
    // A negative name stands for the negated variable: -3 gives "~" and the name of variable 3.
    std::string name = componentName < 0
                           ? "~" + _bdd->variableName(static_cast<unsigned>(-componentName))
                           : _bdd->variableName(static_cast<unsigned>(componentName));
    _out << std::to_string(component->number()) + "_D. " + componentText(component, false) + " <=> " + name + " [" +
                introduction + "]\n";
  }
  _out << std::flush;
}

} // namespace Kernel
