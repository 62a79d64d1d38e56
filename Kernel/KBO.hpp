#ifndef KERNEL_KBO_HPP
#define KERNEL_KBO_HPP

#include "Kernel/KBOBase.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

// The Knuth-Bendix ordering with unit weights (a coloured symbol weighs
// 65536): terms compare by weight, then by the precedence of their top
// symbols, then by their first differing argument pair, and are
// INCOMPARABLE where the variable occurrences forbid a decision. Literals
// compare by predicate level first, then like terms; two equality literals
// go to the equality comparator, and a literal is below its complement.
//
// Comparisons reuse one comparison record and static traversal stacks, so
// they allocate nothing in the steady state and are not re-entrant.
class KBO : public KBOBase {
public:
  KBO();
  ~KBO() override;

  Result compareTerms(TermList t1, TermList t2) override;
  Result compareLiterals(Literal* l1, Literal* l2) override;

  int weightOf(unsigned function) const;

  class ComparisonState;

private:
  int _weightOfVariable;
  int _weightOfSymbol;
  ComparisonState* _state;
};

// The running balance of one comparison: what was added with sign +1 (the
// first operand) against what was added with sign -1 (the second).
//
// Invariants after every addTerm: weightBalance is the weight difference
// of the added material; variableBalance maps each variable to its
// occurrence difference (a missing key counts as 0); surplusInFirst and
// surplusInSecond count the variables whose balance is above and below 0.
class KBO::ComparisonState {
public:
  USE_POOL_ALLOCATOR(ComparisonState)

  explicit ComparisonState(KBO& owner);
  ComparisonState(const ComparisonState&) = delete;
  ComparisonState& operator=(const ComparisonState&) = delete;

  // Empties the record; the balance map keeps its storage.
  void reset();
  void addTerm(TermList t, int sign);
  // t1 and t2 have the same functor and the record was just reset: the
  // first differing argument pair in pre-order decides, each enclosing
  // level that closes with a weight difference decides instead.
  void compareArgumentsLexicographically(Term* t1, Term* t2);
  // The result once both operands were added.
  Result verdict(Term* t1, Term* t2) const;

private:
  void noteVariable(unsigned var, int sign);
  Result checkVariableBalance(Result r) const;
  Result firstDifference(TermList s, TermList u) const;
  Result byWeight() const { return _weightBalance > 0 ? GREATER : LESS; }

  int _weightBalance;
  Lib::DHMap<unsigned, int> _variableBalance;
  int _surplusInFirst;
  int _surplusInSecond;
  Result _argumentResult;
  KBO& _owner;
};

} // namespace Kernel

#endif
