#ifndef KERNEL_ORDERING_HPP
#define KERNEL_ORDERING_HPP

#include <cstdint>

#include "Kernel/Literal.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/List.hpp"
#include "Lib/SmartPtr.hpp"

namespace Kernel {

class EqualityComparator;

// The simplification ordering on terms and literals: which literals of a
// clause are maximal, which side of an equation may be rewritten, which
// inferences are allowed.
//
// There is one process-wide ordering, held by a reference-counted handle:
// createGlobal installs a new one, globalInstance returns the installed one
// (making a Kernel::KBO first when there is none). Every ordering owns the
// comparator of equality literals, made by the constructor over the
// ordering itself.
class Ordering {
public:
  enum Result : uint32_t {
    GREATER = 0,
    LESS = 1,
    // Greater or equal, smaller or equal: the ordering cannot tell which.
    GREATER_EQ = 2,
    LESS_EQ = 3,
    EQUAL = 4,
    INCOMPARABLE = 5
  };

  Ordering();
  Ordering(const Ordering&) = delete;
  Ordering& operator=(const Ordering&) = delete;
  virtual ~Ordering();

  virtual Result compareLiterals(Literal* l1, Literal* l2) = 0;
  virtual Result compareTerms(TermList t1, TermList t2) = 0;
  // 0 for the same symbol, -1 when f is below g, 1 when f is above g.
  virtual int compareFunctionSymbols(unsigned f, unsigned g) = 0;

  // Compares two equality literals as the multisets of their sides under
  // compareTerms; polarity plays no part. Not re-entrant.
  Result compareEqualityLiterals(Literal* l1, Literal* l2);

  // Removes from the list every literal that another literal of the list
  // dominates under compareLiterals: GREATER, GREATER_EQ and EQUAL remove
  // the later literal, LESS and LESS_EQ the earlier one. Of literals that
  // compare EQUAL the first stays; the survivors keep their order. Removed
  // cells go back to the pool allocator.
  void dropNonMaximal(Lib::List<Literal*>*& list);

  // Installs a new Kernel::KBOForEPR (forEPR) or Kernel::KBO, built from the
  // current options and signature; the one installed before is deleted
  // unless another handle still holds it.
  static void createGlobal(bool forEPR);
  // The installed ordering, a new Kernel::KBO when none is. The pointer is
  // not counted and stays valid until the next createGlobal.
  static Ordering* globalInstance();
  static bool hasGlobal();

  // EQUAL for 0, GREATER for a positive c, LESS for a negative c.
  static Result resultOfComparison(int c);
  // "GREATER", "LESS", ...; the empty text for a value outside the enum.
  static const char* resultName(Result r);
  // GREATER and LESS exchanged, GREATER_EQ and LESS_EQ exchanged, EQUAL and
  // INCOMPARABLE kept.
  static Result reverse(Result r);

  // The orientation of an equality's first side against its second by the
  // global ordering. A non-strict answer (GREATER_EQ, LESS_EQ) raises
  // Lib::NotImplementedException; the literal is not changed.
  static Literal::ArgumentOrder equalitySidesOrder(Literal* equality);

private:
  EqualityComparator* _equalityComparator;

  static Lib::SmartPtr<Ordering> s_global;
};

} // namespace Kernel

#endif
