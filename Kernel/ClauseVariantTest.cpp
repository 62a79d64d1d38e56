#include "Kernel/ClauseVariantTest.hpp"

#include <algorithm>
#include <cstddef>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/LiteralChoiceSearch.hpp"
#include "Kernel/LiteralChoiceTable.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Lib/DArray.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {

using Lib::DArray;

// The state of one isVariant call, and the problem that LiteralChoiceSearch
// solves for it (levels and record storage as in LiteralChoiceTable).
//
// A renaming record's word k is the number of the instance variable that
// the level's k-th variable is renamed to, its index word the alternative's
// position in the instance, which is the record's slot.
//
// Invariants: buildVariantTable sizes the stores from the variable
// occurrences of shared base literals, an upper bound of their distinct
// variables.
struct ClauseVariantTest::VariantTable : LiteralChoiceTable<unsigned> {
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
  // Occurrences are counted only in shared records.
  t.load(bases, n, instance, alternatives,
         [](Literal* b) { return b->shared() ? b->vars() : b->distinctVars(); });
  groupByAlternatives(
      n, [&t](unsigned i) { return t.alternativeKind(i); },
      [&t](unsigned x, unsigned y) { t.swapLevels(x, y); });
}

unsigned ClauseVariantTest::computeRenamings(VariantTable& t, unsigned level) {
  Literal* b = t.bases[level];
  unsigned** first = t.prepareLevel(level);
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
  return t.recordsSince(first);
}

void ClauseVariantTest::readRenaming(VariantTable& t, unsigned level, Literal* base,
                                     Literal* instance, bool swapped, unsigned indexWord) {
  t.appendRecord(level, base, instance, swapped, indexWord,
                 [](TermList image) { return image.var(); });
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
