#ifndef KERNEL_LITERAL_CHOICE_TABLE_HPP
#define KERNEL_LITERAL_CHOICE_TABLE_HPP

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralChoiceSearch.hpp"
#include "Kernel/Term.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"

namespace Kernel {

class Clause;

// The levels and record storage that the clause matcher and the clause
// variant test share in the problems they give LiteralChoiceSearch. Levels
// are positions of the reordered base literals.
//
// A record of a level with v variables is v + 1 Words: word k stands for the
// image of the level's k-th variable (ascending numbers), the last word is
// the index word.
//
// Invariants: load sizes the stores for the whole call (from an upper bound
// of each base literal's distinct variables and its alternative count, an
// equality alternative twice) and they are filled from the front as levels
// are prepared; variableLists[l], variableCounts[l] and the records of l are
// meaningful only once l is prepared (before that, variableCounts[l] holds
// the bound given to load).
template <class Word>
struct LiteralChoiceTable {
  using LiteralList = Lib::List<Literal*>;
  using Record = Word*;

  unsigned length = 0;
  Lib::DArray<unsigned> variableCounts;
  Lib::DArray<unsigned*> variableLists;
  Lib::DArray<Literal*> bases;
  Lib::DArray<LiteralList*> alternatives;
  // Per level, while the table is built only: alternatives, equalities twice.
  Lib::DArray<unsigned> alternativeCounts;
  Clause* instance = nullptr;

  Lib::DArray<unsigned> variableStore;
  unsigned* variableFill = nullptr;
  Lib::DArray<Record> recordPointerStore;
  Record* recordPointerFill = nullptr;
  Lib::DArray<Word> recordStore;
  Word* recordFill = nullptr;

  // Takes the n base literals and their alternatives in the caller's order
  // and sizes the stores; variableBound(l) is at least the number of
  // distinct variables of base literal l. Returns the sum of the bounds.
  template <class VariableBound>
  size_t load(Literal** bs, unsigned n, Clause* inst, LiteralList** alts,
              VariableBound variableBound) {
    length = n;
    instance = inst;
    bases.ensure(n);
    alternatives.ensure(n);
    variableCounts.ensure(n);
    variableLists.ensure(n);
    alternativeCounts.ensure(n);

    size_t variables = 0;
    size_t pointers = 0;
    size_t words = 0;
    for (unsigned i = 0; i < n; i++) {
      bases[i] = bs[i];
      alternatives[i] = alts[i];
      unsigned v = variableBound(bs[i]);
      unsigned a = 0;
      for (const LiteralList* l = alts[i]; l; l = l->tail()) {
        a += l->head()->isEquality() ? 2 : 1;
      }
      variableCounts[i] = v;
      alternativeCounts[i] = a;
      variables += v;
      pointers += a + 2;
      words += static_cast<size_t>(a + 2) * (v + 1);
    }

    variableStore.ensure(variables);
    variableFill = variableStore.begin();
    recordPointerStore.ensure(pointers);
    recordPointerFill = recordPointerStore.begin();
    recordStore.ensure(words);
    recordFill = recordStore.begin();
    return variables;
  }

  // The kind of a loaded level by its alternative count alone.
  AlternativeKind alternativeKind(unsigned level) const {
    unsigned a = alternativeCounts[level];
    return a == 0 ? AlternativeKind::NONE : a == 1 ? AlternativeKind::SINGLE : AlternativeKind::SEVERAL;
  }

  // Exchanges two loaded levels that are not prepared yet.
  void swapLevels(unsigned x, unsigned y) {
    std::swap(bases[x], bases[y]);
    std::swap(alternatives[x], alternatives[y]);
    std::swap(variableCounts[x], variableCounts[y]);
    std::swap(alternativeCounts[x], alternativeCounts[y]);
  }

  // Collects the variables of level's base literal into the variable store
  // and returns the start of the level's records, which follow from there
  // on as appendRecord writes them.
  Record* prepareLevel(unsigned level) {
    unsigned* variables = variableFill;
    unsigned v = ClauseMatcher::collectVariables(bases[level], variables);
    variableCounts[level] = v;
    variableLists[level] = variables;
    variableFill += v;
    return recordPointerFill;
  }

  // The number of records written since prepareLevel returned first.
  unsigned recordsSince(const Record* first) const {
    return static_cast<unsigned>(recordPointerFill - first);
  }

  // Appends the record of level's base literal base against inst (straight
  // or with the two arguments exchanged): word k is image(u) for the term u
  // that the k-th variable stands against, the last word indexWord.
  template <class Image>
  void appendRecord(unsigned level, Literal* base, Literal* inst, bool swapped, Word indexWord,
                    Image image) {
    Word* record = recordFill;
    const unsigned* variables = variableLists[level];
    unsigned v = variableCounts[level];
    auto store = [record, variables, v, &image](unsigned x, TermList u) {
      record[std::lower_bound(variables, variables + v, x) - variables] = image(u);
    };
    if (swapped) {
      ClauseMatcher::forEachVariableImage(*base->nthArgument(0), *inst->nthArgument(1), store);
      ClauseMatcher::forEachVariableImage(*base->nthArgument(1), *inst->nthArgument(0), store);
    } else {
      ClauseMatcher::forEachVariableImage(TermList(base), TermList(inst), store);
    }
    record[v] = indexWord;
    *recordPointerFill++ = record;
    recordFill += v + 1;
  }
};

} // namespace Kernel

#endif
