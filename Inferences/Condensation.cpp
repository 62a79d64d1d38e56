#include "Inferences/Condensation.hpp"

#include "Indexing/SortedClauseLiterals.hpp"
#include "Kernel/AlternativeLists.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralMatcher.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/DArray.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/TimeCounters.hpp"
#include "Lib/VirtualIterator.hpp"
#include "Shell/Statistics.hpp"

namespace Inferences {

using Indexing::SortedClauseLiterals;
using Kernel::Clause;
using Kernel::ClauseMatcher;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::RobSubstitution;
using Kernel::TermList;

namespace {

constexpr size_t INITIAL_SCRATCH = 32;

// Puts into slot k of lists every literal of the clause that is an instance
// of l. Only literals of l's header and at least l's weight can be: an
// instance is never lighter. False when none is.
bool collect(Kernel::AlternativeLists& lists, unsigned k, Literal* l, const SortedClauseLiterals& sorted) {
  unsigned header = l->header();
  for (unsigned e = sorted.lowerBound(header, l->weight()); sorted[e].header == header; e++) {
    Literal* candidate = sorted[e].literal;
    if (Kernel::LiteralMatcher::matchLiterals(l, candidate, false)) {
      lists.add(k, candidate);
    }
  }
  return lists[k] != nullptr;
}

// Whether one substitution maps each of the `count` literals of candidate
// onto some literal of cl.
bool subsumes(Literal** candidate, unsigned count, Clause* cl, const SortedClauseLiterals& sorted) {
  Kernel::AlternativeLists lists(count);
  for (unsigned k = 0; k < count; k++) {
    if (!collect(lists, k, candidate[k], sorted)) {
      return false;
    }
  }
  return ClauseMatcher::findMatch(candidate, count, cl, lists.lists(), nullptr, false);
}

} // namespace

Clause* Condensation::simplify(Clause* cl) {
  static Lib::DArray<Literal*> newLiterals(INITIAL_SCRATCH);

  Lib::TimeCounters counter(Lib::TimeCounters::CONDENSATION);
  unsigned n = cl->length();
  if (n <= 1) {
    return cl;
  }
  unsigned newLength = n - 1;
  newLiterals.ensure(newLength);
  SortedClauseLiterals sorted(cl);

  for (unsigned i = 0; i + 1 < n; i++) {
    for (unsigned j = i + 1; j < n; j++) {
      // The unifier iterator takes its bindings back when it goes, so it
      // must go before the substitution.
      RobSubstitution subst;
      Lib::VirtualIterator<RobSubstitution*> unifiers = subst.unifiers((*cl)[i], 0, (*cl)[j], 0, false);
      while (unifiers.hasNext()) {
        RobSubstitution* sigma = unifiers.next();
        unsigned next = 0;
        newLiterals[next++] = sigma->applyToLiteral((*cl)[i], 0);
        for (unsigned k = 0; k < n; k++) {
          if (k != i && k != j) {
            newLiterals[next++] = sigma->applyToLiteral((*cl)[k], 0);
          }
        }
        if (!subsumes(newLiterals.begin(), newLength, cl, sorted)) {
          continue;
        }
        Inference* inference = new Kernel::Inference1(Inference::CONDENSATION, cl);
        Clause* result = new (newLength) Clause(newLength, cl->inputType(), inference);
        for (unsigned k = 0; k < newLength; k++) {
          (*result)[k] = newLiterals[k];
        }
        result->setAge(cl->age());
        Lib::globalContext.statistics->condensations++;
        return result;
      }
    }
  }
  return cl;
}

} // namespace Inferences
