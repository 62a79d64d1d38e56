#ifndef SHELL_EQUALITY_PROXY_TRANSFORMER_HPP
#define SHELL_EQUALITY_PROXY_TRANSFORMER_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/Options.hpp"

namespace Kernel {
class InferenceMany;
class Literal;
} // namespace Kernel

namespace Shell {

// The preprocessing step that replaces equality by a proxy predicate and
// adds axioms about it: modes R, RS and RST replace every equality and add
// reflexivity, symmetry and transitivity (no congruence, so they keep
// refutations but not models); mode on replaces negative equalities and
// positive ones between two variables, and links the proxy back to
// equality. One object per run of the step.
//
// A rewritten clause follows from the clause and the axioms it cites:
// reflexivity for a positive proxy literal, the link to equality for a
// negative one; the modes without that link cite, for a negative one, a
// proof-only definition of the proxy as equality.
class EqualityProxyTransformer {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  // The two-argument predicate that stands for equality after the
  // transformation; 0 while no such predicate exists. The Knuth-Bendix
  // orderings read it when they are built and put it above all others.
  static unsigned proxyPredicateNumber;

  // Reads the mode from the options and registers the proxy predicate,
  // "sQ1_eqProxy" with one more "_" while the name is taken.
  EqualityProxyTransformer();
  explicit EqualityProxyTransformer(Options::EqualityProxy mode);

  void apply(UnitList*& units);
  // The clause itself when no literal is replaced.
  Kernel::Clause* replaceEqualities(Kernel::Clause* c);
  Kernel::Literal* replaceEquality(Kernel::Literal* l);
  static Kernel::Literal* makeProxyLiteral(bool polarity, Kernel::TermList a, Kernel::TermList b);
  // The axioms at the front of the list, the last made first; the clauses
  // rewritten since the last call then cite the axioms they rest on.
  void addAxioms(UnitList*& units);

private:
  // The step of a rewritten clause, and which polarities it replaced.
  struct Replacement {
    Kernel::InferenceMany* inference;
    bool positive;
    bool negative;
  };

  // Adds to each rewritten clause the premises it rests on; link is null
  // in the modes without the link axiom.
  void citeAxioms(Kernel::Unit* reflexivity, Kernel::Unit* link);
  // ! [X0,X1] : (proxy(X0,X1) <=> X0 = X1), its new symbol recorded for
  // the proof printers.
  static Kernel::Unit* makeDefinition();

  Options::EqualityProxy _mode;
  bool _replacePositive;
  Lib::Stack<Replacement> _replacements;
};

} // namespace Shell

#endif
