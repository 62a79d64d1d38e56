#ifndef SHELL_PREPROCESSOR_HPP
#define SHELL_PREPROCESSOR_HPP

#include "Kernel/Inference.hpp"

namespace Kernel {
class Unit;
}

namespace Shell {

class Options;
class Property;

// Turns the units of a parsed problem into the clauses saturation starts
// from, by a fixed sequence of phases. Each phase runs when its option or a
// fact of the problem's property asks for it and then records itself as the
// current execution phase; the property is the one of the input (plus what
// the theory axioms add) and is not rescanned. The preprocessor owns nothing
// and keeps no state between calls; units are never freed, list cells only
// where a step replaces or removes them.
class Preprocessor {
public:
  Preprocessor(Property& property, const Options& options) : _property(property), _options(options) {}

  // Rewrites the list in place; afterwards it holds only clauses.
  void preprocess(Kernel::UnitList*& units);

  // Rectification, true/false elimination and flattening of a formula
  // unit; a clause comes back unchanged.
  static Kernel::Unit* preprocess1(Kernel::Unit* unit);
  // Flattening of the extended negation normal form of a formula unit.
  static Kernel::Unit* preprocess2(Kernel::Unit* unit);
  // Skolemisation of the flattened negation normal form of a formula unit.
  static Kernel::Unit* preprocess3(Kernel::Unit* unit);

private:
  bool formulasPresent() const;
  void name(Kernel::UnitList*& units);
  void clausify(Kernel::UnitList*& units);

  Property& _property;
  const Options& _options;
};

} // namespace Shell

#endif
