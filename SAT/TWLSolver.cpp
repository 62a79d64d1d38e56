/*
 * Decides satisfiability of a growing clause set by watched-literal propagation and backtracking
 * search. addClauses fits each clause into the current assignment, undoing levels where it
 * conflicts, and search then decides variables until no unassigned one has a nonzero watch count.
 * propagate answers with a level: the current one means no conflict, a lower one is where
 * backtrack must go. Level 1 holds what needs no decision, so a return to level 0 means
 * unsatisfiable. Arrays are indexed by variable or literal word, so ensureVarCount must cover a
 * clause's variables before it is added.
 */
#include "SAT/TWLSolver.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

#include "Lib/GlobalContext.hpp"

namespace SAT {

using Lib::Stack;

static_assert(sizeof(TWLSolver::TrailEntry) == 8, "a trail entry is one 64-bit word");

namespace {

const unsigned TIME_CHECK_INTERVAL = 500;

void swapLiterals(SATClause* clause, unsigned i, unsigned j) { std::swap((*clause)[i], (*clause)[j]); }

} // namespace

TWLSolver::TWLSolver()
    : status(SATISFIABLE), trail(8), decisionVars(31), varCount(0), currentLevel(1) {}

unsigned& TWLSolver::decisionCounter() {
  static unsigned counter = 0;
  return counter;
}

void TWLSolver::ensureVarCount(unsigned n) {
  if (varCount >= n) {
    return;
  }
  values.expand(n);
  literalValues.expand(2 * static_cast<size_t>(n));
  levels.expand(n);
  reasons.expand(n);
  for (unsigned v = varCount; v < n; v++) {
    setValue(v, AS_UNDEFINED);
    levels[v] = 0;
    reasons[v] = nullptr;
  }
  watchLists.expand(2 * static_cast<size_t>(n));
  watchCounts.expand(n);
  for (unsigned v = varCount; v < n; v++) {
    watchCounts[v] = 0;
  }
  // Clauses are parked only below the current level. With n variables the deepest level is n + 1,
  // so indices 0 to n are enough.
  parkedClauses.expand(static_cast<size_t>(n) + 1);
  varCount = n;
}

void TWLSolver::addClauses(SATClauseIterator clauses) {
  if (status == UNSATISFIABLE) {
    return;
  }
  try {
    while (clauses.hasNext()) {
      SATClause* clause = clauses.next();
      // A one-literal clause has no second literal to watch; it is recorded as an assignment of
      // level 1 instead.
      if (clause->length() == 1) {
        addUnitClause(clause);
      } else {
        addClause(clause);
      }
    }
    search();
  } catch (const UnsatException&) {
    status = UNSATISFIABLE;
  }
}

// A decision tries true first and opens a level. A flip to false opens no level and has no reason,
// so conflictLevel treats it like a decision of the level it sits in.
void TWLSolver::search() {
  unsigned v;
  while (chooseDecisionVariable(v)) {
    currentLevel++;
    decisionVars[currentLevel] = v;
    setValue(v, AS_TRUE);
    levels[v] = currentLevel;
    reasons[v] = nullptr;
    trail.push(TrailEntry(v, true));
    checkTimeLimit();

    unsigned j = propagate(v);
    unsigned x = v;
    // On a conflict, undo to the level it names and flip the most recent
    // decision that is still undone; repeat while the flip conflicts too.
    while (j != currentLevel) {
      backtrack(j);
      // The decision on x is undone by now, so a true x was restored or implied during backtrack
      // and cannot be flipped. The decision of the level now current is tried instead.
      while (values[x] == AS_TRUE) {
        x = decisionVars[currentLevel];
        backtrack(currentLevel - 1);
      }
      if (values[x] == AS_FALSE) {
        break;
      }
      setValue(x, AS_FALSE);
      levels[x] = currentLevel;
      reasons[x] = nullptr;
      trail.push(TrailEntry(x));
      unsigned y = x;
      x = decisionVars[currentLevel];
      j = propagate(y);
    }
  }
}

bool TWLSolver::chooseDecisionVariable(unsigned& var) {
  // The largest count among unassigned variables, then the first variable
  // that has it: two passes, the first without a branch per variable (the
  // count masked out for an assigned one), which vectorises.
  const AsgnVal* value = values.begin();
  const unsigned* count = watchCounts.begin();
  unsigned best = 0;
  for (unsigned v = 0, n = varCount; v < n; v++) {
    // The mask is all ones for an unassigned variable, else 0. With counts 4, 7, 7, 9 and the last
    // variable assigned, best is 7 and variable 1 is chosen.
    unsigned c = count[v] & (0u - static_cast<unsigned>(value[v] == AS_UNDEFINED));
    best = c > best ? c : best;
  }
  if (best == 0) {
    return false;
  }
  unsigned v = 0;
  while (count[v] != best || value[v] != AS_UNDEFINED) {
    v++;
  }
  var = v;
  return true;
}

void TWLSolver::checkTimeLimit() {
  unsigned& counter = decisionCounter();
  if (++counter < TIME_CHECK_INTERVAL) {
    return;
  }
  counter = 0;
  if (Lib::globalContext.timeLimitReached()) {
    throw Lib::TimeLimitExceededException("The time limit exceeded");
  }
}

void TWLSolver::assign(SATLiteral l, SATClause* reason) {
  unsigned v = l.var();
  setValue(v, static_cast<AsgnVal>(l.polarity()));
  levels[v] = currentLevel;
  reasons[v] = reason;
  trail.push(TrailEntry(v));
}

void TWLSolver::addUnitClause(SATClause* clause) {
  SATLiteral l = (*clause)[0];
  unsigned v = l.var();
  if (isFalse(l)) {
    // One step back may not be enough, since backtrack can restore the variable. If no decision is
    // involved, the level is 0 and backtrack throws.
    do {
      backtrack(conflictLevel(clause));
    } while (values[v] != AS_UNDEFINED);
  }
  levels[v] = 1;
  reasons[v] = nullptr;
  if (values[v] == AS_UNDEFINED) {
    setValue(v, static_cast<AsgnVal>(l.polarity()));
    trail.push(TrailEntry(v, false, true, true, 1));
    backtrack(propagate(v));
  } else {
    // The variable is already true, say since level 4. This entry does not own the value, but when
    // a return to level 3 undoes the owner, the entry makes backtrack put the value back, as the
    // unit holds from level 1.
    trail.push(TrailEntry(v, false, true, false, 1));
  }
}

unsigned TWLSolver::bringHighestFalseToSecond(SATClause* clause) {
  unsigned best = 1;
  for (unsigned i = 2; i < clause->length(); i++) {
    if (levelOf((*clause)[i]) > levelOf((*clause)[best])) {
      best = i;
    }
  }
  swapLiterals(clause, 1, best);
  return levelOf((*clause)[1]);
}

// Tells three cases apart by the number of literals that are not false, counting no further than
// two. The literals to watch go to positions 0 and 1, where propagate expects them.
void TWLSolver::addClause(SATClause* clause) {
  SATClause& c = *clause;
  unsigned n = c.length();
  unsigned found[2];
  unsigned count = 0;
  for (unsigned i = 0; i < n && count < 2; i++) {
    if (!isFalse(c[i])) {
      found[count++] = i;
    }
  }

  if (count == 2) {
    swapLiterals(clause, 0, found[0]);
    swapLiterals(clause, 1, found[1]);
    watch(clause);
    return;
  }

  if (count == 1) {
    swapLiterals(clause, 0, found[0]);
    SATLiteral a = c[0];
    unsigned b = bringHighestFalseToSecond(clause);
    if (isTrue(a)) {
      // Suppose the first literal is true at level 5 and the others are false by level 3. A return
      // to level 4 would undo it although the clause still forces it, so it must be recorded at
      // level 3.
      if (levelOf(a) <= b) {
        watch(clause);
      } else {
        implyAtLowerLevel(clause);
      }
    } else if (b == currentLevel) {
      assign(a, clause);
      watch(clause);
      backtrack(propagate(a.var()));
    } else {
      implyAtLowerLevel(clause);
    }
    return;
  }

  // Every literal is false. Put a high level first and the lowest level
  // second, then undo the conflict until a literal is free again.
  if (levelOf(c[0]) < levelOf(c[1])) {
    swapLiterals(clause, 0, 1);
  }
  for (unsigned i = 2; i < n; i++) {
    if (levelOf(c[i]) < levelOf(c[1])) {
      swapLiterals(clause, 1, i);
      if (levelOf(c[0]) < levelOf(c[1])) {
        swapLiterals(clause, 0, 1);
      }
    }
  }
  // After one step back the literals may all be false still, hence the loop; backtrack throws once
  // no decision is left to blame.
  for (;;) {
    backtrack(conflictLevel(clause));
    if (isUndefined(c[0])) {
      break;
    }
    unsigned i = 1;
    while (i < n && !isUndefined(c[i])) {
      i++;
    }
    if (i < n) {
      swapLiterals(clause, 0, i);
      break;
    }
  }
  if (!isUndefined(c[1])) {
    for (unsigned i = 2; i < n; i++) {
      if (isUndefined(c[i])) {
        swapLiterals(clause, 1, i);
        break;
      }
    }
  }
  if (isUndefined(c[1])) {
    watch(clause);
    return;
  }
  unsigned b = bringHighestFalseToSecond(clause);
  if (b == currentLevel) {
    assign(c[0], clause);
    watch(clause);
    backtrack(propagate(c[0].var()));
  } else {
    implyAtLowerLevel(clause);
  }
}

// Records that the first literal already follows at level b, below the current one. The clause is
// parked, not watched: while level b stands, backtrack keeps that literal true, and rewatchParked
// adds the watches when b becomes current.
void TWLSolver::implyAtLowerLevel(SATClause* clause) {
  SATLiteral a = (*clause)[0];
  unsigned v = a.var();
  unsigned b = levelOf((*clause)[1]);
  parkedClauses[b].push(clause);
  reasons[v] = clause;
  levels[v] = b;
  if (isUndefined(a)) {
    setValue(v, static_cast<AsgnVal>(a.polarity()));
    trail.push(TrailEntry(v, false, true, true, b));
    backtrack(propagate(v));
  } else {
    trail.push(TrailEntry(v, false, true, false, b));
  }
}

// Each watch carries the other watched literal as its blocker, so propagate can pass over the
// clause unread when that one is true.
void TWLSolver::watch(SATClause* clause) {
  pushWatch((*clause)[0], clause, (*clause)[1]);
  pushWatch((*clause)[1], clause, (*clause)[0]);
}



void TWLSolver::rewatchParked() {
  Stack<SATClause*>& parked = parkedClauses[currentLevel];
  while (parked.isNonEmpty()) {
    watch(parked.pop());
  }
}

unsigned TWLSolver::propagate(unsigned var) {
  static Stack<unsigned> toDo(8);
  toDo.reset();
  toDo.push(var);
  const AsgnVal* value = values.begin();
  const uint8_t* literalValue = literalValues.begin();
  while (toDo.isNonEmpty()) {
    unsigned w = toDo.pop();
    unsigned falseLiteral = value[w] == AS_FALSE ? 2 * w + 1 : 2 * w;
    WatchList& list = watchLists[falseLiteral];
    // Walk from the top down; a removed entry is overwritten by the (already
    // visited) top entry, so the walk meets no entry twice. Nothing is pushed
    // onto this list during the walk (every literal newly watched is
    // unassigned), so its cells stay in place.
    Watch* const bottom = list.begin();
    Watch* entry = list.end();
    while (entry != bottom) {
      --entry;
      if (literalValue[entry->blocker.content()] == 1) {
        continue;
      }
      SATClause* clause = entry->clause;
      SATLiteral* c = clause->literals();
      unsigned n = clause->length();
      // One scan: a true literal ends it (and becomes the blocker); else
      // lastFree is the last unassigned position, 0 when there is none.
      unsigned lastFree = 0;
      unsigned i = 0;
      for (; i < n; i++) {
        uint8_t v = literalValue[c[i].content()];
        if (v == 1) {
          break;
        }
        if (v == 2) {
          lastFree = i;
        }
      }
      if (i < n) {
        entry->blocker = c[i];
        continue;
      }

      bool free0 = value[c[0].var()] == AS_UNDEFINED;
      if (free0 || value[c[1].var()] == AS_UNDEFINED) {
        unsigned q = free0 ? 0 : 1;
        // One watched literal is free, the other false. With no free literal further back the free
        // one is implied; otherwise the false watch moves to lastFree.
        if (lastFree <= 1) {
          assign(c[q], clause);
          toDo.push(c[q].var());
        } else {
          swapLiterals(clause, 1 - q, lastFree);
          removeWatch(falseLiteral, static_cast<size_t>(entry - bottom));
          pushWatch(c[1 - q], clause, c[q]);
        }
        continue;
      }

      if (lastFree == 0) {
        return conflictLevel(clause);
      }
      unsigned firstFree = 2;
      while (value[c[firstFree].var()] != AS_UNDEFINED) {
        firstFree++;
      }
      if (firstFree == lastFree) {
        assign(c[lastFree], clause);
        toDo.push(c[lastFree].var());
        continue;
      }
      SATLiteral other = c[0].var() == w ? c[1] : c[0];
      size_t index = static_cast<size_t>(entry - bottom);
      removeWatch(falseLiteral, index);
      WatchList& otherList = watchLists[other.content()];
      for (size_t k = otherList.size(); k > 0; k--) {
        if (otherList[k - 1].clause == clause) {
          removeWatch(other.content(), k - 1);
          break;
        }
      }
      // A clause that watches the same literal twice loses two entries of
      // this list; keep the walk inside the list.
      entry = bottom + std::min(index, list.size());
      swapLiterals(clause, 0, firstFree);
      swapLiterals(clause, 1, lastFree);
      watch(clause);
    }
  }
  return currentLevel;
}

// Finds the level that undoes the latest decision or flip behind a false clause. It follows
// reasons backwards and keeps the largest level - 1 of the variables without a reason. If a
// decision of level 3 conflicts with a literal of level 5 implied from levels 2 and 3, the result
// is 2.
unsigned TWLSolver::conflictLevel(SATClause* clause) {
  // A variable is visited in this call when its cell holds the call's stamp.
  static Lib::DArray<unsigned> visitedStamps;
  static unsigned stamp = 0;
  static Stack<SATClause*> toDo(8);
  if (visitedStamps.size() < varCount) {
    visitedStamps.expand(varCount);
  }
  if (++stamp == 0) {
    std::fill(visitedStamps.begin(), visitedStamps.end(), 0u);
    stamp = 1;
  }
  unsigned* visited = visitedStamps.begin();
  const unsigned* level = levels.begin();
  SATClause* const* reason = reasons.begin();
  toDo.reset();
  toDo.push(clause);
  unsigned result = 0;
  while (toDo.isNonEmpty()) {
    SATClause* d = toDo.pop();
    const SATLiteral* literals = d->literals();
    for (unsigned i = 0, n = d->length(); i < n; i++) {
      unsigned x = literals[i].var();
      // A variable up to level result + 1 cannot raise the result, so its reason need not be
      // followed.
      if (level[x] <= result + 1 || visited[x] == stamp) {
        continue;
      }
      visited[x] = stamp;
      if (reason[x] == nullptr) {
        result = std::max(result, level[x] - 1);
      } else if (reason[x] != d) {
        toDo.push(reason[x]);
      }
    }
  }
  return result;
}

// Pops the trail level by level and, at the target, puts back assignments that belong to a
// surviving level. Propagating these may conflict again, which lowers the target and starts
// another round.
void TWLSolver::backtrack(unsigned target) {
  static Lib::ZIArray<AsgnVal> savedValues(31);
  // The lowest level of a kept out-of-order entry per variable; 0 for none.
  static Lib::ZIArray<unsigned> keptLevels(31);
  static Stack<TrailEntry> kept(8);
  static Stack<unsigned> restored(8);

  while (target != currentLevel) {
    if (target == 0) {
      throw UnsatException();
    }
    for (;;) {
      TrailEntry e = trail.pop();
      unsigned x = e.var;
      if (e.outOfOrder && (keptLevels[x] == 0 || e.level < keptLevels[x])) {
        kept.push(e);
        keptLevels[x] = e.level;
      }
      // An entry that does not own the value leaves it alone; the owner further down clears it.
      if (values[x] != AS_UNDEFINED && !(e.outOfOrder && !e.ownsValue)) {
        savedValues[x] = values[x];
        setValue(x, AS_UNDEFINED);
      }
      if (e.isDecision) {
        currentLevel--;
        rewatchParked();
        break;
      }
    }
    if (currentLevel != target) {
      continue;
    }
    // Out-of-order values whose level survives go back on the trail.
    while (kept.isNonEmpty()) {
      TrailEntry e = kept.pop();
      unsigned x = e.var;
      // For one variable the lowest level is popped first and resets keptLevels to 0, so the
      // others are dropped here: of levels 4 and 2, only 2 goes back.
      if (keptLevels[x] < e.level) {
        continue;
      }
      keptLevels[x] = 0;
      if (e.level > currentLevel) {
        continue;
      }
      // An entry whose level is now the current one counts as in order from here on.
      TrailEntry entry(x, e.isDecision, e.level != currentLevel, e.ownsValue, e.level);
      if (values[x] == AS_UNDEFINED) {
        entry.ownsValue = 1;
        setValue(x, savedValues[x]);
        restored.push(x);
      }
      trail.push(entry);
    }
    while (restored.isNonEmpty()) {
      // What a restored value had implied may have been undone with the upper levels, so it is
      // propagated anew.
      target = std::min(target, propagate(restored.pop()));
    }
  }
}

// An empty clause counts as falsified.
bool TWLSolver::isFalsified(const SATClause* clause) const {
  for (unsigned i = 0; i < clause->length(); i++) {
    if (!isFalse((*clause)[i])) {
      return false;
    }
  }
  return true;
}

// Prints tab-separated fields; level and reason appear only for assigned variables, the reason as
// text and address.
void TWLSolver::printAssignment() {
  for (unsigned v = 0; v < varCount; v++) {
    std::cout << v << "\t";
    if (values[v] == AS_UNDEFINED) {
      std::cout << AS_UNDEFINED << "\n";
      continue;
    }
    std::cout << values[v] << "\t" << levels[v];
    if (reasons[v]) {
      std::cout << "\t" << reasons[v]->toString() << "\t" << static_cast<const void*>(reasons[v]);
    }
    std::cout << "\n";
  }
}

} // namespace SAT
