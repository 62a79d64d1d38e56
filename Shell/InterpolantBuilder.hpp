#ifndef SHELL_INTERPOLANT_BUILDER_HPP
#define SHELL_INTERPOLANT_BUILDER_HPP

#include <string>
#include <utility>

#include "Kernel/Color.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class BDDNode;
class Formula;
class Unit;
} // namespace Kernel

namespace Shell {

// Builds an interpolant from the derivation of a refutation of coloured
// units. The derivation is walked depth-first with an explicit stack of
// items, one per unit on the current path. At every unit whose colour
// differs from the colour its item took from its premises a formula is
// computed, and the pairs (unit formula, interpolant) travel upwards in two
// lists, left and right, filtered by the colour of the unit they pass
// through.
//
// The result is that of walking the derivation as a tree, every premise
// once per step that uses it. What a derivation entry hands up depends only on its
// own derivation, so each one is walked once: an entry that several steps use
// keeps its lists until its last use and gives every earlier use a copy.
// Each step of the walk polls the time limit (TimeLimitExceededException).
//
// A propositional part reaches the formulas as an atom over its BDD node,
// whose diagram tests variables. A variable bound to a predicate is that
// predicate; one that names a split component stands for the component's
// closed formula (its negation for a name the component holds positive),
// read from the component's introduction in the derivation. Every step
// holds with those definitions, so the interpolant is one once they are
// put in: its symbols include those of the definitions, and a variable of
// neither kind has no meaning over the parts' symbols.
//
// The equality proxy is read as equality in every formula taken from a
// unit: equality satisfies the proxy's axioms, so the steps hold with it.
//
// No state outlives a call; the formulas built are never freed and the
// returned one belongs to the caller.
class InterpolantBuilder {
public:
  typedef std::pair<Kernel::Formula*, Kernel::Formula*> FormulaPair;
  typedef Lib::List<FormulaPair> PairList;

  // One derivation entry on the walk's path. color is the colour of the first
  // premise of non-zero colour (for an input unit, its own colour joined
  // with the inherited one first).
  struct ItemState {
    ItemState(Kernel::Unit* u, Kernel::BDDNode* p);

    // Sets interpolant from the item's unit and pair lists, and for a left
    // or right item replaces the list of its own side by (formula,
    // interpolant).
    void computeInterpolant();

    Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec> premises;
    int processedPremises;
    unsigned color;
    Kernel::Unit* unit;
    Kernel::BDDNode* prop;
    Kernel::Formula* interpolant;
    PairList* leftPairs;
    PairList* rightPairs;
  };

  // A BDD variable of an interpolant that names a split component, and the
  // closed formula it stands for.
  struct BddDefinition {
    unsigned variable;
    Kernel::Formula* formula;
  };
  typedef Lib::Stack<BddDefinition> BddDefinitions;

  // The interpolant of the refutation's derivation, with true and false
  // folded away, and in `definitions` the component variables its BDD atoms
  // test. Null when that formula or a definition names a symbol that is
  // not shared -- one the prover made (a name or Skolem symbol left
  // transparent, as for units read in neither part) or one of a single
  // part's colour -- or a variable of no known meaning, which then goes to
  // `unshared`: such a formula is no interpolant.
  // Throws Lib::TimeLimitExceededException when the time limit passes
  // during the walk.
  static Kernel::Formula* getInterpolant(Kernel::Unit* refutation, std::string& unshared,
                                         BddDefinitions& definitions);
  // The name of the first symbol of f, functions of a literal after its
  // predicate, that is introduced or coloured; empty when there is none.
  // BDD atoms are left to their definitions.
  static std::string unsharedSymbol(Kernel::Formula* f);
};

} // namespace Shell

#endif
