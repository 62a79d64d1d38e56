#ifndef KERNEL_TERM_LIST_HPP
#define KERNEL_TERM_LIST_HPP

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Kernel {

class Term;

// A reference to a term or a variable: one machine word whose two low bits
// are a tag.
//
//   tag 0  the address of a Kernel::Term (records are word aligned, so the
//          tag bits of the address are 0)
//   tag 1  an ordinary variable; the word is number * 4 + 1
//   tag 3  a special variable (the indexes' own name space); number * 4 + 3
//   tag 2  empty: the end of an argument list. Every term's info word has
//          tag 2, so walking a term's arguments downwards from the first one
//          stops at the info word without knowing the arity.
//
// Two variables are the same exactly when their words are equal; an
// ordinary and a special variable with the same number differ.
//
// The default constructor leaves the word uninitialised on purpose:
// argument arrays are filled right after they are made.
class TermList {
public:
  enum Tag : unsigned { REF = 0, ORDINARY_VAR = 1, EMPTY = 2, SPECIAL_VAR = 3 };

  TermList() = default;
  explicit TermList(Term* t) : _content(reinterpret_cast<uintptr_t>(t)) {}
  // The variable with number var, special or ordinary.
  TermList(unsigned var, bool special)
      : _content((static_cast<uintptr_t>(var) << 2) | (special ? SPECIAL_VAR : ORDINARY_VAR)) {}

  static TermList empty() { return fromContent(EMPTY); }
  static TermList fromContent(uintptr_t content) {
    TermList t;
    t._content = content;
    return t;
  }

  uintptr_t content() const { return _content; }
  unsigned tag() const { return static_cast<unsigned>(_content & 3); }
  bool isEmpty() const { return tag() == EMPTY; }
  bool isNonEmpty() const { return tag() != EMPTY; }
  bool isVar() const { return (_content & 1) != 0; }
  bool isOrdinaryVar() const { return tag() == ORDINARY_VAR; }
  bool isSpecialVar() const { return tag() == SPECIAL_VAR; }
  bool isTerm() const { return tag() == REF; }
  // The number of a variable.
  unsigned var() const { return static_cast<unsigned>(_content >> 2); }
  Term* term() const { return reinterpret_cast<Term*>(_content); }

  // Seen as an argument position: the position of the next argument of the
  // same record (one word lower in memory).
  const TermList* next() const { return this - 1; }
  TermList* next() { return this - 1; }

  bool operator==(const TermList& other) const { return _content == other._content; }
  bool operator!=(const TermList& other) const { return _content != other._content; }

  // a is a variable: a and b are the same word; b is a variable: false;
  // otherwise the two functors are equal.
  static bool sameTop(TermList a, TermList b);
  // Both are terms with equal functors.
  static bool sameTopFunctor(TermList a, TermList b);
  // Structural equality; shared terms are equal only when identical.
  // Polarity is not compared. Not re-entrant (static scratch stack).
  static bool equals(TermList a, TermList b);

  // For a variable, word equality with t; for a term, Term::containsSubterm.
  bool containsSubterm(TermList t) const;
  // Every variable of t occurs here; a variable has itself as its only
  // variable.
  bool containsAllVariablesOf(TermList t) const;

  // "<empty TermList>", "X"/"S" and the number, or the term's text.
  std::string toString() const;

private:
  friend class Term;
  uintptr_t _content;
};

std::ostream& operator<<(std::ostream& out, TermList t);

} // namespace Kernel

// The inline members above that read a Term need its definition.
#include "Kernel/Term.hpp"

#endif
