#include "Kernel/EqualityComparator.hpp"

#include <utility>

namespace Kernel {

using Result = Ordering::Result;

Result EqualityComparator::compare(Literal* l1, Literal* l2) {
  _s1 = *l1->nthArgument(0);
  _t1 = *l1->nthArgument(1);
  _s2 = *l2->nthArgument(0);
  _t2 = *l2->nthArgument(1);

  // A side in common: the remaining two sides decide.
  if (_s1 == _s2) {
    return cmp(_t1, _t2);
  }
  if (_s1 == _t2) {
    return cmp(_t1, _s2);
  }
  if (_t1 == _s2) {
    return cmp(_s1, _t2);
  }
  if (_t1 == _t2) {
    return cmp(_s1, _s2);
  }
  return compareDisjoint();
}

Result EqualityComparator::compareDisjoint() {
  switch (cmp(_s1, _s2)) {
  case Ordering::GREATER:
    return firstGreater();
  case Ordering::GREATER_EQ:
    return firstGreaterOrEqual();
  case Ordering::LESS:
    exchange();
    return Ordering::reverse(firstGreater());
  case Ordering::LESS_EQ:
    exchange();
    return Ordering::reverse(firstGreaterOrEqual());
  case Ordering::EQUAL:
    return afterEqualSides(_s1, _s2);
  case Ordering::INCOMPARABLE:
    break;
  }
  return firstIncomparable();
}

void EqualityComparator::exchange() {
  std::swap(_s1, _s2);
  std::swap(_t1, _t2);
}

// s1 > s2: the first literal wins when t2 is below s1 or t1.
Result EqualityComparator::firstGreater() {
  switch (cmp(_t1, _t2)) {
  case Ordering::GREATER:
  case Ordering::GREATER_EQ:
    return Ordering::GREATER;
  case Ordering::LESS:
    // t1 < t2: s1 against t2 decides, the weak answers with the help of
    // t1 against s2.
    switch (cmp(_s1, _t2)) {
    case Ordering::GREATER:
      return Ordering::GREATER;
    case Ordering::LESS:
      return Ordering::LESS;
    case Ordering::GREATER_EQ:
      return strictOrWeak(_t1, _s2, Ordering::GREATER, Ordering::GREATER_EQ);
    case Ordering::LESS_EQ:
      return strictOrWeak(_s2, _t1, Ordering::LESS, Ordering::LESS_EQ);
    case Ordering::EQUAL:
      return afterEqualSides(_s1, _t2);
    case Ordering::INCOMPARABLE:
      break;
    }
    return Ordering::INCOMPARABLE;
  case Ordering::LESS_EQ:
    return onlyGreater(_s1, _t2, Ordering::GREATER);
  case Ordering::EQUAL:
    return afterEqualSides(_t1, _t2);
  case Ordering::INCOMPARABLE:
    break;
  }
  switch (cmp(_s1, _t2)) {
  case Ordering::GREATER:
    return Ordering::GREATER;
  case Ordering::GREATER_EQ:
    return strictOrWeak(_t1, _s2, Ordering::GREATER, Ordering::GREATER_EQ);
  case Ordering::EQUAL:
    return afterEqualSides(_s1, _t2);
  default:
    return Ordering::INCOMPARABLE;
  }
}

// s1 >= s2.
Result EqualityComparator::firstGreaterOrEqual() {
  switch (cmp(_t1, _t2)) {
  case Ordering::GREATER:
    return Ordering::GREATER;
  case Ordering::GREATER_EQ:
    return Ordering::GREATER_EQ;
  case Ordering::LESS:
    return onlyGreater(_t2, _s1, Ordering::LESS);
  case Ordering::LESS_EQ:
    switch (cmp(_s1, _t2)) {
    case Ordering::GREATER_EQ:
      return atLeast(_t1, _s2, Ordering::GREATER_EQ);
    case Ordering::LESS_EQ:
      return atLeast(_s2, _t1, Ordering::LESS_EQ);
    case Ordering::EQUAL:
      return afterEqualSides(_s1, _t2);
    default:
      return Ordering::INCOMPARABLE;
    }
  case Ordering::EQUAL:
    return afterEqualSides(_t1, _t2);
  case Ordering::INCOMPARABLE:
    break;
  }
  switch (cmp(_s1, _t2)) {
  case Ordering::GREATER:
    return atLeast(_t1, _s2, Ordering::GREATER);
  case Ordering::GREATER_EQ:
    return strictOrWeak(_t1, _s2, Ordering::GREATER, Ordering::GREATER_EQ);
  case Ordering::EQUAL:
    return afterEqualSides(_s1, _t2);
  default:
    return Ordering::INCOMPARABLE;
  }
}

// s1 and s2 incomparable: a literal wins only through its other side.
Result EqualityComparator::firstIncomparable() {
  switch (cmp(_t1, _t2)) {
  case Ordering::GREATER:
    switch (cmp(_t1, _s2)) {
    case Ordering::GREATER:
      return Ordering::GREATER;
    case Ordering::GREATER_EQ:
      return strictOrWeak(_s1, _t2, Ordering::GREATER, Ordering::GREATER_EQ);
    case Ordering::EQUAL:
      return afterEqualSides(_t1, _s2);
    default:
      return Ordering::INCOMPARABLE;
    }
  case Ordering::GREATER_EQ:
    switch (cmp(_t1, _s2)) {
    case Ordering::GREATER:
      return atLeast(_s1, _t2, Ordering::GREATER);
    case Ordering::GREATER_EQ:
      return strictOrWeak(_s1, _t2, Ordering::GREATER, Ordering::GREATER_EQ);
    case Ordering::EQUAL:
      return afterEqualSides(_t1, _s2);
    default:
      return Ordering::INCOMPARABLE;
    }
  case Ordering::LESS:
    switch (cmp(_t2, _s1)) {
    case Ordering::GREATER:
      return Ordering::LESS;
    case Ordering::GREATER_EQ:
      return strictOrWeak(_s2, _t1, Ordering::LESS, Ordering::LESS_EQ);
    case Ordering::EQUAL:
      return afterEqualSides(_t2, _s1);
    default:
      return Ordering::INCOMPARABLE;
    }
  case Ordering::LESS_EQ:
    switch (cmp(_t2, _s1)) {
    case Ordering::GREATER:
      return atLeast(_s2, _t1, Ordering::LESS);
    case Ordering::GREATER_EQ:
      return strictOrWeak(_s2, _t1, Ordering::LESS, Ordering::LESS_EQ);
    case Ordering::EQUAL:
      return afterEqualSides(_t2, _s1);
    default:
      return Ordering::INCOMPARABLE;
    }
  case Ordering::EQUAL:
    return afterEqualSides(_t1, _t2);
  case Ordering::INCOMPARABLE:
    break;
  }
  switch (cmp(_s1, _t2)) {
  case Ordering::GREATER:
    return atLeast(_t1, _s2, Ordering::GREATER);
  case Ordering::GREATER_EQ:
    return strictOrWeak(_t1, _s2, Ordering::GREATER, Ordering::GREATER_EQ);
  case Ordering::LESS:
    return atLeast(_s2, _t1, Ordering::LESS);
  case Ordering::LESS_EQ:
    return strictOrWeak(_s2, _t1, Ordering::LESS, Ordering::LESS_EQ);
  case Ordering::EQUAL:
    return afterEqualSides(_s1, _t2);
  case Ordering::INCOMPARABLE:
    break;
  }
  return Ordering::INCOMPARABLE;
}

Result EqualityComparator::strictOrWeak(TermList x, TermList y, Result strict, Result weak) {
  switch (cmp(x, y)) {
  case Ordering::GREATER:
    return strict;
  case Ordering::GREATER_EQ:
    return weak;
  case Ordering::EQUAL:
    return afterEqualSides(x, y);
  default:
    return Ordering::INCOMPARABLE;
  }
}

Result EqualityComparator::atLeast(TermList x, TermList y, Result result) {
  return strictOrWeak(x, y, result, result);
}

Result EqualityComparator::onlyGreater(TermList x, TermList y, Result result) {
  return strictOrWeak(x, y, result, Ordering::INCOMPARABLE);
}

// x and y are sides of different literals (no side of one is a side of
// the other here, so the words tell which literal each belongs to).
Result EqualityComparator::afterEqualSides(TermList x, TermList y) {
  bool xInFirst = x == _s1 || x == _t1;
  TermList first = xInFirst ? x : y;
  TermList second = xInFirst ? y : x;
  TermList otherFirst = first == _s1 ? _t1 : _s1;
  TermList otherSecond = second == _s2 ? _t2 : _s2;
  return cmp(otherFirst, otherSecond);
}

} // namespace Kernel
