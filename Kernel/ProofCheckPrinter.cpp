#include "Kernel/ProofCheckPrinter.hpp"

#include <cstdlib>
#include <ostream>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"

namespace Kernel {

void InferenceStore::ProofCheckPrinter::writeProof() {
  ProofPrinter::writeProof();
  _out << "%#\n" << std::flush;
}

bool InferenceStore::ProofCheckPrinter::isHiddenStep(Inference::Rule rule) {
  static const bool hidden[50] = {
      true,  true,  false, false, false, false, false, false, true,  false, // 0-9
      false, false, true,  true,  true,  false, false, false, false, false, // 10-19
      false, false, false, false, false, false, false, false, false, false, // 20-29
      false, false, false, true,  true,  false, false, false, false, false, // 30-39
      false, true,  false, false, false, false, false, false, true,  true,  // 40-49
  };
  return rule < 50 && hidden[rule];
}

std::string InferenceStore::ProofCheckPrinter::bddText(BDDNode* prop) {
  _problemParts.push(prop);
  return _bddNames.text(prop);
}

void InferenceStore::ProofCheckPrinter::writeBddDefinitions() {
  Lib::Stack<unsigned> used;
  _bddNames.definitionsOf(_problemParts.begin(), _problemParts.size(), used);
  _problemParts.reset();
  for (unsigned k : used) {
    _out << "fof(bddDef" << k << ",axiom, ( " << _bddNames.definitionName(k) << " <=> "
         << _bddNames.definitionFormula(k) << " ) ).\n";
  }
}

void InferenceStore::ProofCheckPrinter::writeStep(Unit* u, BDDNode* prop) {
  Inference::Rule rule;
  Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop, rule);
  _out << "fof(r" << _store->getUnitIdStr(u, prop) << ",conjecture, "
       << _store->getQuantifiedTptpStr(u) << " | " << bddText(prop) << " ). %"
       << Inference::ruleName(rule) << "\n";
  while (premises.hasNext()) {
    UnitSpec premise = premises.next();
    _out << "fof(pr" << _store->getUnitIdStr(premise.unit, premise.prop) << ",axiom, "
         << _store->getQuantifiedTptpStr(premise.unit);
    if (!_bdd->isFalse(premise.prop)) {
      _out << " | " << bddText(premise.prop);
    }
    _out << " ).\n";
  }
  writeBddDefinitions();
  _out << "%#\n" << std::flush;
}

void InferenceStore::ProofCheckPrinter::handleSplitting(SplittingRecord* rec) {
  if (!_bdd->isTrue(rec->premise.prop)) {
    requestStep(rec->premise);
  }
  UnitSpec result = rec->result;
  _out << "fof(r" << _store->getUnitIdStr(result.unit, result.prop) << ",conjecture, "
       << _store->getQuantifiedTptpStr(result.unit) << " | " << bddText(result.prop) << " ). %"
       << Inference::ruleName(Inference::SPLITTING) << "\n";
  UnitSpec premise = rec->premise;
  _out << "fof(pr" << _store->getUnitIdStr(premise.unit, premise.prop) << ",axiom, "
       << _store->getQuantifiedTptpStr(premise.unit) << " | " << bddText(premise.prop) << " ).\n";
  for (size_t i = rec->components.size(); i-- > 0;) {
    int name = rec->components[i].first;
    Clause* component = rec->components[i].second;
    _out << "fof(pr" << component->number() << "_D,axiom, " << componentText(component, true)
         << " <=> " << (name < 0 ? "~" : "") << "bddPred" << std::abs(name) << " ).\n";
  }
  writeBddDefinitions();
  _out << "%#\n" << std::flush;
}

} // namespace Kernel
