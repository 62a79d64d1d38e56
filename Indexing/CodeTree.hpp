#ifndef INDEXING_CODE_TREE_HPP
#define INDEXING_CODE_TREE_HPP

#include <cstddef>
#include <cstdint>

#include "Kernel/FlatTermArray.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Term;
}

namespace Indexing {

// Stored terms (or whole clauses) as compiled matching programs that share
// their common prefixes.
//
// Every entry compiles to a straight sequence of instructions that succeeds
// on a flattened query exactly when the entry generalises it; the sequences
// of all entries are merged into one tree. An instruction whose successor
// differs between entries gets an alternative; long chains of functor (or
// ground-term) alternatives are replaced by a sorted search node.
//
// Invariants: the code reachable from the root is a tree (every block and
// search node is reached from exactly one place: the root, one alternative
// word or one search-node slot); every block ends in a LEAF or DEAD
// instruction and no other instruction of a block is a LEAF; a search node
// is never the root and is reached only as an alternative or slot target;
// the keys of a search node are strictly ascending; maxRegisterCount covers
// every register that stored code uses. Blocks, search nodes and
// literal-end records belong to the tree.
class CodeTree {
public:
  struct LiteralEndRecord;
  struct SearchNode;

  enum InstructionKind : unsigned {
    LEAF,
    DEAD,
    GROUND_TERM_TEST,
    LITERAL_END,
    FUNCTOR_TEST,
    REGISTER_BIND,
    REGISTER_TEST,
    SEARCH_NODE
  };

  enum SearchNodeKind : unsigned { FUNCTOR_KEYS = 0, GROUND_TERM_KEYS = 1 };

  // Two words: info and alternative. The low 2 bits of info are a tag:
  //   0  LEAF (the entry's data address) or DEAD (the word 0)
  //   1  GROUND_TERM_TEST, the address of a shared ground term
  //   2  LITERAL_END, the address of its LiteralEndRecord
  //   3  bits 2-3 a kind (functor test, register bind, register test,
  //      search-node head), bits 4-31 an argument; only the low 32 bits
  //      are ever read.
  // The alternative is the first instruction of another block, a search
  // node's head, or null; it is tried after everything reachable through
  // the instruction itself.
  struct Instruction {
    static constexpr unsigned ARGUMENT_BITS = 28;

    uintptr_t info;
    Instruction* alternative;

    static Instruction functorTest(unsigned functor) { return coded(0, functor); }
    static Instruction registerBind(unsigned reg) { return coded(1, reg); }
    static Instruction registerTest(unsigned reg) { return coded(2, reg); }
    static Instruction searchNodeHead() { return coded(3, 0); }
    static Instruction groundTermTest(Kernel::Term* t) { return tagged(reinterpret_cast<uintptr_t>(t), 1); }
    static Instruction literalEnd(LiteralEndRecord* r) { return tagged(reinterpret_cast<uintptr_t>(r), 2); }
    static Instruction leaf(void* data) { return tagged(reinterpret_cast<uintptr_t>(data), 0); }

    unsigned tag() const { return static_cast<unsigned>(info & 3); }
    // The matchers dispatch on this for every instruction they run, so it
    // is one table look-up on the low four bits (tag and, for tag 3, the
    // kind bits; for the other tags bits 2-3 are address bits and the
    // table repeats) plus the test that tells DEAD from LEAF.
    InstructionKind kind() const { return info == 0 ? DEAD : KINDS_BY_LOW_BITS[info & 0xf]; }
    bool isLeaf() const { return tag() == 0 && info != 0; }
    bool isDead() const { return info == 0; }
    bool isLiteralEnd() const { return tag() == 2; }
    bool isGroundTermTest() const { return tag() == 1; }
    bool isFunctorTest() const { return (low() & 0xf) == 3; }
    bool isSearchNode() const { return (low() & 0xf) == 0xf; }
    // The argument of a tag-3 instruction.
    unsigned argument() const { return low() >> 4; }

    void* leafData() const { return reinterpret_cast<void*>(info); }
    Kernel::Term* groundTerm() const { return reinterpret_cast<Kernel::Term*>(info & ~uintptr_t(3)); }
    LiteralEndRecord* literalEndRecord() const {
      return reinterpret_cast<LiteralEndRecord*>(info & ~uintptr_t(3));
    }
    SearchNode* searchNode() { return reinterpret_cast<SearchNode*>(this); }

    // The same instruction for merging and for walking existing code: same
    // tag; tag 3: same kind and argument; literal ends: equal records;
    // ground tests: the same term. A LEAF never equals anything, so an
    // entry stored twice gets two leaves.
    bool sameAs(const Instruction& other) const;

  private:
    static constexpr InstructionKind KINDS_BY_LOW_BITS[16] = {
        LEAF, GROUND_TERM_TEST, LITERAL_END, FUNCTOR_TEST,  //
        LEAF, GROUND_TERM_TEST, LITERAL_END, REGISTER_BIND, //
        LEAF, GROUND_TERM_TEST, LITERAL_END, REGISTER_TEST, //
        LEAF, GROUND_TERM_TEST, LITERAL_END, SEARCH_NODE};

    uint32_t low() const { return static_cast<uint32_t>(info); }
    static Instruction coded(unsigned kind, unsigned argument) {
      return Instruction{static_cast<uintptr_t>((uint32_t(argument) << 4) | (kind << 2) | 3u), nullptr};
    }
    static Instruction tagged(uintptr_t address, unsigned tag) { return Instruction{address | tag, nullptr}; }
  };

  // A run of instructions in one pool block, preceded by its count. A block
  // is known by the address of its first instruction.
  struct CodeBlock {
    // A block holding copies of code[0 .. n).
    static Instruction* create(const Instruction* code, size_t n);
    static size_t length(const Instruction* first) { return reinterpret_cast<const size_t*>(first)[-1]; }
    static Instruction* last(Instruction* first) { return first + length(first) - 1; }
    // Frees the block; with destroyRecords also the records of its literal
    // ends.
    static void release(Instruction* first, bool destroyRecords);
  };

  // A sorted switch over the functors (or ground-term addresses) of the
  // query entry at one position. One pool block: this header, the targets,
  // the keys (32-bit functors or term addresses).
  // Invariants: keys ascending and distinct; a target is the first
  // instruction of a block, another search node, or null after removal.
  struct SearchNode {
    Instruction head;
    unsigned kind;
    size_t length;

    static SearchNode* create(SearchNodeKind kind, size_t length);
    void destroy();

    Instruction** targets() { return reinterpret_cast<Instruction**>(this + 1); }
    uint32_t* functorKeys() { return reinterpret_cast<uint32_t*>(targets() + length); }
    uintptr_t* termKeys() { return reinterpret_cast<uintptr_t*>(targets() + length); }
    uintptr_t key(size_t slot) { return kind == FUNCTOR_KEYS ? functorKeys()[slot] : termKeys()[slot]; }

    // The slot of a key by the shared binary search: a present key gives
    // its own slot, an absent one a neighbouring slot that depends only on
    // the keys. Inline: the matchers look up a slot at every search node
    // they pass.
    size_t findSlot(uintptr_t key) {
      return kind == FUNCTOR_KEYS ? binarySlot(functorKeys(), length, key) : binarySlot(termKeys(), length, key);
    }
    // The target for the query entry at position i (null for a variable).
    Instruction* targetFor(const Kernel::FlatTermArray& ft, size_t i) {
      const Kernel::FlatTermArray::Entry& e = ft[i];
      if (e.kind() == Kernel::FlatTermArray::VARIABLE) {
        return nullptr;
      }
      uintptr_t key = kind == FUNCTOR_KEYS ? e.value() : reinterpret_cast<uintptr_t>(ft[i + 1].term());
      return targets()[findSlot(key)];
    }
    // Whether an instruction can be keyed by a node of this kind, and its
    // key.
    bool fits(const Instruction& i) const {
      return kind == FUNCTOR_KEYS ? i.isFunctorTest() : i.isGroundTermTest();
    }
    static uintptr_t keyOf(const Instruction& i) {
      return i.isFunctorTest() ? i.argument() : reinterpret_cast<uintptr_t>(i.groundTerm());
    }
    bool hasTarget();

  private:
    static size_t blockSize(unsigned kind, size_t length);

    // The binary search of findSlot over n >= 1 ascending keys.
    template <typename Key>
    static size_t binarySlot(const Key* keys, size_t n, uintptr_t key) {
      size_t lo = 0;
      size_t hi = n - 1;
      while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (key < keys[mid]) {
          if (mid <= lo) {
            break;
          }
          hi = mid;
        } else if (key == keys[mid]) {
          return mid;
        } else {
          lo = mid + 1;
        }
      }
      return lo;
    }
  };

  // The data of one LITERAL_END of a clause tree: the variables its
  // registers hold (clause-wide global numbers), and per-query state of
  // the clause search, valid while stamp equals the tree's matchStamp.
  // A match record holds registerCount + 1 words: the query item's
  // position, then the register contents in ascending order of their
  // global numbers (register r at 1 + permutation[r]). Match records are
  // made when first needed and kept for later queries; the slots of the
  // match array beyond the last record made are null.
  struct LiteralEndRecord {
    USE_POOL_ALLOCATOR(LiteralEndRecord)

    unsigned depth = 0;
    LiteralEndRecord* previous = nullptr;
    unsigned registerCount = 0;
    unsigned* globalNumbers = nullptr;
    unsigned* sortedNumbers = nullptr;
    unsigned* permutation = nullptr;

    unsigned stamp = 0;
    unsigned matchCount = 0;
    bool visited = false;
    bool finished = false;
    bool firstMatchComplementary = false;
    size_t matchCapacity = 0;
    uintptr_t** matches = nullptr;

    // A record for registers holding the given global numbers.
    static LiteralEndRecord* create(const Lib::Stack<unsigned>& globals);
    // Frees the arrays and match records; the caller frees the record.
    void destroy();
    // Depth and predecessor; sorted numbers and permutation.
    void finalize(LiteralEndRecord* predecessor);
    bool equals(const LiteralEndRecord& other) const;

    // Resets the per-query state unless it already belongs to stamp.
    void prepare(unsigned currentStamp) {
      if (stamp != currentStamp) {
        stamp = currentStamp;
        matchCount = 0;
        visited = false;
        finished = false;
        firstMatchComplementary = false;
      }
    }
    // The slots of a new last match record. Inline while the record is
    // there already: the clause search adds a match at every literal end
    // it reaches.
    uintptr_t* addMatch() {
      if (matchCount < matchCapacity && matches[matchCount]) {
        return matches[matchCount++];
      }
      return addNewMatch();
    }
    // Removes match k; the last one takes its place.
    void removeMatch(size_t k) {
      matchCount--;
      uintptr_t* removed = matches[k];
      matches[k] = matches[matchCount];
      matches[matchCount] = removed;
    }

  private:
    // addMatch when the array is full or the slot has no record yet.
    uintptr_t* addNewMatch();
  };

  // State of compilation: registers per term, global numbers per clause.
  struct CompileContext {
    unsigned nextRegister = 0;
    unsigned nextGlobal = 0;
    Lib::DHMap<unsigned, unsigned> registers;
    Lib::DHMap<unsigned, unsigned> globals;

    void resetTerm() {
      nextRegister = 0;
      registers.reset();
    }
    void reset() {
      resetTerm();
      nextGlobal = 0;
      globals.reset();
    }
  };

  // The walk both matchers make: a depth-first run from an entry
  // instruction over one flat term at a time, with a backtrack stack of
  // saved alternatives (records with at least a position and an
  // instruction). With query items it tries each item in turn from the
  // entry; without, it runs on the one flat term given to startOn. The
  // matcher deriving from it supplies run() (the instruction loop) and two
  // hooks, itemStarted() and resumed(record), called when a new item is
  // begun and when a saved alternative is taken up. Everything here is
  // inline and bound at compile time, so that the loops of the matchers
  // pay nothing for sharing it.
  template <typename Derived, typename Register, typename BacktrackRecord>
  class Walk {
  public:
    Walk() : _backtrack(8) {}
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Starts on the current item.
    void start() {
      if (_itemIndex < _itemCount) {
        derived().itemStarted();
        _op = _entry;
        _tp = 0;
        _ft = _items[_itemIndex];
      }
    }
    // Starts on one flat term (no items).
    void startOn(Kernel::FlatTermArray* ft) {
      _op = _entry;
      _tp = 0;
      _ft = ft;
    }
    // The next stop; false once the walk is over (and from then on).
    bool next() {
      if (_firstCall) {
        _firstCall = false;
        _hasMore = _op && _ft && derived().run();
      } else if (_hasMore) {
        _hasMore = backtrack() && derived().run();
      }
      return _hasMore;
    }
    Instruction* instruction() const { return _op; }
    // Ends a walk that has not begun: next() is false from now on.
    void finish() {
      _firstCall = false;
      _hasMore = false;
    }
    // Whether next() (or finish) has been called since the walk was set up.
    bool begun() const { return !_firstCall; }
    CodeTree* tree() const { return _tree; }
    size_t backtrackCapacity() const { return _backtrack.capacity(); }

  protected:
    ~Walk() = default;

    void initWalk(CodeTree* tree, Instruction* entry, Kernel::FlatTermArray* const* items, size_t itemCount) {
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
    // Takes up the last saved alternative, or else the next item; false
    // when neither is left.
    bool backtrack() {
      if (_backtrack.isNonEmpty()) {
        const BacktrackRecord b = _backtrack.pop();
        derived().resumed(b);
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

    // The tests both matchers make alike; tp moves past what they read.
    // A functor entry is equal as a word to the one made from its kind and
    // value, so kind and functor are compared at once.
    static bool functorTest(const Instruction* op, const Kernel::FlatTermArray& ft, size_t& tp) {
      bool ok = ft[tp] == Kernel::FlatTermArray::Entry(Kernel::FlatTermArray::FUNCTOR, op->argument());
      tp += 3;
      return ok;
    }
    static bool groundTermTest(const Instruction* op, const Kernel::FlatTermArray& ft, size_t& tp) {
      const Kernel::FlatTermArray::Entry& e = ft[tp];
      bool ok = e.kind() != Kernel::FlatTermArray::VARIABLE && ft[tp + 1].term() == op->groundTerm();
      if (ok) {
        tp += ft[tp + 2].value();
      }
      return ok;
    }

    Instruction* _op = nullptr;
    size_t _tp = 0;
    Kernel::FlatTermArray* _ft = nullptr;
    Lib::DArray<Register> _registers;
    bool _firstCall = true;
    bool _hasMore = false;
    Lib::Stack<BacktrackRecord> _backtrack;
    Instruction* _entry = nullptr;
    CodeTree* _tree = nullptr;
    Kernel::FlatTermArray* const* _items = nullptr;
    size_t _itemCount = 0;
    size_t _itemIndex = 0;

  private:
    Derived& derived() { return static_cast<Derived&>(*this); }
  };

  // A saved alternative of the generalisation matcher.
  struct MatcherBacktrack {
    size_t position;
    Instruction* instruction;
  };

  // The generalisation matcher: the walk over registers holding query
  // subterms. It stops at every LITERAL_END and at every LEAF reached with
  // item 0, and rests on the instruction it stopped at.
  class Matcher : public Walk<Matcher, Kernel::TermList, MatcherBacktrack> {
  public:
    USE_POOL_ALLOCATOR(Matcher)

    Matcher() = default;

    void init(CodeTree* tree, Instruction* entry, Kernel::FlatTermArray* const* items = nullptr,
              size_t itemCount = 0) {
      initWalk(tree, entry, items, itemCount);
    }

    void setInstruction(Instruction* op) { _op = op; }
    size_t itemIndex() const { return _itemIndex; }
    Kernel::FlatTermArray* flatTerm() const { return _ft; }
    Kernel::TermList* registers() { return _registers.begin(); }
    const Kernel::TermList& reg(unsigned i) const { return _registers[i]; }

  private:
    friend class Walk<Matcher, Kernel::TermList, MatcherBacktrack>;
    bool run();
    void itemStarted() {}
    void resumed(const MatcherBacktrack&) {}
  };

  // A saved alternative of the removal matcher, with the length of the
  // block-entry stack when it was saved.
  struct RemovalBacktrack {
    size_t position;
    Instruction* instruction;
    size_t entryLength;
  };

  // Finds the code of one stored entry again: the same walk with an
  // exactness test (register binds and tests only on query variables, the
  // registers holding variable numbers), recording on the block-entry
  // stack the first instruction of every block (and search node) entered
  // on the way, innermost last. It stops at every LITERAL_END and, in a
  // term tree, every LEAF.
  class RemovalMatcher : public Walk<RemovalMatcher, unsigned, RemovalBacktrack> {
  public:
    USE_POOL_ALLOCATOR(RemovalMatcher)

    RemovalMatcher() = default;

    void init(Instruction* entry, Kernel::FlatTermArray* const* items, size_t itemCount, CodeTree* tree,
              Lib::Stack<Instruction*>* blockEntries);

  private:
    friend class Walk<RemovalMatcher, unsigned, RemovalBacktrack>;
    bool run();
    // A new item begins in the block-entry state the walk started with.
    void itemStarted() { cutEntries(_initialEntryLength); }
    // An alternative is taken up in the state it was saved in, plus its
    // own block.
    void resumed(const RemovalBacktrack& b) {
      cutEntries(b.entryLength);
      _blockEntries->push(b.instruction);
    }
    void cutEntries(size_t length) {
      while (_blockEntries->size() > length) {
        _blockEntries->pop();
      }
    }

    bool _isClauseTree = false;
    Lib::Stack<Instruction*>* _blockEntries = nullptr;
    size_t _initialEntryLength = 0;
  };

  CodeTree(const CodeTree&) = delete;
  CodeTree& operator=(const CodeTree&) = delete;

  bool isEmpty() const { return _root == nullptr; }
  Instruction* root() const { return _root; }
  bool isClauseTree() const { return _isClauseTree; }
  unsigned matchStamp() const { return _matchStamp; }
  unsigned maxRegisterCount() const { return _maxRegisterCount; }

  // Appends the code of t (a term or literal) to code. With literalOfClause
  // the variables also get clause-wide global numbers and a LITERAL_END
  // follows.
  static void compileTerm(Kernel::Term* t, Lib::Stack<Instruction>& code, CompileContext& context,
                          bool literalOfClause);
  void noteRegisterCount(const CompileContext& context, bool skip);
  // Merges a complete sequence ending in a LEAF and empties the stack.
  void mergeCode(Lib::Stack<Instruction>& code);
  // Replaces the alternatives of head (its chain) by a search node of the
  // given kind followed by the instructions that do not fit it.
  void buildSearchNode(Instruction* head, SearchNodeKind kind);
  // Raises matchStamp; a wrap is an error.
  void nextQueryStamp();

  // Takes out the code that only the removed entry used. x is in the
  // innermost block on blockEntries (normally its leaf, already DEAD).
  void removeLeaf(Lib::Stack<Instruction*>& blockEntries, Instruction* x);
  // Looks along the chain from start for the LEAF carrying data and removes
  // it; false (entries cut back) when the chain has none.
  bool removeLeafInChain(Instruction* start, void* data, Lib::Stack<Instruction*>& blockEntries);

protected:
  explicit CodeTree(bool isClauseTree);
  ~CodeTree();

  // Frees all code; releaseLeafData is called with the data of every live
  // leaf first (when given).
  void destroyCode(void (*releaseLeafData)(void*));

private:
  // Makes an instruction DEAD, freeing the record of a literal end.
  static void kill(Instruction* i);
  static void finalizeRecords(Instruction* first, size_t n, LiteralEndRecord* predecessor);

  bool _isClauseTree;
  unsigned _matchStamp;
  unsigned _maxRegisterCount;
  Instruction* _root;
};

} // namespace Indexing

#endif
