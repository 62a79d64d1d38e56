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
    // t1 against s2; both s1 and t2 are above the other side of their
    // opponent.
    return eitherSideOver(cmp(_s1, _t2), true);
  case Ordering::LESS_EQ:
    return onlyGreater(_s1, _t2, Ordering::GREATER);
  case Ordering::EQUAL:
    return afterEqualSides(_t1, _t2);
  case Ordering::INCOMPARABLE:
    break;
  }
  return sideOver(cmp(_s1, _t2), _s1, _t2, true);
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
  return sideOver(cmp(_s1, _t2), _s1, _t2, false);
}

// s1 and s2 incomparable: a literal wins only through its other side.
Result EqualityComparator::firstIncomparable() {
  Result b = cmp(_t1, _t2);
  switch (b) {
  case Ordering::GREATER:
  case Ordering::GREATER_EQ:
    return sideOver(cmp(_t1, _s2), _t1, _s2, b == Ordering::GREATER);
  case Ordering::LESS:
  case Ordering::LESS_EQ:
    return sideOver(cmp(_t2, _s1), _t2, _s1, b == Ordering::LESS);
  case Ordering::EQUAL:
    return afterEqualSides(_t1, _t2);
  case Ordering::INCOMPARABLE:
    break;
  }
  return eitherSideOver(cmp(_s1, _t2), false);
}

Result EqualityComparator::sideOver(Result c, TermList x, TermList y, bool xAboveRest) {
  bool first = inFirst(x);
  Result win = first ? Ordering::GREATER : Ordering::LESS;
  Result weakWin = first ? Ordering::GREATER_EQ : Ordering::LESS_EQ;
  switch (c) {
  case Ordering::GREATER:
    return xAboveRest ? win : atLeast(partner(x), partner(y), win);
  case Ordering::GREATER_EQ:
    return strictOrWeak(partner(x), partner(y), win, weakWin);
  case Ordering::EQUAL:
    return afterEqualSides(x, y);
  default:
    return Ordering::INCOMPARABLE;
  }
}

Result EqualityComparator::eitherSideOver(Result c, bool xAboveRest) {
  if (c == Ordering::LESS || c == Ordering::LESS_EQ) {
    return sideOver(Ordering::reverse(c), _t2, _s1, xAboveRest);
  }
  return sideOver(c, _s1, _t2, xAboveRest);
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

// x and y are sides of different literals.
Result EqualityComparator::afterEqualSides(TermList x, TermList y) {
  bool xInFirst = inFirst(x);
  TermList first = xInFirst ? x : y;
  TermList second = xInFirst ? y : x;
  return cmp(partner(first), partner(second));
}

// No side of one literal is a side of the other here, so the word tells
// which literal the side belongs to (both sides of a literal may be the
// same word: then the side is its own partner).
TermList EqualityComparator::partner(TermList side) const {
  if (side == _s1) {
    return _t1;
  }
  if (side == _t1) {
    return _s1;
  }
  return side == _s2 ? _t2 : _s2;
}

} // namespace Kernel
