/*
 * Allocates, frees, sorts and prints propositional clauses, and wraps a clause list in an iterator
 * that consumes it. The literals sit right behind the header in the same pool block, so create and
 * destroy must work out the same size from the length. Access to the literals relies on the
 * one-word layouts asserted below.
 */
#include "SAT/SATClause.hpp"

#include <algorithm>
#include <new>

#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Shell/Statistics.hpp"

namespace SAT {

namespace {

class ListDrainingCore : public Lib::IteratorCore<SATClause*> {
public:
  explicit ListDrainingCore(SATClauseList* list) : _list(list) {}
  ~ListDrainingCore() override { SATClauseList::destroy(_list); }
  bool hasNext() override { return SATClauseList::isNonEmpty(_list); }
  SATClause* next() override { return SATClauseList::pop(_list); }

private:
  SATClauseList* _list;
};

} // namespace

SATClauseIterator drainingIterator(SATClauseList* list) { return SATClauseIterator(new ListDrainingCore(list)); }

// literals() starts at this + 1 while blockSize counts one word for the header, so a wider header
// would push the last literals out of the block.
static_assert(sizeof(SATClause) == sizeof(uint32_t), "the header of a SAT clause is one word");
static_assert(sizeof(SATLiteral) == sizeof(uint32_t), "a SAT literal is one word");

SATClause* SATClause::create(unsigned length) {
  void* block = Lib::PoolAllocator::allocateSized(blockSize(length));
  // Clauses can be made without a statistics object; they are then not counted.
  if (Shell::Statistics* statistics = Lib::globalContext.statistics) {
    statistics->satClauses++;
  }
  return new (block) SATClause(length);
}

void SATClause::destroy(SATClause* clause) {
  Lib::PoolAllocator::releaseSized(clause, blockSize(clause->length()));
}

void SATClause::sortLiterals() {
  // The words 6, 10, 7 become 10, 7, 6.
  std::sort(literals(), literals() + length(),
            [](SATLiteral a, SATLiteral b) { return a.content() > b.content(); });
}

std::string SATClause::literalToString(SATLiteral literal) {
  std::string var = std::to_string(literal.var());
  return literal.isPositive() ? var : "~" + var;
}

std::string SATClause::toString() const {
  if (length() == 0) {
    return "#";
  }
  std::string result;
  for (unsigned i = 0; i < length(); i++) {
    if (i) {
      result += " | ";
    }
    result += literalToString((*this)[i]);
  }
  return result;
}

std::string SATClause::toDimacsString() const {
  std::string result;
  for (unsigned i = 0; i < length(); i++) {
    if (i) {
      result += ' ';
    }
    if ((*this)[i].isNegative()) {
      result += '-';
    }
    result += std::to_string((*this)[i].var());
  }
  // The words 10 and 7 give "-5 3 0".
  return result + " 0";
}

std::ostream& operator<<(std::ostream& out, const SATClause& clause) { return out << clause.toString(); }

std::ostream& operator<<(std::ostream& out, SATLiteral literal) { return out << SATClause::literalToString(literal); }

} // namespace SAT
