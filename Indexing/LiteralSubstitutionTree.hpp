#ifndef INDEXING_LITERAL_SUBSTITUTION_TREE_HPP
#define INDEXING_LITERAL_SUBSTITUTION_TREE_HPP

#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/QueryResults.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/SmartPtr.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// (literal, clause) pairs in a substitution tree with one root per literal
// header (2 * predicate + polarity). A literal is stored normalised (its
// variables renumbered in order of first occurrence), so that literals that
// differ only in the names of their variables share one leaf; the entry
// keeps the literal as it was given. A predicate of arity 0 has a leaf as
// its root.
//
// Queries select the root of the query's header, or of the complementary
// one, and compare argument lists only. For the commutative equality
// predicate the one-way and unification queries also retrieve with the
// query's arguments swapped, so an entry that matches both ways is answered
// twice. Variants of an equality are looked up under both orders of its
// sides.
//
// The tree must not change while a result iterator over it is in use; a
// delivered substitution is valid until its iterator is advanced.
class LiteralSubstitutionTree : public LiteralIndexingStructure, public SubstitutionTree {
public:
  // Two root slots per predicate of the signature as it is now; later
  // predicates grow the root array when they are first met.
  LiteralSubstitutionTree();

  void insert(Kernel::Literal* lit, Kernel::Clause* cl) override;
  // The pair must have been inserted.
  void remove(Kernel::Literal* lit, Kernel::Clause* cl) override;

  // Every entry, root by root in key order, without substitutions.
  SLQueryResultIterator getAll() override;
  SLQueryResultIterator getUnifications(Kernel::Literal* lit, bool complementary,
                                        bool retrieveSubstitutions) override;
  SLQueryResultIterator getGeneralizations(Kernel::Literal* lit, bool complementary,
                                           bool retrieveSubstitutions) override;
  // With substitutions each answer carries a match of lit (bank 0) onto
  // the answer (bank 1), taken back when the iterator moves on.
  SLQueryResultIterator getInstances(Kernel::Literal* lit, bool complementary,
                                     bool retrieveSubstitutions) override;
  // The entries equal to lit up to a renaming of variables. With
  // substitutions each answer carries a unifier of lit (bank 0) and the
  // answer (bank 1), taken back when the iterator moves on.
  SLQueryResultIterator getVariants(Kernel::Literal* lit, bool complementary,
                                    bool retrieveSubstitutions) override;

  // A leaf's entries.
  struct LeafToLDIteratorFn {
    LDIterator operator()(Leaf* leaf) const { return leaf->allEntries(); }
  };

  // An entry without a substitution.
  struct LDToSLQueryResultFn {
    SLQueryResult operator()(const LeafData& ld) const { return SLQueryResult(ld.literal, ld.clause); }
  };

  // An entry with the one substitution shared by all answers of a query.
  struct PropositionalLDToSLQueryResultWithSubstFn {
    explicit PropositionalLDToSLQueryResultWithSubstFn(ResultSubstitutionSP subst) : subst(subst) {}
    SLQueryResult operator()(const LeafData& ld) const { return SLQueryResult(ld.literal, ld.clause, subst); }
    ResultSubstitutionSP subst;
  };

  using RobSubstitutionSP = Lib::SmartPtr<Kernel::RobSubstitution>;

  // An entry with a new view of the query's substitution, query in bank 0
  // and entry in bank 1.
  struct LDToSLQueryResultWithSubstFn {
    explicit LDToSLQueryResultWithSubstFn(RobSubstitutionSP subst) : subst(subst) {}
    SLQueryResult operator()(const LeafData& ld) const {
      return SLQueryResult(ld.literal, ld.clause, ResultSubstitution::wrapRobSubstitution(subst.ptr(), 0, 1));
    }
    RobSubstitutionSP subst;
  };

  // A retrieval answer as a query result.
  struct SLQueryResultFunctor {
    SLQueryResult operator()(const QueryResult& r) const {
      return SLQueryResult(r.first->literal, r.first->clause, r.second);
    }
  };

  // While a variant answer is offered, the query's substitution holds a
  // unifier of the query (bank 0) and the answer (bank 1); leaving the
  // answer resets it.
  class UnifyingContext {
  public:
    UnifyingContext(Kernel::Literal* query, RobSubstitutionSP subst) : _query(query), _subst(subst) {}

    bool enter(const SLQueryResult& r);
    void leave(const SLQueryResult&) { _subst->reset(); }

  private:
    Kernel::Literal* _query;
    RobSubstitutionSP _subst;
  };

private:
  enum class QueryKind { UNIFICATIONS, GENERALIZATIONS, INSTANCES };

  // While an instance answer is offered, the query's substitution holds a
  // match of the query (bank 0, with its arguments swapped when reversed)
  // onto the answer (bank 1); leaving the answer resets it.
  class MatchingContext {
  public:
    MatchingContext(Kernel::Literal* query, RobSubstitutionSP subst, bool reversed)
        : _query(query), _subst(subst), _reversed(reversed) {}

    bool enter(const SLQueryResult& r);
    void leave(const SLQueryResult&) { _subst->reset(); }

  private:
    // Matches the query onto entry, its arguments swapped when swapped;
    // on failure the substitution is left empty.
    bool matchPairing(Kernel::Literal* entry, bool swapped);

    Kernel::Literal* _query;
    RobSubstitutionSP _subst;
    bool _reversed;
  };

  // Normalises lit and inserts or removes the pair below lit's root.
  void update(Kernel::Literal* lit, Kernel::Clause* cl, bool insert);
  // The root slot for a query, the root array grown to hold it.
  Node* queryRoot(Kernel::Literal* lit, bool complementary);
  // All entries of a propositional root answer every query.
  static SLQueryResultIterator propositionalResults(Node* root, bool retrieveSubstitutions);
  SLQueryResultIterator retrieve(QueryKind kind, Kernel::Literal* lit, bool complementary,
                                 bool retrieveSubstitutions);
  QueryResultIterator retrievalIterator(QueryKind kind, Node* root, Kernel::Literal* lit,
                                        bool retrieveSubstitutions, bool reversed);
  // The instances of lit (its arguments swapped when reversed) found by
  // the fast retrieval, each with a match of lit onto it.
  SLQueryResultIterator matchedInstances(Node* root, Kernel::Literal* lit, bool reversed);
  // The leaf of the entries whose normalised form is that of lit, its
  // variables numbered in order of first occurrence from the first argument
  // on, or from the second argument on; null when there is none.
  Leaf* variantLeaf(Node* root, Kernel::Literal* lit, bool secondArgumentFirst);
};

} // namespace Indexing

#endif
