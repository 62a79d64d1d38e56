#ifndef INDEXING_SUBSTITUTION_TREE_FAST_INST_HPP
#define INDEXING_SUBSTITUTION_TREE_FAST_INST_HPP

#include <iosfwd>
#include <string>

#include "Indexing/ResultSubstitution.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/SubstitutionTreeFastWalk.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Indexing {

// Matching of a query onto node terms for instance retrieval: the query's
// ordinary variables are bound to node-side terms, and the tree's special
// variables to what they stand for on either side; the ordinary variables
// of node terms (the entries' normalised variables) are rigid and equal
// only themselves. Every binding records the side its term belongs to.
//
// Bindings are taken back through the undo stack, which holds the keys
// bound since the last separators (the empty TermList). At a leaf the
// resolution of a variable, the node-side term it stands for with every
// special and query variable inside resolved too, is computed once and
// kept in the resolved cache until the walk reaches another leaf.
//
// Matchers are never freed: iterators take them from a process-wide reuse
// list and give them back. Matching and resolving use function-local
// static work storage and are not re-entrant.
class SubstitutionTree::InstMatcher {
public:
  USE_POOL_ALLOCATOR(InstMatcher)

  // A term together with its side: the query's (true) or the tree's
  // (false). The same ordinary variable number names different variables
  // on the two sides; special variables belong to the tree's side.
  struct SidedTerm {
    SidedTerm() : querySide(false), term(Kernel::TermList::empty()) {}
    SidedTerm(bool q, Kernel::TermList t) : querySide(q), term(t) {}

    // "q|" or "n|" and the term's text.
    std::string toString() const;

    bool querySide;
    Kernel::TermList term;
  };

  class Substitution;

  InstMatcher() : _undo(8) {}
  InstMatcher(const InstMatcher&) = delete;
  InstMatcher& operator=(const InstMatcher&) = delete;

  // A matcher from the reuse list, or a new one; emptied for a new query.
  static InstMatcher* take();
  // Back onto the reuse list, bindings as they are.
  static void giveBack(InstMatcher* matcher);

  // Forgets every binding and resolution.
  void reset();

  // Special variable i stands for t on the given side for the whole walk:
  // the binding is not recorded for undoing.
  void loadSpecial(unsigned i, SidedTerm t) { _bindings.insert(Kernel::TermList(i, true), t); }

  // What v ends up standing for through chains of bindings of variables:
  // the first term, rigid node variable or unbound variable reached.
  SidedTerm followBindings(Kernel::TermList v) const;

  // Matches what special variable i stands for with the node term t of a
  // child. With separate, a separator is pushed first, and a failure takes
  // back everything bound since; without, a failure leaves the bindings it
  // made for the caller to take back.
  bool matchChild(unsigned i, Kernel::TermList t, bool separate);

  // Takes back the bindings down to and including the last separator.
  void undoToSeparator();
  // The same; false when the undo stack ran empty without a separator.
  bool tryUndoToSeparator();

  bool isBound(Kernel::TermList v) const { return _bindings.find(v); }

  // The node-side term that the query variable x stands for at the
  // current leaf (x must occur in the query).
  Kernel::TermList resolveVariable(Kernel::TermList x);
  // Resolutions belong to one leaf.
  void clearResolved() { _resolved.reset(); }

  // The substitution for the current answer; numbering maps normalised
  // variables back to the entry's own. It reads this matcher and the
  // numbering as they are when it is used.
  ResultSubstitutionSP makeResultSubstitution(Kernel::VariableNumbering* numbering);

private:
  // Keys are variables, whose words (4 n + tag) already spread over the
  // cells of a prime capacity, so the word is its own first hash. How the
  // maps grow depends only on which keys they are given, not on the cells
  // the keys land in.
  struct TermListHash {
    static unsigned hash(Kernel::TermList t) { return static_cast<unsigned>(t.content()); }
  };
  struct TermListStep {
    static unsigned hash(Kernel::TermList t) { return static_cast<unsigned>(t.content() >> 2); }
  };
  using BindingMap = Lib::DHMap<Kernel::TermList, SidedTerm, TermListHash, TermListStep>;
  using ResolvedMap = Lib::DHMap<Kernel::TermList, Kernel::TermList, TermListHash, TermListStep>;

  void bind(Kernel::TermList key, SidedTerm value) {
    _bindings.insert(key, value);
    _undo.push(key);
  }
  // Solves the pair of sided terms as the rest of matchChild.
  bool solve(SidedTerm first, SidedTerm second);
  // Whether (side, v) is a variable that bindings may give a value to.
  static bool bindable(bool querySide, Kernel::TermList v) {
    return v.isVar() && (querySide || v.isSpecialVar());
  }
  // The resolution of a binding that needs nothing else resolved first,
  // when it is one.
  static bool isResolved(const SidedTerm& b) {
    Kernel::TermList u = b.term;
    if (b.querySide) {
      return u.isTerm() && u.term()->shared() && u.term()->ground();
    }
    return u.isOrdinaryVar() || (u.isTerm() && u.term()->shared());
  }
  // u on its side with every variable that has a resolution replaced by it;
  // all of them must be in the cache.
  Kernel::TermList instantiate(bool querySide, Kernel::TermList u);

  static Lib::List<InstMatcher*>*& reuseList();

  Lib::Stack<Kernel::TermList> _undo;
  BindingMap _bindings;
  ResolvedMap _resolved;
};

std::ostream& operator<<(std::ostream& out, const SubstitutionTree::InstMatcher::SidedTerm& t);

// The query's side of an instance answer: the query's variables replaced
// by the entry's subterms, in the entry's own variables. The entry needs no
// instantiation.
class SubstitutionTree::InstMatcher::Substitution : public ResultSubstitution {
public:
  Substitution(InstMatcher* matcher, Kernel::VariableNumbering* numbering)
      : _matcher(matcher), _numbering(numbering) {}

  // t is a query-side term or literal; special variables stay, and so do
  // ordinary variables that do not occur in the query.
  Kernel::TermList applyToBoundQuery(Kernel::TermList t) override;
  bool isIdentityOnResultWhenQueryBound() override { return true; }

private:
  friend class TermInstantiation;
  // A bound query variable by its resolution in the entry's own variables.
  bool replace(Kernel::TermList v, Kernel::TermList& out);

  InstMatcher* _matcher;
  Kernel::VariableNumbering* _numbering;
};

// The entries of a substitution tree that are instances of a query term or
// literal: some substitution of the query's variables makes it identical
// to an entry. A child variable standing for a term admits only the child
// with that term's top functor, one standing for a variable every child in
// the node's order. Answers carry an InstMatcher::Substitution when asked
// for; it is valid until the iterator is advanced or destroyed.
class SubstitutionTree::FastInstancesIterator
    : public SubstitutionTreeFastWalk<SubstitutionTree::FastInstancesIterator> {
public:
  // root is the intermediate node for the query's top symbol; the first
  // argument is not read. reversed swaps the two arguments of a binary
  // query.
  FastInstancesIterator(int* nextSpecialVariable, Node* root, Kernel::Term* query, bool retrieveSubstitutions,
                        bool reversed = false);
  ~FastInstancesIterator() override;

  QueryResult next() override;

private:
  friend class SubstitutionTreeFastWalk<FastInstancesIterator>;

  void loadQuery(Kernel::Term* query, bool reversed);

  InstMatcher& matcher() { return *_matcher; }
  Node* chooseChild(IntermediateNode* n, void*& pending);
  static bool retries(Node*) { return true; }
  void leafReached() { _matcher->clearResolved(); }

  InstMatcher* _matcher;
  Kernel::VariableNumbering _resultNumbering;
};

} // namespace Indexing

#endif
