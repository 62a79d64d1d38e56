/*
 * Records which step made a version of a unit and reads the steps back for printing a proof. The
 * record methods gather premise versions and pass them to store, which refuses a version that has
 * a step, pins premises that have none and then files a FullInference. parentsOf answers from
 * those records and falls back to the unit's own inference, so a plain version needs no record.
 * The maps share one stamping scheme through liveValue and storeValue, which hides entries left by
 * freed units.
 */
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
  // With 4-byte unsigned and 8-byte pointers the header pads from 12 to 16 bytes, so two premises
  // need 16 + 2 * 16 = 48. The header's alignment makes the address right after it valid for a
  // UnitSpec.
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

// An entry stamped 7 is treated as absent when the unit now at that address has number 12. T must
// be a pointer type, as absence is returned as null.
template <typename T, class Map, typename Key>
T InferenceStore::liveValue(const Map& map, const Key& key, const Unit* u) {
  const Stamped<T>* entry = map.findPtr(key);
  return entry && entry->unitNumber == u->number() ? entry->value : nullptr;
}

template <typename T, class Map, typename Key>
bool InferenceStore::storeValue(Map& map, const Key& key, const Unit* u, T value, bool keepFirst,
                                T& earlier) {
  Stamped<T>* slot;
  const bool added = map.getValuePtr(key, slot);
  // An entry with another unit's stamp is overwritten even when keepFirst is set, because it says
  // nothing about u.
  if (!added && keepFirst && slot->unitNumber == u->number()) {
    return false;
  }
  earlier = added ? nullptr : slot->value;
  *slot = Stamped<T>{u->number(), value};
  return true;
}

BDDNode* InferenceStore::normalised(BDDNode* prop) const {
  return prop ? prop : _bdd->falseNode();
}

// Reads the part the clause holds at the time of the call; a caller that means an earlier version
// has to build the UnitSpec itself.
UnitSpec InferenceStore::getUnitSpec(Unit* u) {
  if (u->isClause()) {
    return UnitSpec(u, normalised(static_cast<Clause*>(u)->prop()));
  }
  return UnitSpec(u, _bdd->falseNode());
}

bool InferenceStore::taken(UnitSpec version) const {
  if (liveValue<FullInference*>(_records, version, version.unit)) {
    return true;
  }
  unsigned number;
  return _ownSteps.find(version, number) && number == version.unit->number();
}

// Both refusals come before any change, so a refused step pins no premise and takes no references.
bool InferenceStore::store(UnitSpec version, Inference::Rule rule, unsigned n, const UnitSpec* premises) {
  if (taken(version)) {
    return false;
  }
  for (unsigned i = 0; i < n; i++) {
    // A step that cites the version it makes is no step.
    if (UnitSpec(premises[i].unit, normalised(premises[i].prop)) == version) {
      return false;
    }
  }
  for (unsigned i = 0; i < n; i++) {
    const UnitSpec premise(premises[i].unit, normalised(premises[i].prop));
    // Pinning stops a later record from changing what this step rests on, which could close a
    // cycle. If (c, p) is cited here without a step, a later store for (c, p) returns false and
    // parentsOf keeps using c's own inference. Formula units and versions with the true part need
    // no pin, since parentsOf never looks up a record for them.
    if (premise.unit->isClause() && !_bdd->isTrue(premise.prop) && !taken(premise)) {
      unsigned* number;
      _ownSteps.getValuePtr(premise, number);
      *number = premise.unit->number();
    }
  }
  FullInference* replaced;
  // taken has ruled out a live entry, so a value replaced here was stored for a freed unit at the
  // same address.
  storeValue(_records, version, version.unit, FullInference::create(rule, n, premises), false, replaced);
  return true;
}

// The returned reference holds until the next call. Callers pass it straight to store, which does
// not call this method.
const Lib::Stack<UnitSpec>& InferenceStore::currentVersions(Inference* inf) {
  static Lib::Stack<UnitSpec> premises(8);
  premises.reset();
  Inference::Cursor cursor = inf->premiseCursor();
  while (inf->hasNextPremise(cursor)) {
    premises.push(getUnitSpec(inf->nextPremise(cursor)));
  }
  return premises;
}

void InferenceStore::recordInference(Clause* c) {
  const Lib::Stack<UnitSpec>& premises = currentVersions(c->inference());
  recordInference(c, static_cast<unsigned>(premises.size()), premises.begin());
}

void InferenceStore::recordInference(Clause* c, unsigned n, const UnitSpec* premises) {
  // Nothing is lost by skipping a plain version: parentsOf gives a true part no premises and reads
  // a false one from c's own inference, whose premises it lists without parts. A premise whose
  // part is true does count as having a part, so it forces a record.
  if (_bdd->isConstant(getUnitSpec(c).prop)) {
    bool premiseHasPart = false;
    for (unsigned i = 0; !premiseHasPart && i < n; i++) {
      premiseHasPart = !_bdd->isFalse(normalised(premises[i].prop));
    }
    if (!premiseHasPart) {
      return;
    }
  }
  store(getUnitSpec(c), c->inference()->rule(), n, premises);
}

// There is no test for a plain version here: inf may differ from c's own inference, and then the
// fallback in parentsOf would give the wrong step.
void InferenceStore::recordFullInference(Clause* c, Inference* inf) {
  const Lib::Stack<UnitSpec>& premises = currentVersions(inf);
  store(getUnitSpec(c), inf->rule(), static_cast<unsigned>(premises.size()), premises.begin());
}

void InferenceStore::recordMerge(Clause* c, BDDNode* oldProp, UnitSpec* added, unsigned n,
                                 BDDNode* newProp) {
  Lib::Stack<UnitSpec> premises(n + 1);
  for (unsigned i = 0; i < n; i++) {
    premises.push(added[i]);
  }
  // The clause's old version comes last, so two added versions make three premises. If oldProp
  // equals newProp, store drops the step because it would cite itself.
  premises.push(UnitSpec(c, normalised(oldProp)));
  store(UnitSpec(c, normalised(newProp)), Inference::MERGE, n + 1, premises.begin());
}

void InferenceStore::recordMerge(Clause* c, BDDNode* prop1, BDDNode* prop2, BDDNode* newProp) {
  const UnitSpec premises[2] = {UnitSpec(c, normalised(prop1)), UnitSpec(c, normalised(prop2))};
  store(UnitSpec(c, normalised(newProp)), Inference::MERGE, 2, premises);
}

void InferenceStore::recordMerge(Clause* c, BDDNode* oldProp, Clause* added, BDDNode* newProp) {
  const UnitSpec premises[2] = {UnitSpec(c, normalised(oldProp)), getUnitSpec(added)};
  store(UnitSpec(c, normalised(newProp)), Inference::MERGE, 2, premises);
}

void InferenceStore::recordPropReduce(Clause* c, BDDNode* oldProp, BDDNode* newProp) {
  // The test reads the part c holds now, not newProp, so it matters whether the caller has already
  // set the new part.
  if (_bdd->isTrue(c->prop())) {
    return;
  }
  recordPropAlter(c, oldProp, newProp, Inference::PROP_REDUCE);
}

void InferenceStore::recordPropAlter(Clause* c, BDDNode* oldProp, BDDNode* newProp,
                                     Inference::Rule rule) {
  const UnitSpec premise(c, normalised(oldProp));
  store(UnitSpec(c, normalised(newProp)), rule, 1, &premise);
}

void InferenceStore::recordIntroduction(Clause* c, BDDNode* prop, Inference::Rule rule) {
  store(UnitSpec(c, normalised(prop)), rule, 0, nullptr);
}

void InferenceStore::recordSplitting(SplittingRecord* rec, unsigned n, UnitSpec* premises) {
  // The parts are written back into the record so that its versions compare equal to the keys and
  // premises the store holds.
  rec->premise.prop = normalised(rec->premise.prop);
  rec->result.prop = normalised(rec->result.prop);
  // The step goes in first, since its result decides whether rec is kept. A caller must not use
  // rec after this call, as it may have been freed.
  if (!store(rec->result, Inference::SPLITTING, n, premises)) {
    // The version has its step; a splitting record under it would not
    // match that step.
    delete rec;
    return;
  }
  SplittingRecord* replaced;
  storeValue(_splittingRecords, rec->result, rec->result.unit, rec, false, replaced);
}

void InferenceStore::recordIntroducedSymbol(Unit* u, BDDNode* prop, Literal* name) {
  Literal* earlier;
  storeValue(_introducedNames, UnitSpec(u, normalised(prop)), u, name, true, earlier);
}

// The key is the clause alone, so one list serves all its versions. Whichever list loses its place
// is freed here, because the map holds the only pointer the store keeps.
void InferenceStore::recordBddizeVariables(Clause* c, List<unsigned>* vars) {
  List<unsigned>* earlier;
  if (!storeValue(_bddizedVariables, c, c, vars, true, earlier)) {
    List<unsigned>::destroy(vars);
  } else if (earlier) {
    // The list of a freed clause that had c's address.
    List<unsigned>::destroy(earlier);
  }
}

VirtualIterator<UnitSpec> InferenceStore::parentsOf(Unit* u, BDDNode* prop, Inference::Rule& rule) {
  prop = normalised(prop);
  // This comes before the record lookup, so a version with the true part lists no premises even
  // when a step was recorded for it.
  if (_bdd->isTrue(prop)) {
    rule = Inference::TAUTOLOGY_INTRODUCTION;
    return VirtualIterator<UnitSpec>::getEmpty();
  }
  FullInference* rec = u->isClause() ? liveValue<FullInference*>(_records, UnitSpec(u, prop), u) : nullptr;
  if (rec) {
    rule = rec->rule();
    const UnitSpec* first = rec->premises();
    // The iterator points into the record instead of copying it, which works because records are
    // never freed.
    return Lib::makeVirtual(Lib::PointerIterator<UnitSpec>(first, first + rec->premCnt));
  }

  // Cells are appended through last to keep premise order: premises a, b give the list a, b, where
  // consing at the front would give b, a. The iterator returned below owns the cells.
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
  FullInference* rec = liveValue<FullInference*>(_records, UnitSpec(u, prop), u);
  if (rec) {
    // Ids follow the order of naming, not of recording. If two versions of clause 17 are recorded
    // and the second is named first, that one becomes 17_1 and the other 17_2. The id is kept in
    // the record, so later calls give the same name.
    if (rec->id == 0) {
      rec->id = _nameCounters.insert(u);
    }
    return std::to_string(rec->id);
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
  // The set keeps a variable that occurs in several literals from being listed twice.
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
    // The comma depends on what has been written, not on the loop position: with variables 0 and 3
    // and 0 excluded, the result is "X3" without a leading comma.
    prefix += prefix.empty() ? "X" : ",X";
    prefix += std::to_string(v);
  }
  return prefix;
}

namespace {

// The inner parentheses keep the whole body, such as a disjunction, within the quantifier's scope.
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
  // With variables present, closure adds the parentheses itself; only a formula without free
  // variables would otherwise come out bare.
  if (variables.empty() && Formula::needsParentheses(f)) {
    return "(" + body + ")";
  }
  return closure(variables, body);
}

// Unlike parentsOf, this gives the true part no special treatment, so it can return a record for a
// version whose parents are reported as none.
const InferenceStore::FullInference* InferenceStore::getFullInference(Unit* u, BDDNode* prop) const {
  return u->isClause() ? liveValue<FullInference*>(_records, UnitSpec(u, normalised(prop)), u) : nullptr;
}

InferenceStore::SplittingRecord* InferenceStore::getSplittingRecord(Unit* u, BDDNode* prop) const {
  return liveValue<SplittingRecord*>(_splittingRecords, UnitSpec(u, normalised(prop)), u);
}

Literal* InferenceStore::getIntroducedName(Unit* u, BDDNode* prop) const {
  return liveValue<Literal*>(_introducedNames, UnitSpec(u, normalised(prop)), u);
}

List<unsigned>* InferenceStore::getBddizedVariables(Clause* c) const {
  return liveValue<List<unsigned>*>(_bddizedVariables, c, c);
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
  // Any other setting of the option prints nothing.
  default:
    break;
  }
}

} // namespace Kernel
