#ifndef INDEXING_INDEX_TYPE_HPP
#define INDEXING_INDEX_TYPE_HPP

namespace Indexing {

// The kinds of index that the index manager builds and shares among the
// engines. The numbers are fixed; 0 and 10 name no kind.
enum IndexType {
  GENERATING_LITERAL_INDEX = 1,
  SIMPLIFYING_LITERAL_INDEX = 2,
  UNIT_CLAUSE_SIMPLIFYING_LITERAL_INDEX = 3,
  SUPERPOSITION_SUBTERM_INDEX = 4,
  SUPERPOSITION_LHS_INDEX = 5,
  DEMODULATION_SUBTERM_INDEX = 6,
  DEMODULATION_LHS_INDEX = 7,
  CODE_TREE_SUBSUMPTION_INDEX = 8,
  FW_SUBS_SIMPLIFYING_LITERAL_INDEX = 9,
  REWRITE_RULE_INDEX = 11,
  ARITHMETIC_INDEX = 12
};

} // namespace Indexing

#endif
