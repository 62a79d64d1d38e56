/*
 * Stores clauses in a code tree and takes them out again. Insertion looks for a literal order that
 * shares code with the tree, compiles the literals in that order and hands the sequence to
 * mergeCode, ending in a leaf with the clause pointer. Removal does not know that order, so it
 * searches with one matcher per literal until it reaches the leaf with the same pointer. The
 * working buffers are static, so calls must not be nested.
 */
#include "Indexing/ClauseCodeTree.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/FlatTermArray.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DArray.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Recycler.hpp"
#include "Lib/Sort.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::FlatTermArray;
using Kernel::Literal;
using Lib::Stack;

namespace {

CodeTree::RemovalMatcher* takeRemovalMatcher() { return Lib::Recycler<CodeTree::RemovalMatcher>::take(); }

} // namespace

void ClauseCodeTree::giveBackRemovalMatcher(RemovalMatcher* m) { Lib::Recycler<RemovalMatcher>::giveBack(m); }

ClauseCodeTree::ClauseCodeTree() : CodeTree(true) {}

// Compiles l on its own and follows its code from the given instruction, trying alternatives where
// an instruction differs. If 2 of 4 instructions are found before the chain ends, the answer is
// matched 2, remaining 2 and a null next.
ClauseCodeTree::LiteralMeasure ClauseCodeTree::measureLiteral(Literal* l, Instruction* from) {
  static Stack<Instruction> code(8);
  static CompileContext context;
  code.reset();
  context.reset();
  compileTerm(l, code, context, true);

  size_t n = code.size();
  size_t i = 0;
  Instruction* p = from;
  while (p && i < n) {
    if (p->isSearchNode() && p->searchNode()->fits(code[i])) {
      SearchNode* node = p->searchNode();
      Instruction* target = node->targets()[node->findSlot(SearchNode::keyOf(code[i]))];
      if (target) {
        p = target;
        continue;
      }
    }
    if (p->sameAs(code[i])) {
      i++;
      p++;
    } else {
      p = p->alternative;
    }
  }

  // The trial code is not stored, so its literal-end record has to be freed here; resetting the
  // stack would only drop the pointer.
  LiteralEndRecord* record = code.top().literalEndRecord();
  record->destroy();
  delete record;
  code.reset();
  return LiteralMeasure{i, n - i, i == n ? p : nullptr};
}

// Throughout the greedy walk, p stands behind the shared code of the literals before j. A fully
// present literal is moved to j and the walk goes on behind it. Otherwise the candidate with the
// longest present beginning is taken and the search stops, since new code starts there.
void ClauseCodeTree::chooseLiteralOrder(Literal** literals, unsigned n) {
  Lib::randomizedQuicksort(literals, n, [](Literal* a, Literal* b) {
    if (a->weight() != b->weight()) {
      return a->weight() > b->weight();
    }
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  });

  Instruction* p = root();
  for (unsigned j = 0; j + 1 < n; j++) {
    LiteralMeasure mj = measureLiteral(literals[j], p);
    if (mj.remaining == 0) {
      p = mj.next;
      continue;
    }
    unsigned best = j;
    size_t bestMatched = mj.matched;
    bool present = false;
    for (unsigned i = j + 1; i < n; i++) {
      LiteralMeasure mi = measureLiteral(literals[i], p);
      if (mi.remaining == 0) {
        std::swap(literals[i], literals[j]);
        p = mi.next;
        present = true;
        break;
      }
      // A ground best gives way only to a ground candidate.
      if (mi.matched > bestMatched && (!literals[best]->ground() || literals[i]->ground())) {
        best = i;
        bestMatched = mi.matched;
      }
    }
    if (!present) {
      std::swap(literals[best], literals[j]);
      return;
    }
  }
}

void ClauseCodeTree::insert(Clause* c) {
  static Lib::DArray<Literal*> literals(8);
  static Stack<Instruction> code(8);
  static CompileContext context;

  unsigned n = c->length();
  if (n > literals.size()) {
    literals.ensure(n);
  }
  for (unsigned i = 0; i < n; i++) {
    literals[i] = (*c)[i];
  }
  if (!isEmpty() && n >= 2) {
    chooseLiteralOrder(literals.begin(), n);
  }

  // Reset once per clause rather than per literal, so a variable shared by two literals keeps one
  // global number: in p(X) | q(X) both literal ends refer to the same one.
  context.reset();
  code.reset();
  for (unsigned i = 0; i < n; i++) {
    compileTerm(literals[i], code, context, true);
  }
  code.push(Instruction::leaf(c));
  noteRegisterCount(context, false);
  mergeCode(code);
}

void ClauseCodeTree::remove(Clause* c) {
  static Stack<Instruction*> blockEntries(8);
  static Lib::DArray<FlatTermArray*> items(8);
  static Stack<RemovalMatcher*> depths(8);

  unsigned n = c->length();
  blockEntries.reset();
  if (n == 0) {
    if (!isEmpty()) {
      blockEntries.push(root());
      if (removeLeafInChain(root(), c, blockEntries)) {
        return;
      }
    }
    throw Lib::InvalidOperationException("empty clause to be removed was not found");
  }
  if (isEmpty()) {
    throw Lib::InvalidOperationException("clause to be removed was not found");
  }

  // The stamp tells literal ends explored in this removal from the others.
  nextQueryStamp();
  if (n > items.size()) {
    items.ensure(n);
  }
  for (unsigned i = 0; i < n; i++) {
    items[i] = FlatTermArray::create((*c)[i]);
  }
  blockEntries.push(root());

  depths.reset();
  RemovalMatcher* first = takeRemovalMatcher();
  first->init(root(), items.begin(), n, this, &blockEntries);
  first->start();
  depths.push(first);

  bool removed = false;
  // The top matcher advances to its next literal end or is dropped when exhausted. For a clause of
  // two literals, the first match pushes a second matcher, and a match of that one leads to the
  // search for the leaf.
  while (depths.isNonEmpty() && !removed) {
    RemovalMatcher* m = depths.top();
    if (!m->next()) {
      giveBackRemovalMatcher(depths.pop());
      continue;
    }
    LiteralEndRecord* record = m->instruction()->literalEndRecord();
    if (record->stamp == matchStamp()) {
      // Explored already in this removal.
      continue;
    }
    record->stamp = matchStamp();
    Instruction* after = m->instruction() + 1;
    if (depths.size() < n) {
      RemovalMatcher* deeper = takeRemovalMatcher();
      deeper->init(after, items.begin(), n, this, &blockEntries);
      deeper->start();
      depths.push(deeper);
      continue;
    }
    // A successful removal may release blocks that the matchers still point into, so the loop must
    // not advance them again.
    removed = removeLeafInChain(after, c, blockEntries);
  }

  // Reached on failure too, so matchers and flat terms are given back before the exception is
  // thrown.
  while (depths.isNonEmpty()) {
    giveBackRemovalMatcher(depths.pop());
  }
  for (unsigned i = 0; i < n; i++) {
    items[i]->destroy();
  }
  if (!removed) {
    throw Lib::InvalidOperationException("clause to be removed was not found");
  }
}

} // namespace Indexing
