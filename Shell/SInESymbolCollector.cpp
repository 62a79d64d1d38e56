/*
 * Turns a unit into the numbers that axiom selection uses to index its tables. A clause is read
 * literal by literal and a formula atom by atom into one shared scratch stack, and repeats are
 * removed as the stack is read back.
 */
#include "Shell/SInESymbolCollector.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/UniquePersistentIterator.hpp"
#include "Shell/AtomPolarityWalk.hpp"

namespace Shell {

using namespace Kernel;

// With 5 predicates and 3 functions the largest ids are 8 and 5, so the bounds are 9 and 6 and the
// result is 9. Signed arithmetic lets a predicate count of 0 give -1 instead of wrapping.
unsigned SInESymbolCollector::idBound() {
  Signature* signature = Lib::globalContext.signature;
  int predicateBound = 2 * static_cast<int>(signature->predicates()) - 1;
  int functionBound = 2 * static_cast<int>(signature->functions());
  return static_cast<unsigned>(predicateBound > functionBound ? predicateBound : functionBound);
}

void SInESymbolCollector::decodeId(unsigned id, bool& isPredicate, unsigned& number) {
  number = id >> 1;
  isPredicate = (id & 1) == 0;
}

// An id below idBound can still be unused: with 5 predicates and 3 functions, 7 would be function
// 3.
bool SInESymbolCollector::isValidId(unsigned id) {
  bool isPredicate;
  unsigned number;
  decodeId(id, isPredicate, number);
  Signature* signature = Lib::globalContext.signature;
  return number < (isPredicate ? signature->predicates() : signature->functions());
}

void SInESymbolCollector::collectLiteral(Literal* l, Lib::Stack<unsigned>& ids) {
  ids.push(2 * l->predicate());
  NonVariableIterator subterms(l);
  while (subterms.hasNext()) {
    ids.push(2 * subterms.next().term()->functor() + 1);
  }
}

void SInESymbolCollector::collectFormula(Formula* f, int polarity, Lib::Stack<unsigned>& ids) {
  AtomPolarityWalk::walk(f, polarity, [&ids](Literal* l, int) {
    collectLiteral(l, ids);
    return false;
  });
}

// Ids pushed as 4, 3, 4, 5 come out as 3, 4, 5. The result does not read the scratch stack, so the
// next call may reset it.
Lib::VirtualIterator<unsigned> SInESymbolCollector::symbols(Unit* u) const {
  static Lib::Stack<unsigned> scratch(8);
  scratch.reset();
  if (u->isClause()) {
    Clause* c = static_cast<Clause*>(u);
    for (unsigned i = 0; i < c->length(); i++) {
      collectLiteral((*c)[i], scratch);
    }
  } else {
    collectFormula(static_cast<FormulaUnit*>(u)->formula(), 1, scratch);
  }
  // Read from the top down: the first sighting of an id is its last
  // occurrence, and the iterator puts each kept id in front.
  return Lib::getUniquePersistentIterator(Lib::Stack<unsigned>::Iterator(scratch));
}

} // namespace Shell
