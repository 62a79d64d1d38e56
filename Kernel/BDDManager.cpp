#include "Kernel/BDDManager.hpp"

#include <cstdint>
#include <new>

#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Int.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/PoolArray.hpp"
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
      _nextVariable(1) {}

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

} // namespace Kernel
