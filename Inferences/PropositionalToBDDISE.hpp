#ifndef INFERENCES_PROPOSITIONAL_TO_BDD_ISE_HPP
#define INFERENCES_PROPOSITIONAL_TO_BDD_ISE_HPP

#include "Inferences/InferenceEngine.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {
class Literal;
}

namespace Inferences {

// Moves the propositional literals of a clause into its propositional part:
// a BDD over one variable per predicate, the same variable for the whole
// run. A literal moves when it has arity 0, is transparent, is not a claim
// and (with show_symbol_elimination) is a skip symbol.
//
// simplify returns cl when no literal moves; otherwise a new clause of the
// other literals (in order, cl's age and input type) whose part is the
// disjunction of the moved literals, recorded with its variables in the
// inference store, or null when that disjunction is the constant true.
// cl's own part is not looked at: the caller has just made it false.
class PropositionalToBDDISE : public ImmediateSimplificationEngine {
public:
  Kernel::Clause* simplify(Kernel::Clause* cl) override;

  // The BDD variable of a movable literal's predicate, made on first use.
  int bddVariableFor(Kernel::Literal* l);
  static bool canBddize(Kernel::Literal* l);

private:
  Lib::DHMap<unsigned, int> _variables;
};

} // namespace Inferences

#endif
