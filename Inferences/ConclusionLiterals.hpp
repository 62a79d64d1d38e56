#ifndef INFERENCES_CONCLUSION_LITERALS_HPP
#define INFERENCES_CONCLUSION_LITERALS_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"

namespace Inferences {

// Writes the literals of premise, in order and with subst applied in bank
// 0, into conclusion from position `from` on, leaving out one occurrence of
// `dropped` (the first). Premises hold each literal once; leaving out a
// single occurrence keeps the count right even when one does not.
inline void copyInstanceWithout(Kernel::Clause* premise, Kernel::Literal* dropped, Kernel::RobSubstitution& subst,
                                Kernel::Clause* conclusion, unsigned from) {
  unsigned next = from;
  bool skipped = false;
  for (unsigned k = 0; k < premise->length(); k++) {
    Kernel::Literal* l = (*premise)[k];
    if (!skipped && l == dropped) {
      skipped = true;
      continue;
    }
    (*conclusion)[next++] = subst.applyToLiteral(l, 0);
  }
}

} // namespace Inferences

#endif
