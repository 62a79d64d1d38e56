/*
 * Writes a derivation from the refutation back towards its inputs, with an explicit stack so that
 * long proofs need no deep recursion.
 */
#include "Shell/RefutationPrinter.hpp"

#include <ostream>

#include "Kernel/Inference.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Set.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

using Kernel::Inference;
using Kernel::Unit;

void RefutationPrinter::output(std::ostream& out) {
  Lib::Stack<Unit*> toVisit(128);
  Lib::Set<Unit*, Lib::Hash> written;
  toVisit.push(_refutation);
  while (toVisit.isNonEmpty()) {
    Unit* u = toVisit.pop();
    // Tested on leaving the stack, since a shared premise can be pushed several times before it is
    // first written.
    if (written.contains(u)) {
      continue;
    }
    written.insert(u);
    out << u->toString() << "\n";
    Inference* inf = u->inference();
    Inference::Cursor cursor = inf->premiseCursor();
    while (inf->hasNextPremise(cursor)) {
      toVisit.push(inf->nextPremise(cursor));
    }
  }
}

} // namespace Shell
