// Generalisation retrieval from a substitution tree by one-way matching.

#include "Indexing/SubstitutionTreeFastGen.hpp"

#include "Indexing/TermInstantiation.hpp"
#include "Lib/List.hpp"

namespace Indexing {

using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;
using Kernel::VariableNumbering;

// ---------------------------------------------------------------- binding array

SubstitutionTree::GenMatcher::BindingArray::BindingArray(size_t capacity, unsigned stamp)
    : _size(capacity), _capacity(0), _cells(nullptr), _stamp(stamp) {
  // _cells is still null here, so allocate has nothing to release and just builds the first
  // storage.
  allocate(capacity);
}

SubstitutionTree::GenMatcher::BindingArray::~BindingArray() {
  if (_cells) {
    // The size handed back must be that of the allocation, which is _capacity; _size may be
    // smaller after ensure.
    Lib::PoolAllocator::releaseSized(_cells, _capacity * sizeof(Cell));
  }
}

// Replaces the storage without keeping values. The memory comes raw, so each cell is filled by
// hand, and stamp 0 makes it unset whatever the current stamp is.
void SubstitutionTree::GenMatcher::BindingArray::allocate(size_t n) {
  if (_cells) {
    Lib::PoolAllocator::releaseSized(_cells, _capacity * sizeof(Cell));
  }
  _capacity = n;
  _cells = n ? static_cast<Cell*>(Lib::PoolAllocator::allocateSized(n * sizeof(Cell))) : nullptr;
  for (size_t i = 0; i < n; i++) {
    _cells[i].value = TermList::empty();
    _cells[i].stamp = 0;
  }
}

void SubstitutionTree::GenMatcher::BindingArray::ensure(size_t n) {
  // Storage never shrinks: going from 10 cells to 4 and then to 8 allocates nothing. Growth drops
  // all bindings, so it must happen before matching starts.
  if (n > _capacity) {
    allocate(n);
  }
  _size = n;
}

void SubstitutionTree::GenMatcher::BindingArray::nextStamp() {
  // After 0xFFFFFFFF the increment gives 0, the mark of unset cells. Without the sweep, cells
  // still carrying small stamps from long ago would look set once the count reached those values
  // again.
  if (++_stamp == 0) {
    for (size_t i = 0; i < _capacity; i++) {
      _cells[i].stamp = 0;
    }
    _stamp = 1;
  }
}

// ---------------------------------------------------------------- matcher

Lib::List<SubstitutionTree::GenMatcher::SpecialArray*>*& SubstitutionTree::GenMatcher::specialArrays() {
  // The list head is returned by reference, so that pop and push in the constructor and destructor
  // change the shared list itself.
  static Lib::List<SpecialArray*>* arrays = nullptr;
  return arrays;
}

Lib::List<SubstitutionTree::GenMatcher::BindingArray*>*& SubstitutionTree::GenMatcher::bindingArrays() {
  static Lib::List<BindingArray*>* arrays = nullptr;
  return arrays;
}

SubstitutionTree::GenMatcher::GenMatcher(Term* query, unsigned nextSpecialVariable) : _undo(256) {
  Lib::List<SpecialArray*>*& specials = specialArrays();
  if (specials) {
    // A reused array still holds the terms of an earlier query. That is harmless because a special
    // variable is written, by loadQuery or matchSubterms, before a node below reads it.
    _specialBindings = Lib::List<SpecialArray*>::pop(specials);
  } else {
    _specialBindings = new SpecialArray(64);
    _specialBindings->ensure(0);
  }
  Lib::List<BindingArray*>*& bindings = bindingArrays();
  _bindings = bindings ? Lib::List<BindingArray*>::pop(bindings) : new BindingArray(8);

  size_t specialSize = _specialBindings->size();
  if (nextSpecialVariable > specialSize) {
    // Growth at least doubles the size, to keep reallocations rare: from 64, a need of 65 gives
    // 128 and a need of 200 gives 200.
    unsigned doubled = 2 * static_cast<unsigned>(specialSize);
    _specialBindings->ensure(nextSpecialVariable > doubled ? nextSpecialVariable : doubled);
  }
  unsigned weight = query->weight();
  _bindings->ensure(weight);
  // Must precede any matching: a reused array may still have cells set under its last stamp, and
  // they would pass for bindings of this query.
  _bindings->nextStamp();
  _maxVar = weight - 1;
}

SubstitutionTree::GenMatcher::~GenMatcher() {
  Lib::List<SpecialArray*>::push(_specialBindings, specialArrays());
  Lib::List<BindingArray*>::push(_bindings, bindingArrays());
}

bool SubstitutionTree::GenMatcher::bindOrCompare(unsigned n, TermList q) {
  // This test also guards the array access below. For a query of weight 3, _maxVar is 2 and cells
  // 0 to 2 exist, so number 3 fails here without being read.
  if (n > _maxVar) {
    return false;
  }
  if (!_bindings->isSet(n)) {
    _bindings->set(n, q);
    _undo.push(n);
    return true;
  }
  // A repeated variable must meet the same term each time: f(X0,X0) matches f(a,a) but not f(a,b).
  // The comparison is by term word, not by structure.
  return _bindings->get(n) == q;
}

bool SubstitutionTree::GenMatcher::matchChild(unsigned s, TermList t, bool separate) {
  if (separate) {
    _undo.push(SEPARATOR);
  }
  // Reads what an earlier node on the path, or loadQuery, stored for s, so parents have to be
  // matched before their children.
  TermList q = specialBinding(s);
  bool matched;
  // A node term is never a bare special variable, so whatever is not an ordinary variable here can
  // be read as a compound term.
  if (t.isOrdinaryVar()) {
    matched = bindOrCompare(t.var(), q);
  } else if (t.term()->shared() && t.term()->ground()) {
    matched = t == q;
  } else {
    matched = q.isTerm() && q.term()->functor() == t.term()->functor() && matchSubterms(t.term(), q.term());
  }
  if (!matched && separate) {
    undoToSeparator();
  }
  return matched;
}

bool SubstitutionTree::GenMatcher::matchSubterms(Term* t, Term* q) {
  // Replacing variables never makes a term lighter, so a heavier node term cannot match:
  // g(X0,h(X1)) of weight 4 fails against g(a,b) of weight 3.
  if (t->shared() && q->shared() && t->weight() > q->weight()) {
    return false;
  }
  // Pairs of argument positions (node side, query side) still to visit.
  static Lib::Stack<const TermList*> pairs(32);
  // An earlier call that returned false may have left pairs behind.
  pairs.reset();
  if (t->arity() == 0) {
    return true;
  }
  pairs.push(t->args());
  pairs.push(q->args());
  while (pairs.isNonEmpty()) {
    const TermList* qp = pairs.pop();
    const TermList* tp = pairs.pop();
    // Both sides have the same functor and so the same number of arguments; testing the node side
    // for the end is enough. The siblings go under the arguments pushed later, which gives a
    // left-to-right, depth-first walk.
    if (tp->next()->isNonEmpty()) {
      pairs.push(tp->next());
      pairs.push(qp->next());
    }
    TermList a = *tp;
    TermList b = *qp;
    if (a.isSpecialVar()) {
      // No undo entry is needed: every path that reads this special variable first passes a node
      // that writes it again.
      specialBinding(a.var()) = b;
      continue;
    }
    if (a.isOrdinaryVar()) {
      if (!bindOrCompare(a.var(), b)) {
        return false;
      }
      continue;
    }
    // Query variables act as constants, so a compound node term cannot match one.
    if (b.isVar() || a.term()->functor() != b.term()->functor()) {
      return false;
    }
    Term* at = a.term();
    Term* bt = b.term();
    // A non-shared node term may contain special variables that still have to be bound, so it gets
    // no shortcut and is always descended into.
    if (at->shared() && bt->shared()) {
      if (at->ground()) {
        // Shared ground terms are equal only when identical.
        if (at != bt) {
          return false;
        }
        continue;
      }
      if (at->weight() > bt->weight()) {
        return false;
      }
    }
    if (at->arity() > 0) {
      pairs.push(at->args());
      pairs.push(bt->args());
    }
  }
  return true;
}

void SubstitutionTree::GenMatcher::undoToSeparator() { tryUndoToSeparator(); }

// Unsets cells from the newest binding back. With separator, 3, separator, 5, 7 on the stack, it
// unsets 7 and 5, drops the upper separator and leaves 3 bound. Bound numbers never exceed
// _maxVar, so none can be mistaken for the separator.
bool SubstitutionTree::GenMatcher::tryUndoToSeparator() {
  while (_undo.isNonEmpty()) {
    unsigned n = _undo.pop();
    if (n == SEPARATOR) {
      return true;
    }
    _bindings->unset(n);
  }
  return false;
}

ResultSubstitutionSP SubstitutionTree::GenMatcher::makeResultSubstitution(VariableNumbering* numbering) {
  return ResultSubstitutionSP(new Substitution(this, numbering));
}

// ---------------------------------------------------------------- result substitution

// Replaces each variable of the entry by its binding, looked up once per
// variable: the entry's own variable, its number in the entry's numbering,
// the query subterm bound to that number.
class SubstitutionTree::GenMatcher::Substitution::Applicator {
public:
  USE_POOL_ALLOCATOR(Applicator)

  Applicator(GenMatcher* matcher, VariableNumbering* numbering) : _matcher(matcher), _numbering(numbering) {}

  bool replace(TermList v, TermList& out) {
    if (!v.isOrdinaryVar()) {
      return false;
    }
    if (_cache.find(v.var(), out)) {
      return true;
    }
    unsigned number;
    if (!_numbering->find(v.var(), number)) {
      // Not a variable of the entry: it has no binding.
      return false;
    }
    // If the entry's X7 has number 0 and cell 0 holds a, X7 becomes a.
    out = _matcher->binding(number);
    _cache.insert(v.var(), out);
    return true;
  }

private:
  GenMatcher* _matcher;
  VariableNumbering* _numbering;
  Lib::DHMap<unsigned, TermList> _cache;
};

SubstitutionTree::GenMatcher::Substitution::~Substitution() { delete _applicator; }

SubstitutionTree::GenMatcher::Substitution::Applicator& SubstitutionTree::GenMatcher::Substitution::applicator() {
  // Built on first use, so answers whose substitution is never applied cost no cache. Later calls
  // on the same answer share it.
  if (!_applicator) {
    _applicator = new Applicator(_matcher, _numbering);
  }
  return *_applicator;
}

TermList SubstitutionTree::GenMatcher::Substitution::applyToBoundResult(TermList t) {
  return TermInstantiation::apply(t, applicator());
}

Literal* SubstitutionTree::GenMatcher::Substitution::applyToBoundResult(Literal* l) {
  return TermInstantiation::apply(l, applicator());
}

// ---------------------------------------------------------------- iterator

SubstitutionTree::FastGeneralizationsIterator::FastGeneralizationsIterator(int* nextSpecialVariable, Node* root,
                                                                           Term* query, bool retrieveSubstitutions,
                                                                           bool reversed)
    : SubstitutionTreeFastWalk(root, query, retrieveSubstitutions),
      _matcher(query, static_cast<unsigned>(*nextSpecialVariable)) {
  loadQuery(query, reversed);
}

void SubstitutionTree::FastGeneralizationsIterator::loadQuery(Term* query, bool reversed) {
  // The arguments change places: for a query p(a,b), special variable 0 stands for b and 1 for a.
  if (reversed) {
    _matcher.specialBinding(0) = *query->nthArgument(1);
    _matcher.specialBinding(1) = *query->nthArgument(0);
    return;
  }
  unsigned arity = query->arity();
  for (unsigned k = 0; k < arity; k++) {
    _matcher.specialBinding(k) = *query->nthArgument(k);
  }
}

SubstitutionTree::Node* SubstitutionTree::FastGeneralizationsIterator::chooseChild(IntermediateNode* n,
                                                                                    void*& pending) {
  TermList q = _matcher.specialBinding(n->childVar);
  if (n->algorithm() == LIST_NODE) {
    Node** slots = static_cast<ArrayNode*>(n)->childArray();
    // A query variable has no functor child; only variable children can generalise it.
    if (q.isTerm()) {
      for (Node** s = slots; *s; s++) {
        if (TermList::sameTop(q, (*s)->term)) {
          // The functor child is returned first, and the first variable child, if there is one, is
          // left in pending as the next alternative.
          Node** variable = retrySlot(slots);
          pending = *variable ? variable : nullptr;
          return *s;
        }
      }
    }
    Node** variable = retrySlot(slots);
    if (!*variable) {
      return nullptr;
    }
    Node** following = retrySlot(variable + 1);
    pending = *following ? following : nullptr;
    return *variable;
  }
  ListNode::ChildList& children = static_cast<ListNode*>(n)->childList();
  ChildPlace* first = children.first();
  // Looking up a query variable would be wrong, since the list compares variables by number alone
  // and could return an unrelated node variable.
  if (q.isTerm()) {
    if (Node** functorChild = children.find(q)) {
      pending = retryPlace(first);
      return *functorChild;
    }
  }
  // Variable children come first in a skip-list node.
  if (!retryPlace(first)) {
    return nullptr;
  }
  pending = retryPlace(first->next());
  return first->value;
}

SubstitutionTree::QueryResult SubstitutionTree::FastGeneralizationsIterator::next() {
  LeafData& ld = nextEntry();
  if (!_retrieveSubstitutions) {
    return QueryResult(&ld, ResultSubstitutionSP());
  }
  // Entries of one leaf share the matcher's bindings but can name their variables differently, so
  // the numbering is rebuilt for each entry. Rebuilding it also changes what an earlier answer's
  // substitution would read.
  _resultNumbering.reset();
  if (_literalRetrieval) {
    _resultNumbering.normalizeTerm(ld.literal);
  } else {
    _resultNumbering.normalizeTermList(ld.term);
  }
  return QueryResult(&ld, _matcher.makeResultSubstitution(&_resultNumbering));
}

} // namespace Indexing
