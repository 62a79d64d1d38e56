/*
 * Generates, simplifies and renumbers sets of propositional clauses that come in and go out as
 * iterators. The functions collect their results in a SATClauseList and hand it out through
 * iteratorOver; as push adds at the front, such a list holds clauses in the reverse of their
 * arrival order. The variable orderings compute a permutation and send it through renumberInOrder
 * to renameVariables, which rewrites the clauses in place. Work that needs the clauses of a
 * variable calls buildOccurrences first and releaseOccurrences afterwards. Several functions keep
 * static scratch containers between calls and set them up again on entry.
 */
#include "SAT/ClauseSetUtils.hpp"

#include <cstdlib>
#include <utility>

#include "Lib/DHMap.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Random.hpp"
#include "Lib/Sort.hpp"
#include "Lib/Stack.hpp"

namespace SAT {

using Lib::DArray;

namespace {

// The identity permutation 0 ... n-1 in the first n cells of `array`.
void setIdentity(DArray<unsigned>& array, unsigned n) {
  array.ensure(n);
  for (unsigned i = 0; i < n; i++) {
    array[i] = i;
  }
}

// A new clause holding `count` literals of `clause` that `keep` accepts,
// in their order.
template <typename Keep>
SATClause* copyLiterals(const SATClause* clause, unsigned count, Keep keep) {
  // The count must equal the number of literals that keep accepts: more would write past the new
  // clause, fewer would leave cells unset.
  SATClause* result = SATClause::create(count);
  unsigned next = 0;
  for (unsigned i = 0; i < clause->length(); i++) {
    if (keep((*clause)[i])) {
      (*result)[next++] = (*clause)[i];
    }
  }
  return result;
}

// Whether profile `cand` beats `best`: larger at the first difference, else
// the longer one, else a coin flip.
bool beats(const DArray<unsigned>& cand, const DArray<unsigned>& best) {
  // For example {0, 2} beats {0, 1, 5}: the profiles first differ at index 1, where 2 > 1, and the
  // greater length of the other no longer matters.
  size_t common = cand.size() < best.size() ? cand.size() : best.size();
  for (size_t i = 0; i < common; i++) {
    if (cand[i] != best[i]) {
      return cand[i] > best[i];
    }
  }
  if (cand.size() != best.size()) {
    return cand.size() > best.size();
  }
  return Lib::Random::getBit() == 1;
}

// Removes `cell`, whose predecessor is `previous` (null for the first
// cell), from `list` and frees it.
void unlink(SATClauseList*& list, SATClauseList* previous, SATClauseList* cell) {
  if (previous) {
    previous->setTail(cell->tail());
  } else {
    list = cell->tail();
  }
  // Cut off first, because destroy frees the whole chain that hangs on the cell. The clause in the
  // cell is not touched.
  cell->setTail(nullptr);
  SATClauseList::destroy(cell);
}

} // namespace

SATClauseIterator ClauseSetUtils::iteratorOver(SATClauseList* list) {
  return drainingIterator(list);
}

// Draws literals independently, so a clause can hold a literal twice or both signs of a variable.
SATClauseIterator ClauseSetUtils::generateRandomProblem(unsigned literalsPerClause, unsigned varCount, float ratio) {
  // The product is cut to a whole number: 10 variables at ratio 4.25 give 42 clauses. Without
  // variables there are no clauses, so the remainder by literalCount below is never taken with 0.
  unsigned clauseCount = static_cast<unsigned>(static_cast<float>(varCount) * ratio);
  unsigned literalCount = 2 * varCount;
  SATClauseList* result = SATClauseList::empty();
  for (unsigned c = 0; c < clauseCount; c++) {
    SATClause* clause = SATClause::create(literalsPerClause);
    for (unsigned i = 0; i < literalsPerClause; i++) {
      (*clause)[i] = SATLiteral(static_cast<uint32_t>(static_cast<unsigned>(std::rand()) % literalCount));
    }
    clause->sortLiterals();
    SATClauseList::push(clause, result);
  }
  return iteratorOver(result);
}

// The map is indexed by old variable and must cover each variable that occurs in the clauses.
SATClauseIterator ClauseSetUtils::renameVariables(unsigned, SATClauseIterator clauses, const unsigned* varMap) {
  SATClauseList* result = SATClauseList::empty();
  while (clauses.hasNext()) {
    SATClause* clause = clauses.next();
    for (unsigned i = 0; i < clause->length(); i++) {
      SATLiteral l = (*clause)[i];
      (*clause)[i] = SATLiteral(varMap[l.var()], l.polarity());
    }
    // New numbers can change the relative order of the literals, so the clause is sorted again.
    clause->sortLiterals();
    SATClauseList::push(clause, result);
  }
  return iteratorOver(result);
}

SATClauseIterator ClauseSetUtils::removeDuplicatesAndTautologies(SATClauseIterator clauses) {
  SATClauseList* result = SATClauseList::empty();
  while (clauses.hasNext()) {
    SATClause* clause = clauses.next();
    unsigned n = clause->length();
    bool tautology = false;
    // Repeats found so far are moved into positions 0 ... j-1.
    unsigned j = 0;
    for (unsigned i = 1; i < n; i++) {
      SATLiteral current = (*clause)[i];
      SATLiteral previous = (*clause)[i - 1];
      if (current.var() != previous.var()) {
        continue;
      }
      if (current != previous) {
        tautology = true;
        break;
      }
      std::swap((*clause)[j], (*clause)[i]);
      j++;
    }
    if (tautology) {
      SATClause::destroy(clause);
      continue;
    }
    if (j > 0) {
      SATClause* shorter = SATClause::create(n - j);
      for (unsigned i = j; i < n; i++) {
        (*shorter)[i - j] = (*clause)[i];
      }
      shorter->sortLiterals();
      SATClause::destroy(clause);
      clause = shorter;
    }
    SATClauseList::push(clause, result);
  }
  return iteratorOver(result);
}

// Adds an entry per literal, not per clause, so a clause with two literals of one variable appears
// twice in that variable's list. Variables must be below varCount. The old list heads are
// overwritten without being freed, which is why releaseOccurrences has to run after each use.
void ClauseSetUtils::buildOccurrences(unsigned varCount, SATClauseIterator clauses, SATClauseList*& list,
                                      DArray<SATClauseList*>& occurrences) {
  occurrences.ensure(varCount);
  for (unsigned v = 0; v < varCount; v++) {
    occurrences[v] = SATClauseList::empty();
  }
  list = SATClauseList::empty();
  while (clauses.hasNext()) {
    SATClause* clause = clauses.next();
    SATClauseList::push(clause, list);
    for (unsigned i = 0; i < clause->length(); i++) {
      SATClauseList::push(clause, occurrences[(*clause)[i].var()]);
    }
  }
}

// Frees the list cells only; the clauses stay in the main list. The heads become empty, so the
// static array holds no dangling pointers between calls.
void ClauseSetUtils::releaseOccurrences(unsigned varCount, DArray<SATClauseList*>& occurrences) {
  for (unsigned v = 0; v < varCount; v++) {
    SATClauseList::destroy(occurrences[v]);
    occurrences[v] = SATClauseList::empty();
  }
}

// Removes clauses with a variable of a single polarity until no such variable is left, using a
// worklist instead of repeated scans. With {a, b}, {~b, c}, {~b, ~c}, only a is pure at first.
// Removing {a, b} drops the positive count of b to 0 while its negative count is 2, so b is
// pushed, and its two clauses go as well: the result is empty.
SATClauseIterator ClauseSetUtils::eliminatePureLiterals(unsigned varCount, SATClauseIterator clauses) {
  // counts[polarity][v]: occurrences of v's literal of that polarity in the
  // clauses still in the set.
  static DArray<unsigned> counts[2];
  static DArray<SATClauseList*> occurrences;
  static Lib::Stack<unsigned> pure;

  SATClauseList* list;
  buildOccurrences(varCount, clauses, list, occurrences);
  for (unsigned p = 0; p < 2; p++) {
    counts[p].ensure(varCount);
    for (unsigned v = 0; v < varCount; v++) {
      counts[p][v] = 0;
    }
  }
  for (SATClauseList* cell = list; SATClauseList::isNonEmpty(cell); cell = cell->tail()) {
    SATClause* clause = cell->head();
    // From here on the mark means that the clause is still in the set.
    clause->setMark(true);
    for (unsigned i = 0; i < clause->length(); i++) {
      counts[(*clause)[i].polarity()][(*clause)[i].var()]++;
    }
  }

  auto isPure = [](unsigned v) {
    // Exactly one polarity must occur; a variable with both counts at 0 is absent, not pure.
    return (counts[0][v] == 0) != (counts[1][v] == 0) && SATClauseList::isNonEmpty(occurrences[v]);
  };
  pure.reset();
  for (unsigned v = 0; v < varCount; v++) {
    if (isPure(v)) {
      pure.push(v);
    }
  }
  while (pure.isNonEmpty()) {
    unsigned v = pure.pop();
    while (SATClauseList::isNonEmpty(occurrences[v])) {
      SATClause* clause = SATClauseList::pop(occurrences[v]);
      // The clause was already removed through another of its literals, and counting it again
      // would wrap the unsigned counts below 0.
      if (!clause->mark()) {
        continue;
      }
      clause->setMark(false);
      for (unsigned i = 0; i < clause->length(); i++) {
        SATLiteral l = (*clause)[i];
        unsigned& count = counts[l.polarity()][l.var()];
        count--;
        // Pushes a variable just when its last literal of one polarity goes while the other
        // polarity remains. For the pure variable being processed the other count is already 0, so
        // it is not pushed again.
        if (count == 0 && counts[1 - l.polarity()][l.var()] != 0 && SATClauseList::isNonEmpty(occurrences[l.var()])) {
          pure.push(l.var());
        }
      }
    }
  }
  releaseOccurrences(varCount, occurrences);

  // Unlink the removed clauses, keeping the order of the others.
  SATClauseList* previous = nullptr;
  SATClauseList* cell = list;
  while (SATClauseList::isNonEmpty(cell)) {
    // Read before unlink frees the cell.
    SATClauseList* next = cell->tail();
    if (cell->head()->mark()) {
      previous = cell;
    } else {
      unlink(list, previous, cell);
    }
    cell = next;
  }
  return iteratorOver(list);
}

// Cell k of the histogram counts the occurrences of var in clauses with k literals over variables
// that are neither var nor chosen. For a clause {var, x, y} with x chosen, the count is 1, so
// histogram[1] grows.
void ClauseSetUtils::occurrenceProfile(unsigned var, DArray<unsigned>& histogram, DArray<SATClauseList*>& occurrences,
                                       const Lib::Set<unsigned>& chosen) {
  histogram.ensure(0);
  for (SATClauseList* cell = occurrences[var]; SATClauseList::isNonEmpty(cell); cell = cell->tail()) {
    const SATClause* clause = cell->head();
    unsigned outside = 0;
    for (unsigned i = 0; i < clause->length(); i++) {
      unsigned v = (*clause)[i].var();
      if (v != var && !chosen.contains(v)) {
        outside++;
      }
    }
    // The histogram grows only as far as the largest count met, so its length is itself a value
    // that beats can compare.
    if (outside >= histogram.size()) {
      size_t oldSize = histogram.size();
      histogram.expand(outside + 1);
      for (size_t c = oldSize; c <= outside; c++) {
        histogram[c] = 0;
      }
    }
    histogram[outside]++;
  }
}

// Turns the order, which gives the old variable at each new position, into its inverse, which
// gives the new number of each old variable. The order {2, 0, 1} yields varMap[2] = 0, varMap[0] =
// 1 and varMap[1] = 2. It must be a permutation of 0 ... varCount-1, or cells of the static map
// would keep values from an earlier call.
SATClauseIterator ClauseSetUtils::renumberInOrder(unsigned varCount, SATClauseList* list, const unsigned* order) {
  static DArray<unsigned> varMap;
  varMap.ensure(varCount);
  for (unsigned i = 0; i < varCount; i++) {
    varMap[order[i]] = i;
  }
  return renameVariables(varCount, iteratorOver(list), varMap.begin());
}

SATClauseIterator ClauseSetUtils::orderVariablesGreedily(unsigned varCount, SATClauseIterator clauses) {
  static DArray<SATClauseList*> occurrences;
  static DArray<unsigned> order;
  // The best profile so far and the candidate's; `bestIndex` says which is
  // the best, so that a winning candidate takes its place without a copy.
  static DArray<unsigned> profiles[2];

  SATClauseList* list;
  buildOccurrences(varCount, clauses, list, occurrences);
  setIdentity(order, varCount);
  Lib::Set<unsigned> chosen;

  // Written as f + 1 < varCount because varCount - 1 would wrap around for 0 variables.
  for (unsigned f = 0; f + 1 < varCount; f++) {
    unsigned bestIndex = 0;
    occurrenceProfile(order[f], profiles[bestIndex], occurrences, chosen);
    unsigned b = f;
    for (unsigned i = f + 1; i < varCount; i++) {
      DArray<unsigned>& cand = profiles[1 - bestIndex];
      occurrenceProfile(order[i], cand, occurrences, chosen);
      if (beats(cand, profiles[bestIndex])) {
        bestIndex = 1 - bestIndex;
        b = i;
      }
      // Done for every candidate: a later loser swaps the pair back.
      chosen.insert(order[b]);
      std::swap(order[f], order[b]);
    }
  }
  releaseOccurrences(varCount, occurrences);
  return renumberInOrder(varCount, list, order.begin());
}

// Numbers variables by falling score, where a score compares a variable's weight with the weights
// of its neighbours in the old numbering. Weights {4, 2, 6} give 4/3, 4/12 and 6/3, so the order
// is 2, 0, 1. The array must hold varCount weights.
SATClauseIterator ClauseSetUtils::orderVariablesByScore(unsigned varCount, SATClauseIterator clauses,
                                                        const unsigned* weights) {
  static DArray<float> scores;
  static DArray<unsigned> order;

  scores.ensure(varCount);
  for (unsigned v = 0; v < varCount; v++) {
    // Small sets use the plain weight; with a single variable there is no weights[1] to read.
    if (varCount < 3) {
      scores[v] = static_cast<float>(weights[v]);
    } else if (v == 0) {
      scores[v] = static_cast<float>(weights[0]) / static_cast<float>(weights[1] + 1u);
    } else if (v == varCount - 1) {
      scores[v] = static_cast<float>(weights[v]) / static_cast<float>(weights[v - 1] + 1u);
    } else {
      // The factor 2 offsets the sum of two neighbours in the divisor, and the added 2, like the 1
      // at the ends, keeps the divisor above 0 when the neighbours weigh nothing.
      scores[v] = 2.0f * static_cast<float>(weights[v]) / static_cast<float>(weights[v - 1] + weights[v + 1] + 2u);
    }
  }
  setIdentity(order, varCount);
  if (varCount >= 2) {
    Lib::randomizedQuicksort(order.begin(), varCount, [](unsigned a, unsigned b) { return scores[a] > scores[b]; });
  }

  SATClauseList* list = SATClauseList::empty();
  while (clauses.hasNext()) {
    SATClauseList::push(clauses.next(), list);
  }
  return renumberInOrder(varCount, list, order.begin());
}

SATClauseIterator ClauseSetUtils::renameVariablesRandomly(unsigned varCount, SATClauseIterator clauses) {
  static DArray<unsigned> permutation;
  setIdentity(permutation, varCount);
  // Shuffles from the back: each k from varCount-1 down to 1 swaps with a position in 0 ... k.
  // With 0 or 1 variables the condition fails at once.
  for (unsigned k = varCount; k-- > 1;) {
    std::swap(permutation[k], permutation[static_cast<unsigned>(std::rand()) % (k + 1)]);
  }
  return renameVariables(varCount, clauses, permutation.begin());
}

// Splits the clauses into units and others, then simplifies the others under the unit assignment
// until a pass yields no new unit. The units found on the way join the units output. The two
// outputs share no variable, unless a contradiction leaves an empty clause.
void ClauseSetUtils::propagateUnits(SATClauseIterator clauses, SATClauseIterator& units, SATClauseIterator& rest) {
  // Variable -> polarity of its unit.
  static Lib::DHMap<unsigned, unsigned> assignment;
  assignment.reset();

  SATClauseList* unitList = SATClauseList::empty();
  SATClauseList* restList = SATClauseList::empty();
  while (clauses.hasNext()) {
    SATClause* clause = clauses.next();
    // An empty clause also goes here; it has no literal to simplify and so stays in the rest.
    if (clause->length() != 1) {
      SATClauseList::push(clause, restList);
      continue;
    }
    SATLiteral l = (*clause)[0];
    unsigned polarity;
    if (!assignment.find(l.var(), polarity)) {
      SATClauseList::push(clause, unitList);
      assignment.insert(l.var(), l.polarity());
    } else if (polarity != l.polarity()) {
      // Two opposite units make the set unsatisfiable: the outcome is no units and a rest of one
      // empty clause, and the remaining input is not read.
      SATClauseList::destroy(unitList);
      SATClauseList::destroy(restList);
      units = SATClauseIterator::getEmpty();
      rest = iteratorOver(SATClauseList::cons(SATClause::create(0), SATClauseList::empty()));
      return;
    }
  }

  auto isTrue = [](SATLiteral l) {
    unsigned polarity;
    return assignment.find(l.var(), polarity) && polarity == l.polarity();
  };
  auto isFalse = [](SATLiteral l) {
    unsigned polarity;
    return assignment.find(l.var(), polarity) && polarity != l.polarity();
  };

  // A new unit affects clauses later in the same pass at once, but earlier ones need another pass.
  // With unit x and a rest of {~y, z}, {~x, y}, the first pass leaves {~y, z} alone and derives y;
  // the second then derives z.
  bool madeUnit = true;
  while (madeUnit) {
    madeUnit = false;
    SATClauseList* previous = nullptr;
    SATClauseList* cell = restList;
    while (SATClauseList::isNonEmpty(cell)) {
      SATClauseList* next = cell->tail();
      SATClause* clause = cell->head();
      bool satisfied = false;
      unsigned falseCount = 0;
      for (unsigned i = 0; i < clause->length() && !satisfied; i++) {
        if (isTrue((*clause)[i])) {
          satisfied = true;
        } else if (isFalse((*clause)[i])) {
          falseCount++;
        }
      }
      // A true literal makes the clause redundant, whatever its other literals are. The previous
      // cell stays the same, as it now precedes the next one.
      if (satisfied) {
        unlink(restList, previous, cell);
        SATClause::destroy(clause);
      } else if (falseCount == 0) {
        previous = cell;
      } else {
        // Can be 0: with units x and y, the clause {~x, ~y} loses both literals, and the empty
        // clause stays in the rest as the sign of a contradiction.
        unsigned remaining = clause->length() - falseCount;
        SATClause* simplified = copyLiterals(clause, remaining, [&](SATLiteral l) { return !isFalse(l); });
        SATClause::destroy(clause);
        if (remaining == 1) {
          SATLiteral l = (*simplified)[0];
          // The literal is neither true nor false at this point, so its variable has no entry yet
          // and insert cannot clash with one.
          assignment.insert(l.var(), l.polarity());
          SATClauseList::push(simplified, unitList);
          unlink(restList, previous, cell);
          madeUnit = true;
        } else {
          // The shortened clause takes over the cell, which keeps its place in the list.
          cell->head() = simplified;
          previous = cell;
        }
      }
      cell = next;
    }
  }
  units = iteratorOver(unitList);
  rest = iteratorOver(restList);
}

} // namespace SAT
