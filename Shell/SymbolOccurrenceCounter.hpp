#ifndef SHELL_SYMBOL_OCCURRENCE_COUNTER_HPP
#define SHELL_SYMBOL_OCCURRENCE_COUNTER_HPP

#include <cstdint>

#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace Kernel {
class Clause;
class Formula;
class Literal;
class Signature;
class TermList;
} // namespace Kernel

namespace Shell {

// Occurrence counts of the symbols of a problem: per predicate how often it
// occurs positively, negatively and neutrally (under IFF or XOR), per
// function how often it occurs. Covers exactly the symbols that exist when
// the counter is built; readers use the arrays directly.
class SymbolOccurrenceCounter {
public:
  struct PredicateCounts {
    int32_t positive;
    int32_t negative;
    int32_t neutral;
  };

  explicit SymbolOccurrenceCounter(const Kernel::Signature& signature);
  SymbolOccurrenceCounter(const SymbolOccurrenceCounter&) = delete;
  SymbolOccurrenceCounter& operator=(const SymbolOccurrenceCounter&) = delete;
  ~SymbolOccurrenceCounter();

  // Formula units at polarity +1, clauses literal by literal.
  void countUnits(Lib::List<Kernel::Unit*>* units, int delta);
  // polarity is +1, -1 or 0 (under IFF or XOR).
  void countFormula(Kernel::Formula* f, int polarity, int delta);
  void countClause(Kernel::Clause* c, int delta);
  // The atom's effective polarity is `polarity` for a positive literal and
  // its negation for a negative one.
  void countLiteral(Kernel::Literal* l, int polarity, int delta);
  // Every non-variable argument at every depth counts for its function.
  void countTerms(const Kernel::TermList* args, int delta);
  void addPredicateOccurrence(unsigned predicate, int polarity, int delta);

  unsigned predicateCount() const { return _predicateCount; }
  unsigned functionCount() const { return _functionCount; }

  PredicateCounts* predicates;
  int32_t* functions;

private:
  unsigned _predicateCount;
  unsigned _functionCount;
};

} // namespace Shell

#endif
