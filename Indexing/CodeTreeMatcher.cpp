#include "Indexing/CodeTree.hpp"

namespace Indexing {

using Kernel::FlatTermArray;
using Kernel::TermList;

namespace {

// The query subterm at position i as a register value, and its length.
inline TermList subtermAt(const FlatTermArray& ft, size_t i, size_t& length) {
  const FlatTermArray::Entry& e = ft[i];
  if (e.kind() == FlatTermArray::VARIABLE) {
    length = 1;
    return TermList(e.value(), false);
  }
  length = ft[i + 2].value();
  return TermList(ft[i + 1].term());
}

} // namespace

void CodeTree::Matcher::init(CodeTree* tree, Instruction* entry, FlatTermArray* const* items, size_t itemCount) {
  _tree = tree;
  _entry = entry;
  _items = items;
  _itemCount = itemCount;
  _itemIndex = 0;
  _backtrack.reset();
  _firstCall = true;
  _hasMore = false;
  _op = entry;
  _tp = 0;
  _ft = nullptr;
  if (_registers.size() < tree->maxRegisterCount()) {
    _registers.ensure(tree->maxRegisterCount());
  }
}

void CodeTree::Matcher::start() {
  if (_itemIndex < _itemCount) {
    _op = _entry;
    _tp = 0;
    _ft = _items[_itemIndex];
  }
}

void CodeTree::Matcher::startOn(FlatTermArray* ft) {
  _op = _entry;
  _tp = 0;
  _ft = ft;
}

bool CodeTree::Matcher::next() {
  if (_firstCall) {
    _firstCall = false;
    _hasMore = _op && _ft && run();
  } else if (_hasMore) {
    _hasMore = backtrack() && run();
  }
  return _hasMore;
}

bool CodeTree::Matcher::backtrack() {
  if (_backtrack.isNonEmpty()) {
    Backtrack b = _backtrack.pop();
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

bool CodeTree::Matcher::run() {
  const FlatTermArray* ft = _ft;
  for (;;) {
    Instruction* op = _op;
    if (op->alternative) {
      _backtrack.push(Backtrack{_tp, op->alternative});
    }
    bool ok = false;
    switch (op->kind()) {
    case LITERAL_END:
      return true;
    case LEAF:
      if (_itemIndex == 0) {
        return true;
      }
      break;
    case DEAD:
      break;
    case FUNCTOR_TEST: {
      const FlatTermArray::Entry& e = (*ft)[_tp];
      ok = e.kind() == FlatTermArray::FUNCTOR && e.value() == op->argument();
      _tp += 3;
      break;
    }
    case GROUND_TERM_TEST: {
      const FlatTermArray::Entry& e = (*ft)[_tp];
      ok = e.kind() != FlatTermArray::VARIABLE && (*ft)[_tp + 1].term() == op->groundTerm();
      if (ok) {
        _tp += (*ft)[_tp + 2].value();
      }
      break;
    }
    case REGISTER_BIND: {
      size_t length;
      _registers[op->argument()] = subtermAt(*ft, _tp, length);
      _tp += length;
      ok = true;
      break;
    }
    case REGISTER_TEST: {
      size_t length;
      ok = _registers[op->argument()] == subtermAt(*ft, _tp, length);
      _tp += length;
      break;
    }
    case SEARCH_NODE: {
      Instruction* target = op->searchNode()->targetFor(*ft, _tp);
      if (target) {
        // The target's own test checks the key again.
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
    ft = _ft;
  }
}

} // namespace Indexing
