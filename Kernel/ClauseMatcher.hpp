#ifndef KERNEL_CLAUSE_MATCHER_HPP
#define KERNEL_CLAUSE_MATCHER_HPP

#include <utility>

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

class Clause;

// Matching of several base literals onto literals of one instance clause by
// a single substitution: the test behind subsumption, subsumption
// resolution and condensation.
//
// The caller has already found, for every base literal, the instance
// literals it matches on its own (its alternatives); the matcher looks for
// one alternative per base literal such that all the bindings agree. Every
// way in which a base literal matches one alternative becomes a binding
// record; the records are chosen by LiteralChoiceSearch.
//
// All working storage is static and reused by every call, so the functions
// are not re-entrant.
class ClauseMatcher {
public:
  using LiteralList = Lib::List<Literal*>;

  // Whether one substitution maps every base literal onto one of its
  // alternatives (alternatives[i] for bases[i], 0 < baseCount) such that
  //  - with `multiset`, no instance literal is used twice (a literal standing
  //    twice in the instance counts once);
  //  - with a resolved literal (an instance literal), at least one base
  //    literal is mapped onto its complement, and the resolved literal
  //    itself is no ordinary alternative.
  // A non-equality alternative must be an instance of its base literal with
  // the same header; it is taken without a check. An equality alternative
  // is checked in both argument orders. The caller's arrays are not changed.
  // A resolved literal together with `multiset` is not supported
  // (InvalidOperationException); baseCount 0 answers true. Throws
  // TimeLimitExceededException when the time limit has passed.
  static bool findMatch(Literal** bases, unsigned baseCount, Clause* instance,
                        LiteralList** alternatives, Literal* resolvedLiteral, bool multiset);

  // Whether one substitution maps every literal of base onto one of its
  // alternatives (alternatives[i] for the literal at position i), with no
  // restriction on instance literals being shared. Every alternative is
  // checked: it must have the base literal's header and be an instance of
  // it, an equality in either argument order. The search is that of
  // findMatch, over the literals ordered by ascending number of
  // alternatives (of equal numbers the later position first), and never
  // polls the time limit. An empty base answers true.
  static bool hasMatchViaIterator(Clause* base, LiteralList** alternatives);

  // The distinct variable numbers of l's arguments, ascending, written to
  // out, which has room for l->distinctVars() of them; returns their number.
  static unsigned collectVariables(Literal* l, unsigned* out);

  // Calls onVariable(number, image) for every variable occurrence of base,
  // with image the subterm of instance at the same place. Descends only
  // where both sides are terms with the same functor and skips shared ground
  // parts of base; meant for an instance that base is known to match. Not
  // re-entrant.
  template <class OnVariable>
  static void forEachVariableImage(TermList base, TermList instance, OnVariable onVariable);

  struct MatchTable;

  // Whether instance's arguments are an instance of base's, straight or
  // with base's two arguments exchanged (predicates and polarities are the
  // caller's business).
  static bool matchStraight(Literal* base, Literal* instance);
  static bool matchSwapped(Literal* base, Literal* instance);

private:
  // Variable number -> instance term, emptied in one step by reset.
  class Binder;

  static MatchTable& table();
  static void buildMatchTable(MatchTable& t, Literal** bases, unsigned n, Clause* instance,
                              LiteralList** alternatives, Literal* resolvedLiteral, bool multiset);
  // Sizes the pair store and clears the shared-variable table of a loaded
  // table of n levels whose variable bounds add up to `variables`.
  static void clearPairs(MatchTable& t, size_t variables, unsigned n);
  // Writes base's literals and their alternative lists into the two
  // arrays, in ascending order of the lists' lengths, of equal lengths the
  // later position first.
  static void orderByAlternativeCount(Clause* base, LiteralList** alternatives, Lib::DArray<Literal*>& bases,
                                      Lib::DArray<LiteralList*>& ordered);
  // Makes the binding records of base literal `level`; returns their number.
  static unsigned computeBindings(MatchTable& t, unsigned level);
  // Appends the record of base onto instance (straight or with the two
  // arguments exchanged) with the given index word.
  static void readBindings(MatchTable& t, unsigned level, Literal* base, Literal* instance,
                           bool swapped, unsigned indexWord);
  static bool matchArguments(Term* base, Term* instance, Binder& binder);

  using PairStack = Lib::Stack<std::pair<TermList, TermList>>;
  static PairStack& imageStack();
};

template <class OnVariable>
void ClauseMatcher::forEachVariableImage(TermList base, TermList instance, OnVariable onVariable) {
  PairStack& todo = imageStack();
  todo.reset();
  todo.push(std::make_pair(base, instance));
  while (todo.isNonEmpty()) {
    std::pair<TermList, TermList> pair = todo.pop();
    TermList s = pair.first;
    TermList u = pair.second;
    if (s.isVar()) {
      onVariable(s.var(), u);
      continue;
    }
    if (!u.isTerm()) {
      continue;
    }
    Term* st = s.term();
    if (st->shared() && st->ground()) {
      continue;
    }
    Term* ut = u.term();
    if (st->functor() != ut->functor()) {
      continue;
    }
    for (unsigned i = 0; i < st->arity(); i++) {
      todo.push(std::make_pair(*st->nthArgument(i), *ut->nthArgument(i)));
    }
  }
}

} // namespace Kernel

#endif
