#ifndef INFERENCES_FAST_CONDENSATION_HPP
#define INFERENCES_FAST_CONDENSATION_HPP

#include "Inferences/InferenceEngine.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {
class Literal;
class Term;
}

namespace Inferences {

// Removes one redundant literal from a clause C: literal L may go when a
// substitution that binds only variables occurring in L alone (in no other
// literal of C) maps L onto another literal L' of C. Then C sigma is C with
// L replaced by L', so C without L is a subclause that C implies. Keeping
// to the variables local to L makes the test a one-sided match per pair of
// literals, without the search over several literals that full
// condensation needs.
//
// The literal removed is the one at the smallest position that matches
// onto some other literal; literals without variables are never removed.
// At most one literal goes per call (a changed clause comes back through
// immediate simplification as a new clause, so further literals go on
// later passes). The result keeps the other literals unchanged and in
// order, has rule "condensation", C's age and input type, no propositional
// part, and is counted in "Condensations"; C comes back when nothing can
// go. Never null. The whole call runs under the time counter
// "condensation".
//
// Not re-entrant: the locality map, the binder and the matcher's work
// stack are function-local statics reset in constant time.
class FastCondensation : public ImmediateSimplificationEngine {
public:
  // Variable number -> position of the only literal of the current clause
  // that holds the variable, or -1 when two or more literals hold it.
  typedef Lib::DHMap<unsigned, int> LocalityMap;

  // Bindings of a match that may bind only local variables: a variable
  // held by several literals (locality -1) matches only itself; any other
  // is bound on first sight and must then meet the same word again.
  class LocalVariableBinder {
  public:
    LocalVariableBinder() : _locality(nullptr) {}
    LocalVariableBinder(const LocalVariableBinder&) = delete;
    LocalVariableBinder& operator=(const LocalVariableBinder&) = delete;

    void setLocality(const LocalityMap* locality) { _locality = locality; }
    void reset() { _bindings.reset(); }
    bool bindOrCompare(unsigned var, Kernel::TermList term);

  private:
    const LocalityMap* _locality;
    Lib::DHMap<unsigned, Kernel::TermList> _bindings;
  };

  Kernel::Clause* simplify(Kernel::Clause* cl) override;

  // Whether the argument lists of base and instance (same functor, base
  // with at least one argument) can be made identical by extending the
  // binder's bindings. A lighter shared instance fails at once; shared
  // ground subterms of base must be identical to their counterparts. A
  // success leaves the new bindings in the binder; a failure may leave some
  // too. The first form uses the binder of simplify.
  static bool matchArgs(Kernel::Term* base, Kernel::Term* instance);
  static bool matchArgs(Kernel::Term* base, Kernel::Term* instance, LocalVariableBinder& binder);

private:
  static LocalityMap& localityMap();
  static LocalVariableBinder& binder();
  // Whether literal base matches literal instance, for an equality also
  // crosswise; base must have variables.
  static bool literalMatches(Kernel::Literal* base, Kernel::Literal* instance, LocalVariableBinder& binder);
};

} // namespace Inferences

#endif
