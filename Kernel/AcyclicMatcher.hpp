#ifndef KERNEL_ACYCLIC_MATCHER_HPP
#define KERNEL_ACYCLIC_MATCHER_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// Matches one literal onto another whose variables may be the same ones
// (two literals of one clause), keeping the bound variables in a plain
// list instead of undo records. A match is accepted only when its bindings
// are free of cycles, so that they can be applied to terms to the end of
// every chain.
//
// Invariant: bindingOrder holds exactly the keys of assignment, in the
// order they were bound since the last reset.
class AcyclicMatcher {
public:
  AcyclicMatcher() : exhausted(true), straightTried(false), base(nullptr), instance(nullptr) {}
  AcyclicMatcher(const AcyclicMatcher&) = delete;
  AcyclicMatcher& operator=(const AcyclicMatcher&) = delete;

  // Starts over on a new pair of literals (instance of opposite polarity
  // when complementary); a pair that cannot match leaves no alternative.
  // The bindings are not touched.
  void setLiterals(Literal* b, Literal* i, bool complementary);
  void resetBindings();
  // Advances to the next acceptable alternative from fresh bindings: the
  // straight one, then, for a commutative base, the swapped one.
  bool nextMatch();
  // The straight alternative on top of the current bindings.
  bool matchOnCurrent();
  // No variable leads back to itself through the bindings.
  bool isAcyclic();

  bool isBound(unsigned var) const { return assignment.find(var); }
  bool find(unsigned var, TermList& binding) const { return assignment.find(var, binding); }

  // The argument with every bound variable replaced, chains followed to
  // the end; unbound and special variables stay. A changed literal is
  // rebuilt as a shared literal, a changed shared term as a shared term,
  // a changed non-shared term as a shared term when all its new arguments
  // are variables or shared terms and as a non-shared one otherwise.
  // The bindings must be acyclic. Not re-entrant (static work stacks).
  TermList apply(TermList t);
  Term* apply(Term* t);

private:
  // The binder of Matcher::matchTermArgs over this matcher's bindings.
  struct ListBinder {
    bool bindOrCompare(unsigned var, TermList term);
    AcyclicMatcher* matcher;
  };

  bool straightMatch();
  bool swappedMatch();

  Lib::DHMap<unsigned, TermList> assignment;
  Lib::Stack<unsigned> bindingOrder;
  bool exhausted;
  bool straightTried;
  Literal* base;
  Literal* instance;
};

} // namespace Kernel

#endif
