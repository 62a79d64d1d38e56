/*
 * Builds, extends and cuts back a tree of matching code. A block holds consecutive instructions;
 * an instruction's alternative leads to the block or search node to try when it does not match.
 * mergeCode follows the stored code as long as new code agrees with it and attaches the remainder
 * as one block, turning long chains into search nodes on the way. Removal takes the path of block
 * entries gathered by its caller and works upwards, releasing what leads nowhere. Several methods
 * use static buffers, so calls to them must not be nested.
 */
#include "Indexing/CodeTree.hpp"

#include <cstring>

#include "Kernel/Literal.hpp"
#include "Kernel/SubtermIterator.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Sort.hpp"

namespace Indexing {

using Kernel::FlatTermArray;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Lib::PoolAllocator;
using Lib::Stack;

// ---------------------------------------------------------------- Instruction

bool CodeTree::Instruction::sameAs(const Instruction& other) const {
  if (tag() != other.tag()) {
    return false;
  }
  switch (tag()) {
  case 0:
    // An instruction with tag 0 matches nothing, not even an equal word. A LEAF relies on this:
    // inserting the same entry twice gives two leaves.
    return false;
  case 1:
    return info == other.info;
  case 2:
    // Each compilation creates its own record, so records are compared by content; the pointers
    // would differ even for equal literals.
    return literalEndRecord()->equals(*other.literalEndRecord());
  default:
    return low() == other.low();
  }
}

// ------------------------------------------------------------------ CodeBlock

CodeTree::Instruction* CodeTree::CodeBlock::create(const Instruction* code, size_t n) {
  // The length is stored in front of the first instruction, where release finds it. Literal-end
  // records are copied as pointers, so from here on the block owns them.
  void* block = PoolAllocator::allocateSized(sizeof(size_t) + n * sizeof(Instruction));
  *static_cast<size_t*>(block) = n;
  Instruction* first = reinterpret_cast<Instruction*>(static_cast<char*>(block) + sizeof(size_t));
  std::memcpy(static_cast<void*>(first), code, n * sizeof(Instruction));
  return first;
}

void CodeTree::CodeBlock::release(Instruction* first, bool destroyRecords) {
  size_t n = length(first);
  if (destroyRecords) {
    for (size_t i = 0; i < n; i++) {
      if (first[i].isLiteralEnd()) {
        LiteralEndRecord* r = first[i].literalEndRecord();
        r->destroy();
        delete r;
      }
    }
  }
  PoolAllocator::releaseSized(reinterpret_cast<char*>(first) - sizeof(size_t),
                              sizeof(size_t) + n * sizeof(Instruction));
}

// ----------------------------------------------------------------- SearchNode

size_t CodeTree::SearchNode::blockSize(unsigned kind, size_t length) {
  // Each slot takes one target pointer and one key: with 8-byte pointers, six functor keys need 6
  // * (8 + 4) = 72 bytes beyond the node. destroy repeats the calculation, so kind and length must
  // not change meanwhile.
  size_t keyWidth = kind == FUNCTOR_KEYS ? sizeof(uint32_t) : sizeof(uintptr_t);
  return sizeof(SearchNode) + length * (sizeof(Instruction*) + keyWidth);
}

CodeTree::SearchNode* CodeTree::SearchNode::create(SearchNodeKind kind, size_t length) {
  SearchNode* node = static_cast<SearchNode*>(PoolAllocator::allocateSized(blockSize(kind, length)));
  node->head = Instruction::searchNodeHead();
  node->kind = kind;
  node->length = length;
  for (size_t i = 0; i < length; i++) {
    node->targets()[i] = nullptr;
  }
  return node;
}

void CodeTree::SearchNode::destroy() { PoolAllocator::releaseSized(this, blockSize(kind, length)); }

bool CodeTree::SearchNode::hasTarget() {
  for (size_t i = 0; i < length; i++) {
    if (targets()[i]) {
      return true;
    }
  }
  return false;
}

// ----------------------------------------------------------- LiteralEndRecord

namespace {

unsigned* newNumbers(unsigned n) {
  return n ? static_cast<unsigned*>(PoolAllocator::allocateSized(n * sizeof(unsigned))) : nullptr;
}

void releaseNumbers(unsigned* numbers, unsigned n) {
  if (numbers) {
    PoolAllocator::releaseSized(numbers, n * sizeof(unsigned));
  }
}

} // namespace

// Only globalNumbers is filled here; the sorted numbers and the permutation stay unset until
// finalize runs on the stored code.
CodeTree::LiteralEndRecord* CodeTree::LiteralEndRecord::create(const Stack<unsigned>& globals) {
  LiteralEndRecord* r = new LiteralEndRecord();
  unsigned n = static_cast<unsigned>(globals.size());
  r->registerCount = n;
  r->globalNumbers = newNumbers(n);
  r->sortedNumbers = newNumbers(n);
  r->permutation = newNumbers(n);
  for (unsigned i = 0; i < n; i++) {
    r->globalNumbers[i] = globals[i];
  }
  return r;
}

void CodeTree::LiteralEndRecord::destroy() {
  size_t matchBytes = (registerCount + 1) * sizeof(uintptr_t);
  // Goes by capacity and not by matchCount, because vectors beyond the count are kept for reuse.
  // Slots fill from the front, so the first null ends the list.
  for (size_t k = 0; k < matchCapacity && matches[k]; k++) {
    PoolAllocator::releaseSized(matches[k], matchBytes);
  }
  if (matches) {
    PoolAllocator::releaseSized(matches, matchCapacity * sizeof(uintptr_t*));
  }
  releaseNumbers(globalNumbers, registerCount);
  releaseNumbers(sortedNumbers, registerCount);
  releaseNumbers(permutation, registerCount);
  matches = nullptr;
  matchCapacity = 0;
  globalNumbers = sortedNumbers = permutation = nullptr;
}

void CodeTree::LiteralEndRecord::finalize(LiteralEndRecord* predecessor) {
  previous = predecessor;
  depth = predecessor ? predecessor->depth + 1 : 0;

  struct Pair {
    unsigned global;
    unsigned reg;
  };
  static Lib::DArray<Pair> pairs(8);
  if (registerCount > pairs.size()) {
    pairs.ensure(registerCount);
  }
  // Global numbers 5, 2, 9 of registers 0, 1, 2 give sortedNumbers 2, 5, 9 and permutation 1, 0,
  // 2, the place of each register in the sorted order.
  for (unsigned r = 0; r < registerCount; r++) {
    pairs[r] = Pair{globalNumbers[r], r};
  }
  Lib::randomizedQuicksort(pairs.begin(), registerCount,
                           [](const Pair& a, const Pair& b) { return a.global < b.global; });
  for (unsigned k = 0; k < registerCount; k++) {
    sortedNumbers[k] = pairs[k].global;
    permutation[pairs[k].reg] = k;
  }
}

// Literal ends may be merged only if their registers stand for the same global variables in the
// same order, since these numbers relate the bindings of different literals.
bool CodeTree::LiteralEndRecord::equals(const LiteralEndRecord& other) const {
  if (registerCount != other.registerCount) {
    return false;
  }
  for (unsigned i = 0; i < registerCount; i++) {
    if (globalNumbers[i] != other.globalNumbers[i]) {
      return false;
    }
  }
  return true;
}

uintptr_t* CodeTree::LiteralEndRecord::addNewMatch() {
  if (matchCount == matchCapacity) {
    size_t capacity = matchCount < 2 ? 4 : 2 * static_cast<size_t>(matchCount);
    uintptr_t** grown = static_cast<uintptr_t**>(PoolAllocator::allocateSized(capacity * sizeof(uintptr_t*)));
    for (size_t k = 0; k < capacity; k++) {
      grown[k] = k < matchCapacity ? matches[k] : nullptr;
    }
    if (matches) {
      PoolAllocator::releaseSized(matches, matchCapacity * sizeof(uintptr_t*));
    }
    matches = grown;
    matchCapacity = capacity;
  }
  uintptr_t*& slot = matches[matchCount++];
  if (!slot) {
    slot = static_cast<uintptr_t*>(PoolAllocator::allocateSized((registerCount + 1) * sizeof(uintptr_t)));
  }
  return slot;
}

// ------------------------------------------------------------------- CodeTree

CodeTree::CodeTree(bool isClauseTree)
    : _isClauseTree(isClauseTree), _matchStamp(0), _maxRegisterCount(1), _root(nullptr) {}

CodeTree::~CodeTree() { destroyCode(nullptr); }

namespace {

// Code waiting to be released, chained through the alternative word of its
// first instruction (a search node's head), so that releasing takes no
// memory whatever the size of the tree (it runs in teardowns after the
// system refused memory). Joining moves that word's own target, the start
// of a chain along the same word, into the chain first.
class ReleaseChain {
public:
  using Instruction = CodeTree::Instruction;

  bool isEmpty() const { return _first == nullptr; }

  void add(Instruction* code) {
    while (code) {
      Instruction* next = code->alternative;
      code->alternative = _first;
      _first = code;
      code = next;
    }
  }

  Instruction* take() {
    Instruction* code = _first;
    _first = code->alternative;
    // destroyCode adds the alternative of each instruction in the block, the first included;
    // without this reset it would add the waiting chain a second time.
    code->alternative = nullptr;
    return code;
  }

private:
  Instruction* _first = nullptr;
};

} // namespace

// Takes one piece at a time and queues whatever hangs from it before freeing it. A search node's
// own alternative needs no extra step, as add has already queued it. Leaf data goes to the
// callback only if one is given.
void CodeTree::destroyCode(void (*releaseLeafData)(void*)) {
  ReleaseChain chain;
  chain.add(_root);
  while (!chain.isEmpty()) {
    Instruction* x = chain.take();
    if (x->isSearchNode()) {
      SearchNode* node = x->searchNode();
      for (size_t i = 0; i < node->length; i++) {
        chain.add(node->targets()[i]);
      }
      node->destroy();
      continue;
    }
    size_t n = CodeBlock::length(x);
    for (size_t i = 0; i < n; i++) {
      chain.add(x[i].alternative);
      if (x[i].isLeaf() && releaseLeafData) {
        releaseLeafData(x[i].leafData());
      }
    }
    CodeBlock::release(x, true);
  }
  _root = nullptr;
}

void CodeTree::nextQueryStamp() {
  _matchStamp++;
  // After a wrap, stamps still held by old records could count as current again.
  if (_matchStamp == 0) {
    throw Lib::NotImplementedException("Indexing/CodeTree", 1327);
  }
}

// Emits one test or bind per subterm, after the test of the head. p(X, f(Y), X) gives the test of
// p, a bind of register 0, the test of f, a bind of register 1 and a test of register 0; in a
// clause a literal end follows.
void CodeTree::compileTerm(Term* t, Stack<Instruction>& code, CompileContext& context, bool literalOfClause) {
  static Stack<unsigned> globals(8);
  globals.reset();
  context.resetTerm();

  unsigned head = t->isLiteral() ? static_cast<Literal*>(t)->header() : t->functor();
  code.push(Instruction::functorTest(head));

  Kernel::SubtermIterator subterms(t);
  while (subterms.hasNext()) {
    TermList s = subterms.next();
    if (!s.isVar()) {
      code.push(Instruction::functorTest(s.term()->functor()));
      continue;
    }
    unsigned* reg;
    if (!context.registers.getValuePtr(s.var(), reg)) {
      code.push(Instruction::registerTest(*reg));
      continue;
    }
    *reg = context.nextRegister++;
    code.push(Instruction::registerBind(*reg));
    // Registers restart with each literal, but global numbers run through the clause: in p(X) |
    // q(Y, X), registers 0 and 1 of q stand for the global numbers 1 and 0.
    if (literalOfClause) {
      unsigned* global;
      if (context.globals.getValuePtr(s.var(), global)) {
        *global = context.nextGlobal++;
      }
      globals.push(*global);
    }
  }

  if (literalOfClause) {
    code.push(Instruction::literalEnd(LiteralEndRecord::create(globals)));
  }
}

void CodeTree::noteRegisterCount(const CompileContext& context, bool skip) {
  if (skip) {
    return;
  }
  // After a clause, nextRegister covers only the last literal, while nextGlobal counts the
  // variables of the whole clause and so covers each of its literals.
  unsigned needed = context.nextRegister > context.nextGlobal ? context.nextRegister : context.nextGlobal;
  if (needed > _maxRegisterCount) {
    _maxRegisterCount = needed;
  }
}

void CodeTree::finalizeRecords(Instruction* first, size_t n, LiteralEndRecord* predecessor) {
  for (size_t i = 0; i < n; i++) {
    if (first[i].isLiteralEnd()) {
      LiteralEndRecord* r = first[i].literalEndRecord();
      r->finalize(predecessor);
      predecessor = r;
    }
  }
}

void CodeTree::mergeCode(Stack<Instruction>& code) {
  size_t n = code.size();
  if (!_root) {
    _root = CodeBlock::create(code.begin(), n);
    finalizeRecords(_root, n, nullptr);
    code.reset();
    return;
  }

  // position: the instruction at which the chain now being walked starts.
  Instruction* position = _root;
  Instruction* t = _root;
  size_t i = 0;
  LiteralEndRecord* lastMatched = nullptr;
  unsigned functorTests = 0;
  unsigned groundTests = 0;
  Instruction** attachment;
  for (;;) {
    const Instruction& c = code[i];
    if (t->isSearchNode() && t->searchNode()->fits(c)) {
      // The slot's chain may begin with another key, so c is not used up here: it is compared
      // again with the target's own first instruction.
      SearchNode* node = t->searchNode();
      Instruction*& target = node->targets()[node->findSlot(SearchNode::keyOf(c))];
      if (!target) {
        attachment = &target;
        break;
      }
      t = position = target;
      functorTests = groundTests = 0;
      continue;
    }
    if (t->sameAs(c)) {
      if (c.isLiteralEnd()) {
        lastMatched = t->literalEndRecord();
      }
      // A matched instruction is never a block's last (a LEAF matches
      // nothing), so its successor is in the same block.
      i++;
      t = position = t + 1;
      functorTests = groundTests = 0;
      continue;
    }
    // The head of the chain is not counted because it stays outside the search node. The sixth
    // functor test or the fourth ground term test behind it triggers the build, after which the
    // chain is walked again from the head, since its links have changed.
    if (t != position) {
      if (t->isFunctorTest()) {
        functorTests++;
      } else if (t->isGroundTermTest()) {
        groundTests++;
      }
    }
    if (functorTests > 5 || groundTests > 3) {
      buildSearchNode(position, functorTests > 5 ? FUNCTOR_KEYS : GROUND_TERM_KEYS);
      t = position;
      functorTests = groundTests = 0;
      continue;
    }
    if (!t->alternative) {
      attachment = &t->alternative;
      break;
    }
    t = t->alternative;
  }

  // The final LEAF matches nothing, so i is below n and the block holds at least that leaf.
  Instruction* block = CodeBlock::create(code.begin() + i, n - i);
  *attachment = block;
  finalizeRecords(block, n - i, lastMatched);
  // The matched part is already in the tree with its own records, so those compiled for it are
  // freed; the records from i on now belong to the block.
  for (size_t k = 0; k < i; k++) {
    if (code[k].isLiteralEnd()) {
      LiteralEndRecord* duplicate = code[k].literalEndRecord();
      duplicate->destroy();
      delete duplicate;
    }
  }
  code.reset();
}

// Sorts what hangs behind head into keyed instructions and others. The result is head, then the
// new node, then the others, linked from the last collected to the first. head itself stays in
// place, so whatever points to it remains valid.
void CodeTree::buildSearchNode(Instruction* head, SearchNodeKind kind) {
  static Stack<Instruction*> todo(8);
  static Stack<Instruction*> keyed(8);
  static Stack<Instruction*> others(8);
  todo.reset();
  keyed.reset();
  others.reset();

  todo.push(head->alternative);
  while (todo.isNonEmpty()) {
    Instruction* x = todo.pop();
    // Queued before x is handled, since a dissolved node is destroyed below and a keyed
    // instruction loses its alternative.
    if (x->alternative) {
      todo.push(x->alternative);
    }
    if (kind == FUNCTOR_KEYS ? x->isFunctorTest() : x->isGroundTermTest()) {
      keyed.push(x);
    } else if (x->isSearchNode() && x->searchNode()->kind == kind) {
      SearchNode* dissolved = x->searchNode();
      for (size_t s = 0; s < dissolved->length; s++) {
        if (dissolved->targets()[s]) {
          todo.push(dissolved->targets()[s]);
        }
      }
      dissolved->destroy();
    } else {
      others.push(x);
    }
  }

  Lib::randomizedQuicksort(keyed.begin(), keyed.size(), [](Instruction* a, Instruction* b) {
    return SearchNode::keyOf(*a) < SearchNode::keyOf(*b);
  });
  SearchNode* node = SearchNode::create(kind, keyed.size());
  for (size_t s = 0; s < keyed.size(); s++) {
    Instruction* target = keyed[s];
    if (kind == FUNCTOR_KEYS) {
      node->functorKeys()[s] = target->argument();
    } else {
      node->termKeys()[s] = SearchNode::keyOf(*target);
    }
    node->targets()[s] = target;
    target->alternative = nullptr;
  }

  head->alternative = &node->head;
  Instruction* link = &node->head;
  for (size_t k = others.size(); k-- > 0;) {
    link->alternative = others[k];
    link = others[k];
  }
  link->alternative = nullptr;
}

// -------------------------------------------------------------------- removal

void CodeTree::kill(Instruction* i) {
  if (i->isLiteralEnd()) {
    LiteralEndRecord* r = i->literalEndRecord();
    r->destroy();
    delete r;
  }
  // The record must be freed before this, as info holds its pointer. With info 0 the instruction
  // matches nothing, while its alternative stays reachable.
  i->info = 0;
}

// Works upwards from the emptied leaf x; the top of blockEntries is the first instruction of the
// block holding x. Each round either finds an instruction that must stay for its alternative and
// kills just that one, or releases the whole block and goes on in its parent.
void CodeTree::removeLeaf(Stack<Instruction*>& blockEntries, Instruction* x) {
  Instruction* b = blockEntries.pop();
  for (;;) {
    // An instruction with an alternative between x and the block's first:
    // its own continuation led only to the removed entry.
    for (Instruction* y = x; y != b; --y) {
      if (y->alternative) {
        kill(y);
        return;
      }
    }
    // Unlinking b would make its alternative, a search node, the root. The dead b stays in front
    // of it instead.
    if (blockEntries.isEmpty() && b->alternative && b->alternative->isSearchNode()) {
      kill(b);
      return;
    }

    // The whole block is garbage; unlink it (and any search node that it
    // leaves empty) from its parent. Only the address of what was unlinked
    // (and its key) is used once it is freed.
    Instruction* a = b->alternative;
    Instruction* unlinked = b;
    bool keyed = b->isFunctorTest() || b->isGroundTermTest();
    uintptr_t key = keyed ? SearchNode::keyOf(*b) : 0;
    CodeBlock::release(b, true);
    if (blockEntries.isEmpty()) {
      _root = a;
      return;
    }
    Instruction* p = blockEntries.pop();
    while (p->isSearchNode()) {
      SearchNode* node = p->searchNode();
      if (node->head.alternative == unlinked) {
        node->head.alternative = a;
        return;
      }
      Instruction** targets = node->targets();
      size_t slot = keyed ? node->findSlot(key) : 0;
      if (targets[slot] != unlinked) {
        // Code moved into a slot by an earlier removal need not carry the
        // slot's key.
        for (slot = 0; targets[slot] != unlinked; slot++) {
        }
      }
      targets[slot] = a;
      if (a || node->hasTarget()) {
        return;
      }
      // The node has no targets left and goes too. It becomes what was unlinked, with its
      // alternative as the replacement, and the key is dropped because the node has none. Its
      // parent may again be a search node, hence the loop.
      a = node->head.alternative;
      unlinked = p;
      keyed = false;
      node->destroy();
      if (blockEntries.isEmpty()) {
        _root = a;
        return;
      }
      p = blockEntries.pop();
    }

    size_t n = CodeBlock::length(p);
    Instruction* y = p;
    while (y->alternative != unlinked) {
      y++;
    }
    y->alternative = a;
    x = y;
    if (x->isLeaf()) {
      return;
    }
    // If nothing after x has an alternative or is a leaf, that part leads to no entry, as when its
    // own leaf was removed earlier. p is then handled like the block below it.
    for (Instruction* z = x + 1; z != p + n; z++) {
      if (z->alternative || z->isLeaf()) {
        return;
      }
    }
    b = p;
  }
}

// Walks the alternatives from start and pushes each one, as each begins another block or search
// node that removeLeaf must know. On failure the pushed entries are taken off, so the caller's
// path is as before.
bool CodeTree::removeLeafInChain(Instruction* start, void* data, Stack<Instruction*>& blockEntries) {
  size_t length = blockEntries.size();
  for (Instruction* z = start; z;) {
    if (z->isLeaf() && z->leafData() == data) {
      z->info = 0;
      removeLeaf(blockEntries, z);
      return true;
    }
    z = z->alternative;
    if (z) {
      blockEntries.push(z);
    }
  }
  while (blockEntries.size() > length) {
    blockEntries.pop();
  }
  return false;
}

} // namespace Indexing
