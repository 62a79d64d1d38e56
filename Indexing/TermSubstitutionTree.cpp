/*
 * Keeps (term, literal, clause) entries and answers unification, generalisation and instance
 * queries over them. Updates split on the term's shape: a variable goes to the ordered list, a
 * compound term below the root of its function symbol. Queries split the same way, then join the
 * answers of the two stores as the query kind demands. Results are lazy iterators that read the
 * live stores, and with substitutions the answers of one such iterator can share a single
 * substitution object.
 */
#include "Indexing/TermSubstitutionTree.hpp"

#include <utility>

#include "Indexing/SubstitutionTreeFastGen.hpp"
#include "Indexing/SubstitutionTreeFastInst.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/CatIterator.hpp"
#include "Lib/ContextualIterator.hpp"
#include "Lib/Exception.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/ProxyIterator.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

namespace {

[[noreturn]] void missingEntry() {
  throw Lib::InvalidOperationException("term substitution tree: removing an entry that is not stored");
}

} // namespace

// Reads the function count from the global signature, which must therefore be in place before a
// tree is constructed.
TermSubstitutionTree::TermSubstitutionTree() : SubstitutionTree(Lib::globalContext.signature->functions()) {}

void TermSubstitutionTree::insert(TermList t, Literal* lit, Clause* cls) {
  LeafData ld(cls, lit, t);
  if (t.isVar()) {
    _variableEntries.insert(ld);
    return;
  }
  updateTree(t.term(), ld, true);
}

// The entry is rebuilt from the arguments and looked up by it, so the caller passes the same term,
// literal and clause as on insertion.
void TermSubstitutionTree::remove(TermList t, Literal* lit, Clause* cls) {
  LeafData ld(cls, lit, t);
  if (t.isVar()) {
    if (!_variableEntries.remove(ld)) {
      missingEntry();
    }
    return;
  }
  updateTree(t.term(), ld, false);
}

// Insertion and removal derive the path in the same way, so a removal descends to where the
// insertion went. Terms equal up to renaming share a path: f(X3,X1,X3) and f(X5,X2,X5) normalise
// alike, and only ld, which holds the original term, tells their entries apart.
void TermSubstitutionTree::updateTree(Term* t, LeafData ld, bool insert) {
  Kernel::VariableNumbering numbering;
  numbering.normalizeTerm(t);
  Term* normalised = numbering.applyToTerm(t);
  SpecialBindings bindings;
  bindArguments(&_nextVar, normalised, bindings);
  // The slot's address is passed on, so that the root pointer itself can be changed. Normalising
  // renames variables only, so t and its normalised form have the same root.
  Node** slot = &rootSlot(t);
  if (insert) {
    insertEntry(&_nextVar, slot, bindings, ld);
    return;
  }
  // An empty slot is a normal start for an insertion, but for a removal it means that nothing with
  // this function symbol is stored.
  if (!*slot) {
    missingEntry();
  }
  removeEntry(&_nextVar, slot, bindings, ld);
}

// Without substitutions the entries are passed on untested, so callers hand over only entries
// known to match the query.
template <class EntryIterator>
TermQueryResultIterator TermSubstitutionTree::entryResults(EntryIterator entries, TermList query,
                                                           bool retrieveSubstitutions) {
  if (!retrieveSubstitutions) {
    return Lib::makeVirtual<TermQueryResult>(
        Lib::MappingIterator<EntryIterator, LDToTermQueryResultFn>(std::move(entries), LDToTermQueryResultFn()));
  }
  // The result function and the context hold the same substitution: the first wraps it into each
  // answer, the second binds it by unifying when the answer is entered.
  RobSubstitutionSP subst(new Kernel::RobSubstitution());
  return Lib::makeVirtual<TermQueryResult>(Lib::makeContextual(
      Lib::MappingIterator<EntryIterator, LDToTermQueryResultWithSubstFn>(std::move(entries),
                                                                          LDToTermQueryResultWithSubstFn(subst)),
      UnifyingContext(query, subst)));
}

TermQueryResultIterator TermSubstitutionTree::treeResults(QueryKind kind, Term* query, bool retrieveSubstitutions) {
  Node* root = rootSlot(query);
  if (!root) {
    return TermQueryResultIterator::getEmpty();
  }
  // A leaf root belongs to a constant, so its entries all carry the query's own constant and
  // answer all three query kinds alike.
  if (root->isLeaf()) {
    return entryResults(static_cast<Leaf*>(root)->allEntries(), TermList(query), retrieveSubstitutions);
  }
  QueryResultIterator found;
  switch (kind) {
  case QueryKind::UNIFICATIONS:
    found = QueryResultIterator(new UnificationsIterator(&_nextVar, root, query, retrieveSubstitutions, false));
    break;
  case QueryKind::GENERALIZATIONS:
    found = QueryResultIterator(
        new FastGeneralizationsIterator(&_nextVar, root, query, retrieveSubstitutions, false));
    break;
  case QueryKind::INSTANCES:
    found = QueryResultIterator(new FastInstancesIterator(&_nextVar, root, query, retrieveSubstitutions, false));
    break;
  }
  return Lib::makeVirtual<TermQueryResult>(
      Lib::MappingIterator<QueryResultIterator, TermQueryResultFn>(std::move(found), TermQueryResultFn()));
}

TermQueryResultIterator TermSubstitutionTree::variableEntryResults(TermList query, bool retrieveSubstitutions) {
  return entryResults(VariableEntries::RefIterator(_variableEntries), query, retrieveSubstitutions);
}

TermQueryResultIterator TermSubstitutionTree::allEntryResults(TermList query, bool retrieveSubstitutions) {
  using Leaves = Lib::VirtualIterator<Leaf*>;
  using TreeEntries = Lib::FlatteningIterator<Lib::MappingIterator<Leaves, LeafToLDIteratorFn>>;
  TreeEntries treeEntries(
      Lib::MappingIterator<Leaves, LeafToLDIteratorFn>(Leaves(new LeafIterator(this)), LeafToLDIteratorFn()));
  return entryResults(Lib::CatIterator<TreeEntries, VariableEntries::RefIterator>(
                          std::move(treeEntries), VariableEntries::RefIterator(_variableEntries)),
                      query, retrieveSubstitutions);
}

// With entries X, f(a) and f(b), the query f(Y) has all three as unifications, only X as a
// generalisation, and f(a) and f(b) as instances. The query g(Y) finds an empty root and gets at
// most X.
TermQueryResultIterator TermSubstitutionTree::compoundResults(QueryKind kind, Term* query, bool withVariableEntries,
                                                              bool retrieveSubstitutions) {
  TermQueryResultIterator tree = treeResults(kind, query, retrieveSubstitutions);
  if (!withVariableEntries || _variableEntries.isEmpty()) {
    return tree;
  }
  return Lib::makeVirtual<TermQueryResult>(Lib::CatIterator<TermQueryResultIterator, TermQueryResultIterator>(
      variableEntryResults(TermList(query), retrieveSubstitutions), std::move(tree)));
}

// A variable query unifies with every entry, even X with f(X), since query and entry variables lie
// in different banks.
TermQueryResultIterator TermSubstitutionTree::getUnifications(TermList t, bool retrieveSubstitutions) {
  if (t.isVar()) {
    return allEntryResults(t, retrieveSubstitutions);
  }
  return compoundResults(QueryKind::UNIFICATIONS, t.term(), true, retrieveSubstitutions);
}

// Only a variable is more general than a variable, so the tree is left out for a variable query.
TermQueryResultIterator TermSubstitutionTree::getGeneralizations(TermList t, bool retrieveSubstitutions) {
  if (t.isVar()) {
    return variableEntryResults(t, retrieveSubstitutions);
  }
  return compoundResults(QueryKind::GENERALIZATIONS, t.term(), true, retrieveSubstitutions);
}

TermQueryResultIterator TermSubstitutionTree::getInstances(TermList t, bool retrieveSubstitutions) {
  if (t.isVar()) {
    return allEntryResults(t, retrieveSubstitutions);
  }
  // A variable entry is never an instance of a compound term.
  return compoundResults(QueryKind::INSTANCES, t.term(), false, retrieveSubstitutions);
}

// The cheap cases come first: a variable entry generalises every term, and without one a variable
// query has no generalisation. A leaf root counts as a match unread, which relies on its holding
// an entry.
bool TermSubstitutionTree::generalizationExists(TermList t) {
  if (!_variableEntries.isEmpty()) {
    return true;
  }
  if (t.isVar()) {
    return false;
  }
  Node* root = rootSlot(t.term());
  if (!root) {
    return false;
  }
  if (root->isLeaf()) {
    return true;
  }
  FastGeneralizationsIterator found(&_nextVar, root, t.term(), false, false);
  return found.hasNext();
}

} // namespace Indexing
