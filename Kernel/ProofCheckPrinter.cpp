/*
 * Turns proof steps into small TPTP problems: the conclusion as conjecture, then its premises or
 * component definitions as axioms, then the BDD definitions used, then a separator. versionText
 * sends propositional parts through bddText, which gathers them in _problemParts until
 * writeBddDefinitions reads and empties the list. A problem therefore has to write all its
 * formulas before writeBddDefinitions runs. Component definitions come from componentDefinition in
 * ordinary steps and straight from the record in handleSplitting.
 */
#include "Kernel/ProofCheckPrinter.hpp"

#include <cstdlib>
#include <ostream>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TPTPProofPrinter.hpp"
#include "Kernel/Unit.hpp"

namespace Kernel {

typedef InferenceStore::ProofCheckPrinter Printer;

void Printer::writeProof() {
  ProofPrinter::writeProof();
  _out << "%#\n" << std::flush;
}

// The table is indexed by the numeric value of the rule, so it has to be kept in step with the
// order of Inference::Rule. A rule numbered 50 or above is not looked up and its step is written.
bool Printer::isHiddenStep(Inference::Rule rule) {
  static const bool hidden[50] = {
      true,  true,  false, false, false, false, false, false, true,  false, // 0-9
      false, false, true,  true,  true,  false, false, true,  false, false, // 10-19
      false, false, false, false, false, false, false, false, false, false, // 20-29
      false, false, false, true,  true,  false, false, false, false, false, // 30-39
      false, false, false, false, false, false, false, false, true,  true,  // 40-49
  };
  return rule < 50 && hidden[rule];
}

std::string Printer::bddText(BDDNode* prop) {
  _problemParts.push(prop);
  return _bddNames.text(prop);
}

void Printer::writeBddDefinitions() {
  Lib::Stack<unsigned> used;
  _bddNames.definitionsOf(_problemParts.begin(), _problemParts.size(), used);
  _problemParts.reset();
  for (unsigned k : used) {
    _out << "fof(bddDef" + std::to_string(k) + ",axiom, ( " + _bddNames.definitionName(k) + " <=> " +
                _bddNames.definitionFormula(k) + " ) ).\n";
  }
}

std::string Printer::levelsText(Unit* u) {
  if (!u->isClause() || static_cast<Clause*>(u)->noSplits()) {
    return "";
  }
  const SplitSet* splits = static_cast<Clause*>(u)->splits();
  std::string text;
  for (size_t i = 0; i < splits->size(); i++) {
    text += " | splLevel" + std::to_string((*splits)[i]);
  }
  return text;
}

std::string Printer::versionText(UnitSpec version, bool writeFalsePart) {
  std::string text = _store->getQuantifiedTptpStr(version.unit);
  // A premise with a false part is written without it, since C | false is C. With the flag set,
  // the part appears even then.
  if (writeFalsePart || !_bdd->isFalse(version.prop)) {
    text += " | " + bddText(version.prop);
  }
  return text + levelsText(version.unit);
}

bool Printer::componentDefinition(UnitSpec version, std::string& definition) {
  if (!version.unit->isClause()) {
    return false;
  }
  Clause* c = static_cast<Clause*>(version.unit);
  Literal* name = _store->getIntroducedName(c, version.prop);
  // A name literal wins over the other forms, so the rule is asked for only when there is none.
  if (name) {
    definition = TPTPProofPrinter::namedComponentDefinition(c, name);
    return true;
  }
  Inference::Rule rule;
  _store->parentsOf(version, rule);
  if (rule == Inference::BACKTRACKING_SPLITTING_COMPONENT && !c->noSplits()) {
    // The component holds exactly when its level does not: C | level.
    std::string levels = levelsText(c).substr(3);
    definition = componentText(c, true) + " <=> ~" +
                 (c->splits()->size() == 1 ? levels : "(" + levels + ")");
    return true;
  }
  unsigned v;
  bool positive;
  // The component clause reads C | part, so C is defined as the negation of the part: the positive
  // literal of variable 5 gives C <=> ~bddPred5, the negative one C <=> bddPred5.
  if (rule == Inference::SPLITTING_COMPONENT_INTRODUCTION && _bdd->isLiteralNode(version.prop, v, positive)) {
    definition = componentText(c, true) + " <=> " + (positive ? "~" : "") + "bddPred" + std::to_string(v);
    return true;
  }
  return false;
}

void Printer::writeDefinition(Unit* component, const std::string& definition) {
  _out << "fof(pr" + std::to_string(component->number()) + "_D,axiom, " + definition + " ).\n";
}

void Printer::writeStep(Unit* u, BDDNode* prop) {
  Inference::Rule rule;
  Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop, rule);
  _out << "fof(r" + _store->getUnitIdStr(u, prop) + ",conjecture, " + versionText(UnitSpec(u, prop), true) +
              " ). %" + Inference::ruleName(rule) + "\n";
  std::string definition;
  const bool introduction = rule == Inference::SPLITTING_COMPONENT_INTRODUCTION ||
                            rule == Inference::BACKTRACKING_SPLITTING_COMPONENT ||
                            rule == Inference::GENERAL_SPLITTING_COMPONENT_INTRODUCTION;
  if (introduction && componentDefinition(UnitSpec(u, prop), definition)) {
    // The component clause is what its definition gives.
    writeDefinition(u, definition);
  }
  // A split names its components after its first premise; a split
  // refutation names its second premise's level.
  const bool split = rule == Inference::SPLITTING || rule == Inference::GENERAL_SPLITTING;
  for (unsigned i = 0; premises.hasNext(); i++) {
    UnitSpec premise = premises.next();
    // Premises are told apart by position, so this rests on the order in which parentsOf gives
    // them. When no definition is found, the premise is written as a plain axiom below.
    bool defined = (split && i > 0) || (rule == Inference::BACKTRACKING_SPLIT_REFUTATION && i == 1);
    if (defined && componentDefinition(premise, definition)) {
      writeDefinition(premise.unit, definition);
      continue;
    }
    _out << "fof(pr" + _store->getUnitIdStr(premise.unit, premise.prop) + ",axiom, " + versionText(premise, false) +
                " ).\n";
  }
  writeBddDefinitions();
  _out << "%#\n" << std::flush;
}

// Only the split clause is requested; the components enter as definitions and their own steps are
// not walked from here.
void Printer::handleSplitting(SplittingRecord* rec) {
  if (!_bdd->isTrue(rec->premise.prop)) {
    requestStep(rec->premise);
  }
  UnitSpec result = rec->result;
  _out << "fof(r" + _store->getUnitIdStr(result.unit, result.prop) + ",conjecture, " + versionText(result, true) +
              " ). %" + Inference::ruleName(Inference::SPLITTING) + "\n";
  UnitSpec premise = rec->premise;
  _out << "fof(pr" + _store->getUnitIdStr(premise.unit, premise.prop) + ",axiom, " + versionText(premise, true) +
              " ).\n";
  for (size_t i = rec->components.size(); i-- > 0;) {
    int name = rec->components[i].first;
    Clause* component = rec->components[i].second;
    // The sign of the name is the polarity: -3 gives C <=> ~bddPred3 and 3 gives C <=> bddPred3.
    writeDefinition(component, componentText(component, true) + " <=> " + (name < 0 ? "~" : "") +
                                   "bddPred" + std::to_string(std::abs(name)));
  }
  writeBddDefinitions();
  _out << "%#\n" << std::flush;
}

} // namespace Kernel
