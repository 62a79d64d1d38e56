/*
 * Orders terms by top symbol alone and literals by a fixed chain of tests, without weights or
 * variable counts. Term arguments are never read, so the order suits terms that are variables or
 * constants. Literals use the inherited levels and precedences, and the first test that separates
 * them decides.
 */
#include "Kernel/KBOForEPR.hpp"

#include "Indexing/TermSharing.hpp"
#include "Lib/GlobalContext.hpp"

namespace Kernel {

Ordering::Result KBOForEPR::compareTerms(TermList t1, TermList t2) {
  if (t1 == t2) {
    return EQUAL;
  }
  if (t1.isVar() || t2.isVar()) {
    return INCOMPARABLE;
  }
  return comparePrecedence(t1.term()->functor(), t2.term()->functor());
}

Ordering::Result KBOForEPR::compareLiterals(Literal* l1, Literal* l2) {
  if (l1 == l2) {
    return EQUAL;
  }
  unsigned p1 = l1->predicate();
  unsigned p2 = l2->predicate();
  if (p1 != p2) {
    int level1 = levelOf(p1);
    int level2 = levelOf(p2);
    if (level1 != level2) {
      return level1 > level2 ? GREATER : LESS;
    }
  } else if (l1->polarity() != l2->polarity() && l1->weight() == l2->weight() &&
             l1->vars() == l2->vars() && Lib::globalContext.sharing->tryGetOpposite(l2) == l1) {
    // A negative literal is above its complement.
    return l1->polarity() ? LESS : GREATER;
  }

  if (p1 == 0 && p2 == 0) {
    return compareEqualityLiterals(l1, l2);
  }
  if (p1 == p2) {
    // The first differing argument pair decides.
    const TermList* a1 = l1->args();
    const TermList* a2 = l2->args();
    // In p(a, x) against p(b, y) the pair a, b decides and x, y are not reached; an INCOMPARABLE
    // first difference is also final.
    for (; a1->isNonEmpty(); a1 = a1->next(), a2 = a2->next()) {
      if (*a1 != *a2) {
        return compareTerms(*a1, *a2);
      }
    }
    return EQUAL;
  }
  // The predicates differ but share a level here, so arity outranks precedence.
  if (l1->arity() != l2->arity()) {
    return l1->arity() > l2->arity() ? GREATER : LESS;
  }
  int precedence1 = precedenceOfPredicate(p1);
  int precedence2 = precedenceOfPredicate(p2);
  if (precedence1 == precedence2) {
    return EQUAL;
  }
  return precedence1 > precedence2 ? GREATER : LESS;
}

} // namespace Kernel
