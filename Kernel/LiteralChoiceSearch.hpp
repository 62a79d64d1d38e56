#ifndef KERNEL_LITERAL_CHOICE_SEARCH_HPP
#define KERNEL_LITERAL_CHOICE_SEARCH_HPP

#include <cstddef>
#include <utility>

#include "Lib/DArray.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"

namespace Kernel {

// Keeps, among records[0 .. count-1], those for which keep(record) holds and
// returns their number; they end up first, in some order. A rejected record
// is swapped with the last one still in range, which is examined next.
template <class Record, class Keep>
unsigned keepRecords(Record* records, unsigned count, Keep keep) {
  unsigned i = 0;
  while (i < count) {
    if (keep(records[i])) {
      i++;
    } else {
      count--;
      std::swap(records[i], records[count]);
    }
  }
  return count;
}

// How many alternatives a base literal has, for the order of the search.
enum class AlternativeKind { NONE, SINGLE, SEVERAL };

// Puts the positions 0 .. n-1 in three blocks: first those of kind NONE,
// then those of kind SINGLE, then the rest, and returns the end of the
// second block. kindOf(i) is asked once per position, in ascending order,
// when position i still holds what it held at the start; swap(i, j)
// exchanges two positions.
template <class KindOf, class Swap>
unsigned groupByAlternatives(unsigned n, KindOf kindOf, Swap swap) {
  // [0, none) holds kind NONE, [none, single) kind SINGLE, [single, i) the rest.
  unsigned none = 0;
  unsigned single = 0;
  for (unsigned i = 0; i < n; i++) {
    switch (kindOf(i)) {
    case AlternativeKind::NONE:
      if (none < single && single < i) {
        // rotate: the first SINGLE to the end of its block, the first of
        // the rest to i
        swap(none, single);
        swap(none, i);
      } else if (none < i) {
        swap(none, i);
      }
      none++;
      single++;
      break;
    case AlternativeKind::SINGLE:
      if (single < i) {
        swap(single, i);
      }
      single++;
      break;
    case AlternativeKind::SEVERAL:
      break;
    }
  }
  return single;
}

// The depth-first search behind the clause matcher and the clause variant
// test: choose for every base literal (a level, 0 .. n-1) one of its
// records so that the chosen records are pairwise compatible and, where the
// problem asks for it, no two levels use the same slot (instance literal).
//
// The problem (a class with the members below) prepares a level when the
// search first reaches it and owns its records; the search only permutes
// the array of record handles it is given.
//
//   using Record = ...;  a cheap handle (a pointer to the record's words)
//   unsigned prepare(unsigned level, Record*& records);
//       makes the level's records, points `records` at their handles and
//       returns their number
//   unsigned filter(unsigned j, Record chosen, unsigned i, Record* records,
//                   unsigned count);
//       keepRecords over the first count records of level i (j < i) with
//       those compatible with level j's record `chosen`
//   unsigned slot(unsigned level, Record r) const;
//   bool tracksSlots() const;     keep the slot table up to date
//   bool exclusiveSlots() const;  a slot serves one level at a time
//   bool accepts(const unsigned* slotLevels) const;
//       whether a complete choice is an answer, given the slot table
//
// Search state (all levels below `prepared` are prepared; the rest are not
// looked at):
//   remaining(j, i), j <= i < prepared: the records of level i compatible
//     with the choices of levels 0 .. j-1; they stand first in i's array.
//     Kept in a packed triangle, cell j * (2n - 1 - j) / 2 + i.
//   next(i): the index of i's record to try next; the current choice of a
//     level below the current one is the record just before it.
//   slot table: per slot the lowest level whose current choice uses it, or
//     FREE; a value not below the current level is stale and means free.
//
// Storage is static per problem class and only grows; the search is not
// re-entrant. Every TIME_CHECK_STEPS moves between levels it asks whether the
// time limit has passed and throws TimeLimitExceededException if so.
template <class Problem>
class LiteralChoiceSearch {
public:
  using Record = typename Problem::Record;

  static constexpr unsigned FREE = 0xFFFFFFFF;
  static constexpr unsigned TIME_CHECK_STEPS = 50000;

  // Whether the n levels (n >= 1) have a compatible choice; `slots` is the
  // size of the slot table. Without pollTime the time limit is not asked.
  static bool run(Problem& problem, unsigned n, unsigned slots, bool pollTime = true);

private:
  struct State {
    Lib::DArray<Record*> records;
    Lib::DArray<unsigned> remaining;
    Lib::DArray<unsigned> next;
    Lib::DArray<unsigned> slotLevels;
  };

  static State& state() {
    static State s;
    return s;
  }

  static void countStep(unsigned& steps, bool pollTime) {
    if (pollTime && ++steps == TIME_CHECK_STEPS) {
      if (Lib::globalContext.timeLimitReached()) {
        throw Lib::TimeLimitExceededException("The time limit exceeded");
      }
      steps = 0;
    }
  }
};

template <class Problem>
bool LiteralChoiceSearch<Problem>::run(Problem& problem, unsigned n, unsigned slots, bool pollTime) {
  State& s = state();
  s.records.ensure(n);
  s.next.ensure(n);
  s.remaining.ensure(static_cast<size_t>(n) * (n + 1) / 2);
  s.slotLevels.ensure(slots);
  for (unsigned e = 0; e < slots; e++) {
    s.slotLevels[e] = FREE;
  }
  auto remaining = [&s, n](unsigned j, unsigned i) -> unsigned& {
    return s.remaining[static_cast<size_t>(j) * (2 * n - 1 - j) / 2 + i];
  };
  auto chosen = [&s](unsigned j) { return s.records[j][s.next[j] - 1]; };
  const bool tracking = problem.tracksSlots();
  const bool exclusive = problem.exclusiveSlots();

  unsigned prepared = 0;
  unsigned c = 0;
  unsigned steps = 0;
  s.next[0] = 0;
  for (;;) {
    if (c == prepared) {
      unsigned count = problem.prepare(c, s.records[c]);
      prepared++;
      if (count == 0) {
        return false;
      }
      remaining(0, c) = count;
      for (unsigned j = 0; j < c; j++) {
        if (count != 0) {
          count = problem.filter(j, chosen(j), c, s.records[c], count);
        }
        remaining(j + 1, c) = count;
      }
      if (count == 0) {
        // c > 0 here: level 0 keeps all its records
        c--;
      }
    }

    bool descended = false;
    while (s.next[c] < remaining(c, c)) {
      Record candidate = s.records[c][s.next[c]++];
      unsigned slot = problem.slot(c, candidate);
      if (exclusive && s.slotLevels[slot] < c) {
        continue;
      }
      bool rejected = false;
      for (unsigned k = c + 1; k < prepared; k++) {
        unsigned count = problem.filter(c, candidate, k, s.records[k], remaining(c, k));
        if (count == 0) {
          rejected = true;
          break;
        }
        remaining(c + 1, k) = count;
      }
      if (rejected) {
        continue;
      }
      if (tracking) {
        for (unsigned e = 0; e < slots; e++) {
          if (s.slotLevels[e] == c) {
            s.slotLevels[e] = FREE;
          }
        }
        if (s.slotLevels[slot] > c) {
          s.slotLevels[slot] = c;
        }
      }
      if (c + 1 < n) {
        c++;
        s.next[c] = 0;
        countStep(steps, pollTime);
        descended = true;
        break;
      }
      if (problem.accepts(s.slotLevels.begin())) {
        return true;
      }
    }
    if (descended) {
      continue;
    }
    if (c == 0) {
      return false;
    }
    c--;
    countStep(steps, pollTime);
  }
}

} // namespace Kernel

#endif
