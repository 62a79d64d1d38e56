#include "Indexing/CodeTree.hpp"

namespace Indexing {

using Kernel::FlatTermArray;
using Lib::Stack;

void CodeTree::RemovalMatcher::init(Instruction* entry, FlatTermArray* const* items, size_t itemCount,
                                    CodeTree* tree, Stack<Instruction*>* blockEntries) {
  _entry = entry;
  _items = items;
  _itemCount = itemCount;
  _itemIndex = 0;
  _tree = tree;
  _isClauseTree = tree->isClauseTree();
  _blockEntries = blockEntries;
  _initialEntryLength = blockEntries->size();
  _backtrack.reset();
  _firstCall = true;
  _op = entry;
  _tp = 0;
  _ft = nullptr;
  if (_registers.size() < tree->maxRegisterCount()) {
    _registers.ensure(tree->maxRegisterCount());
  }
}

void CodeTree::RemovalMatcher::start() {
  if (_itemIndex < _itemCount) {
    cutEntries(_initialEntryLength);
    _op = _entry;
    _tp = 0;
    _ft = _items[_itemIndex];
  }
}

void CodeTree::RemovalMatcher::startOn(FlatTermArray* ft) {
  _op = _entry;
  _tp = 0;
  _ft = ft;
}

void CodeTree::RemovalMatcher::cutEntries(size_t length) {
  while (_blockEntries->size() > length) {
    _blockEntries->pop();
  }
}

bool CodeTree::RemovalMatcher::next() {
  if (!_entry) {
    return false;
  }
  if (_firstCall) {
    _firstCall = false;
    return _op && _ft && run();
  }
  return backtrack() && run();
}

bool CodeTree::RemovalMatcher::backtrack() {
  if (_backtrack.isNonEmpty()) {
    Backtrack b = _backtrack.pop();
    cutEntries(b.entryLength);
    _blockEntries->push(b.instruction);
    _tp = b.position;
    _op = b.instruction;
    return true;
  }
  _itemIndex++;
  if (_itemIndex < _itemCount) {
    start();
    return true;
  }
  return false;
}

bool CodeTree::RemovalMatcher::run() {
  for (;;) {
    Instruction* op = _op;
    if (op->alternative) {
      _backtrack.push(Backtrack{_tp, op->alternative, _blockEntries->size()});
    }
    const FlatTermArray& ft = *_ft;
    bool ok = false;
    switch (op->kind()) {
    case LITERAL_END:
      return true;
    case LEAF:
      if (!_isClauseTree) {
        return true;
      }
      break;
    case DEAD:
      break;
    case FUNCTOR_TEST: {
      const FlatTermArray::Entry& e = ft[_tp];
      ok = e.kind() == FlatTermArray::FUNCTOR && e.value() == op->argument();
      _tp += 3;
      break;
    }
    case GROUND_TERM_TEST: {
      const FlatTermArray::Entry& e = ft[_tp];
      ok = e.kind() != FlatTermArray::VARIABLE && ft[_tp + 1].term() == op->groundTerm();
      if (ok) {
        _tp += ft[_tp + 2].value();
      }
      break;
    }
    case REGISTER_BIND: {
      const FlatTermArray::Entry& e = ft[_tp];
      ok = e.kind() == FlatTermArray::VARIABLE;
      if (ok) {
        _registers[op->argument()] = e.value();
        _tp++;
      }
      break;
    }
    case REGISTER_TEST: {
      const FlatTermArray::Entry& e = ft[_tp];
      ok = e.kind() == FlatTermArray::VARIABLE && _registers[op->argument()] == e.value();
      _tp++;
      break;
    }
    case SEARCH_NODE: {
      Instruction* target = op->searchNode()->targetFor(ft, _tp);
      if (target) {
        _blockEntries->push(target);
        _op = target;
        continue;
      }
      break;
    }
    }
    if (ok) {
      _op = op + 1;
      continue;
    }
    if (!backtrack()) {
      return false;
    }
  }
}

} // namespace Indexing
