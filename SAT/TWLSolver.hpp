#ifndef SAT_TWLSOLVER_HPP
#define SAT_TWLSOLVER_HPP

#include <cstdint>

#include "Lib/DArray.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Stack.hpp"
#include "Lib/ZIArray.hpp"
#include "SAT/SATClause.hpp"

namespace SAT {

// An incremental DPLL solver with two watched literals per clause,
// chronological backtracking that flips the most recent decision and no
// clause learning. Clauses arrive in batches; each batch is merged into the
// assignment already held and the search goes on from there.
//
// Invariants:
// - a watched clause (length >= 2) is in the watch lists of the literals at
//   its positions 0 and 1 and in no other; the solver reorders the literals
//   of the clauses it is given to keep this;
// - every watch entry's blocker is a literal of its clause;
// - watchCounts[v] is the number of entries in the two watch lists of v;
// - literalValues[l] is 1 when literal l is true, 0 when it is false and 2
//   when it is unassigned: the value of var l seen from l, kept by setValue;
// - a clause made unit at a level b below the current one is parked under b
//   (not watched) and its implied literal holds at level b; backtracking to
//   b watches it;
// - unit clauses are not stored; every other clause given stays referenced
//   for the solver's whole life and is never freed by it;
// - values, levels, reasons and watchCounts have varCount cells, watchLists
//   2 * varCount (indexed by literal word), parkedClauses varCount + 1 (by
//   level);
// - level 1 is the base level; values at level 1 survive every backtrack.
//
// Scratch storage and the decision counter are process-wide and shared by
// every solver: no two solver operations may run at the same time.
class TWLSolver {
public:
  enum Status : uint32_t { SATISFIABLE = 0, UNSATISFIABLE = 1 };
  enum AsgnVal : uint32_t { AS_FALSE = 0, AS_TRUE = 1, AS_UNDEFINED = 2 };

  // Thrown when backtracking would have to go below the base level; never
  // leaves addClauses.
  class UnsatException : public Lib::Exception {
  public:
    UnsatException() : Lib::Exception("") {}
  };

  TWLSolver();
  TWLSolver(const TWLSolver&) = delete;
  TWLSolver& operator=(const TWLSolver&) = delete;

  void ensureVarCount(unsigned n);
  // Adds the clauses drawn (each with at least one literal, all variables
  // below the variable count) and searches; the result is in `status`.
  // May throw Lib::TimeLimitExceededException.
  void addClauses(SATClauseIterator clauses);

  Status status;

  // Diagnostics.
  bool chooseDecisionVariable(unsigned& var);
  bool isFalsified(const SATClause* clause) const;
  void printAssignment();
  void rewatchParked();
  // Counts a decision; every 500th asks whether the time limit has passed.
  static void checkTimeLimit();
  // Decisions counted since the time limit was last asked for.
  static unsigned decisionsSinceTimeCheck() { return decisionCounter(); }

  // One trail record in a 64-bit word.
  struct TrailEntry {
    uint32_t var;
    uint32_t isDecision : 1;
    // The value holds at `level`, below the level at which it was pushed.
    uint32_t outOfOrder : 1;
    // With outOfOrder: this entry made the value (else it only lowered the
    // level of a value made by an older entry).
    uint32_t ownsValue : 1;
    uint32_t level : 29;

    explicit TrailEntry(unsigned v = 0, bool decision = false, bool outOfOrderValue = false,
                        bool owns = false, unsigned lvl = 0)
        : var(v), isDecision(decision), outOfOrder(outOfOrderValue), ownsValue(owns), level(lvl) {}
  };

  // A watch list entry: the clause and its blocker, a literal of the clause
  // (the other watched one, or one found true at a visit): while it is true
  // the clause is satisfied and a visit need not read the clause.
  struct Watch {
    SATClause* clause;
    SATLiteral blocker;
  };
  typedef Lib::Stack<Watch> WatchList;

protected:
  void search();
  void addUnitClause(SATClause* clause);
  void addClause(SATClause* clause);
  void implyAtLowerLevel(SATClause* clause);
  void watch(SATClause* clause);
  void pushWatch(SATLiteral watched, SATClause* clause, SATLiteral blocker) {
    watchLists[watched.content()].push(Watch{clause, blocker});
    watchCounts[watched.var()]++;
  }
  // Overwrites the entry at index of the list of literal with the top entry.
  void removeWatch(unsigned literal, size_t index) {
    WatchList& list = watchLists[literal];
    list[index] = list.top();
    list.pop();
    watchCounts[literal >> 1]--;
  }
  unsigned propagate(unsigned var);
  unsigned conflictLevel(SATClause* clause);
  void backtrack(unsigned target);

  bool isTrue(SATLiteral l) const { return values[l.var()] == l.polarity(); }
  bool isFalse(SATLiteral l) const { return values[l.var()] == 1 - l.polarity(); }
  bool isUndefined(SATLiteral l) const { return values[l.var()] == AS_UNDEFINED; }
  unsigned levelOf(SATLiteral l) const { return levels[l.var()]; }
  void assign(SATLiteral l, SATClause* reason);
  void setValue(unsigned v, AsgnVal value) {
    values[v] = value;
    literalValues[2 * v + 1] = static_cast<uint8_t>(value);
    literalValues[2 * v] = static_cast<uint8_t>(value == AS_UNDEFINED ? value : value ^ 1);
  }
  // Swaps the false literal of highest level (the first of equal ones) from
  // positions 1 ... length-1 into position 1 and returns its level.
  unsigned bringHighestFalseToSecond(SATClause* clause);
  static unsigned& decisionCounter();

  Lib::DArray<AsgnVal> values;
  Lib::DArray<uint8_t> literalValues;
  Lib::DArray<unsigned> levels;
  Lib::DArray<SATClause*> reasons;
  Lib::Stack<TrailEntry> trail;
  Lib::DArray<WatchList> watchLists;
  Lib::DArray<unsigned> watchCounts;
  Lib::DArray<Lib::Stack<SATClause*>> parkedClauses;
  Lib::ZIArray<unsigned> decisionVars;
  unsigned varCount;
  unsigned currentLevel;
};

} // namespace SAT

#endif
