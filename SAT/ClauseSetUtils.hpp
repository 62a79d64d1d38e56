#ifndef SAT_CLAUSESETUTILS_HPP
#define SAT_CLAUSESETUTILS_HPP

#include "Lib/DArray.hpp"
#include "Lib/Set.hpp"
#include "SAT/SATClause.hpp"

namespace SAT {

// Stand-alone transformations of SAT clause sets. Every operation draws its
// clauses from an iterator and hands the result out through an iterator
// over a list it builds by pushing at the front (so one pass over the input
// reverses its order); the returned iterator frees each list cell as its
// clause is drawn. Clauses that come out are the objects that went in,
// possibly edited in place, unless a new clause is said to replace one.
//
// A variable map is an array of unsigned numbers indexed by variable:
// variable v becomes map[v]. Every variable of the input must be below the
// variable count given.
//
// Scratch storage is function-local static and keeps its capacity between
// calls, so none of the operations is re-entrant.
class ClauseSetUtils {
public:
  // ratio * varCount clauses (single precision, truncated) of
  // literalsPerClause literals each, every literal rand() % (2 * varCount);
  // each clause is sorted.
  static SATClauseIterator generateRandomProblem(unsigned literalsPerClause, unsigned varCount, float ratio);

  // Renames in place through varMap, sorts each clause. varCount is unused.
  static SATClauseIterator renameVariables(unsigned varCount, SATClauseIterator clauses, const unsigned* varMap);

  // Expects sorted clauses. Drops (and destroys) the tautologies it sees on
  // adjacent positions and replaces a clause with repeats by a new one
  // without the repeats it found.
  static SATClauseIterator removeDuplicatesAndTautologies(SATClauseIterator clauses);

  // Removes, transitively, the clauses holding a pure literal. The removed
  // clauses are neither destroyed nor returned; they are told by their
  // cleared mark.
  static SATClauseIterator eliminatePureLiterals(unsigned varCount, SATClauseIterator clauses);

  // histogram[c] = how many entries of var's occurrence list have exactly c
  // literals whose variable is neither var nor chosen. The histogram is
  // rebuilt from empty.
  static void occurrenceProfile(unsigned var, Lib::DArray<unsigned>& histogram,
                                Lib::DArray<SATClauseList*>& occurrences, const Lib::Set<unsigned>& chosen);

  // Renumbers the variables in a greedy order of their occurrence profiles.
  static SATClauseIterator orderVariablesGreedily(unsigned varCount, SATClauseIterator clauses);

  // Renumbers the variables by descending score computed from weights
  // (one per variable); the highest score becomes variable 0.
  static SATClauseIterator orderVariablesByScore(unsigned varCount, SATClauseIterator clauses, const unsigned* weights);

  // Renumbers the variables by a random permutation.
  static SATClauseIterator renameVariablesRandomly(unsigned varCount, SATClauseIterator clauses);

  // Splits the clauses into unit clauses (derived ones first) and the
  // others simplified by those units. A contradiction between input units
  // gives no units and a single new empty clause as the rest.
  static void propagateUnits(SATClauseIterator clauses, SATClauseIterator& units, SATClauseIterator& rest);

private:
  static SATClauseIterator iteratorOver(SATClauseList* list);
  static void buildOccurrences(unsigned varCount, SATClauseIterator clauses, SATClauseList*& list,
                               Lib::DArray<SATClauseList*>& occurrences);
  static void releaseOccurrences(unsigned varCount, Lib::DArray<SATClauseList*>& occurrences);
  static SATClauseIterator renumberInOrder(unsigned varCount, SATClauseList* list, const unsigned* order);
};

} // namespace SAT

#endif
