/*
 * Manages the life, weight, colour and printed forms of clauses, each kept in one pool block sized
 * by its literal count. A clause is freed once freeable() holds: setStore and decRefCnt test this
 * after their change, and destroy passes the release on to the premises of its inference. The
 * propositional part is replaced through setProp, which keeps the passive queues in step because
 * effectiveWeight can depend on it. Literal positions are cached on demand and must be refreshed
 * by updateLiteralPositions after a reorder. The text and formula methods join the literals and
 * the propositional part into one disjunction.
 */
#include "Kernel/Clause.hpp"

#include <new>

#include "Indexing/VariantClauseMerger.hpp"
#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDToCNF.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PersistentIterator.hpp"
#include "Lib/PointerIterator.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/UniquePersistentIterator.hpp"
#include "SAT/SATClause.hpp"
#include "Saturation/PassiveClauseContainer.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

float Clause::s_nongoalWeightCoefficient = -1.0f;
size_t Clause::s_auxPassStamp = 0;

// The size depends on the literal count, so the size passed by the language is ignored. freeBlock
// has to hand back the same blockSize(length).
void* Clause::operator new(size_t, unsigned length) {
  return Lib::PoolAllocator::allocateSized(blockSize(length));
}

Clause::Clause(unsigned length, InputType inputType, Inference* inference)
    : Unit(CLAUSE, inference, inputType),
      _length(length),
      _color(COLOR_INVALID),
      _isInput(0),
      _selected(0),
      _age(0),
      _weight(0),
      _store(NONE),
      _refCount(0),
      _reductionTimestamp(0),
      _literalPositions(nullptr),
      _prop(nullptr),
      _splits(nullptr),
      _auxTimestamp(0) {}

Clause* Clause::fromStack(const Lib::Stack<Literal*>& literals, InputType inputType,
                          Inference* inference) {
  unsigned length = static_cast<unsigned>(literals.size());
  void* block = operator new(sizeof(Clause), length);
  Clause* c;
  try {
    c = ::new (block) Clause(length, inputType, inference);
  } catch (...) {
    Lib::PoolAllocator::releaseSized(block, blockSize(length));
    throw;
  }
  for (unsigned i = 0; i < length; i++) {
    (*c)[i] = literals[i];
  }
  return c;
}

// ---------------------------------------------------------------- lifetime

void Clause::setStore(Store store) {
  // The clause may be gone when this returns, so callers must not touch it afterwards unless
  // something else keeps it alive. The same holds for decRefCnt and destroyIfUnused.
  _store = store;
  if (freeable()) {
    destroy();
  }
}

void Clause::decRefCnt() {
  _refCount--;
  if (freeable()) {
    destroy();
  }
}

void Clause::destroyIfUnused() {
  if (freeable()) {
    destroy();
  }
}

void Clause::destroy() {
  // Kept for the rest of the run so that freeing needs no allocation in the
  // common case; not re-entrant (nothing below calls back into destroy).
  static Lib::Stack<Clause*> toDestroy(32);

  // Works through the derivation with a stack instead of recursion, so a long chain of premises
  // cannot exhaust the call stack. If A was derived from B and B from C, and nothing else holds
  // them, freeing A queues B, whose own turn then queues C.
  Clause* c = this;
  for (;;) {
    Inference* inference = c->_inference;
    Inference::Cursor cursor = inference->premiseCursor();
    while (inference->hasNextPremise(cursor)) {
      Unit* premise = inference->nextPremise(cursor);
      if (!premise->isClause()) {
        continue;
      }
      Clause* p = static_cast<Clause*>(premise);
      p->_refCount--;
      if (p->freeable()) {
        toDestroy.push(p);
      }
    }
    // The deleting destructor frees the record alone; the references were
    // released above.
    delete inference;
    c->freeBlock();
    if (toDestroy.isEmpty()) {
      return;
    }
    c = toDestroy.pop();
  }
}

// Unlike destroy, this leaves the premises' counts as they are and does not delete the inference.
void Clause::releaseStorage() { freeBlock(); }

void Clause::freeBlock() {
  if (_literalPositions) {
    // Built by placement new in literalPosition, so the destructor is called by hand before the
    // memory goes back to the pool.
    _literalPositions->~PositionMap();
    Lib::PoolAllocator::releaseSized(_literalPositions, sizeof(PositionMap));
  }
  // Read while the object still exists: _length is gone after the destructor call.
  size_t size = blockSize(_length);
  this->~Clause();
  Lib::PoolAllocator::releaseSized(this, size);
}

void Clause::incReductionTimestamp() {
  if (_reductionTimestamp == UINT32_MAX) {
    throw Lib::InvalidOperationException("Clause reduction timestamp overflow!");
  }
  _reductionTimestamp++;
}

void Clause::raiseAuxPassStamp() {
  if (s_auxPassStamp == SIZE_MAX) {
    throw Lib::InvalidOperationException("Auxiliary clause value timestamp overflow!");
  }
  s_auxPassStamp++;
}

// ------------------------------------------------- propositional part, splits

void Clause::setProp(BDDNode* prop) {
  // Equal functions share one node, so comparing addresses is enough, and an unchanged part costs
  // no requeueing.
  if (prop == _prop) {
    return;
  }
  Indexing::VariantClauseMerger* merger = Indexing::VariantClauseMerger::registeredInstance;
  if (merger && _prop && BDDManager::instance()->isTrue(prop)) {
    // Retired: the merger keeps the former part, so that a variant cannot
    // bring the clause back with a part no stronger than it had.
    merger->onRetired(this, _prop);
  }
  bool queued = _store == PASSIVE || _store == REACTIVATED;
  if (queued && Lib::globalContext.options->nonliteralsInClauseWeight()) {
    // The effective weight depends on the part: requeue under the new one.
    Saturation::PassiveClauseContainer* passive = Saturation::PassiveClauseContainer::registeredInstance;
    // The clause leaves the queues while its old weight still applies and returns under the new
    // one. Changing _prop in between keeps the queues from being searched under a weight the
    // clause was not inserted with.
    passive->removeFromQueues(this);
    _prop = prop;
    passive->insertIntoQueues(this);
    return;
  }
  _prop = prop;
}

// Needs a part set by setProp, because the constructor leaves _prop null. The same goes for
// effectiveWeight when non-literals count.
unsigned Clause::propDepth() const { return _prop->depth(); }

unsigned Clause::splitCount() const { return _splits ? static_cast<unsigned>(_splits->size()) : 0; }

// -------------------------------------------------------- weights and colour

void Clause::computeWeight() {
  unsigned sum = 0;
  for (unsigned i = 0; i < _length; i++) {
    sum += (*this)[i]->weight();
  }
  _weight = static_cast<int>(sum);
}

float Clause::effectiveWeight() {
  const Shell::Options& options = *Lib::globalContext.options;
  if (s_nongoalWeightCoefficient < 0) {
    s_nongoalWeightCoefficient = options.nongoalWeightCoefficient();
  }
  unsigned w = weight();
  if (options.nonliteralsInClauseWeight()) {
    w += propDepth() + splitCount();
  }
  if (options.increasedNumeralWeight()) {
    w = 2 * w + numeralWeightExtra();
  }
  float factor = inputType() == AXIOM ? s_nongoalWeightCoefficient : 1.0f;
  return static_cast<float>(w) * factor;
}

// Charges integer constants by size: from magnitude 4 up, the position of the highest set bit
// minus 1. So 3 adds 0, 4 adds 1 and -100 adds 5, its highest bit being bit 6.
unsigned Clause::numeralWeightExtra() const {
  unsigned extra = 0;
  for (unsigned i = 0; i < _length; i++) {
    Literal* literal = (*this)[i];
    if (!literal->hasInterpretedConstants()) {
      continue;
    }
    NonVariableIterator subterms(literal);
    while (subterms.hasNext()) {
      Term* t = subterms.next().term();
      if (!t->hasInterpretedConstants()) {
        subterms.right();
        continue;
      }
      if (t->arity() > 0) {
        continue;
      }
      int value = theory->interpretConstant(t);
      // |value| as unsigned, also for the most negative value.
      uint32_t magnitude = static_cast<uint32_t>(value);
      if (value < 0) {
        magnitude = 0u - magnitude;
      }
      unsigned highestBit = 0;
      while (magnitude >>= 1) {
        highestBit++;
      }
      if (highestBit >= 2) {
        extra += highestBit - 1;
      }
    }
  }
  return extra;
}

void Clause::computeColor() {
  unsigned color = COLOR_TRANSPARENT;
  if (Lib::globalContext.colorsUsed) {
    for (unsigned i = 0; i < _length; i++) {
      color |= (*this)[i]->color();
    }
  }
  _color = color;
}

// ------------------------------------------------------------------ queries

bool Clause::isGround() const {
  // With no literals nothing can fail, so the empty clause passes this test and also
  // isPropositional, isHorn and onlySkipSymbols.
  for (unsigned i = 0; i < _length; i++) {
    if ((*this)[i]->vars() != 0) {
      return false;
    }
  }
  return true;
}

bool Clause::isPropositional() const {
  for (unsigned i = 0; i < _length; i++) {
    if ((*this)[i]->arity() != 0) {
      return false;
    }
  }
  return true;
}

bool Clause::isHorn() const {
  unsigned positive = 0;
  for (unsigned i = 0; i < _length; i++) {
    if ((*this)[i]->polarity() && ++positive > 1) {
      return false;
    }
  }
  return true;
}

bool Clause::onlySkipSymbols() const {
  for (unsigned i = 0; i < _length; i++) {
    if (!(*this)[i]->skip()) {
      return false;
    }
  }
  return true;
}

namespace {

// The variable numbers of a clause's literals, literal by literal, repeats
// included.
class ClauseVariables {
public:
  explicit ClauseVariables(const Clause* c) : _clause(c), _next(0), _inner(nullptr) {}
  ClauseVariables(const ClauseVariables&) = delete;
  ClauseVariables& operator=(const ClauseVariables&) = delete;
  ~ClauseVariables() { delete _inner; }

  bool hasNext() {
    // Moves past literals without variables, possibly several in a row. next relies on this having
    // positioned _inner, so each next must follow a hasNext that returned true.
    while (!_inner || !_inner->hasNext()) {
      if (_next == _clause->length()) {
        return false;
      }
      delete _inner;
      _inner = new VariableIterator((*_clause)[_next++]);
    }
    return true;
  }
  unsigned next() { return _inner->next().var(); }

private:
  const Clause* _clause;
  unsigned _next;
  VariableIterator* _inner;
};

} // namespace

Lib::VirtualIterator<unsigned> Clause::distinctVariables() const {
  ClauseVariables variables(this);
  // The local variables object dies on return, so the new iterator has to take all numbers out of
  // it during construction.
  return Lib::VirtualIterator<unsigned>(new Lib::UniquePersistentIterator<unsigned>(variables));
}

unsigned Clause::literalPosition(Literal* literal) {
  // Up to three literals are compared directly, without a map. The last position is answered
  // without a comparison, so the literal must belong to the clause.
  switch (_length) {
  case 1:
    return 0;
  case 2:
    return literal == (*this)[0] ? 0 : 1;
  case 3:
    return literal == (*this)[0] ? 0 : literal == (*this)[1] ? 1 : 2;
  default:
    break;
  }
  // Built on the first query only; whoever reorders the literals later calls
  // updateLiteralPositions, as BestLiteralSelector does after its swap.
  if (!_literalPositions) {
    void* block = Lib::PoolAllocator::allocateSized(sizeof(PositionMap));
    _literalPositions = new (block) PositionMap();
    for (unsigned i = 0; i < _length; i++) {
      // insert keeps the first index of a repeated literal
      _literalPositions->insert((*this)[i], i);
    }
  }
  // A literal not in the clause answers the length.
  unsigned position = _length;
  _literalPositions->find(literal, position);
  return position;
}

// Rewrites every entry from the current order, last index first, so that a
// repeated literal ends up with its first index, as a fresh map would have.
void Clause::updateLiteralPositions() {
  // Without a map there is nothing to correct, as the next query builds it from the current order.
  // With one, moving A B C D to C B A D rewrites C to 0 and A to 2. Entries are overwritten but
  // never removed, so this suits a reordering of the same literals, not a replacement.
  if (!_literalPositions || _literalPositions->isEmpty()) {
    return;
  }
  for (unsigned i = _length; i-- > 0;) {
    unsigned* position;
    _literalPositions->getValuePtr((*this)[i], position);
    *position = i;
  }
}

// -------------------------------------------------------------------- texts

std::string Clause::literalsToString() const {
  if (_length == 0) {
    return "$false";
  }
  std::string result = (*this)[0]->toString();
  for (unsigned i = 1; i < _length; i++) {
    result += " | ";
    result += (*this)[i]->toString();
  }
  return result;
}

std::string Clause::splitsToString(SplitSet* splits) {
  std::string result;
  for (size_t i = 0; i < splits->size(); i++) {
    if (i > 0) {
      result += ", ";
    }
    result += std::to_string((*splits)[i]);
  }
  return result;
}

std::string Clause::partsToString(BDDNode* prop) const {
  std::string result = literalsToString();
  BDDManager* bdd = BDDManager::instance();
  if (prop && !bdd->isFalse(prop)) {
    result += " | " + bdd->toString(prop);
  }
  if (splitCount() != 0) {
    result += " {" + splitsToString(_splits) + "}";
  }
  return result;
}

std::string Clause::textOf(Clause* c, BDDNode* prop) {
  std::string result = std::to_string(c->number()) + ". " + c->partsToString(prop);
  int weight = static_cast<int>(c->weight());
  result += " (" + std::to_string(c->age()) + ":" + std::to_string(weight) + ") ";
  return result + c->inferenceAsString();
}

std::string Clause::toString() const { return textOf(const_cast<Clause*>(this), _prop); }

std::string Clause::contentToString() const { return partsToString(_prop); }

std::string Clause::toTPTPString() const {
  // Split levels are not part of the TPTP text.
  std::string text = literalsToString();
  BDDManager* bdd = BDDManager::instance();
  if (_prop && !bdd->isFalse(_prop)) {
    text += " | " + bdd->toTPTPString(_prop);
  }
  return text;
}

Lib::VirtualIterator<std::string> Clause::propositionalTexts() const {
  BDDManager* bdd = BDDManager::instance();
  if (bdd->isTrue(_prop)) {
    return Lib::VirtualIterator<std::string>::getEmpty();
  }
  Lib::Stack<std::string> texts(8);
  if (bdd->isFalse(_prop)) {
    texts.push(literalsToString());
  } else {
    // Naming is off, so each SAT variable is the BDD variable itself and can be looked up by name
    // below. A part that is the conjunction of a and b yields two texts, one with a and one with
    // b, each behind the clause's literals.
    static BDDToCNF clausifier(true, false);
    static Lib::Stack<SAT::SATClause*> satClauses(8);
    std::string prefix = _length == 0 ? std::string() : literalsToString() + " | ";
    satClauses.reset();
    clausifier.clausify(_prop, satClauses);
    for (SAT::SATClause* satClause : satClauses) {
      std::string text = prefix;
      for (unsigned i = 0; i < satClause->length(); i++) {
        SAT::SATLiteral literal = (*satClause)[i];
        if (i > 0) {
          text += " | ";
        }
        if (!literal.polarity()) {
          text += "~";
        }
        std::string name;
        text += bdd->getVariableName(literal.var(), name) ? name : bdd->variableName(literal.var());
      }
      texts.push(text);
      SAT::SATClause::destroy(satClause);
    }
    satClauses.reset();
  }
  return Lib::VirtualIterator<std::string>(
      new Lib::PersistentIterator<std::string>(Lib::PointerIterator<std::string>(texts.begin(), texts.end())));
}

// ------------------------------------------------------ as closed formula

Formula* Clause::asClosedFormula(BDDNode* prop) {
  // Each atom goes in front, so the last literal comes first.
  FormulaList* disjuncts = nullptr;
  for (unsigned i = 0; i < _length; i++) {
    FormulaList::push(new AtomicFormula((*this)[i]), disjuncts);
  }
  // The part is pushed last and so comes first: p | q with part b becomes the disjunction of b, q
  // and p, in that order.
  BDDManager* bdd = BDDManager::instance();
  if (prop && !bdd->isFalse(prop)) {
    FormulaList::push(bdd->toFormula(prop), disjuncts);
  }
  return Formula::makeJunction(OR, disjuncts)->universalClosure();
}

Formula* Clause::asClosedFormula() { return asClosedFormula(_prop); }

} // namespace Kernel
