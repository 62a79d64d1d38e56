/*
 * Walks the tree's code against stored flat terms to find where an entry sits, rather than what
 * generalises a query. init must set up the walk before run is called. run returns true with _op
 * on the stopping instruction, or false once backtrack has no alternative left.
 */
#include "Indexing/CodeTree.hpp"

namespace Indexing {

using Kernel::FlatTermArray;
using Lib::Stack;

void CodeTree::RemovalMatcher::init(Instruction* entry, FlatTermArray* const* items, size_t itemCount,
                                    CodeTree* tree, Stack<Instruction*>* blockEntries) {
  initWalk(tree, entry, items, itemCount);
  _isClauseTree = tree->isClauseTree();
  _blockEntries = blockEntries;
  _initialEntryLength = blockEntries->size();
}

bool CodeTree::RemovalMatcher::run() {
  for (;;) {
    Instruction* op = _op;
    if (op->alternative) {
      // The size of _blockEntries is saved too, because a search node taken after this point
      // pushes onto it.
      _backtrack.push(RemovalBacktrack{_tp, op->alternative, _blockEntries->size()});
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
    case FUNCTOR_TEST:
      ok = functorTest(op, ft, _tp);
      break;
    case GROUND_TERM_TEST:
      ok = groundTermTest(op, ft, _tp);
      break;
    case REGISTER_BIND: {
      const FlatTermArray::Entry& e = ft[_tp];
      // Only a variable may bind a register, and its number is kept, so code for f(X) does not
      // accept f(a) here.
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
