#ifndef INDEXING_TERM_SUBSTITUTION_TREE_HPP
#define INDEXING_TERM_SUBSTITUTION_TREE_HPP

#include "Indexing/QueryResults.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/TermIndexingStructure.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/SkipList.hpp"
#include "Lib/SmartPtr.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// (term, literal, clause) entries for the term indexes. A compound entry
// is stored normalised (its variables renumbered in order of first
// occurrence) in a substitution tree with one root per top function
// symbol; a constant's root is a leaf. Entries whose term is a bare
// variable are kept apart in a skip list in LDComparator order and are
// added to the answers of unification and generalisation queries only.
// Every entry keeps the term as it was given.
//
// Answers with substitutions relate the query (bank 0) and the entry
// (bank 1). The tree must not change while a result iterator over it is in
// use; a delivered substitution is valid until its iterator is advanced.
class TermSubstitutionTree : public TermIndexingStructure, public SubstitutionTree {
public:
  // One root slot per function symbol of the signature as it is now; later
  // symbols grow the root array when they are first met.
  TermSubstitutionTree();

  void insert(Kernel::TermList t, Kernel::Literal* lit, Kernel::Clause* cls) override;
  // The entry must have been inserted; a missing one raises
  // Lib::InvalidOperationException.
  void remove(Kernel::TermList t, Kernel::Literal* lit, Kernel::Clause* cls) override;

  TermQueryResultIterator getUnifications(Kernel::TermList t, bool retrieveSubstitutions) override;
  TermQueryResultIterator getGeneralizations(Kernel::TermList t, bool retrieveSubstitutions) override;
  TermQueryResultIterator getInstances(Kernel::TermList t, bool retrieveSubstitutions) override;
  bool generalizationExists(Kernel::TermList t) override;

  using RobSubstitutionSP = Lib::SmartPtr<Kernel::RobSubstitution>;

  // A leaf's entries.
  struct LeafToLDIteratorFn {
    LDIterator operator()(Leaf* leaf) const { return leaf->allEntries(); }
  };

  // An entry without a substitution.
  struct LDToTermQueryResultFn {
    TermQueryResult operator()(const LeafData& ld) const {
      return TermQueryResult(ld.term, ld.literal, ld.clause);
    }
  };

  // An entry with a new view of the query's shared substitution, query in
  // bank 0 and entry in bank 1.
  struct LDToTermQueryResultWithSubstFn {
    explicit LDToTermQueryResultWithSubstFn(RobSubstitutionSP subst) : subst(subst) {}
    TermQueryResult operator()(const LeafData& ld) const {
      return TermQueryResult(ld.term, ld.literal, ld.clause,
                             ResultSubstitution::wrapRobSubstitution(subst.ptr(), 0, 1));
    }
    RobSubstitutionSP subst;
  };

  // A tree retrieval answer as a query result.
  struct TermQueryResultFn {
    TermQueryResult operator()(const QueryResult& r) const {
      return TermQueryResult(r.first->term, r.first->literal, r.first->clause, r.second);
    }
  };

  // While an answer is offered, the query's substitution holds a unifier
  // of the query (bank 0) and the answer's term (bank 1); leaving the
  // answer resets it. It serves only answers that unify with the query
  // trivially (a variable on one side, or the same constant on both).
  class UnifyingContext {
  public:
    UnifyingContext(Kernel::TermList query, RobSubstitutionSP subst) : _query(query), _subst(subst) {}

    bool enter(const TermQueryResult& r) { return _subst->unify(_query, 0, r.term, 1); }
    void leave(const TermQueryResult&) { _subst->reset(); }

  private:
    Kernel::TermList _query;
    RobSubstitutionSP _subst;
  };

private:
  enum class QueryKind { UNIFICATIONS, GENERALIZATIONS, INSTANCES };

  using VariableEntries = Lib::SkipList<LeafData, LDComparator>;

  // Normalises a compound t and inserts or removes ld below t's root.
  void updateTree(Kernel::Term* t, LeafData ld, bool insert);
  // The root slot of t's function symbol, the root array grown to hold it.
  Node*& rootSlot(Kernel::Term* t) { return _nodes[t->functor()]; }

  // Entries as query results; with substitutions each one is offered
  // while unified with query.
  template <class EntryIterator>
  static TermQueryResultIterator entryResults(EntryIterator entries, Kernel::TermList query,
                                              bool retrieveSubstitutions);
  // The answers below the root of a compound query.
  TermQueryResultIterator treeResults(QueryKind kind, Kernel::Term* query, bool retrieveSubstitutions);
  // The variable entries as answers to query.
  TermQueryResultIterator variableEntryResults(Kernel::TermList query, bool retrieveSubstitutions);
  // Every entry, the tree's root by root, then the variable entries.
  TermQueryResultIterator allEntryResults(Kernel::TermList query, bool retrieveSubstitutions);
  // The answers of a compound query: the variable entries first when they
  // are wanted and there are any, then the tree's.
  TermQueryResultIterator compoundResults(QueryKind kind, Kernel::Term* query, bool withVariableEntries,
                                          bool retrieveSubstitutions);

  VariableEntries _variableEntries;
};

} // namespace Indexing

#endif
