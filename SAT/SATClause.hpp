#ifndef SAT_SATCLAUSE_HPP
#define SAT_SATCLAUSE_HPP

#include <cstdint>
#include <ostream>
#include <string>

#include "Lib/List.hpp"
#include "Lib/VirtualIterator.hpp"
#include "SAT/SATLiteral.hpp"

namespace SAT {

// A propositional clause in one pool block: a 32-bit header word (length in
// the low 31 bits, the mark in the top bit) followed directly by `length`
// literal words. The block is 4 + 4 * length bytes and is given back with
// that size, so the length never changes after creation. No reference
// count: whoever makes a clause owns it.
class SATClause {
public:
  // The only maker of clauses: the literals are left for the caller to
  // write; the mark is set and the "SAT solver clauses" counter raised.
  static SATClause* create(unsigned length);
  static void destroy(SATClause* clause);

  unsigned length() const { return _length; }
  bool mark() const { return _mark; }
  void setMark(bool mark) { _mark = mark ? 1 : 0; }

  SATLiteral& operator[](unsigned i) { return literals()[i]; }
  const SATLiteral& operator[](unsigned i) const { return literals()[i]; }
  SATLiteral* literals() { return reinterpret_cast<SATLiteral*>(this + 1); }
  const SATLiteral* literals() const { return reinterpret_cast<const SATLiteral*>(this + 1); }

  // Largest word first: higher variables first, the two literals of a
  // variable adjacent, the positive one before the negative one.
  void sortLiterals();

  static std::string literalToString(SATLiteral literal);
  // "#" for the empty clause, else the literals joined by " | ".
  std::string toString() const;
  // Signed decimal variables separated by blanks, then " 0".
  std::string toDimacsString() const;

  static size_t blockSize(unsigned length) { return sizeof(uint32_t) * (1 + static_cast<size_t>(length)); }

private:
  explicit SATClause(unsigned length) : _length(length), _mark(1) {}

  uint32_t _length : 31;
  uint32_t _mark : 1;
};

typedef Lib::VirtualIterator<SATClause*> SATClauseIterator;
typedef Lib::List<SATClause*> SATClauseList;

// Hands out the clauses of a list once each, freeing every list cell as it
// goes and the cells not reached when dropped early; the clauses themselves
// pass to the consumer.
SATClauseIterator drainingIterator(SATClauseList* list);

std::ostream& operator<<(std::ostream& out, const SATClause& clause);
std::ostream& operator<<(std::ostream& out, SATLiteral literal);

} // namespace SAT

#endif
