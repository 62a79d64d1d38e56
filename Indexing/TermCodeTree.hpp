#ifndef INDEXING_TERM_CODE_TREE_HPP
#define INDEXING_TERM_CODE_TREE_HPP

#include "Indexing/CodeTree.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// A code tree of terms, each with the literal and clause it comes from,
// answering which stored terms generalise a query term. Every stored
// term's code ends in a LEAF carrying its TermEntry; there are no literal
// ends. The tree owns its entries from insertion to removal.
//
// The stamp is raised by every insertion and removal, so that a stamp
// names one content of the tree. A query on a shared term that found
// nothing is remembered with the stamp (see TermCodeTree.cpp); while the
// stamp is the same, the walk of the same query is left out, since it
// would find nothing again.
class TermCodeTree : public CodeTree {
public:
  struct TermEntry {
    USE_POOL_ALLOCATOR(TermEntry)

    TermEntry(Kernel::TermList t, Kernel::Literal* l, Kernel::Clause* c) : term(t), literal(l), clause(c) {}

    Kernel::TermList term;
    Kernel::Literal* literal;
    Kernel::Clause* clause;
  };

  TermCodeTree();
  ~TermCodeTree();

  // Stores the entry; the tree takes ownership.
  void insert(TermEntry* entry);
  // Frees the stored entry with exactly these three values and prunes its
  // code; throws Lib::InvalidOperationException when there is none.
  void remove(Kernel::TermList t, Kernel::Literal* literal, Kernel::Clause* clause);

  // Generalisation matching through a matcher owned by the caller; the tree
  // must not change between start and stop. The flat query is made in any
  // case, even when the walk is left out.
  void startMatching(Matcher& matcher, Kernel::TermList query);
  // The next stored entry that generalises the query, or null.
  static TermEntry* nextMatch(Matcher& matcher);
  // Frees the flattened query.
  static void stopMatching(Matcher& matcher);

private:
  static void releaseEntry(void* entry);
  // The query of a matcher whose walk ended without a match.
  static void noteFailure(const Matcher& matcher);
};

} // namespace Indexing

#endif
