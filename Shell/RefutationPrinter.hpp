#ifndef SHELL_REFUTATION_PRINTER_HPP
#define SHELL_REFUTATION_PRINTER_HPP

#include <iosfwd>

namespace Kernel {
class Unit;
}

namespace Shell {

// Every unit of a refutation's derivation, one line each, in the unit's own
// text. Only the units' own inferences are followed, never the inference
// store, so each unit is written once, with the propositional part it holds
// at that moment. The refutation comes first, then depth first with the
// last premise next; a unit reached again is not written again.
class RefutationPrinter {
public:
  explicit RefutationPrinter(Kernel::Unit* refutation) : _refutation(refutation) {}

  void output(std::ostream& out);

private:
  Kernel::Unit* _refutation;
};

} // namespace Shell

#endif
