#ifndef KERNEL_KBO_BASE_HPP
#define KERNEL_KBO_BASE_HPP

#include "Kernel/Ordering.hpp"
#include "Lib/DArray.hpp"

namespace Kernel {

// What the two Knuth-Bendix orderings share: symbol precedences and
// predicate levels, fixed when the ordering is built from the signature and
// the options symbol_precedence and literal_comparison_mode.
//
// A higher precedence makes a symbol greater; different symbols known when
// the ordering was built have different precedences. Symbols added later
// (the fresh predicates of splitting, for instance) take their own number
// as precedence and level 1. Uninterpreted symbols lie above interpreted
// ones, coloured predicates far above uncoloured ones.
class KBOBase : public Ordering {
public:
  KBOBase();

  // 0 for the same symbol, otherwise 1 or -1 by comparePrecedence.
  int compareFunctionSymbols(unsigned f, unsigned g) override;

  // The precedence order of two function symbols: uninterpreted above
  // interpreted; two uninterpreted by precedence; two interpreted ones with
  // arguments by number; those above the numerals, which are ordered
  // 0, 1, -1, 2, -2, ...
  Ordering::Result comparePrecedence(unsigned f, unsigned g) const;

  int precedenceOfFunction(unsigned f) const;
  // The precedence, plus 4096 for an uninterpreted predicate.
  int precedenceOfPredicate(unsigned p) const;
  // The table level (1 for predicates added later), plus 4096 for an
  // uninterpreted predicate, times 65536 for a coloured one.
  int levelOf(unsigned p) const;

  bool reverseNegativeLiterals() const { return _reverseNegativeLiterals; }

protected:
  unsigned _predicateCount;
  unsigned _functionCount;
  Lib::DArray<int> _predicateLevelTable;
  Lib::DArray<int> _predicatePrecedenceTable;
  Lib::DArray<int> _functionPrecedenceTable;
  bool _reverseNegativeLiterals;

private:
  void fillPrecedences(Lib::DArray<int>& table, unsigned count, bool predicates);
  void fillLevels();
};

} // namespace Kernel

#endif
