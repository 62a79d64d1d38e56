/*
 * Drops a literal that matches onto another literal of the same clause by binding its local
 * variables alone. simplify first records which variables are local, hands that map to the binder,
 * then tries ordered pairs of literals until one matches. The map must be complete before the
 * first match, since the binder consults it for each variable it meets.
 */
#include "Inferences/FastCondensation.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Matcher.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

// Needs setLocality to have run. In p(x,y) | p(a,y) | q(y), x is local and binds to a, while y is
// shared and meets itself, so p(x,y) matches p(a,y). Against p(a,b) it would fail at y.
bool FastCondensation::LocalVariableBinder::bindOrCompare(unsigned var, TermList term) {
  const int* owner = _locality->findPtr(var);
  if (owner && *owner == -1) {
    return term.isOrdinaryVar() && term.var() == var;
  }
  TermList* bound;
  if (_bindings.getValuePtr(var, bound)) {
    *bound = term;
    return true;
  }
  return *bound == term;
}

FastCondensation::LocalityMap& FastCondensation::localityMap() {
  static LocalityMap map;
  return map;
}

FastCondensation::LocalVariableBinder& FastCondensation::binder() {
  static LocalVariableBinder binder;
  return binder;
}

// The term rules (variables through the binder, functors compared, shared
// ground subterms by address, lighter shared instances refused) are those
// of the one-sided matcher; only the binder differs.
bool FastCondensation::matchArgs(Term* base, Term* instance, LocalVariableBinder& binder) {
  return Kernel::Matcher::matchTermArgs(base, instance, binder);
}

// Starts from whatever bindings and locality the shared binder holds; nothing is reset here.
bool FastCondensation::matchArgs(Term* base, Term* instance) { return matchArgs(base, instance, binder()); }

bool FastCondensation::literalMatches(Literal* base, Literal* instance, LocalVariableBinder& binder) {
  binder.reset();
  if (matchArgs(base, instance, binder)) {
    return true;
  }
  if (!base->commutative()) {
    return false;
  }
  // The failed straight attempt may have left bindings. Matching x = b onto b = a first binds x to
  // b and fails; crosswise, x must be free to bind to a.
  binder.reset();
  return Kernel::Matcher::matchSwappedArgs(base, instance, binder);
}

Clause* FastCondensation::simplify(Clause* cl) {
  Lib::TimeCounters counter(Lib::TimeCounters::CONDENSATION);
  unsigned n = cl->length();
  if (n <= 1) {
    return cl;
  }

  LocalityMap& locality = localityMap();
  locality.reset();
  for (unsigned p = 0; p < n; p++) {
    Kernel::VariableIterator variables((*cl)[p]);
    while (variables.hasNext()) {
      unsigned v = variables.next().var();
      int* owner;
      // A new variable gets position p. Repeats inside the same literal change nothing, and once
      // the entry is -1 it stays so: p(x,x) | q(x) takes x through 0, 0, -1.
      if (locality.getValuePtr(v, owner)) {
        *owner = static_cast<int>(p);
      } else if (*owner != static_cast<int>(p)) {
        *owner = -1;
      }
    }
  }
  LocalVariableBinder& localBinder = binder();
  localBinder.setLocality(&locality);

  for (unsigned i = 0; i < n; i++) {
    Literal* base = (*cl)[i];
    // A literal with variables has arguments, which the matcher requires of base.
    if (base->ground()) {
      continue;
    }
    for (unsigned j = 0; j < n; j++) {
      Literal* instance = (*cl)[j];
      // Equal headers are checked first, as a cheap filter and because matching the arguments
      // assumes the same functor.
      if (j == i || instance->header() != base->header() || !literalMatches(base, instance, localBinder)) {
        continue;
      }
      unsigned newLength = n - 1;
      Inference* inference = new Kernel::Inference1(Inference::CONDENSATION, cl);
      Clause* result = new (newLength) Clause(newLength, cl->inputType(), inference);
      unsigned next = 0;
      // The other literals are copied without a substitution, since the bound variables do not
      // occur in them.
      for (unsigned k = 0; k < n; k++) {
        if (k != i) {
          (*result)[next++] = (*cl)[k];
        }
      }
      result->setAge(cl->age());
      Lib::globalContext.statistics->condensations++;
      return result;
    }
  }
  return cl;
}

} // namespace Inferences
