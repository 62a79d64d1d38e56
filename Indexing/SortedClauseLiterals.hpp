#ifndef INDEXING_SORTED_CLAUSE_LITERALS_HPP
#define INDEXING_SORTED_CLAUSE_LITERALS_HPP

#include "Kernel/Literal.hpp"
#include "Lib/DArray.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// A read-only table of a clause's literals ordered by (header, weight), for
// finding quickly the literals of one header that may be variants or
// instances of another literal.
//
// Invariants: entries 0 .. length-1 hold the literals, every occurrence once
// (duplicates kept), in ascending (header, weight) order; entry length is a
// sentinel with header 0xFFFFFFFF and a null literal, so a walk over the
// entries of one header stops without a bounds test.
class SortedClauseLiterals {
public:
  struct Entry {
    unsigned header;
    unsigned weight;
    Kernel::Literal* literal;
  };

  static constexpr unsigned SENTINEL_HEADER = 0xFFFFFFFFu;

  explicit SortedClauseLiterals(Kernel::Clause* c);
  SortedClauseLiterals(Kernel::Literal** lits, unsigned n);
  SortedClauseLiterals(const SortedClauseLiterals&) = delete;
  SortedClauseLiterals& operator=(const SortedClauseLiterals&) = delete;

  unsigned length() const { return _length; }
  const Entry& operator[](unsigned i) const { return _entries[i]; }

  // The entry order: by header, then by weight.
  static bool before(const Entry& a, const Entry& b) {
    return a.header < b.header || (a.header == b.header && a.weight < b.weight);
  }

  // The header under which a literal is looked up; with the complementary
  // flag, that of its complement.
  static unsigned header(const Kernel::Literal* l, bool complementary) {
    return complementary ? l->complementaryHeader() : l->header();
  }

  // Index of the first entry whose (header, weight) is not below the key;
  // the sentinel's index when there is none.
  unsigned lowerBound(unsigned header, unsigned weight) const;

private:
  void fill(Kernel::Literal* const* lits);

  unsigned _length;
  Lib::DArray<Entry> _entries;
};

} // namespace Indexing

#endif
