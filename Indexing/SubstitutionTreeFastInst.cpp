// Instance retrieval from a substitution tree by one-way matching.

#include "Indexing/SubstitutionTreeFastInst.hpp"

#include <ostream>
#include <utility>

#include "Indexing/TermInstantiation.hpp"
#include "Kernel/DisagreementSetIterator.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/List.hpp"

namespace Indexing {

using Kernel::Term;
using Kernel::TermList;
using Kernel::VariableNumbering;

// ---------------------------------------------------------------- sided terms

std::string SubstitutionTree::InstMatcher::SidedTerm::toString() const {
  return (querySide ? "q|" : "n|") + term.toString();
}

std::ostream& operator<<(std::ostream& out, const SubstitutionTree::InstMatcher::SidedTerm& t) {
  return out << t.toString();
}

// ---------------------------------------------------------------- matcher

Lib::List<SubstitutionTree::InstMatcher*>*& SubstitutionTree::InstMatcher::reuseList() {
  // The list head is returned by reference, so take() pops from and giveBack() pushes onto this
  // one static pointer. While it is null, take() allocates a matcher.
  static Lib::List<InstMatcher*>* matchers = nullptr;
  return matchers;
}

SubstitutionTree::InstMatcher* SubstitutionTree::InstMatcher::take() {
  Lib::List<InstMatcher*>*& matchers = reuseList();
  InstMatcher* m = matchers ? Lib::List<InstMatcher*>::pop(matchers) : new InstMatcher();
  // A returned matcher still holds the bindings of its last walk, so it is emptied here, before
  // loadQuery() inserts the special variables of the new query.
  m->reset();
  return m;
}

void SubstitutionTree::InstMatcher::giveBack(InstMatcher* matcher) {
  // Given back by a destructor, which cannot pass on memory refused to the
  // list's cell: the matcher is freed instead.
  try {
    Lib::List<InstMatcher*>::push(matcher, reuseList());
  } catch (...) {
    delete matcher;
  }
}

void SubstitutionTree::InstMatcher::reset() {
  _undo.reset();
  _bindings.reset();
  _resolved.reset();
}

SubstitutionTree::InstMatcher::SidedTerm SubstitutionTree::InstMatcher::followBindings(TermList v) const {
  for (;;) {
    const SidedTerm* b = _bindings.findPtr(v);
    if (!b) {
      // Ordinary variables looked up here are the query's, so an unbound ordinary variable is on
      // the query's side and an unbound special one on the tree's.
      return SidedTerm(v.isOrdinaryVar(), v);
    }
    // An ordinary variable from the tree's side ends the chain even if the query has a bound
    // variable of the same number. With special variable 0 bound to n|X1, the answer is n|X1,
    // whatever the query's own X1 is bound to.
    if (b->term.isTerm() || (!b->querySide && b->term.isOrdinaryVar())) {
      return *b;
    }
    v = b->term;
  }
}

bool SubstitutionTree::InstMatcher::matchChild(unsigned i, TermList t, bool separate) {
  if (separate) {
    _undo.push(TermList::empty());
  }
  TermList special(i, true);
  const SidedTerm* found = _bindings.findPtr(special);
  if (!found) {
    // Nothing has constrained this special variable yet. That happens when a query variable took a
    // whole node term such as g(S3): S3 was never compared with anything, so the child's term is
    // accepted as it is.
    bind(special, SidedTerm(false, t));
    return true;
  }
  SidedTerm b = *found;
  // Shortcut for what solve() would do with an unbound query variable. If two arguments are the
  // same variable x, only the first takes this path; the second finds x bound and has to be
  // compared.
  if (b.querySide && b.term.isOrdinaryVar() && !isBound(b.term)) {
    bind(b.term, SidedTerm(false, t));
    return true;
  }
  bool matched;
  // With both sides ground there is nothing to bind, so one comparison replaces the walk through
  // the arguments.
  if (t.isTerm() && t.term()->shared() && t.term()->ground() && b.querySide && b.term.isTerm() &&
      b.term.term()->ground()) {
    matched = t == b.term;
  } else {
    matched = solve(b, SidedTerm(false, t));
  }
  // The separator goes together with the bindings, because the next child tried at this node
  // pushes its own if yet another one is pending.
  if (!matched && separate) {
    undoToSeparator();
  }
  return matched;
}

bool SubstitutionTree::InstMatcher::solve(SidedTerm first, SidedTerm second) {
  static Lib::Stack<std::pair<SidedTerm, SidedTerm>> work(8);
  static Kernel::DisagreementSetIterator disagreements;
  work.reset();
  work.push(std::make_pair(first, second));
  while (work.isNonEmpty()) {
    std::pair<SidedTerm, SidedTerm> pair = work.pop();
    bool q1 = pair.first.querySide;
    bool q2 = pair.second.querySide;
    // Equal ordinary variable numbers mean different variables on opposite sides, so the iterator
    // is told whether the sides differ.
    disagreements.reset(pair.first.term, pair.second.term, q1 != q2);
    while (disagreements.hasNext()) {
      std::pair<TermList, TermList> d = disagreements.next();
      TermList a = d.first;
      TermList c = d.second;
      bool aBindable = bindable(q1, a);
      bool cBindable = bindable(q2, c);
      // Two different functors, or a rigid node variable against anything but itself or a bindable
      // variable, cannot be made equal.
      if (!aBindable && !cBindable) {
        return false;
      }
      if (q1 && a.isOrdinaryVar() && !isBound(a)) {
        bind(a, SidedTerm(q2, c));
        continue;
      }
      if (cBindable && !isBound(c)) {
        bind(c, SidedTerm(q1, a));
        continue;
      }
      if (a.isSpecialVar() && !isBound(a)) {
        bind(a, SidedTerm(q2, c));
        continue;
      }
      // Each bindable side is bound by now, so the values are compared in place of the variables.
      // For q|f(x,x) against n|f(a,b), x is bound to n|a; the pair x and b then queues n|a with
      // n|b, which clash, and the match fails.
      work.push(std::make_pair(aBindable ? followBindings(a) : SidedTerm(q1, a),
                               cBindable ? followBindings(c) : SidedTerm(q2, c)));
    }
  }
  return true;
}

void SubstitutionTree::InstMatcher::undoToSeparator() { tryUndoToSeparator(); }

bool SubstitutionTree::InstMatcher::tryUndoToSeparator() {
  while (_undo.isNonEmpty()) {
    TermList key = _undo.pop();
    if (key.isEmpty()) {
      return true;
    }
    // Keys set by loadSpecial() are never on the undo stack, so the query's arguments survive all
    // backtracking.
    _bindings.remove(key);
  }
  return false;
}

namespace {

// Replaces special variables, and on the query side ordinary variables,
// by their resolutions from the cache.
template <class Cache>
struct ResolvedReplacer {
  const Cache& resolved;
  bool querySide;

  bool replace(TermList v, TermList& out) {
    // A node-side X0 is the entry's variable; looking it up would wrongly yield the resolution of
    // the query's X0.
    if (v.isOrdinaryVar() && !querySide) {
      return false;
    }
    return resolved.find(v, out);
  }
};

} // namespace

TermList SubstitutionTree::InstMatcher::instantiate(bool querySide, TermList u) {
  ResolvedReplacer<ResolvedMap> replacer{_resolved, querySide};
  return TermInstantiation::apply(u, replacer);
}

TermList SubstitutionTree::InstMatcher::resolveVariable(TermList x) {
  TermList cached;
  if (_resolved.find(x, cached)) {
    return cached;
  }
  // A request asks for var's resolution; a record computes it from var's
  // binding once the resolutions it needs, requested above it, are in.
  struct Record {
    bool request;
    TermList var;
    SidedTerm binding;
  };
  static Lib::Stack<Record> records(8);
  records.reset();
  records.push(Record{true, x, SidedTerm()});
  // An explicit stack replaces recursion. With x bound to n|g(S3) and S3 to a shared a, the
  // request for x pushes its computing record and then a request for S3; S3 resolves to a first,
  // and x then becomes g(a).
  while (records.isNonEmpty()) {
    Record r = records.pop();
    if (!r.request) {
      _resolved.insert(r.var, instantiate(r.binding.querySide, r.binding.term));
      continue;
    }
    // A variable occurring twice in a term is requested twice, since requests check only the
    // cache; the later one is dropped here.
    if (_resolved.find(r.var)) {
      continue;
    }
    const SidedTerm* found = _bindings.findPtr(r.var);
    if (!found) {
      // Unbound: it stands for itself.
      _resolved.insert(r.var, r.var);
      continue;
    }
    SidedTerm b = *found;
    if (isResolved(b)) {
      _resolved.insert(r.var, b.term);
      continue;
    }
    records.push(Record{false, r.var, b});
    auto request = [&](TermList w) {
      // This must select the same variables that ResolvedReplacer looks up, or instantiate() would
      // miss a resolution.
      bool needed = b.querySide ? w.isVar() : w.isSpecialVar();
      if (needed && !_resolved.find(w)) {
        records.push(Record{true, w, SidedTerm()});
      }
    };
    if (b.term.isVar()) {
      request(b.term);
    } else {
      Kernel::VariableIterator vars(b.term.term());
      while (vars.hasNext()) {
        request(vars.next());
      }
    }
  }
  return _resolved.get(x);
}

ResultSubstitutionSP SubstitutionTree::InstMatcher::makeResultSubstitution(VariableNumbering* numbering) {
  return ResultSubstitutionSP(new Substitution(this, numbering));
}

// ---------------------------------------------------------------- result substitution

bool SubstitutionTree::InstMatcher::Substitution::replace(TermList v, TermList& out) {
  if (!v.isOrdinaryVar() || !_matcher->isBound(v)) {
    return false;
  }
  // Resolutions are in normalised variables; the numbering turns them into the entry's own.
  out = _numbering->applyToTermList(_matcher->resolveVariable(v));
  return true;
}

TermList SubstitutionTree::InstMatcher::Substitution::applyToBoundQuery(TermList t) {
  return TermInstantiation::apply(t, *this);
}

// ---------------------------------------------------------------- iterator

SubstitutionTree::FastInstancesIterator::FastInstancesIterator(int*, Node* root, Term* query,
                                                               bool retrieveSubstitutions, bool reversed)
    : SubstitutionTreeFastWalk(root, query, retrieveSubstitutions), _matcher(InstMatcher::take()) {
  loadQuery(query, reversed);
}

SubstitutionTree::FastInstancesIterator::~FastInstancesIterator() { InstMatcher::giveBack(_matcher); }

void SubstitutionTree::FastInstancesIterator::loadQuery(Term* query, bool reversed) {
  using SidedTerm = InstMatcher::SidedTerm;
  if (reversed) {
    // Special variable 1 gets the first argument and 0 the second, so the query must have two
    // arguments.
    _matcher->loadSpecial(1, SidedTerm(true, *query->nthArgument(0)));
    _matcher->loadSpecial(0, SidedTerm(true, *query->nthArgument(1)));
    return;
  }
  unsigned arity = query->arity();
  // Argument k goes to special variable k, the numbering bindArguments() uses for stored entries.
  for (unsigned k = 0; k < arity; k++) {
    _matcher->loadSpecial(k, SidedTerm(true, *query->nthArgument(k)));
  }
}

SubstitutionTree::Node* SubstitutionTree::FastInstancesIterator::chooseChild(IntermediateNode* n, void*& pending) {
  // Following the chain of bindings selects by the term at its end; a
  // child variable that ends at a variable admits every child.
  TermList b = _matcher->followBindings(TermList(n->childVar, true)).term;
  if (n->algorithm() == LIST_NODE) {
    Node** slots = static_cast<ArrayNode*>(n)->childArray();
    if (b.isTerm()) {
      for (Node** s = slots; *s; s++) {
        // No choice is left pending here, so the walk needs no separator for this node.
        if (TermList::sameTop(b, (*s)->term)) {
          return *s;
        }
      }
      return nullptr;
    }
    // The first slot is tested before the second because a null slot ends the array. The pending
    // choice is the slot's address, which takeChoice() reads and steps on from.
    if (slots[0] && slots[1]) {
      pending = &slots[1];
    }
    return slots[0];
  }
  ListNode::ChildList& children = static_cast<ListNode*>(n)->childList();
  if (b.isTerm()) {
    Node** functorChild = children.find(b);
    return functorChild ? *functorChild : nullptr;
  }
  ChildPlace* first = children.first();
  if (!first) {
    return nullptr;
  }
  // Null for a lone child, which openNode() takes as no choice.
  pending = first->next();
  return first->value;
}

SubstitutionTree::QueryResult SubstitutionTree::FastInstancesIterator::next() {
  LeafData& ld = nextEntry();
  if (!_retrieveSubstitutions) {
    return QueryResult(&ld, ResultSubstitutionSP());
  }
  // A ground entry skips the block below, so the previous entry's numbering must be cleared first.
  _resultNumbering.reset();
  bool hasVariables = _literalRetrieval ? ld.literal->vars() != 0 : (ld.term.isVar() || !ld.term.term()->ground());
  if (hasVariables) {
    VariableNumbering own;
    if (_literalRetrieval) {
      own.normalizeTerm(ld.literal);
    } else {
      own.normalizeTermList(ld.term);
    }
    // If normalising sends the entry's X5 to X0, the inverse sends X0 in a resolution back to X5.
    _resultNumbering.makeInverse(own);
  }
  return QueryResult(&ld, _matcher->makeResultSubstitution(&_resultNumbering));
}

} // namespace Indexing
