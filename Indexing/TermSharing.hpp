#ifndef INDEXING_TERM_SHARING_HPP
#define INDEXING_TERM_SHARING_HPP

#include <cstddef>
#include <cstdint>

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Indexing {

// The perfect-sharing store: every shared term and literal exists once, so
// shared records are equal exactly when they are the same object.
//
// Terms and literals live in two open-addressing sets with linear probing.
// A cell holds the record's hash code and the record; code 0 marks an empty
// cell and a computed 0 is stored as 1, so most non-matching cells are
// passed over without touching their record. The codes of all cells lie
// first in the set's block and the records after them, so that a probe
// reads only codes until one matches: a cache line holds the codes of 16
// cells. Records are never removed.
//
// The block is exactly as large as an array of (code, record) pairs would
// be. The pool's sequence of requests decides the relative addresses of the
// records made later, and with them the order of commutative arguments
// that tie on everything but their address (argNormGreater), so the size
// of the block must not depend on how the cells are laid out in it.
//
// Invariants: every stored record has its shared bit set and its computed
// fields (weight, vars, hasInterpretedConstants and, while colours are in
// use, color) filled in; its arguments are shared terms or variables; no two
// stored records are equal; a commutative record's first argument is not
// argNormGreater than its second; before each insertion's growth check the
// count is below the threshold, so every probe meets an empty cell.
class TermSharing {
public:
  USE_POOL_ALLOCATOR(TermSharing)

  TermSharing();
  TermSharing(const TermSharing&) = delete;
  TermSharing& operator=(const TermSharing&) = delete;
  ~TermSharing();

  // The canonical shared record equal to the candidate, which must be
  // non-shared with shared (or variable) arguments. A duplicate candidate is
  // released; a new one is stored, completed and returned.
  Kernel::Term* insert(Kernel::Term* t);
  Kernel::Literal* insert(Kernel::Literal* l);
  // The same for the candidate `new (arity) Term(header)` (or Literal) with
  // the arguments args (args[0] the first) would be, with the same pool
  // requests; the record is made only when the store has none. The header
  // carries functor, arity and the info bits of the record to make, and no
  // argument words.
  Kernel::Term* insert(const Kernel::Term& header, const Kernel::TermList* args);
  Kernel::Literal* insert(const Kernel::Literal& header, const Kernel::TermList* args);
  // The stored literal with l's predicate and arguments and the other
  // polarity, or null. l must be shared.
  Kernel::Literal* tryGetOpposite(Kernel::Literal* l) const;
  // Shares a non-shared term tree bottom-up, every record as a term; t itself
  // when it is a variable or already shared. Not re-entrant.
  Kernel::TermList insertRecurrently(Kernel::TermList t);

  // The order that normalises commutative records: terms before ordinary
  // variables before special variables; variables by number; terms by
  // functor, weight, variable occurrences and finally address.
  static bool argNormGreater(Kernel::TermList a, Kernel::TermList b);
  // Same functor and identical argument words.
  static bool equals(const Kernel::Term* a, const Kernel::Term* b);

  // Figures of the two sets.
  unsigned termCount() const { return _terms.count(); }
  unsigned termCapacity() const { return _terms.capacity(); }
  int termThreshold() const { return _terms.threshold(); }
  unsigned literalCount() const { return _literals.count(); }
  unsigned literalCapacity() const { return _literals.capacity(); }
  int literalThreshold() const { return _literals.threshold(); }

private:
  // One of the two sets; Ops gives the hash code and the equality of its
  // records.
  template <class Record, class Ops>
  class RecordSet {
  public:
    RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    ~RecordSet();

    // The stored record equal to the candidate; or, when there is none, the
    // candidate is stored and null returned.
    Record* findOrStore(Record* candidate);
    // The first record under code that `accept` takes, or null.
    template <class Accept>
    Record* find(unsigned code, Accept accept) const;

    // The parts of findOrStore, for records made only after the lookup.
    // The next store grows the set first.
    bool full() const { return static_cast<int>(_count) >= _threshold; }
    // The cell of the first record under code that `accept` takes, or else
    // of the empty cell where a record with that code goes.
    template <class Accept>
    unsigned probe(unsigned code, Accept accept) const;
    // The record of a cell, null for an empty one.
    Record* at(unsigned cell) const { return _codes[cell] ? _records[cell] : nullptr; }
    // Fills the empty cell a probe for code gave; the set is not full.
    void store(unsigned cell, unsigned code, Record* record) {
      _codes[cell] = code;
      _records[cell] = record;
      _count++;
    }
    static unsigned codeOf(unsigned hash) { return hash ? hash : 1; }

    unsigned count() const { return _count; }
    unsigned capacity() const { return _capacity; }
    int threshold() const { return _threshold; }

  private:
    // The shape that fixes the block's size: capacity of these.
    struct CellShape {
      unsigned code;
      Record* record;
    };

    static size_t blockBytes(unsigned capacity) { return capacity * sizeof(CellShape); }
    void grow();

    unsigned _capacity;
    unsigned _count;
    // Cell i is (_codes[i], _records[i]); _records[i] is meaningful only
    // when _codes[i] is non-zero. _codes starts the block; _records follows
    // the codes, aligned for pointers.
    unsigned* _codes;
    Record** _records;
    int _threshold;
  };

  struct TermOps;
  struct LiteralOps;

  // insert without the time counter.
  Kernel::Term* share(Kernel::Term* t);
  Kernel::Literal* share(Kernel::Literal* l);
  // Puts the two arguments of a commutative candidate in order.
  static void normaliseArguments(Kernel::Term* t);
  // The argument words of a stored record are args[0], ..., args[arity - 1].
  static bool sameArguments(const Kernel::Term* stored, const Kernel::TermList* args);
  // Fills in weight, vars, hasInterpretedConstants, colour and the shared
  // bit of a newly stored term or literal.
  static void complete(Kernel::Term* t, bool literal);

  RecordSet<Kernel::Term, TermOps> _terms;
  RecordSet<Kernel::Literal, LiteralOps> _literals;
};

} // namespace Indexing

#endif
