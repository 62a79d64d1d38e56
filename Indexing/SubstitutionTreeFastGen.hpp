#ifndef INDEXING_SUBSTITUTION_TREE_FAST_GEN_HPP
#define INDEXING_SUBSTITUTION_TREE_FAST_GEN_HPP

#include <cstddef>

#include "Indexing/ResultSubstitution.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/SubstitutionTreeFastWalk.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Indexing {

// One-way matching of node terms onto a query for generalisation
// retrieval: only the ordinary variables of node terms (the entries'
// normalised variables) are bound, each to a query subterm; the query's own
// variables are constants. Special variables stand for query subterms: the
// special bindings say which one, and are overwritten whenever a path
// reaches them again, never taken back.
//
// Ordinary variable n is bound exactly when cell n of the binding array
// carries the array's current stamp, so a new query clears every binding
// by one stamp increment. Bindings are taken back through the undo stack,
// which holds the numbers bound since the last separators.
//
// The special-binding and binding arrays outlive their matchers: a matcher
// takes one of each from process-wide reuse lists and gives them back when
// it goes. Matching subterms uses a function-local static stack and is not
// re-entrant.
class SubstitutionTree::GenMatcher {
public:
  USE_POOL_ALLOCATOR(GenMatcher)

  // Cells of (value, stamp); a cell is set exactly when its stamp is the
  // current one. Raising the stamp empties every cell at once; when the
  // stamp wraps to 0 every cell is cleared and the stamp starts again at 1.
  class BindingArray {
  public:
    USE_POOL_ALLOCATOR(BindingArray)

    // capacity cells, all unset, size capacity; the stamp is never 0.
    explicit BindingArray(size_t capacity, unsigned stamp = 1);
    BindingArray(const BindingArray&) = delete;
    BindingArray& operator=(const BindingArray&) = delete;
    ~BindingArray();

    // Sets the size; beyond the capacity the storage is replaced by exactly
    // n unset cells.
    void ensure(size_t n);
    // Unsets every cell.
    void nextStamp();

    bool isSet(size_t i) const { return _cells[i].stamp == _stamp; }
    Kernel::TermList get(size_t i) const { return _cells[i].value; }
    void set(size_t i, Kernel::TermList value) {
      _cells[i].value = value;
      _cells[i].stamp = _stamp;
    }
    // Stamp 0 is never the current one.
    void unset(size_t i) { _cells[i].stamp = 0; }

    size_t size() const { return _size; }
    size_t capacity() const { return _capacity; }
    unsigned stamp() const { return _stamp; }

  private:
    struct Cell {
      Kernel::TermList value;
      unsigned stamp;
    };

    void allocate(size_t n);

    size_t _size;
    size_t _capacity;
    Cell* _cells;
    unsigned _stamp;
  };

  class Substitution;

  // A matcher for query, whose tree numbers special variables below
  // nextSpecialVariable.
  GenMatcher(Kernel::Term* query, unsigned nextSpecialVariable);
  GenMatcher(const GenMatcher&) = delete;
  GenMatcher& operator=(const GenMatcher&) = delete;
  ~GenMatcher();

  Kernel::TermList& specialBinding(unsigned specialVar) { return (*_specialBindings)[specialVar]; }

  // Matches the node term t of a child onto what special variable s
  // stands for. With separate, a separator is pushed first, and a failure
  // takes back everything bound since; without, a failure leaves the
  // bindings it made for the caller to take back.
  bool matchChild(unsigned s, Kernel::TermList t, bool separate);

  // Takes back the bindings down to and including the last separator.
  void undoToSeparator();
  // The same; false when the undo stack ran empty without a separator.
  bool tryUndoToSeparator();

  // The query subterm bound to normalised variable n (n must be bound).
  Kernel::TermList binding(unsigned n) const { return _bindings->get(n); }
  bool isBound(unsigned n) const { return n <= _maxVar && _bindings->isSet(n); }

  // The substitution for the current answer, whose entry is numbered by
  // numbering as it was indexed; it reads this matcher and the numbering
  // as they are when it is used.
  ResultSubstitutionSP makeResultSubstitution(Kernel::VariableNumbering* numbering);

private:
  static constexpr unsigned SEPARATOR = 0xFFFFFFFFu;

  using SpecialArray = Lib::DArray<Kernel::TermList>;

  // Node term t onto query term q, which has the same functor.
  bool matchSubterms(Kernel::Term* t, Kernel::Term* q);
  // Binds n to q, or checks an existing binding against q.
  bool bindOrCompare(unsigned n, Kernel::TermList q);

  static Lib::List<SpecialArray*>*& specialArrays();
  static Lib::List<BindingArray*>*& bindingArrays();

  Lib::Stack<unsigned> _undo;
  SpecialArray* _specialBindings;
  // A node variable with a larger number cannot be bound: a term of weight
  // w has fewer than w distinct variables.
  unsigned _maxVar;
  BindingArray* _bindings;
};

// The entry's side of a generalisation answer: the entry's own variables
// replaced by the query subterms the match bound them to. Query-side terms
// need no instantiation.
class SubstitutionTree::GenMatcher::Substitution : public ResultSubstitution {
public:
  Substitution(GenMatcher* matcher, Kernel::VariableNumbering* numbering)
      : _matcher(matcher), _numbering(numbering), _applicator(nullptr) {}
  ~Substitution() override;

  // Every ordinary variable of t must occur in the answer's entry; special
  // variables stay.
  Kernel::TermList applyToBoundResult(Kernel::TermList t) override;
  Kernel::Literal* applyToBoundResult(Kernel::Literal* l) override;
  bool isIdentityOnQueryWhenResultBound() override { return true; }

private:
  class Applicator;
  Applicator& applicator();

  GenMatcher* _matcher;
  Kernel::VariableNumbering* _numbering;
  Applicator* _applicator;
};

// The entries of a substitution tree that generalise a query term or
// literal: some substitution of an entry's variables makes it identical to
// the query. Below every node the child with the query subterm's top
// functor is tried first, then the variable children in the node's order.
// Answers carry a GenMatcher::Substitution when asked for; it is valid
// until the iterator is advanced or destroyed.
class SubstitutionTree::FastGeneralizationsIterator
    : public SubstitutionTreeFastWalk<SubstitutionTree::FastGeneralizationsIterator> {
public:
  // root is the intermediate node for the query's top symbol. reversed
  // swaps the two arguments of a binary query.
  FastGeneralizationsIterator(int* nextSpecialVariable, Node* root, Kernel::Term* query, bool retrieveSubstitutions,
                              bool reversed = false);

  QueryResult next() override;

private:
  friend class SubstitutionTreeFastWalk<FastGeneralizationsIterator>;

  void loadQuery(Kernel::Term* query, bool reversed);

  GenMatcher& matcher() { return _matcher; }
  Node* chooseChild(IntermediateNode* n, void*& pending);
  static bool retries(Node* child) { return child->term.isVar(); }
  void leafReached() {}

  GenMatcher _matcher;
  Kernel::VariableNumbering _resultNumbering;
};

} // namespace Indexing

#endif
