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

// The walk keeps its instruction, position and flat term in locals and
// writes them back to the members only where it leaves the loop (a stop or
// a failure handed to backtrack), so that the compiler can hold them in
// machine registers: stores into the match registers and the backtrack
// stack could otherwise alias them. The members hold the same values at
// every exit as if they had been updated in place.
bool CodeTree::Matcher::run() {
  Instruction* op = _op;
  size_t tp = _tp;
  const FlatTermArray* ft = _ft;
  TermList* registers = _registers.begin();
  for (;;) {
    if (Instruction* alternative = op->alternative) {
      // In a large tree the alternative is usually another block that is
      // not in the cache; it is run as soon as the code below op fails,
      // which is often only a few instructions later.
      __builtin_prefetch(alternative);
      _backtrack.push(Backtrack{tp, alternative});
    }
    bool ok = false;
    switch (op->kind()) {
    case LITERAL_END:
      _op = op;
      _tp = tp;
      return true;
    case LEAF:
      if (_itemIndex == 0) {
        _op = op;
        _tp = tp;
        return true;
      }
      break;
    case DEAD:
      break;
    case FUNCTOR_TEST: {
      const FlatTermArray::Entry& e = (*ft)[tp];
      ok = e.kind() == FlatTermArray::FUNCTOR && e.value() == op->argument();
      tp += 3;
      break;
    }
    case GROUND_TERM_TEST: {
      const FlatTermArray::Entry& e = (*ft)[tp];
      ok = e.kind() != FlatTermArray::VARIABLE && (*ft)[tp + 1].term() == op->groundTerm();
      if (ok) {
        tp += (*ft)[tp + 2].value();
      }
      break;
    }
    case REGISTER_BIND: {
      size_t length;
      registers[op->argument()] = subtermAt(*ft, tp, length);
      tp += length;
      ok = true;
      break;
    }
    case REGISTER_TEST: {
      size_t length;
      ok = registers[op->argument()] == subtermAt(*ft, tp, length);
      tp += length;
      break;
    }
    case SEARCH_NODE: {
      Instruction* target = op->searchNode()->targetFor(*ft, tp);
      if (target) {
        // The target's own test checks the key again.
        op = target;
        continue;
      }
      break;
    }
    }
    if (ok) {
      op++;
      continue;
    }
    _op = op;
    _tp = tp;
    if (!backtrack()) {
      return false;
    }
    op = _op;
    tp = _tp;
    ft = _ft;
  }
}

} // namespace Indexing
