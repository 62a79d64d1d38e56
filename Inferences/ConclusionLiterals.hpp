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

// A new clause of cl's length: `replacement` first, then the literals of cl
// in their order, leaving out one occurrence of `replaced` (the first);
// cl's age, the given inference and input type.
inline Kernel::Clause* withLiteralReplaced(Kernel::Clause* cl, Kernel::Literal* replaced, Kernel::Literal* replacement,
                                           Kernel::Inference* inference, Kernel::Unit::InputType inputType) {
  unsigned length = cl->length();
  Kernel::Clause* result = new (length) Kernel::Clause(length, inputType, inference);
  (*result)[0] = replacement;
  unsigned next = 1;
  bool skipped = false;
  for (unsigned i = 0; i < length; i++) {
    Kernel::Literal* l = (*cl)[i];
    if (!skipped && l == replaced) {
      skipped = true;
      continue;
    }
    (*result)[next++] = l;
  }
  result->setAge(cl->age());
  return result;
}

} // namespace Inferences

#endif
