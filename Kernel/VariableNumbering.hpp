#ifndef KERNEL_VARIABLE_NUMBERING_HPP
#define KERNEL_VARIABLE_NUMBERING_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"

namespace Kernel {

// A renaming of the ordinary variables of a term, literal or clause to the
// numbers 0, 1, 2, ... in the order in which they are first met. Indexes
// store terms under such a numbering so that variants share one entry.
// Special variables are never numbered and pass through unchanged.
//
// Invariant (for numberings built by numberFor, normalize* and apply*): the
// assigned numbers are exactly 0 .. _next-1, each used once. An inverse
// made by makeInverse only guarantees that _next exceeds every value.
class VariableNumbering {
public:
  // Variable number -> assigned number; the first cell is the variable
  // number itself, the probe step its FNV hash.
  typedef Lib::DHMap<unsigned, unsigned, Lib::IdentityHash, Lib::Hash> Map;
  // The (variable, number) pairs in cell order.
  typedef Map::ItemIterator ItemIterator;

  VariableNumbering() : _next(0) {}
  VariableNumbering(const VariableNumbering&) = delete;
  VariableNumbering& operator=(const VariableNumbering&) = delete;

  // The number of var, giving it the next free one when it has none yet.
  unsigned numberFor(unsigned var);

  // Numbers the ordinary variables of t's arguments in pre-order, first
  // argument first; shared ground subterms are skipped.
  void normalizeTerm(const Term* t);
  // A variable through numberFor, a term through normalizeTerm; special
  // variables and the empty word are ignored.
  void normalizeTermList(TermList t);

  // The term (literal) with every ordinary variable x replaced by the
  // variable numberFor(x); unnumbered variables are numbered in walk order.
  // Shared input gives shared output; unchanged terms are returned as they
  // are.
  Term* applyToTerm(Term* t);
  Literal* applyToLiteral(Literal* l);
  TermList applyToTermList(TermList t);

  // A copy of t (term or literal) with its variables renamed 0, 1, 2, ...
  // in order of first occurrence.
  static Term* normalize(Term* t);

  // For each pair (x, k) of other, makes this numbering map k to x, and
  // keeps the next free number above every x. Applied to an empty
  // numbering this gives the inverse of other.
  void makeInverse(const VariableNumbering& other);

  // Drops every pair and starts numbering at 0 again.
  void reset() {
    _map.reset();
    _next = 0;
  }

  // Every pair maps a variable to itself.
  bool isIdentity() const;

  unsigned nextFree() const { return _next; }
  unsigned size() const { return _map.size(); }
  // The number of var, when it has one.
  bool find(unsigned var, unsigned& number) const { return _map.find(var, number); }
  ItemIterator items() const { return ItemIterator(_map); }

private:
  Map _map;
  unsigned _next;
};

} // namespace Kernel

#endif
