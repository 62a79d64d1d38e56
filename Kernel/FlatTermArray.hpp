#ifndef KERNEL_FLAT_TERM_ARRAY_HPP
#define KERNEL_FLAT_TERM_ARRAY_HPP

#include <cstddef>
#include <cstdint>

#include "Kernel/TermList.hpp"

namespace Kernel {

class Term;

// A shared term or literal laid out in pre-order as one array of
// pointer-wide entries, so that a matcher can walk it by index.
//
// One pool block: the entry count n (pointer-wide), then the n entries. An
// entry is either a record address (tag 0, records are aligned) or a tagged
// value in its low 32 bits (bits 0-1 the tag, bits 2-31 the value; on
// 64-bit the upper half is zero and never read).
//
// A (sub)term s with a symbol takes a block of 3 * weight - 2 * vars
// entries: its head FUNCTOR (the function symbol, or for the literal at the
// root its header 2 * predicate + polarity, so bit 2 is the polarity),
// TERM_POINTER (s), SUBTERM_SIZE (the block's length), then the blocks of
// its arguments, first argument first. A variable is one VARIABLE entry.
// So the sibling after the block starting at FUNCTOR entry i starts at
// i + value of entry i + 2.
class FlatTermArray {
public:
  enum EntryKind : unsigned { TERM_POINTER = 0, FUNCTOR = 1, VARIABLE = 2, SUBTERM_SIZE = 3 };

  class Entry {
  public:
    static constexpr unsigned VALUE_MASK = (1u << 30) - 1;

    Entry() : _content(0) {}
    // A tagged entry; the value is cut to 30 bits.
    Entry(EntryKind kind, unsigned value)
        : _content(static_cast<uint32_t>(((value & VALUE_MASK) << 2) | kind)) {}
    explicit Entry(Term* t) : _content(reinterpret_cast<uintptr_t>(t)) {}

    EntryKind kind() const { return static_cast<EntryKind>(_content & 3); }
    unsigned value() const { return static_cast<uint32_t>(_content) >> 2; }
    Term* term() const { return reinterpret_cast<Term*>(_content); }
    uintptr_t content() const { return _content; }

    bool operator==(const Entry& other) const { return _content == other._content; }
    bool operator!=(const Entry& other) const { return _content != other._content; }

  private:
    uintptr_t _content;
  };

  FlatTermArray() = delete;
  FlatTermArray(const FlatTermArray&) = delete;
  FlatTermArray& operator=(const FlatTermArray&) = delete;

  // 3 * weight - 2 * vars of a shared term or literal.
  static unsigned entryCount(Term* t);
  // A block for n entries; neither the count nor the entries are set.
  static FlatTermArray* allocate(unsigned n);
  // The array of a shared term or literal.
  static FlatTermArray* create(Term* t);
  // The array of a term, or the one VARIABLE entry of a variable.
  static FlatTermArray* create(TermList t);

  // A new array with the same count and entries.
  FlatTermArray* copy() const;
  // Gives the block back.
  void destroy();

  // For the array of a literal with two arguments: exchanges the blocks of
  // the arguments in place. The head still points to the original literal.
  // Not re-entrant (static scratch buffer).
  void swapCommutativeArguments();

  size_t count() const { return _count; }
  Entry& operator[](size_t i) { return entries()[i]; }
  const Entry& operator[](size_t i) const { return entries()[i]; }

private:
  static size_t blockSize(size_t n) { return sizeof(size_t) + n * sizeof(Entry); }

  Entry* entries() { return reinterpret_cast<Entry*>(reinterpret_cast<char*>(this) + sizeof(size_t)); }
  const Entry* entries() const {
    return reinterpret_cast<const Entry*>(reinterpret_cast<const char*>(this) + sizeof(size_t));
  }
  // The length of the block starting at entry i.
  size_t blockLength(size_t i) const;

  size_t _count;
};

static_assert(sizeof(FlatTermArray::Entry) == sizeof(void*), "entries are pointer-wide");

} // namespace Kernel

#endif
