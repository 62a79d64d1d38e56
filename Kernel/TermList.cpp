/*
 * Compares terms structurally and answers containment and text queries on a single word, passing
 * those about terms on to Term. Equality works through a static stack of argument position pairs,
 * which each call resets first.
 */
#include "Kernel/TermList.hpp"

#include <ostream>
#include <utility>

#include "Kernel/Term.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

namespace {

using PositionPair = std::pair<const TermList*, const TermList*>;

// Whether a and b can still be equal judging by their tops; when they can
// and their arguments remain to be compared, the pair of first-argument
// positions is queued.
inline bool topsMatch(TermList a, TermList b, Lib::Stack<PositionPair>& toCompare) {
  if (a == b) {
    return true;
  }
  if (a.isVar() || b.isVar()) {
    return false;
  }
  const Term* s = a.term();
  const Term* t = b.term();
  // Two shared records with different addresses are different terms, so no descent is needed. If
  // either is non-shared, the functors decide and then the arguments.
  if ((s->shared() && t->shared()) || s->functor() != t->functor()) {
    return false;
  }
  // Only s's arity is read, so equal functors must imply equal arities.
  if (s->arity() > 0) {
    toCompare.push({s->args(), t->args()});
  }
  return true;
}

} // namespace

bool TermList::equals(TermList a, TermList b) {
  static Lib::Stack<PositionPair> toCompare(8);
  toCompare.reset();
  if (!topsMatch(a, b, toCompare)) {
    return false;
  }
  while (toCompare.isNonEmpty()) {
    PositionPair pair = toCompare.pop();
    // The following pair is queued before the tops are compared, so nested arguments are checked
    // before later siblings.
    if (pair.first->next()->isNonEmpty()) {
      toCompare.push({pair.first->next(), pair.second->next()});
    }
    if (!topsMatch(*pair.first, *pair.second, toCompare)) {
      toCompare.reset();
      return false;
    }
  }
  return true;
}

bool TermList::containsSubterm(TermList t) const {
  if (isVar()) {
    return *this == t;
  }
  return term()->containsSubterm(t);
}

bool TermList::containsAllVariablesOf(TermList t) const {
  return Term::variablesIncluded(*this, t);
}

std::string TermList::toString() const {
  if (isEmpty()) {
    return "<empty TermList>";
  }
  if (isVar()) {
    return Term::variableToString(*this);
  }
  return term()->toString();
}

std::ostream& operator<<(std::ostream& out, TermList t) {
  return out << t.toString();
}

} // namespace Kernel
