#include "Indexing/LiteralSubstitutionTree.hpp"

#include <utility>

#include "Indexing/SubstitutionTreeFastGen.hpp"
#include "Indexing/SubstitutionTreeFastInst.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/CatIterator.hpp"
#include "Lib/ContextualIterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/ProxyIterator.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::RobSubstitution;
using Kernel::VariableNumbering;
using Lib::CatIterator;
using Lib::MappingIterator;
using Lib::makeVirtual;

namespace {

// The answers for the entries of one or two variant leaves: plain, or each
// offered while the query's substitution unifies it with the query.
template <class Entries>
SLQueryResultIterator variantResults(Entries entries, Literal* query, bool retrieveSubstitutions) {
  using Tree = LiteralSubstitutionTree;
  if (!retrieveSubstitutions) {
    return makeVirtual(MappingIterator(std::move(entries), Tree::LDToSLQueryResultFn()));
  }
  Tree::RobSubstitutionSP subst(new RobSubstitution());
  return makeVirtual(Lib::makeContextual(
      MappingIterator(std::move(entries), Tree::LDToSLQueryResultWithSubstFn(subst)),
      Tree::UnifyingContext(query, subst)));
}

} // namespace

LiteralSubstitutionTree::LiteralSubstitutionTree()
    : SubstitutionTree(2 * Lib::globalContext.signature->predicates()) {}

void LiteralSubstitutionTree::insert(Literal* lit, Clause* cl) { update(lit, cl, true); }

void LiteralSubstitutionTree::remove(Literal* lit, Clause* cl) { update(lit, cl, false); }

void LiteralSubstitutionTree::update(Literal* lit, Clause* cl, bool insert) {
  VariableNumbering numbering;
  numbering.normalizeTerm(lit);
  Literal* normalised = numbering.applyToLiteral(lit);
  SpecialBindings bindings;
  bindArguments(&_nextVar, normalised, bindings);
  // Indexing first grows the root array, so the slot's address is taken
  // after any growth.
  Node** slot = &_nodes[normalised->header()];
  LeafData entry(cl, lit);
  if (insert) {
    insertEntry(&_nextVar, slot, bindings, entry);
  } else {
    removeEntry(&_nextVar, slot, bindings, entry);
  }
}

SubstitutionTree::Node* LiteralSubstitutionTree::queryRoot(Literal* lit, bool complementary) {
  return _nodes[complementary ? lit->complementaryHeader() : lit->header()];
}

SLQueryResultIterator LiteralSubstitutionTree::propositionalResults(Node* root, bool retrieveSubstitutions) {
  LDIterator entries = static_cast<Leaf*>(root)->allEntries();
  if (!retrieveSubstitutions) {
    return makeVirtual(MappingIterator(std::move(entries), LDToSLQueryResultFn()));
  }
  return makeVirtual(MappingIterator(std::move(entries),
                                     PropositionalLDToSLQueryResultWithSubstFn(ResultSubstitution::makeIdentity())));
}

SLQueryResultIterator LiteralSubstitutionTree::getAll() {
  Lib::VirtualIterator<Leaf*> leaves(new LeafIterator(this));
  return makeVirtual(MappingIterator(Lib::FlatteningIterator(MappingIterator(std::move(leaves), LeafToLDIteratorFn())),
                                     LDToSLQueryResultFn()));
}

SLQueryResultIterator LiteralSubstitutionTree::getUnifications(Literal* lit, bool complementary,
                                                               bool retrieveSubstitutions) {
  return retrieve(QueryKind::UNIFICATIONS, lit, complementary, retrieveSubstitutions);
}

SLQueryResultIterator LiteralSubstitutionTree::getGeneralizations(Literal* lit, bool complementary,
                                                                  bool retrieveSubstitutions) {
  return retrieve(QueryKind::GENERALIZATIONS, lit, complementary, retrieveSubstitutions);
}

SLQueryResultIterator LiteralSubstitutionTree::getInstances(Literal* lit, bool complementary,
                                                            bool retrieveSubstitutions) {
  return retrieve(QueryKind::INSTANCES, lit, complementary, retrieveSubstitutions);
}

SubstitutionTree::QueryResultIterator LiteralSubstitutionTree::retrievalIterator(QueryKind kind, Node* root,
                                                                                 Literal* lit,
                                                                                 bool retrieveSubstitutions,
                                                                                 bool reversed) {
  switch (kind) {
    case QueryKind::UNIFICATIONS:
      return QueryResultIterator(new UnificationsIterator(&_nextVar, root, lit, retrieveSubstitutions, reversed));
    case QueryKind::GENERALIZATIONS:
      return QueryResultIterator(
          new FastGeneralizationsIterator(&_nextVar, root, lit, retrieveSubstitutions, reversed));
    case QueryKind::INSTANCES:
      break;
  }
  return QueryResultIterator(new FastInstancesIterator(&_nextVar, root, lit, retrieveSubstitutions, reversed));
}

SLQueryResultIterator LiteralSubstitutionTree::retrieve(QueryKind kind, Literal* lit, bool complementary,
                                                        bool retrieveSubstitutions) {
  Node* root = queryRoot(lit, complementary);
  if (!root) {
    return SLQueryResultIterator::getEmpty();
  }
  if (root->isLeaf()) {
    return propositionalResults(root, retrieveSubstitutions);
  }
  // The backtracking instance retrieval compares the second occurrence of
  // a query variable with what the first one was matched to as plain
  // terms, and misses answers whose node terms hold that value only in
  // pieces (special variables bound further down). So the fast retrieval
  // finds the instances, and each answer is matched with the query.
  if (kind == QueryKind::INSTANCES && retrieveSubstitutions) {
    SLQueryResultIterator straight = matchedInstances(root, lit, false);
    if (!lit->commutative()) {
      return straight;
    }
    return makeVirtual(CatIterator(std::move(straight), matchedInstances(root, lit, true)));
  }
  QueryResultIterator straight = retrievalIterator(kind, root, lit, retrieveSubstitutions, false);
  if (!lit->commutative()) {
    return makeVirtual(MappingIterator(std::move(straight), SLQueryResultFunctor()));
  }
  QueryResultIterator swapped = retrievalIterator(kind, root, lit, retrieveSubstitutions, true);
  return makeVirtual(
      MappingIterator(CatIterator(std::move(straight), std::move(swapped)), SLQueryResultFunctor()));
}

SLQueryResultIterator LiteralSubstitutionTree::matchedInstances(Node* root, Literal* lit, bool reversed) {
  RobSubstitutionSP subst(new RobSubstitution());
  LDToSLQueryResultWithSubstFn withSubstitution(subst);
  auto toResult = [withSubstitution](const QueryResult& r) { return withSubstitution(*r.first); };
  return makeVirtual(Lib::makeContextual(
      MappingIterator(retrievalIterator(QueryKind::INSTANCES, root, lit, false, reversed), toResult),
      MatchingContext(lit, subst, reversed)));
}

SubstitutionTree::Leaf* LiteralSubstitutionTree::variantLeaf(Node* root, Literal* lit, bool secondArgumentFirst) {
  VariableNumbering numbering;
  if (secondArgumentFirst) {
    numbering.normalizeTermList(*lit->nthArgument(1));
    numbering.normalizeTermList(*lit->nthArgument(0));
  } else {
    numbering.normalizeTerm(lit);
  }
  Literal* normalised = numbering.applyToLiteral(lit);
  SpecialBindings bindings;
  bindArguments(&_nextVar, normalised, bindings);
  return findVariantLeaf(root, bindings);
}

SLQueryResultIterator LiteralSubstitutionTree::getVariants(Literal* lit, bool complementary,
                                                           bool retrieveSubstitutions) {
  Node* root = queryRoot(lit, complementary);
  if (!root) {
    return SLQueryResultIterator::getEmpty();
  }
  if (root->isLeaf()) {
    return propositionalResults(root, retrieveSubstitutions);
  }
  Leaf* leaf = variantLeaf(root, lit, false);
  // Sharing orders the two sides of an equality by their records, so the
  // normalised form of a variant depends on which of its sides came
  // first. The second possible form may name another leaf.
  Leaf* swappedLeaf = lit->commutative() ? variantLeaf(root, lit, true) : nullptr;
  if (swappedLeaf == leaf) {
    swappedLeaf = nullptr;
  }
  if (!leaf) {
    std::swap(leaf, swappedLeaf);
  }
  if (!leaf) {
    return SLQueryResultIterator::getEmpty();
  }
  if (!swappedLeaf) {
    return variantResults(leaf->allEntries(), lit, retrieveSubstitutions);
  }
  return variantResults(CatIterator(leaf->allEntries(), swappedLeaf->allEntries()), lit, retrieveSubstitutions);
}

bool LiteralSubstitutionTree::MatchingContext::enter(const SLQueryResult& r) {
  // The tree matched the query against the entry's normalised copy, and
  // sharing may have put the sides of that copy's equality the other way
  // round than the entry's own. When the intended pairing fails on the
  // entry itself, the other one is the pairing the tree found.
  return matchPairing(r.literal, _reversed) || (_query->commutative() && matchPairing(r.literal, !_reversed));
}

bool LiteralSubstitutionTree::MatchingContext::matchPairing(Literal* entry, bool swapped) {
  bool matched = !swapped ? _subst->matchTerms(_query, 0, entry, 1)
                          : _subst->match(*_query->nthArgument(1), 0, *entry->nthArgument(0), 1) &&
                                _subst->match(*_query->nthArgument(0), 0, *entry->nthArgument(1), 1);
  if (!matched) {
    _subst->reset();
  }
  return matched;
}

bool LiteralSubstitutionTree::UnifyingContext::enter(const SLQueryResult& r) {
  // Sharing may have put the sides of an equality either way round; they
  // are paired so that the unifier renames the answer into the query.
  bool swapped = _query->commutative() && !Kernel::LiteralVariantTest::isVariant(_query, r.literal) &&
                 Kernel::LiteralVariantTest::isSwappedVariant(_query, r.literal);
  if (!swapped) {
    return _subst->unifyTerms(_query, 0, r.literal, 1);
  }
  if (_subst->unify(*_query->nthArgument(0), 0, *r.literal->nthArgument(1), 1) &&
      _subst->unify(*_query->nthArgument(1), 0, *r.literal->nthArgument(0), 1)) {
    return true;
  }
  _subst->reset();
  return false;
}

} // namespace Indexing
