#include "Indexing/IndexManager.hpp"

#include <memory>

#include "Indexing/ArithmeticIndex.hpp"
#include "Indexing/CodeTreeSubsumptionIndex.hpp"
#include "Indexing/CodeTreeTIS.hpp"
#include "Indexing/DemodulationLHSIndex.hpp"
#include "Indexing/DemodulationSubtermIndex.hpp"
#include "Indexing/FwSubsSimplifyingLiteralIndex.hpp"
#include "Indexing/GeneratingLiteralIndex.hpp"
#include "Indexing/Index.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Indexing/RewriteRuleIndex.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Indexing/SuperpositionLHSIndex.hpp"
#include "Indexing/SuperpositionSubtermIndex.hpp"
#include "Indexing/TermSubstitutionTree.hpp"
#include "Indexing/UnitClauseSimplifyingLiteralIndex.hpp"
#include "Lib/Exception.hpp"
#include "Saturation/ClauseContainer.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

namespace Indexing {

namespace {

// The generating indexes follow the clauses that take part in generating
// inferences; every other kind follows the clauses that may simplify.
bool followsGenerationContainer(IndexType t) {
  return t == GENERATING_LITERAL_INDEX || t == SUPERPOSITION_SUBTERM_INDEX || t == SUPERPOSITION_LHS_INDEX;
}

// A new index of class IndexClass over a new empty Structure, which the
// index takes over; the structure is freed when the index cannot be made.
// `made`, when given, is told where the structure is.
// The index's own block is allocated before the structure is handed over,
// and the index's base takes the structure first thing in its constructor:
// a constructor that throws after that (a second tree refused) has freed
// the structure with its base, so it is not freed here again.
template <class IndexClass, class Structure>
std::unique_ptr<Index> overNew(Structure** made = nullptr) {
  std::unique_ptr<Structure> fresh(new Structure());
  if (made) {
    *made = fresh.get();
  }
  return std::unique_ptr<Index>(new IndexClass(fresh.release()));
}

} // namespace

Index* IndexManager::request(IndexType t) {
  Entry* entry;
  if (!_store.getValuePtr(t, entry)) {
    entry->refCnt++;
    return entry->index;
  }
  // The new entry is in the store from here on; a failing build takes it
  // out again.
  try {
    entry->index = create(t);
  } catch (...) {
    _store.remove(t);
    throw;
  }
  entry->refCnt = 1;
  return entry->index;
}

void IndexManager::release(IndexType t) {
  Entry* entry = _store.findPtr(t);
  if (!entry) {
    throw Lib::InvalidOperationException("Released an index that was not requested.");
  }
  if (entry->refCnt > 1) {
    entry->refCnt--;
    return;
  }
  if (t == GENERATING_LITERAL_INDEX) {
    _generatingLiteralStructure = nullptr;
  }
  delete entry->index;
  _store.remove(t);
}

Index* IndexManager::get(IndexType t) const {
  const Entry* entry = _store.findPtr(t);
  if (!entry) {
    throw Lib::InvalidOperationException("Asked for an index that does not exist.");
  }
  return entry->index;
}

Index* IndexManager::create(IndexType t) {
  Saturation::ClauseContainer* container = followsGenerationContainer(t)
                                               ? _algorithm->getGenerationClauseContainer()
                                               : _algorithm->getSimplificationClauseContainer();
  std::unique_ptr<Index> index;
  LiteralSubstitutionTree* generatingTree = nullptr;
  switch (t) {
  case GENERATING_LITERAL_INDEX:
    index = overNew<GeneratingLiteralIndex>(&generatingTree);
    break;
  case SIMPLIFYING_LITERAL_INDEX:
    index = overNew<SimplifyingLiteralIndex, LiteralSubstitutionTree>();
    break;
  case UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX:
    index = overNew<UnitClauseSimplifyingLiteralIndex, LiteralSubstitutionTree>();
    break;
  case FW_SUBS_SIMPLIFYING_LITERAL_INDEX:
    index = overNew<FwSubsSimplifyingLiteralIndex, LiteralSubstitutionTree>();
    break;
  case REWRITE_RULE_INDEX:
    // The index builds its second tree itself.
    index = overNew<RewriteRuleIndex, LiteralSubstitutionTree>();
    break;
  case SUPERPOSITION_SUBTERM_INDEX:
    index = overNew<SuperpositionSubtermIndex, TermSubstitutionTree>();
    break;
  case SUPERPOSITION_LHS_INDEX:
    index = overNew<SuperpositionLHSIndex, TermSubstitutionTree>();
    break;
  case DEMODULATION_SUBTERM_INDEX:
    index = overNew<DemodulationSubtermIndex, TermSubstitutionTree>();
    break;
  case DEMODULATION_LHS_INDEX:
    index = overNew<DemodulationLHSIndex, CodeTreeTIS>();
    break;
  case CODE_TREE_SUBSUMPTION_INDEX:
    // Holds its clause code tree itself.
    index.reset(new CodeTreeSubsumptionIndex());
    break;
  case ARITHMETIC_INDEX:
    index.reset(new ArithmeticIndex());
    break;
  default:
    // 0, 10 and the rest.
    throw Lib::InvalidOperationException("Unsupported IndexType.");
  }
  index->attachContainer(container);
  if (generatingTree) {
    _generatingLiteralStructure = generatingTree;
  }
  return index.release();
}

} // namespace Indexing
