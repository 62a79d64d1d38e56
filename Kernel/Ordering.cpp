/*
 * Keeps one ordering for the whole program and builds list filtering and result conversions on its
 * comparisons. The global ordering is either installed explicitly by createGlobal or made as a
 * plain KBO when globalInstance first finds none. Equality literals are compared by a helper
 * object that each ordering owns.
 */
#include "Kernel/Ordering.hpp"

#include "Kernel/EqualityComparator.hpp"
#include "Kernel/KBO.hpp"
#include "Kernel/KBOForEPR.hpp"
#include "Lib/Exception.hpp"

namespace Kernel {

Lib::SmartPtr<Ordering> Ordering::s_global;

// The derived ordering is not constructed yet here, so the comparator's constructor must not
// compare anything through the reference.
Ordering::Ordering() : _equalityComparator(new EqualityComparator(*this)) {}

Ordering::~Ordering() { delete _equalityComparator; }

Ordering::Result Ordering::compareEqualityLiterals(Literal* l1, Literal* l2) {
  return _equalityComparator->compare(l1, l2);
}

// Filters in place and deletes the dropped cells, not the literals. Of equal literals the earliest
// stays, and a non-empty list keeps at least one. With a, b, c where a is incomparable to b but
// less than c, a goes and b is then compared with c.
void Ordering::dropNonMaximal(Lib::List<Literal*>*& list) {
  using Cell = Lib::List<Literal*>;
  Cell* previous = nullptr;  // the cell in front of current
  Cell* current = list;
  while (current) {
    bool currentDropped = false;
    Cell* before = current;
    Cell* later = current->tail();
    while (later) {
      switch (compareLiterals(current->head(), later->head())) {
      case GREATER:
      case GREATER_EQ:
      case EQUAL:
        before->setTail(later->tail());
        delete later;
        later = before->tail();
        continue;
      case LESS:
      case LESS_EQ: {
        // Read only now, because cells directly behind current may have been removed in this pass.
        Cell* next = current->tail();
        if (previous) {
          previous->setTail(next);
        } else {
          list = next;
        }
        delete current;
        current = next;
        currentDropped = true;
        break;
      }
      case INCOMPARABLE:
        before = later;
        later = later->tail();
        continue;
      }
      // Only the LESS cases get here; the others continue the inner loop.
      break;
    }
    // A dropped literal's successor is compared with everything after it,
    // from the first; the literals in front of it already were.
    if (!currentDropped) {
      previous = current;
      current = current->tail();
    }
  }
}

void Ordering::createGlobal(bool forEPR) {
  Ordering* fresh;
  if (forEPR) {
    fresh = new KBOForEPR();
  } else {
    fresh = new KBO();
  }
  s_global = Lib::SmartPtr<Ordering>(fresh);
}

Ordering* Ordering::globalInstance() {
  if (s_global.isEmpty()) {
    createGlobal(false);
  }
  return s_global.ptr();
}

bool Ordering::hasGlobal() { return !s_global.isEmpty(); }

Ordering::Result Ordering::resultOfComparison(int c) {
  if (c == 0) {
    return EQUAL;
  }
  return c > 0 ? GREATER : LESS;
}

const char* Ordering::resultName(Result r) {
  switch (r) {
  case GREATER:
    return "GREATER";
  case LESS:
    return "LESS";
  case GREATER_EQ:
    return "GREATER_EQ";
  case LESS_EQ:
    return "LESS_EQ";
  case EQUAL:
    return "EQUAL";
  case INCOMPARABLE:
    return "INCOMPARABLE";
  }
  return "";
}

// Turns the result for (x, y) into the one for (y, x).
Ordering::Result Ordering::reverse(Result r) {
  switch (r) {
  case GREATER:
    return LESS;
  case LESS:
    return GREATER;
  case GREATER_EQ:
    return LESS_EQ;
  case LESS_EQ:
    return GREATER_EQ;
  case EQUAL:
  case INCOMPARABLE:
    break;
  }
  return r;
}

Literal::ArgumentOrder Ordering::equalitySidesOrder(Literal* equality) {
  Result r = globalInstance()->compareTerms(*equality->nthArgument(0), *equality->nthArgument(1));
  switch (r) {
  case GREATER:
    return Literal::ArgumentOrder::GREATER;
  case LESS:
    return Literal::ArgumentOrder::LESS;
  case EQUAL:
    return Literal::ArgumentOrder::EQUAL;
  case INCOMPARABLE:
    return Literal::ArgumentOrder::INCOMPARABLE;
  // The weak results have no argument order to map to, so they end in the exception.
  case GREATER_EQ:
  case LESS_EQ:
    break;
  }
  throw Lib::NotImplementedException("Kernel/Ordering", 167);
}

} // namespace Kernel
