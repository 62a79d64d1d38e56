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

// The walk keeps its instruction, position and flat term in locals and
// writes them back to the members only where it leaves the loop (a stop or
// a failure handed to backtrack), so that the compiler can hold them in
// machine registers: stores into the match registers and the backtrack
// stack could otherwise alias them. The members hold the same values at
// every exit as if they had been updated in place.
//
// An instruction's alternative is saved only once the instruction has
// passed (or stopped the walk); when it fails, the alternative is next
// anyway, so the walk goes there at once instead of saving it and taking
// it straight back. The backtrack stack then sees the same pushes and pops
// as if every alternative were saved first, except for such pairs; a pair
// that would grow a full stack is still made, so that the stack grows at
// the same moments.
bool CodeTree::Matcher::run() {
  Instruction* op = _op;
  size_t tp = _tp;
  const FlatTermArray* ft = _ft;
  TermList* registers = _registers.begin();
  for (;;) {
    Instruction* alternative = op->alternative;
    if (alternative) {
      // In a large tree the alternative is usually another block that is
      // not in the cache; it is run as soon as the code below op fails,
      // which is often only a few instructions later.
      __builtin_prefetch(alternative);
    }
    const size_t start = tp;
    bool ok = false;
    // Most instructions run are functor tests: they are told apart before
    // the dispatch on the kind.
    if (op->isFunctorTest()) {
      ok = functorTest(op, *ft, tp);
    } else {
      switch (op->kind()) {
      case LITERAL_END:
        if (alternative) {
          _backtrack.push(MatcherBacktrack{start, alternative});
        }
        _op = op;
        _tp = tp;
        return true;
      case LEAF:
        if (_itemIndex == 0) {
          if (alternative) {
            _backtrack.push(MatcherBacktrack{start, alternative});
          }
          _op = op;
          _tp = tp;
          return true;
        }
        break;
      case DEAD:
        break;
      case GROUND_TERM_TEST:
        ok = groundTermTest(op, *ft, tp);
        break;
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
          if (alternative) {
            _backtrack.push(MatcherBacktrack{start, alternative});
          }
          // The target's own test checks the key again.
          op = target;
          continue;
        }
        break;
      }
      case FUNCTOR_TEST:
        // Taken above.
        __builtin_unreachable();
      }
    }
    if (alternative) {
      if (!ok && _backtrack.size() != _backtrack.capacity()) {
        op = alternative;
        tp = start;
        continue;
      }
      _backtrack.push(MatcherBacktrack{start, alternative});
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
