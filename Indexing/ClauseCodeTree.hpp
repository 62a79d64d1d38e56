#ifndef INDEXING_CLAUSE_CODE_TREE_HPP
#define INDEXING_CLAUSE_CODE_TREE_HPP

#include <cstddef>

#include "Indexing/CodeTree.hpp"
#include "Kernel/FlatTermArray.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// A code tree of whole clauses for forward subsumption and subsumption
// resolution. A clause compiles literal after literal, each literal's code
// followed by a LITERAL_END, and ends in a LEAF carrying the clause; heavy
// literals come first, and a clause follows code already in the tree where
// it can. A query runs one literal matcher per literal depth, records every
// match of a literal in its literal-end record, and settles which matches
// combine under one substitution at the leaves.
class ClauseCodeTree : public CodeTree {
public:
  // One form of a query literal: itself, its equality sides swapped, or
  // (for resolution) its complement.
  struct QueryItem {
    unsigned position;
    unsigned literalIndex;
    Kernel::FlatTermArray* flatTerm;
    bool complementary;
  };

  // A generalisation matcher for one literal depth. In list mode it does
  // not run the tree: each answer is popped from the list and becomes the
  // current instruction.
  class LiteralMatcher : public Matcher {
  public:
    USE_POOL_ALLOCATOR(LiteralMatcher)

    LiteralMatcher() : listMode(false), list(8) {}

    // From the class's free list, or new.
    static LiteralMatcher* take();
    static void giveBack(LiteralMatcher* m);

    void init(CodeTree* tree, Instruction* entry, Kernel::FlatTermArray* const* items, size_t itemCount) {
      Matcher::init(tree, entry, items, itemCount);
      listMode = false;
      list.reset();
    }
    // In list mode: pops the next answer.
    bool popList() {
      if (list.isEmpty()) {
        return false;
      }
      setInstruction(list.pop());
      return true;
    }
    LiteralEndRecord* record() const { return instruction()->literalEndRecord(); }

    bool listMode;
    Lib::Stack<Instruction*> list;
  };

  // One clause query in progress, from init to deinit. The matcher at
  // depth k looks for the k-th literal of stored clauses and rests on the
  // literal end it found while deeper matchers run.
  class ClauseSearch {
  public:
    USE_POOL_ALLOCATOR(ClauseSearch)

    ClauseSearch() : _items(8), _itemTerms(8), _matchers(8) {}
    ~ClauseSearch() { deinit(); }
    ClauseSearch(const ClauseSearch&) = delete;
    ClauseSearch& operator=(const ClauseSearch&) = delete;

    void init(ClauseCodeTree* tree, Kernel::Clause* query, bool resolution);
    // The next stored clause that subsumes the query, or with resolution
    // also one that subsumes it after resolvedLiteral (an index into the
    // query, else -1) is complemented; null when there is none.
    Kernel::Clause* next(int& resolvedLiteral);
    void deinit();

    // The parts of a query.
    void pushLiteralMatcher(Instruction* entry);
    // Next stop of the top matcher, recording matches in match mode.
    bool advance(LiteralMatcher* m);
    void recordMatch(LiteralMatcher* m);
    // Runs a matcher in match mode to exhaustion and keeps its stops in its
    // list: leaves first, then literal ends.
    bool drain(LiteralMatcher* m);
    bool compatible(const uintptr_t* u, const LiteralEndRecord* r, const uintptr_t* v,
                    const LiteralEndRecord* l) const;
    bool hasCompatibleMatch(const uintptr_t* u, const LiteralEndRecord* r, const LiteralEndRecord* l) const;
    // Drops the matches of r that have no compatible match in l.
    void pruneMatches(LiteralEndRecord* r, const LiteralEndRecord* l);
    // One compatible match per depth 0 .. s-1, pairwise compatible.
    bool findCompatibleMatches(unsigned s, int& resolvedLiteral);

  private:
    void addItem(unsigned literalIndex, Kernel::FlatTermArray* ft, bool complementary);
    bool visited(LiteralEndRecord* r) {
      r->prepare(_tree->matchStamp());
      return r->visited;
    }

    Kernel::Clause* _query = nullptr;
    ClauseCodeTree* _tree = nullptr;
    bool _resolution = false;
    int _complementaryDepth = -1;
    Lib::Stack<QueryItem> _items;
    // The items' flat terms, the matchers' view of the items.
    Lib::Stack<Kernel::FlatTermArray*> _itemTerms;
    Lib::Stack<LiteralMatcher*> _matchers;
  };

  // How much of one literal's code is present from an instruction.
  struct LiteralMeasure {
    size_t matched;
    size_t remaining;
    // The instruction after the literal's end when the whole literal is
    // present, else null.
    Instruction* next;
  };

  ClauseCodeTree();

  void insert(Kernel::Clause* c);
  // Throws Lib::InvalidOperationException when c is not stored.
  void remove(Kernel::Clause* c);

  // Puts literals[0 .. n) in compilation order: heaviest first, then
  // greedily literals whose code is already present.
  void chooseLiteralOrder(Kernel::Literal** literals, unsigned n);
  LiteralMeasure measureLiteral(Kernel::Literal* l, Instruction* from);

private:
  static void giveBackRemovalMatcher(RemovalMatcher* m);
};

} // namespace Indexing

#endif
