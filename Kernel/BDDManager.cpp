#include "Kernel/BDDManager.hpp"

#include <cstdint>
#include <functional>
#include <new>
#include <ostream>
#include <utility>

#include "Kernel/BDDTextNames.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Int.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/PoolArray.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

BDDNode* BDDManager::s_spareNode = nullptr;

BDDManager* BDDManager::instance() {
  // Built on first use and deliberately never destroyed: nodes handed out
  // stay valid until the process ends.
  static BDDManager* const manager = new BDDManager();
  return manager;
}

BDDManager::BDDManager()
    : _evalPredicate(0), _nextNameNumber(1), _printDefinitions(true), _heldDefinitions(8),
      _nextVariable(1), _tptpNames(nullptr) {}

BDDManager::UniqueTable::UniqueTable()
    : capacity(INITIAL_CAPACITY),
      count(0),
      cells(Lib::PoolArray::create<Cell>(INITIAL_CAPACITY)),
      end(cells + INITIAL_CAPACITY),
      threshold(INITIAL_THRESHOLD) {}

BDDNode* BDDManager::UniqueTable::findOrInsert(unsigned hash, BDDNode* key) {
  if (count >= threshold) {
    grow();
  }
  Cell* cell = cells + hash % capacity;
  for (;;) {
    if (cell->hash == 0) {
      cell->hash = hash;
      cell->node = key;
      count++;
      return key;
    }
    if (cell->hash == hash) {
      BDDNode* node = cell->node;
      if (node->_variable == key->_variable && node->_thenChild == key->_thenChild &&
          node->_elseChild == key->_elseChild) {
        return node;
      }
    }
    if (++cell == end) {
      cell = cells;
    }
  }
}

void BDDManager::UniqueTable::grow() {
  unsigned newCapacity = 2 * capacity;
  Cell* newCells = Lib::PoolArray::create<Cell>(newCapacity);
  Cell* newEnd = newCells + newCapacity;
  for (Cell* old = cells; old != end; ++old) {
    if (old->hash == 0) {
      continue;
    }
    // The stored nodes are all distinct: re-insertion only seeks a free cell.
    Cell* cell = newCells + old->hash % newCapacity;
    while (cell->hash != 0) {
      if (++cell == newEnd) {
        cell = newCells;
      }
    }
    *cell = *old;
  }
  Lib::PoolArray::destroy(cells, capacity);
  cells = newCells;
  end = newEnd;
  capacity = newCapacity;
  threshold = static_cast<unsigned>(static_cast<uint64_t>(newCapacity) * 4 / 5);
}

unsigned BDDManager::hashOf(const BDDNode* key) {
  unsigned variable = key->_variable;
  BDDNode* thenChild = key->_thenChild;
  BDDNode* elseChild = key->_elseChild;
  unsigned h = Lib::Hash::fnvBytes(&variable, static_cast<int>(sizeof(variable)));
  h = Lib::Hash::fnvBytesContinued(&thenChild, static_cast<int>(sizeof(thenChild)), h);
  h = Lib::Hash::fnvBytesContinued(&elseChild, static_cast<int>(sizeof(elseChild)), h);
  return h ? h : 1;
}

BDDNode* BDDManager::makeNode(unsigned variable, BDDNode* thenChild, BDDNode* elseChild) {
  if (!s_spareNode) {
    s_spareNode = new (Lib::PoolAllocator::allocateSized(sizeof(BDDNode))) BDDNode();
  }
  BDDNode* key = s_spareNode;
  key->_variable = variable;
  key->_thenChild = thenChild;
  key->_elseChild = elseChild;

  BDDNode* node = _uniqueTable.findOrInsert(hashOf(key), key);
  if (node == key) {
    unsigned thenDepth = thenChild->_depth;
    unsigned elseDepth = elseChild->_depth;
    node->_depth = 1 + (thenDepth > elseDepth ? thenDepth : elseDepth);
    s_spareNode = nullptr;
  }
  return node;
}

BDDNode* BDDManager::atomic(int variable, bool positive) {
  if (variable >= _nextVariable) {
    _nextVariable = variable + 1;
  }
  unsigned v = static_cast<unsigned>(variable);
  return positive ? makeNode(v, &_trueNode, &_falseNode) : makeNode(v, &_falseNode, &_trueNode);
}

unsigned BDDManager::newVariable(unsigned predicate) {
  unsigned variable = freshVariable();
  _predicateOfVariable.insert(variable, predicate);
  return variable;
}

bool BDDManager::getVariableName(unsigned variable, std::string& out) const {
  unsigned predicate;
  if (!_predicateOfVariable.find(variable, predicate)) {
    return false;
  }
  out = Lib::globalContext.signature->predicateName(predicate);
  return true;
}

bool BDDManager::getVariablePredicate(unsigned variable, unsigned& out) const {
  return _predicateOfVariable.find(variable, out);
}

std::string BDDManager::variableName(unsigned variable) const {
  std::string name;
  if (getVariableName(variable, name)) {
    return name;
  }
  return "$bdd" + Lib::globalContext.options->namePrefix() +
         Lib::Int::decimalText(static_cast<int>(variable));
}

bool BDDManager::isLiteralNode(const BDDNode* node, unsigned& variable, bool& positive) const {
  if (isConstant(node)) {
    return false;
  }
  const BDDNode* thenChild = node->_thenChild;
  const BDDNode* elseChild = node->_elseChild;
  if (!isConstant(thenChild) || !isConstant(elseChild) ||
      isTrue(thenChild) != isFalse(elseChild)) {
    return false;
  }
  variable = node->_variable;
  positive = isTrue(thenChild);
  return true;
}

// ------------------------------------------------------------- operations

namespace {

// Long computations ask for the time limit once per this many steps.
constexpr unsigned TIME_CHECK_STEPS = 50000;

// Counts one step of a long computation and, every TIME_CHECK_STEPS steps,
// throws when the time limit has passed.
inline void countStep(unsigned& steps) {
  if (++steps == TIME_CHECK_STEPS) {
    if (Lib::globalContext.timeLimitReached()) {
      throw Lib::TimeLimitExceededException("The time limit exceeded");
    }
    steps = 0;
  }
}

// (x ^ y ^ (x >> 3) ^ (y >> 4)) over the two addresses, cut to 32 bits.
inline unsigned pairMix(const BDDNode* x, const BDDNode* y) {
  uint64_t a = reinterpret_cast<uintptr_t>(x);
  uint64_t b = reinterpret_cast<uintptr_t>(y);
  return static_cast<unsigned>(a ^ b ^ (a >> 3) ^ (b >> 4));
}

// The then- and else-cofactors of a node with respect to variable e: its
// children when it tests e, the node itself otherwise.
inline BDDNode* thenCofactor(BDDNode* n, unsigned e) {
  return n->variable() == e ? n->thenChild() : n;
}
inline BDDNode* elseCofactor(BDDNode* n, unsigned e) {
  return n->variable() == e ? n->elseChild() : n;
}

inline unsigned topVariable(const BDDNode* a, const BDDNode* b) {
  return a->variable() > b->variable() ? a->variable() : b->variable();
}

} // namespace

// The scratch storage of one Boolean operation, kept for the whole process.
//
// Between calls the three stacks are empty. While a call runs, workStack
// holds the pairs still to compute (two entries per pair, first operand on
// top); results holds, per pending pair, its second and first operand and a
// null marker, then its then-result once known; variables holds the top
// variable of each pending pair.
//
// The result cache is direct-mapped and lossy: a pair's entry may be
// overwritten by another pair with the same index. Results stay valid for
// ever (nodes are never freed), so entries are kept from call to call; the
// cache doubles (dropping all entries) when one call counts collisionLimit
// collisions. Invariant: size is a power of two, mask = size - 1,
// collisionLimit = 2 * size.
struct BDDManager::ApplyScratch {
  struct Entry {
    BDDNode* first = nullptr;
    BDDNode* second = nullptr;
    BDDNode* result = nullptr;
    bool used = false;
  };
  static constexpr unsigned INITIAL_CACHE_SIZE = 32;

  ApplyScratch()
      : workStack(8),
        results(8),
        variables(8),
        entries(Lib::PoolArray::create<Entry>(INITIAL_CACHE_SIZE)),
        size(INITIAL_CACHE_SIZE),
        mask(INITIAL_CACHE_SIZE - 1),
        collisions(0),
        collisionLimit(2 * INITIAL_CACHE_SIZE) {}
  ApplyScratch(const ApplyScratch&) = delete;
  ApplyScratch& operator=(const ApplyScratch&) = delete;

  Entry& entryOf(BDDNode* a, BDDNode* b) { return entries[pairMix(a, b) & mask]; }

  BDDNode* cached(BDDNode* a, BDDNode* b) {
    Entry& e = entryOf(a, b);
    return e.used && e.first == a && e.second == b ? e.result : nullptr;
  }

  void store(BDDNode* a, BDDNode* b, BDDNode* r) {
    Entry* e = &entryOf(a, b);
    if (e->used) {
      if (e->first == a && e->second == b) {
        return;
      }
      if (++collisions >= collisionLimit) {
        grow();
        e = &entryOf(a, b);
      }
    }
    e->first = a;
    e->second = b;
    e->result = r;
    e->used = true;
  }

  void grow() {
    Lib::PoolArray::destroy(entries, size);
    size *= 2;
    entries = Lib::PoolArray::create<Entry>(size);
    mask = size - 1;
    collisionLimit = 2 * size;
    collisions = 0;
  }

  Lib::Stack<BDDNode*> workStack;
  Lib::Stack<BDDNode*> results;
  Lib::Stack<unsigned> variables;
  Entry* entries;
  unsigned size;
  unsigned mask;
  unsigned collisions;
  unsigned collisionLimit;
};

BDDNode* BDDManager::terminalResult(ApplyOperation op, BDDNode* a, BDDNode* b) {
  switch (op) {
  case APPLY_OR:
    if (a == b) {
      return a;
    }
    if (isTrue(a) || isTrue(b)) {
      return &_trueNode;
    }
    if (isFalse(a)) {
      return b;
    }
    if (isFalse(b)) {
      return a;
    }
    return nullptr;
  case APPLY_AND:
    if (isFalse(a)) {
      return a;
    }
    if (isFalse(b)) {
      return b;
    }
    if (isTrue(a)) {
      return b;
    }
    if (isTrue(b) || a == b) {
      return a;
    }
    return nullptr;
  case APPLY_X_OR_NON_Y:
    if (a == b || isTrue(a) || isFalse(b)) {
      return &_trueNode;
    }
    if (isTrue(b)) {
      return a;
    }
    return nullptr;
  }
  return nullptr;
}

BDDNode* BDDManager::apply(ApplyOperation op, BDDNode* a, BDDNode* b, ApplyScratch& s) {
  Lib::TimeCounters counter(Lib::TimeCounters::BDD_OPERATIONS);
  // A call left by the time-limit exception may have left work behind.
  s.workStack.reset();
  s.results.reset();
  s.variables.reset();
  s.collisions = 0;
  unsigned steps = 1;
  const bool symmetric = op != APPLY_X_OR_NON_Y;

  for (;;) {
    if (symmetric && std::less<BDDNode*>()(b, a)) {
      std::swap(a, b);
    }
    BDDNode* r = terminalResult(op, a, b);
    if (!r) {
      r = s.cached(a, b);
    }
    if (!r) {
      unsigned e = topVariable(a, b);
      s.workStack.push(elseCofactor(b, e));
      s.workStack.push(elseCofactor(a, e));
      s.workStack.push(thenCofactor(b, e));
      s.workStack.push(thenCofactor(a, e));
      s.results.push(b);
      s.results.push(a);
      s.results.push(nullptr);
      s.variables.push(e);
    } else {
      // Finish r, and every pending pair that r completes.
      while (s.results.isNonEmpty() && s.results.top() != nullptr) {
        BDDNode* t = s.results.pop();
        unsigned e = s.variables.pop();
        if (t != r) {
          r = makeNode(e, t, r);
        }
        s.results.pop();
        BDDNode* pa = s.results.pop();
        BDDNode* pb = s.results.pop();
        s.store(pa, pb, r);
        if (op == APPLY_OR && (pa->isMarked() || pb->isMarked())) {
          r->setMark();
        }
      }
      s.results.push(r);
    }

    if (s.workStack.isEmpty()) {
      return s.results.pop();
    }
    a = s.workStack.pop();
    b = s.workStack.pop();
    countStep(steps);
  }
}

BDDNode* BDDManager::disjunction(BDDNode* a, BDDNode* b) {
  static ApplyScratch scratch;
  BDDNode* r = apply(APPLY_OR, a, b, scratch);
  if (a->isMarked() || b->isMarked()) {
    r->setMark();
  }
  return r;
}

BDDNode* BDDManager::conjunction(BDDNode* a, BDDNode* b) {
  static ApplyScratch scratch;
  BDDNode* r = apply(APPLY_AND, a, b, scratch);
  if (a->isMarked() && b->isMarked()) {
    r->setMark();
  }
  return r;
}

BDDNode* BDDManager::xOrNonY(BDDNode* x, BDDNode* y) {
  static ApplyScratch scratch;
  return apply(APPLY_X_OR_NON_Y, x, y, scratch);
}

namespace {

typedef std::pair<BDDNode*, BDDNode*> NodePair;

struct NodePairHash {
  static unsigned hash(const NodePair& p) { return pairMix(p.first, p.second); }
};

} // namespace

bool BDDManager::isImplied(BDDNode* x, BDDNode* y) {
  // Pairs still to examine, two entries each (x on top), and the composite
  // pairs already expanded in this call.
  static Lib::Stack<BDDNode*> pairs(8);
  static Lib::DHMap<NodePair, bool, NodePairHash, Lib::Hash> visited;

  Lib::TimeCounters counter(Lib::TimeCounters::BDD_OPERATIONS);
  pairs.reset();
  visited.reset();
  unsigned steps = 1;
  BDDNode* const implied = x;
  BDDNode* const implying = y;
  bool answer;

  for (;;) {
    // The value of x | ~y when it is plain from the pair, else null.
    BDDNode* value = nullptr;
    if (x == y || isTrue(x) || isFalse(y)) {
      value = &_trueNode;
    } else if (isTrue(y)) {
      value = x;
    }
    if (value) {
      if (!isTrue(value)) {
        answer = false;
        break;
      }
    } else if (!visited.find(NodePair(x, y))) {
      unsigned e = topVariable(x, y);
      pairs.push(elseCofactor(y, e));
      pairs.push(elseCofactor(x, e));
      pairs.push(thenCofactor(y, e));
      pairs.push(thenCofactor(x, e));
      // Recording only three pairs in four keeps the set smaller at the
      // price of some repeated work.
      if (steps % 4 != 0) {
        visited.insert(NodePair(x, y), true);
      }
    }
    if (pairs.isEmpty()) {
      answer = true;
      break;
    }
    x = pairs.pop();
    y = pairs.pop();
    countStep(steps);
  }

  if (answer && implying->isMarked()) {
    implied->setMark();
  }
  return answer;
}

// ------------------------------------------------------- texts and formulas

std::string BDDManager::toString(BDDNode* node) {
  if (isTrue(node)) {
    return "$true";
  }
  if (isFalse(node)) {
    return "$false";
  }
  if (const std::string* name = _nodeNames.findPtr(node)) {
    return *name;
  }
  std::string v = variableName(node->variable());
  BDDNode* t = node->thenChild();
  BDDNode* e = node->elseChild();
  if (isTrue(t) && isFalse(e)) {
    return v;
  }
  if (isFalse(t) && isTrue(e)) {
    return "~" + v;
  }
  // A node with one constant child is written into its parents' texts; a
  // long chain of such nodes is named instead, so that no text repeats
  // more than a bounded piece of it.
  std::string chain;
  if (isTrue(t)) {
    chain = "(" + v + " | " + toString(e) + ")";
  } else if (isFalse(e)) {
    chain = "(" + v + " & " + toString(t) + ")";
  } else if (isFalse(t)) {
    chain = "(~" + v + " & " + toString(e) + ")";
  } else if (isTrue(e)) {
    chain = "(~" + v + " | " + toString(t) + ")";
  }
  if (!chain.empty()) {
    return chain.size() > BDDTextNames::TREE_TEXT_LIMIT ? assignName(node, chain) : chain;
  }
  // The children are named first, so definitions come bottom-up.
  std::string thenText = toString(t);
  std::string elseText = toString(e);
  return assignName(node, "(" + v + " ? " + thenText + " : " + elseText + ")");
}

std::string BDDManager::assignName(BDDNode* node, const std::string& definition) {
  unsigned number = _nextNameNumber++;
  std::string name = "$bddnode" + Lib::Int::decimalText(number);
  emitDefinition("BDD definition: " + name + " = " + definition);
  _nodeNames.insert(node, name);
  return name;
}

namespace {

// Holds the output section open for its lifetime.
class OutputSection {
public:
  OutputSection() { Lib::globalContext.lockOutput(); }
  ~OutputSection() { Lib::globalContext.unlockOutput(); }
  OutputSection(const OutputSection&) = delete;
  OutputSection& operator=(const OutputSection&) = delete;
};

} // namespace

void BDDManager::emitDefinition(const std::string& line) {
  if (!_printDefinitions) {
    _heldDefinitions.push(line);
    return;
  }
  OutputSection section;
  Lib::globalContext.outputStream() << line << std::endl;
}

void BDDManager::defineVariable(unsigned variable, const std::string& text) {
  emitDefinition("BDD definition: " + variableName(variable) + " = " + text);
}

void BDDManager::setPrintDefinitions(bool on) {
  _printDefinitions = on;
  if (!on || _heldDefinitions.isEmpty()) {
    return;
  }
  {
    OutputSection section;
    std::ostream& out = Lib::globalContext.outputStream();
    for (const std::string& line : _heldDefinitions) {
      out << line << std::endl;
    }
  }
  _heldDefinitions.reset();
}

std::string BDDManager::getName(BDDNode* node) {
  if (const std::string* name = _nodeNames.findPtr(node)) {
    return *name;
  }
  std::string text = toString(node);
  if (const std::string* name = _nodeNames.findPtr(node)) {
    return *name;
  }
  return assignName(node, text);
}

Term* BDDManager::constantFor(BDDNode* node) {
  if (Term** known = _nodeConstants.findPtr(node)) {
    return *known;
  }
  std::string name = getName(node);
  Signature* signature = Lib::globalContext.signature;
  bool added;
  unsigned function = signature->addFunction(name, 0, added);
  if (!added) {
    // The input uses the name already: take the first free variant.
    do {
      name += "_1";
      function = signature->addFunction(name, 0, added);
    } while (!added);
    emitDefinition("Name collision, BDD node now uses name " + name);
    *_nodeNames.findPtr(node) = name;
  }
  Term* constant = Term::create(function, 0, nullptr);
  _nodeConstants.insert(node, constant);
  _constantNodes.insert(function, node);
  return constant;
}

BDDNode* BDDManager::nodeOfAtom(const Literal* atom) const {
  if (_evalPredicate == 0 || atom->functor() != _evalPredicate || atom->arity() != 1 ||
      !atom->nthArgument(0)->isTerm()) {
    return nullptr;
  }
  BDDNode* node = nullptr;
  _constantNodes.find(atom->nthArgument(0)->term()->functor(), node);
  return node;
}

void BDDManager::addVariablesOf(BDDNode* node, Lib::Stack<unsigned>& out) const {
  Lib::DHMap<BDDNode*, bool> seen;
  Lib::Stack<BDDNode*> todo;
  todo.push(node);
  while (todo.isNonEmpty()) {
    BDDNode* n = todo.pop();
    if (isConstant(n) || !seen.insert(n, true)) {
      continue;
    }
    bool held = false;
    for (unsigned v : out) {
      held = held || v == n->variable();
    }
    if (!held) {
      out.push(n->variable());
    }
    todo.push(n->thenChild());
    todo.push(n->elseChild());
  }
}

Formula* BDDManager::toFormula(BDDNode* node) {
  static Formula* const trueFormula = new ConstantFormula(TRUE);
  static Formula* const falseFormula = new ConstantFormula(FALSE);
  if (isTrue(node)) {
    return trueFormula;
  }
  if (isFalse(node)) {
    return falseFormula;
  }
  if (_evalPredicate == 0) {
    std::string name = "$bddEval";
    for (;;) {
      bool added;
      _evalPredicate = Lib::globalContext.signature->addPredicate(name, 1, added);
      if (added) {
        break;
      }
      name += "_1";
    }
  }
  TermList argument(constantFor(node));
  Literal* atom = Literal::create(_evalPredicate, 1, true, false, &argument);
  return new AtomicFormula(atom);
}

std::string BDDManager::toTPTPString(BDDNode* node) {
  if (!_tptpNames) {
    _tptpNames = new BDDTextNames(this, "", "$bddn");
  }
  unsigned known = _tptpNames->definitionCount();
  std::string text = _tptpNames->text(node);
  for (unsigned k = known; k < _tptpNames->definitionCount(); k++) {
    emitDefinition("fof(bddn" + Lib::Int::decimalText(k) + ",definition,( " +
                   _tptpNames->definitionName(k) + " <=> " + _tptpNames->definitionFormula(k) +
                   " )).");
  }
  return text;
}

} // namespace Kernel
