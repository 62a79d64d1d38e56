/*
 * Collects the literals to keep in a scratch array and builds a new clause only if some were left
 * out, with an inference naming the old clause as its premise.
 */
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::Inference;
using Kernel::Literal;

namespace {

bool isTrivialInequality(const Literal* l) {
  return l->isEquality() && !l->polarity() && *l->nthArgument(0) == *l->nthArgument(1);
}

} // namespace

Clause* TrivialInequalitiesRemovalISE::simplify(Clause* cl) {
  static Lib::DArray<Literal*> kept(32);

  unsigned n = cl->length();
  kept.ensure(n);
  // Gathered from the last literal to the first.
  unsigned keptCount = 0;
  for (unsigned k = n; k-- > 0;) {
    Literal* l = (*cl)[k];
    if (!isTrivialInequality(l)) {
      kept[keptCount++] = l;
    }
  }
  unsigned trivial = n - keptCount;
  if (trivial == 0) {
    return cl;
  }

  Inference* inference = new Kernel::Inference1(Inference::TRIVIAL_INEQUALITY_REMOVAL, cl);
  Clause* result = new (keptCount) Clause(keptCount, cl->inputType(), inference);
  // Gathering ran backwards, so reading kept from its end restores the order: A, s != s, B is
  // gathered as B, A and copied out as A, B.
  for (unsigned k = 0; k < keptCount; k++) {
    (*result)[k] = kept[keptCount - 1 - k];
  }
  result->setAge(cl->age());
  // Counts literals, not clauses: two removed inequalities add 2.
  Lib::globalContext.statistics->trivialInequalities += trivial;
  return result;
}

} // namespace Inferences
