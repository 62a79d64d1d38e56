#include "Kernel/ClauseVariantTest.hpp"

#include <algorithm>
#include <cstddef>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/LiteralChoiceSearch.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {

using Lib::DArray;

// The state of one isVariant call, and the problem that LiteralChoiceSearch
// solves for it. Levels are positions of the reordered base literals.
//
// A renaming record of a level with v variables is v + 1 words: word k is
// the number of the instance variable that the level's k-th variable
// (ascending numbers) is renamed to, the last word the index word, the
// alternative's position in the instance, which is the record's slot.
//
// Invariants: the stores are sized by buildVariantTable for the whole call
// (from the variable occurrences, an upper bound of the distinct
// variables, and the alternative counts, an equality alternative twice)
// and filled from the front as levels are prepared; variableLists[l],
// variableCounts[l] and the records of l are meaningful only once l is
// prepared.
struct ClauseVariantTest::VariantTable {
  using Record = unsigned*;

  unsigned length = 0;
  DArray<unsigned> variableCounts;
  DArray<unsigned*> variableLists;
  DArray<Literal*> bases;
  DArray<LiteralList*> alternatives;
  // Per level, during buildVariantTable only: alternatives, equalities twice.
  DArray<unsigned> alternativeCounts;
  Clause* instance = nullptr;

  DArray<unsigned> variableStore;
  unsigned* variableFill = nullptr;
  DArray<unsigned*> recordPointerStore;
  unsigned** recordPointerFill = nullptr;
  DArray<unsigned> recordStore;
  unsigned* recordFill = nullptr;

  // LiteralChoiceSearch's problem interface.
  unsigned prepare(unsigned level, Record*& records) {
    records = recordPointerFill;
    return computeRenamings(*this, level);
  }
  unsigned filter(unsigned j, Record chosen, unsigned i, Record* records, unsigned count) {
    if (variableCounts[j] == 0 || variableCounts[i] == 0) {
      return count;
    }
    return keepRecords(records, count, [this, j, chosen, i](Record r) {
      return compatible(*this, j, chosen, i, r);
    });
  }
  unsigned slot(unsigned level, Record r) const { return r[variableCounts[level]]; }
  bool tracksSlots() const { return true; }
  bool exclusiveSlots() const { return true; }
  bool accepts(const unsigned*) const { return true; }
};

ClauseVariantTest::VariantTable& ClauseVariantTest::table() {
  static VariantTable t;
  return t;
}

namespace {

// m may be paired with b: same predicate, polarities as asked, and a
// variant in one of the argument orders.
bool isPartner(Literal* b, Literal* m, bool complementary) {
  if (b->predicate() != m->predicate()) {
    return false;
  }
  if (complementary) {
    if (b->polarity() == m->polarity()) {
      return false;
    }
  } else {
    if (b->polarity() != m->polarity()) {
      return false;
    }
    if (b == m) {
      return true;
    }
  }
  return LiteralVariantTest::isVariant(b, m) ||
         (b->isEquality() && LiteralVariantTest::isSwappedVariant(b, m));
}

// Frees the first n lists of an array when it goes.
class ListsRelease {
public:
  ListsRelease(ClauseVariantTest::LiteralList** lists, unsigned n) : _lists(lists), _n(n) {}
  ListsRelease(const ListsRelease&) = delete;
  ListsRelease& operator=(const ListsRelease&) = delete;
  ~ListsRelease() {
    for (unsigned i = 0; i < _n; i++) {
      ClauseVariantTest::LiteralList::destroy(_lists[i]);
      _lists[i] = nullptr;
    }
  }

private:
  ClauseVariantTest::LiteralList** _lists;
  unsigned _n;
};

} // namespace

bool ClauseVariantTest::isVariantByLiterals(Literal** bases, Clause* instance,
                                            bool complementary) {
  unsigned n = instance->length();
  if (n == 0) {
    return true;
  }
  static DArray<LiteralList*> lists;
  lists.ensure(n);
  for (unsigned i = 0; i < n; i++) {
    lists[i] = nullptr;
  }
  ListsRelease release(lists.begin(), n);

  for (unsigned k = 0; k < n; k++) {
    Literal* m = (*instance)[k];
    bool paired = false;
    for (unsigned i = 0; i < n; i++) {
      if (isPartner(bases[i], m, complementary)) {
        LiteralList::push(m, lists[i]);
        paired = true;
      }
    }
    if (!paired) {
      return false;
    }
  }
  for (unsigned i = 0; i < n; i++) {
    if (!lists[i]) {
      return false;
    }
  }
  return isVariant(bases, instance, lists.begin());
}

bool ClauseVariantTest::isVariant(Literal** bases, Clause* instance, LiteralList** alternatives) {
  unsigned n = instance->length();
  if (n == 0) {
    return true;
  }
  VariantTable& t = table();
  buildVariantTable(t, bases, instance, alternatives);
  return LiteralChoiceSearch<VariantTable>::run(t, n, n);
}

void ClauseVariantTest::buildVariantTable(VariantTable& t, Literal** bases, Clause* instance,
                                          LiteralList** alternatives) {
  unsigned n = instance->length();
  t.length = n;
  t.instance = instance;
  t.bases.ensure(n);
  t.alternatives.ensure(n);
  t.variableCounts.ensure(n);
  t.variableLists.ensure(n);
  t.alternativeCounts.ensure(n);

  size_t variables = 0;
  size_t pointers = 0;
  size_t words = 0;
  for (unsigned i = 0; i < n; i++) {
    t.bases[i] = bases[i];
    t.alternatives[i] = alternatives[i];
    // Occurrences are counted only in shared records.
    unsigned o = bases[i]->shared() ? bases[i]->vars() : bases[i]->distinctVars();
    unsigned a = 0;
    for (const LiteralList* l = alternatives[i]; l; l = l->tail()) {
      a += l->head()->isEquality() ? 2 : 1;
    }
    t.alternativeCounts[i] = a;
    variables += o;
    pointers += a + 2;
    words += static_cast<size_t>(a + 2) * (o + 1);
  }

  auto swap = [&t](unsigned x, unsigned y) {
    std::swap(t.bases[x], t.bases[y]);
    std::swap(t.alternatives[x], t.alternatives[y]);
    std::swap(t.alternativeCounts[x], t.alternativeCounts[y]);
  };
  auto kindOf = [&t](unsigned i) {
    unsigned a = t.alternativeCounts[i];
    return a == 0   ? AlternativeKind::NONE
           : a == 1 ? AlternativeKind::SINGLE
                    : AlternativeKind::SEVERAL;
  };
  groupByAlternatives(n, kindOf, swap);

  t.variableStore.ensure(variables);
  t.variableFill = t.variableStore.begin();
  t.recordPointerStore.ensure(pointers);
  t.recordPointerFill = t.recordPointerStore.begin();
  t.recordStore.ensure(words);
  t.recordFill = t.recordStore.begin();
}

unsigned ClauseVariantTest::computeRenamings(VariantTable& t, unsigned level) {
  Literal* b = t.bases[level];
  unsigned* variables = t.variableFill;
  unsigned v = ClauseMatcher::collectVariables(b, variables);
  t.variableCounts[level] = v;
  t.variableLists[level] = variables;
  t.variableFill += v;

  unsigned** first = t.recordPointerFill;
  for (const LiteralList* alts = t.alternatives[level]; alts; alts = alts->tail()) {
    Literal* l = alts->head();
    unsigned index = t.instance->literalPosition(l);
    if (!l->isEquality()) {
      readRenaming(t, level, b, l, false, index);
      continue;
    }
    if (LiteralVariantTest::isVariant(b, l)) {
      readRenaming(t, level, b, l, false, index);
    }
    if (LiteralVariantTest::isSwappedVariant(b, l)) {
      readRenaming(t, level, b, l, true, index);
    }
  }
  return static_cast<unsigned>(t.recordPointerFill - first);
}

void ClauseVariantTest::readRenaming(VariantTable& t, unsigned level, Literal* base,
                                     Literal* instance, bool swapped, unsigned indexWord) {
  unsigned* record = t.recordFill;
  const unsigned* variables = t.variableLists[level];
  unsigned v = t.variableCounts[level];
  auto store = [record, variables, v](unsigned x, TermList image) {
    record[std::lower_bound(variables, variables + v, x) - variables] = image.var();
  };
  if (swapped) {
    ClauseMatcher::forEachVariableImage(*base->nthArgument(0), *instance->nthArgument(1), store);
    ClauseMatcher::forEachVariableImage(*base->nthArgument(1), *instance->nthArgument(0), store);
  } else {
    ClauseMatcher::forEachVariableImage(TermList(base), TermList(instance), store);
  }
  record[v] = indexWord;
  *t.recordPointerFill++ = record;
  t.recordFill += v + 1;
}

bool ClauseVariantTest::compatible(const VariantTable& t, unsigned j, const unsigned* chosen,
                                   unsigned i, const unsigned* r) {
  const unsigned* a = t.variableLists[j];
  const unsigned* b = t.variableLists[i];
  unsigned m = t.variableCounts[j];
  unsigned n = t.variableCounts[i];
  if (m == 0 || n == 0) {
    return true;
  }
  // instance variable -> the base variable renamed to it
  static Lib::DHMap<unsigned, unsigned> preimages;
  preimages.reset();
  auto claim = [](unsigned image, unsigned x) {
    unsigned* owner;
    if (preimages.getValuePtr(image, owner)) {
      *owner = x;
      return true;
    }
    return *owner == x;
  };
  unsigned p = 0;
  unsigned q = 0;
  while (p < m || q < n) {
    if (q == n || (p < m && a[p] < b[q])) {
      if (!claim(chosen[p], a[p])) {
        return false;
      }
      p++;
    } else if (p == m || b[q] < a[p]) {
      if (!claim(r[q], b[q])) {
        return false;
      }
      q++;
    } else {
      if (chosen[p] != r[q] || !claim(chosen[p], a[p])) {
        return false;
      }
      p++;
      q++;
    }
  }
  return true;
}

} // namespace Kernel
