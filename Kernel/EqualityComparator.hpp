#ifndef KERNEL_EQUALITY_COMPARATOR_HPP
#define KERNEL_EQUALITY_COMPARATOR_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

// Compares two equality literals s1 = t1 and s2 = t2 as the multisets
// {s1, t1} and {s2, t2} under the owning ordering's term comparison, with as
// few term comparisons as transitivity allows (at most four, none when the
// literals share a side), and passing on the weak answers GREATER_EQ and
// LESS_EQ.
//
// The four sides are scratch, overwritten by every comparison, so the
// comparison is not re-entrant; the term comparisons it asks for never come
// back to it.
class EqualityComparator {
public:
  USE_POOL_ALLOCATOR(EqualityComparator)

  explicit EqualityComparator(Ordering& ordering) : _ordering(ordering) {}
  EqualityComparator(const EqualityComparator&) = delete;
  EqualityComparator& operator=(const EqualityComparator&) = delete;

  Ordering::Result compare(Literal* l1, Literal* l2);

private:
  using Result = Ordering::Result;

  Result cmp(TermList a, TermList b) { return _ordering.compareTerms(a, b); }

  // The procedure once no side of the first literal is a side of the
  // second; by the answer for s1 against s2.
  Result compareDisjoint();
  // s1 > s2, s1 >= s2, s1 and s2 incomparable.
  Result firstGreater();
  Result firstGreaterOrEqual();
  Result firstIncomparable();
  // The two literals' roles exchanged (s2, t2 become s1, t1 and back).
  void exchange();

  // A side x of one literal against a side y of the other, by c = cmp(x, y):
  // x above y makes x's literal win outright when x is also known to be
  // above the other side of y's literal (`xAboveRest`), and otherwise when
  // the other side of x's literal is at least that other side; x at least y
  // leaves the strict or the weak win to those two other sides. A win is
  // GREATER (GREATER_EQ) when x is a side of the first literal, LESS
  // (LESS_EQ) when of the second.
  Result sideOver(Result c, TermList x, TermList y, bool xAboveRest);
  // By c = cmp(s1, t2): sideOver for s1 over t2, or mirrored, for t2 over s1.
  Result eitherSideOver(Result c, bool xAboveRest);
  // By cmp(x, y): `strict` for GREATER, `weak` for GREATER_EQ.
  Result strictOrWeak(TermList x, TermList y, Result strict, Result weak);
  // By cmp(x, y): `result` for GREATER or GREATER_EQ.
  Result atLeast(TermList x, TermList y, Result result);
  // By cmp(x, y): `result` for GREATER.
  Result onlyGreater(TermList x, TermList y, Result result);
  // Every other answer of these helpers is INCOMPARABLE, except EQUAL,
  // which no ordering of the system gives for the two different terms
  // compared there: it is taken as the two sides being the same, and the
  // other two sides decide.
  Result afterEqualSides(TermList x, TermList y);

  // For a side of either literal once no side of one is a side of the
  // other: whether it is a side of the first, and the other side of its
  // literal.
  bool inFirst(TermList side) const { return side == _s1 || side == _t1; }
  TermList partner(TermList side) const;

  TermList _s1;
  TermList _t1;
  TermList _s2;
  TermList _t2;
  Ordering& _ordering;
};

} // namespace Kernel

#endif
