#include "Kernel/ClauseMatcher.hpp"

#include <algorithm>
#include <cstddef>

#include "Kernel/Clause.hpp"
#include "Kernel/LiteralChoiceSearch.hpp"
#include "Kernel/LiteralChoiceTable.hpp"
#include "Kernel/Matcher.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Exception.hpp"

namespace Kernel {

using Lib::DArray;

class ClauseMatcher::Binder {
public:
  bool bindOrCompare(unsigned var, TermList term) {
    TermList* bound;
    if (_bindings.getValuePtr(var, bound)) {
      *bound = term;
      return true;
    }
    return *bound == term;
  }
  void reset() { _bindings.reset(); }

private:
  Lib::DHMap<unsigned, TermList> _bindings;
};

// The state of one findMatch call, and the problem that LiteralChoiceSearch
// solves for it (levels and record storage as in LiteralChoiceTable).
//
// A binding record's word k is the instance term bound to the level's k-th
// variable, its index word the alternative's position in the instance, or,
// with a resolved literal, 1 for a match onto its complement and 0
// otherwise. The index word is the record's slot.
//
// Invariants: the stores are sized by buildMatchTable for the whole call,
// with room for two more records per level for the resolved literal.
// sharedVariables[cell(j, i)], j < i, is null until the common variables
// of j and i are first needed, then a pair list ending with first == -1.
struct ClauseMatcher::MatchTable : LiteralChoiceTable<TermList> {
  // A variable common to two levels: its positions in their variable lists.
  struct VariablePair {
    int first;
    int second;
  };

  DArray<VariablePair*> sharedVariables;
  Literal* resolved = nullptr;
  bool multiset = false;
  // Alternatives are checked rather than trusted, and have no instance
  // position (the iterator form).
  bool checked = false;

  DArray<VariablePair> pairStore;
  VariablePair* pairFill = nullptr;

  size_t cell(unsigned j, unsigned i) const {
    return static_cast<size_t>(j) * (2 * length - 1 - j) / 2 + i;
  }

  // Whether base literal b might be mapped onto the resolved literal's
  // complement.
  bool complementable(const Literal* b) const {
    return resolved && resolved->predicate() == b->predicate() &&
           resolved->polarity() != b->polarity();
  }

  // The common variables of levels j < i, computed on first use.
  const VariablePair* sharedVariablesOf(unsigned j, unsigned i) {
    VariablePair*& pairs = sharedVariables[cell(j, i)];
    if (!pairs) {
      pairs = pairFill;
      const unsigned* a = variableLists[j];
      const unsigned* b = variableLists[i];
      int m = static_cast<int>(variableCounts[j]);
      int n = static_cast<int>(variableCounts[i]);
      for (int p = 0, q = 0; p < m && q < n;) {
        if (a[p] < b[q]) {
          p++;
        } else if (b[q] < a[p]) {
          q++;
        } else {
          *pairFill++ = VariablePair{p++, q++};
        }
      }
      *pairFill++ = VariablePair{-1, -1};
    }
    return pairs;
  }

  // LiteralChoiceSearch's problem interface.
  unsigned prepare(unsigned level, Record*& records) {
    records = recordPointerFill;
    return computeBindings(*this, level);
  }
  unsigned filter(unsigned j, Record chosen, unsigned i, Record* records, unsigned count) {
    const VariablePair* pairs = sharedVariablesOf(j, i);
    if (pairs->first < 0) {
      return count;
    }
    return keepRecords(records, count, [chosen, pairs](Record r) {
      for (const VariablePair* p = pairs; p->first >= 0; p++) {
        if (chosen[p->first] != r[p->second]) {
          return false;
        }
      }
      return true;
    });
  }
  unsigned slot(unsigned level, Record r) const {
    return static_cast<unsigned>(r[variableCounts[level]].content());
  }
  bool tracksSlots() const { return multiset || resolved; }
  bool exclusiveSlots() const { return multiset; }
  bool accepts(const unsigned* slotLevels) const { return !resolved || slotLevels[1] < length; }
};

ClauseMatcher::MatchTable& ClauseMatcher::table() {
  static MatchTable t;
  return t;
}

ClauseMatcher::PairStack& ClauseMatcher::imageStack() {
  static PairStack todo(16);
  return todo;
}

unsigned ClauseMatcher::collectVariables(Literal* l, unsigned* out) {
  static Lib::Stack<unsigned> occurrences;
  occurrences.reset();
  VariableIterator it(l);
  while (it.hasNext()) {
    occurrences.push(it.next().var());
  }
  std::sort(occurrences.begin(), occurrences.end());
  unsigned n = 0;
  for (unsigned x : occurrences) {
    if (n == 0 || out[n - 1] != x) {
      out[n++] = x;
    }
  }
  return n;
}

bool ClauseMatcher::findMatch(Literal** bases, unsigned baseCount, Clause* instance,
                              LiteralList** alternatives, Literal* resolvedLiteral,
                              bool multiset) {
  if (resolvedLiteral && multiset) {
    // With a resolved literal the index word only says whether the
    // complement was used, so it cannot tell instance literals apart.
    throw Lib::InvalidOperationException(
        "Clause matching cannot combine a resolved literal with the multiset restriction.");
  }
  if (baseCount == 0) {
    return true;
  }
  MatchTable& t = table();
  buildMatchTable(t, bases, baseCount, instance, alternatives, resolvedLiteral, multiset);
  return LiteralChoiceSearch<MatchTable>::run(t, baseCount,
                                              resolvedLiteral ? 2 : instance->length());
}

void ClauseMatcher::orderByAlternativeCount(Clause* base, LiteralList** alternatives, DArray<Literal*>& bases,
                                            DArray<LiteralList*>& ordered) {
  static DArray<std::pair<unsigned, unsigned>> keys(8);  // (count, position)
  unsigned n = base->length();
  keys.ensure(n);
  for (unsigned i = 0; i < n; i++) {
    keys[i] = std::make_pair(static_cast<unsigned>(LiteralList::length(alternatives[i])), i);
  }
  std::sort(keys.begin(), keys.begin() + n,
            [](const std::pair<unsigned, unsigned>& x, const std::pair<unsigned, unsigned>& y) {
              return x.first != y.first ? x.first < y.first : x.second > y.second;
            });
  bases.ensure(n);
  ordered.ensure(n);
  for (unsigned i = 0; i < n; i++) {
    bases[i] = (*base)[keys[i].second];
    ordered[i] = alternatives[keys[i].second];
  }
}

bool ClauseMatcher::hasMatchViaIterator(Clause* base, LiteralList** alternatives) {
  static DArray<Literal*> bases(8);
  static DArray<LiteralList*> ordered(8);
  unsigned n = base->length();
  if (n == 0) {
    return true;
  }
  orderByAlternativeCount(base, alternatives, bases, ordered);
  MatchTable& t = table();
  t.resolved = nullptr;
  t.multiset = false;
  t.checked = true;
  size_t variables = t.load(bases.begin(), n, nullptr, ordered.begin(), [](Literal* b) { return b->distinctVars(); });
  clearPairs(t, variables, n);
  return LiteralChoiceSearch<MatchTable>::run(t, n, 1, false);
}

void ClauseMatcher::buildMatchTable(MatchTable& t, Literal** bases, unsigned n, Clause* instance,
                                    LiteralList** alternatives, Literal* resolvedLiteral,
                                    bool multiset) {
  t.resolved = resolvedLiteral;
  t.multiset = multiset;
  t.checked = false;
  size_t variables = t.load(bases, n, instance, alternatives,
                            [](Literal* b) { return b->distinctVars(); });

  // Literals without alternatives first, then those with a single one; the
  // rest after them, led by the one with the most variables (the candidate,
  // which follows its literal through the swaps).
  unsigned candidate = 0;
  unsigned mostVariables = t.variableCounts[0];
  auto swap = [&t, &candidate](unsigned x, unsigned y) {
    t.swapLevels(x, y);
    if (candidate == x) {
      candidate = y;
    } else if (candidate == y) {
      candidate = x;
    }
  };
  auto kindOf = [&t, &candidate, &mostVariables](unsigned i) {
    AlternativeKind kind = t.alternativeKind(i);
    if (kind == AlternativeKind::SINGLE && t.complementable(t.bases[i])) {
      kind = AlternativeKind::SEVERAL;
    }
    if (kind == AlternativeKind::SEVERAL && i > 0 && t.variableCounts[i] > mostVariables) {
      candidate = i;
      mostVariables = t.variableCounts[i];
    }
    return kind;
  };
  unsigned rest = groupByAlternatives(n, kindOf, swap);
  if (candidate > rest) {
    swap(candidate, rest);
  }
  clearPairs(t, variables, n);
}

void ClauseMatcher::clearPairs(MatchTable& t, size_t variables, unsigned n) {
  // Each pair (j, i) needs at most min(v_j, v_i) + 1 cells.
  t.pairStore.ensure((variables + n) * n);
  t.pairFill = t.pairStore.begin();
  size_t cells = static_cast<size_t>(n) * (n + 1) / 2;
  t.sharedVariables.ensure(cells);
  for (size_t k = 0; k < cells; k++) {
    t.sharedVariables[k] = nullptr;
  }
}

unsigned ClauseMatcher::computeBindings(MatchTable& t, unsigned level) {
  Literal* b = t.bases[level];
  TermList** first = t.prepareLevel(level);
  for (const LiteralList* alts = t.alternatives[level]; alts; alts = alts->tail()) {
    Literal* l = alts->head();
    if (l == t.resolved || (t.checked && l->header() != b->header())) {
      continue;
    }
    unsigned index = t.resolved || t.checked ? 0 : t.instance->literalPosition(l);
    if (!l->isEquality()) {
      if (!t.checked || matchStraight(b, l)) {
        readBindings(t, level, b, l, false, index);
      }
      continue;
    }
    if (matchStraight(b, l)) {
      readBindings(t, level, b, l, false, index);
    }
    if (matchSwapped(b, l)) {
      readBindings(t, level, b, l, true, index);
    }
  }
  Literal* r = t.resolved;
  if (r && r->complementaryHeader() == b->header()) {
    if (b->arity() == 0 || matchStraight(b, r)) {
      readBindings(t, level, b, r, false, 1);
    }
    if (b->isEquality() && matchSwapped(b, r)) {
      readBindings(t, level, b, r, true, 1);
    }
  }
  return t.recordsSince(first);
}

void ClauseMatcher::readBindings(MatchTable& t, unsigned level, Literal* base, Literal* instance,
                                 bool swapped, unsigned indexWord) {
  t.appendRecord(level, base, instance, swapped, TermList::fromContent(indexWord),
                 [](TermList image) { return image; });
}

bool ClauseMatcher::matchArguments(Term* base, Term* instance, Binder& binder) {
  return Matcher::matchTermArgs(base, instance, binder);
}

bool ClauseMatcher::matchStraight(Literal* base, Literal* instance) {
  static Binder binder;
  binder.reset();
  return matchArguments(base, instance, binder);
}

bool ClauseMatcher::matchSwapped(Literal* base, Literal* instance) {
  static Binder binder;
  binder.reset();
  return Matcher::matchSwappedArgs(base, instance, binder);
}

} // namespace Kernel
