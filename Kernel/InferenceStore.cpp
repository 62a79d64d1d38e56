#include "Kernel/InferenceStore.hpp"

#include <new>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaFreeVars.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/ProofCheckPrinter.hpp"
#include "Kernel/ProofPrinter.hpp"
#include "Kernel/TPTPProofPrinter.hpp"
#include "Kernel/TptpText.hpp"
#include "Kernel/Unit.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/PointerIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Set.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

using Lib::List;
using Lib::VirtualIterator;

typedef InferenceStore::UnitSpec UnitSpec;
typedef List<UnitSpec> UnitSpecList;

namespace {

// The elements of a list that the iteration takes over: each cell is freed
// as its element is returned, the rest when the core is deleted.
class ConsumingListIterator : public Lib::IteratorCore<UnitSpec> {
public:
  explicit ConsumingListIterator(UnitSpecList* list) : _inner(list) {}

  bool hasNext() override { return _inner.hasNext(); }
  UnitSpec next() override { return _inner.next(); }

private:
  UnitSpecList::DestructiveIterator _inner;
};

} // namespace

InferenceStore::FullInference* InferenceStore::FullInference::create(Inference::Rule rule,
                                                                      unsigned premCnt,
                                                                      const UnitSpec* premises) {
  void* block = Lib::PoolAllocator::allocateSized(blockSize(premCnt));
  FullInference* rec = new (block) FullInference();
  rec->id = 0;
  rec->premCnt = premCnt;
  rec->ruleNumber = rule;
  UnitSpec* slot = rec->premises();
  BDDNode* none = BDDManager::instance()->falseNode();
  for (unsigned i = 0; i < premCnt; i++) {
    new (slot + i) UnitSpec(premises[i].unit, premises[i].prop ? premises[i].prop : none);
    premises[i].unit->incRefCnt();
  }
  return rec;
}

InferenceStore* InferenceStore::instance() {
  static InferenceStore* const theStore = new InferenceStore();
  return theStore;
}

InferenceStore::InferenceStore() : _bdd(BDDManager::instance()) {}

BDDNode* InferenceStore::normalised(BDDNode* prop) const {
  return prop ? prop : _bdd->falseNode();
}

UnitSpec InferenceStore::getUnitSpec(Unit* u) {
  if (u->isClause()) {
    return UnitSpec(u, normalised(static_cast<Clause*>(u)->prop()));
  }
  return UnitSpec(u, _bdd->falseNode());
}

void InferenceStore::store(UnitSpec version, FullInference* rec) {
  FullInference** slot;
  _records.getValuePtr(version, slot);
  *slot = rec;
}

void InferenceStore::recordInference(Clause* c) {
  Inference* inf = c->inference();
  if (_bdd->isConstant(getUnitSpec(c).prop)) {
    bool premiseHasPart = false;
    Inference::Cursor cursor = inf->premiseCursor();
    while (!premiseHasPart && inf->hasNextPremise(cursor)) {
      premiseHasPart = !_bdd->isFalse(getUnitSpec(inf->nextPremise(cursor)).prop);
    }
    if (!premiseHasPart) {
      return;
    }
  }
  recordFullInference(c, inf);
}

void InferenceStore::recordFullInference(Clause* c, Inference* inf) {
  static Lib::Stack<UnitSpec> premises(8);
  premises.reset();
  Inference::Cursor cursor = inf->premiseCursor();
  while (inf->hasNextPremise(cursor)) {
    premises.push(getUnitSpec(inf->nextPremise(cursor)));
  }
  unsigned n = static_cast<unsigned>(premises.size());
  store(getUnitSpec(c), FullInference::create(inf->rule(), n, premises.begin()));
}

void InferenceStore::recordMerge(Clause* c, BDDNode* oldProp, UnitSpec* added, unsigned n,
                                 BDDNode* newProp) {
  Lib::Stack<UnitSpec> premises(n + 1);
  for (unsigned i = 0; i < n; i++) {
    premises.push(added[i]);
  }
  premises.push(UnitSpec(c, normalised(oldProp)));
  store(UnitSpec(c, normalised(newProp)),
        FullInference::create(Inference::MERGE, n + 1, premises.begin()));
}

void InferenceStore::recordMerge(Clause* c, BDDNode* prop1, BDDNode* prop2, BDDNode* newProp) {
  const UnitSpec premises[2] = {UnitSpec(c, normalised(prop1)), UnitSpec(c, normalised(prop2))};
  store(UnitSpec(c, normalised(newProp)), FullInference::create(Inference::MERGE, 2, premises));
}

void InferenceStore::recordMerge(Clause* c, BDDNode* oldProp, Clause* added, BDDNode* newProp) {
  const UnitSpec premises[2] = {UnitSpec(c, normalised(oldProp)), getUnitSpec(added)};
  store(UnitSpec(c, normalised(newProp)), FullInference::create(Inference::MERGE, 2, premises));
}

void InferenceStore::recordPropReduce(Clause* c, BDDNode* oldProp, BDDNode* newProp) {
  if (_bdd->isTrue(c->prop())) {
    return;
  }
  recordPropAlter(c, oldProp, newProp, Inference::PROP_REDUCE);
}

void InferenceStore::recordPropAlter(Clause* c, BDDNode* oldProp, BDDNode* newProp,
                                     Inference::Rule rule) {
  const UnitSpec premise(c, normalised(oldProp));
  store(UnitSpec(c, normalised(newProp)), FullInference::create(rule, 1, &premise));
}

void InferenceStore::recordIntroduction(Clause* c, BDDNode* prop, Inference::Rule rule) {
  store(UnitSpec(c, normalised(prop)), FullInference::create(rule, 0, nullptr));
}

void InferenceStore::recordSplitting(SplittingRecord* rec, unsigned n, UnitSpec* premises) {
  rec->premise.prop = normalised(rec->premise.prop);
  rec->result.prop = normalised(rec->result.prop);
  store(rec->result, FullInference::create(Inference::SPLITTING, n, premises));
  SplittingRecord** slot;
  _splittingRecords.getValuePtr(rec->result, slot);
  *slot = rec;
}

void InferenceStore::recordIntroducedSymbol(Unit* u, BDDNode* prop, Literal* name) {
  _introducedNames.insert(UnitSpec(u, normalised(prop)), name);
}

void InferenceStore::recordBddizeVariables(Clause* c, List<unsigned>* vars) {
  if (!_bddizedVariables.insert(c, vars)) {
    List<unsigned>::destroy(vars);
  }
}

void InferenceStore::deleteClauseRecords(Clause* c) {
  if (c->prop() && !_bdd->isFalse(c->prop())) {
    _records.remove(getUnitSpec(c));
  }
}

VirtualIterator<UnitSpec> InferenceStore::parentsOf(Unit* u, BDDNode* prop, Inference::Rule& rule) {
  prop = normalised(prop);
  if (_bdd->isTrue(prop)) {
    rule = Inference::TAUTOLOGY_INTRODUCTION;
    return VirtualIterator<UnitSpec>::getEmpty();
  }
  FullInference* rec;
  if (u->isClause() && _records.find(UnitSpec(u, prop), rec)) {
    rule = rec->rule();
    const UnitSpec* first = rec->premises();
    return Lib::makeVirtual(Lib::PointerIterator<UnitSpec>(first, first + rec->premCnt));
  }

  Inference* inf = u->inference();
  rule = inf->rule();
  UnitSpecList* premises = UnitSpecList::empty();
  UnitSpecList* last = nullptr;
  Inference::Cursor cursor = inf->premiseCursor();
  while (inf->hasNextPremise(cursor)) {
    UnitSpecList* cell =
        UnitSpecList::cons(UnitSpec(inf->nextPremise(cursor), _bdd->falseNode()), nullptr);
    if (last) {
      last->setTail(cell);
    } else {
      premises = cell;
    }
    last = cell;
  }
  return VirtualIterator<UnitSpec>(new ConsumingListIterator(premises));
}

std::string InferenceStore::getPropSuffix(Unit* u, BDDNode* prop) {
  prop = normalised(prop);
  FullInference** rec = _records.findPtr(UnitSpec(u, prop));
  if (rec) {
    if ((*rec)->id == 0) {
      (*rec)->id = _nameCounters.insert(u);
    }
    return std::to_string((*rec)->id);
  }
  return _bdd->isTrue(prop) ? "T" : "";
}

std::string InferenceStore::getUnitIdStr(Unit* u, BDDNode* prop) {
  std::string name = std::to_string(u->number());
  if (!u->isClause()) {
    return name;
  }
  std::string suffix = getPropSuffix(u, prop);
  return suffix.empty() ? name : name + "_" + suffix;
}

std::string InferenceStore::quantifiedVariables(Unit* u, List<unsigned>* nonQuantified) {
  Lib::Set<unsigned, Lib::Hash> vars;
  if (u->isClause()) {
    Clause* c = static_cast<Clause*>(u);
    for (unsigned i = 0; i < c->length(); i++) {
      VariableIterator it((*c)[i]);
      while (it.hasNext()) {
        vars.insert(it.next().var());
      }
    }
  } else {
    FormulaFreeVars it(static_cast<FormulaUnit*>(u)->formula());
    while (it.hasNext()) {
      vars.insert(it.next());
    }
  }

  std::string prefix;
  Lib::Set<unsigned, Lib::Hash>::Iterator vit(vars);
  while (vit.hasNext()) {
    unsigned v = vit.next();
    bool excluded = false;
    for (List<unsigned>::Iterator ex(nonQuantified); !excluded && ex.hasNext();) {
      excluded = ex.next() == v;
    }
    if (excluded) {
      continue;
    }
    prefix += prefix.empty() ? "X" : ",X";
    prefix += std::to_string(v);
  }
  return prefix;
}

namespace {

std::string closure(const std::string& variables, const std::string& body) {
  return variables.empty() ? body : "( ! [" + variables + "] : (" + body + ") )";
}

} // namespace

std::string InferenceStore::getQuantifiedStr(Unit* u, List<unsigned>* nonQuantified) {
  std::string body = u->isClause() ? static_cast<Clause*>(u)->literalsToString()
                                   : static_cast<FormulaUnit*>(u)->formula()->toString();
  return closure(quantifiedVariables(u, nonQuantified), body);
}

std::string InferenceStore::getQuantifiedTptpStr(Unit* u) {
  std::string variables = quantifiedVariables(u, nullptr);
  if (u->isClause()) {
    return closure(variables, TptpText::clauseLiterals(static_cast<Clause*>(u)));
  }
  Formula* f = static_cast<FormulaUnit*>(u)->formula();
  std::string body = TptpText::formula(f);
  if (variables.empty() && Formula::needsParentheses(f)) {
    return "(" + body + ")";
  }
  return closure(variables, body);
}

const InferenceStore::FullInference* InferenceStore::getFullInference(Unit* u, BDDNode* prop) const {
  FullInference* rec = nullptr;
  if (u->isClause()) {
    _records.find(UnitSpec(u, normalised(prop)), rec);
  }
  return rec;
}

InferenceStore::SplittingRecord* InferenceStore::getSplittingRecord(Unit* u, BDDNode* prop) const {
  SplittingRecord* rec = nullptr;
  _splittingRecords.find(UnitSpec(u, normalised(prop)), rec);
  return rec;
}

Literal* InferenceStore::getIntroducedName(Unit* u, BDDNode* prop) const {
  Literal* name = nullptr;
  _introducedNames.find(UnitSpec(u, normalised(prop)), name);
  return name;
}

List<unsigned>* InferenceStore::getBddizedVariables(Clause* c) const {
  List<unsigned>* vars = nullptr;
  _bddizedVariables.find(c, vars);
  return vars;
}

void InferenceStore::outputProof(std::ostream& out, Unit* refutation) {
  switch (Lib::globalContext.options->proof()) {
  case Shell::Options::Proof::ON: {
    ProofPrinter printer(refutation, out, this);
    printer.writeProof();
    break;
  }
  case Shell::Options::Proof::PROOFCHECK: {
    ProofCheckPrinter printer(refutation, out, this);
    printer.writeProof();
    break;
  }
  case Shell::Options::Proof::TPTP: {
    TPTPProofPrinter printer(refutation, out, this);
    printer.writeProof();
    break;
  }
  default:
    break;
  }
}

} // namespace Kernel
