#include "Kernel/LookaheadLiteralSelector.hpp"

#include <utility>

#include "Indexing/IndexManager.hpp"
#include "Indexing/IndexType.hpp"
#include "Indexing/LiteralIndexingStructure.hpp"
#include "Indexing/TermIndex.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralComparators.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Lib/DArray.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/List.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Lib/StaticCastIterator.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

namespace Kernel {

using Lib::VirtualIterator;

namespace {

using namespace LiteralComparators;

// How the finalists of a race are told apart.
using FinalistComparison = Composite<
    ColoredFirst,
    Composite<NoPositiveEquality,
              Composite<LeastTopLevelVariables, Composite<LeastDistinctVariables, LexComparator>>>>;

// Elements counted, not looked at.
template <class Inner>
VirtualIterator<void> untyped(Inner inner) {
  return Lib::makeVirtual(Lib::getStaticCastIterator<void>(std::move(inner)));
}

bool isNegativeEquality(Literal* l) { return l->isEquality() && !l->polarity(); }

} // namespace

// The phases of a literal's inferences, one iterator each: 0 resolution
// partners in the generating literal structure, 1 superposition from the
// literal (its oriented sides against the subterm index), 2 superposition
// into it (its rewritable subterms against the left-hand-side index), 3 an
// equality resolution of a negative equality whose sides unify. Phases
// whose index does not exist (or that do not apply) are skipped; `phase`
// is the next one to prepare, and `current` holds the prepared iterator
// exactly while `ready` is set.
class LookaheadLiteralSelector::GenIteratorIterator {
public:
  explicit GenIteratorIterator(Literal* literal) : _phase(0), _literal(literal), _ready(false) {}

  bool hasNext() {
    if (_ready) {
      return true;
    }
    Saturation::SaturationAlgorithm* salg = Saturation::SaturationAlgorithm::currentInstance;
    if (!salg) {
      return false;
    }
    Indexing::IndexManager* indexes = salg->getIndexManager();
    for (;; _phase++) {
      switch (_phase) {
      case 0:
        if (Indexing::LiteralIndexingStructure* structure = indexes->generatingLiteralStructure()) {
          _current = untyped(structure->getUnifications(_literal, true, false));
          break;
        }
        continue;
      case 1:
        if (indexes->contains(Indexing::SUPERPOSITION_SUBTERM_INDEX)) {
          _current = termUnifications(indexes->get(Indexing::SUPERPOSITION_SUBTERM_INDEX),
                                      EqHelper::orientedSides(_literal));
          break;
        }
        continue;
      case 2:
        if (indexes->contains(Indexing::SUPERPOSITION_LHS_INDEX)) {
          _current = termUnifications(indexes->get(Indexing::SUPERPOSITION_LHS_INDEX),
                                      EqHelper::rewritableSubterms(_literal));
          break;
        }
        continue;
      case 3:
        if (isNegativeEquality(_literal) && sidesUnify(_literal)) {
          _current = untyped(Lib::SingletonIterator<int>(0));
          break;
        }
        continue;
      default:
        return false;
      }
      _ready = true;
      return true;
    }
  }

  VirtualIterator<void> next() {
    if (!_ready) {
      hasNext();
    }
    _phase++;
    _ready = false;
    return std::move(_current);
  }

private:
  // The index's unifications of one term, without substitutions.
  struct TermUnificationRetriever {
    Indexing::TermIndex* index;
    VirtualIterator<void> operator()(TermList t) const { return untyped(index->getUnifications(t, false)); }
  };

  static VirtualIterator<void> termUnifications(Indexing::Index* index, VirtualIterator<TermList> terms) {
    TermUnificationRetriever retriever{static_cast<Indexing::TermIndex*>(index)};
    return Lib::makeVirtual(Lib::FlatteningIterator(Lib::MappingIterator(std::move(terms), retriever)));
  }

  static bool sidesUnify(Literal* l) {
    RobSubstitution subst;
    return subst.unify(*l->nthArgument(0), 0, *l->nthArgument(1), 0);
  }

  int _phase;
  Literal* _literal;
  bool _ready;
  VirtualIterator<void> _current;
};

VirtualIterator<void> LookaheadLiteralSelector::inferenceIterator(Literal* l) {
  return Lib::makeVirtual(Lib::FlatteningIterator(GenIteratorIterator(l)));
}

void LookaheadLiteralSelector::dropDuplicateCandidates(Lib::Stack<Literal*>& candidates) {
  for (size_t i = 0; i + 1 < candidates.size(); i++) {
    Literal* kept = candidates[i];
    size_t k = i + 1;
    while (k < candidates.size()) {
      Literal* other = candidates[k];
      bool duplicate = kept->predicate() == other->predicate() && kept->polarity() == other->polarity() &&
                       (kept == other || LiteralVariantTest::isVariant(kept, other) ||
                        (kept->commutative() && LiteralVariantTest::isSwappedVariant(kept, other)));
      if (duplicate) {
        candidates[k] = candidates.top();
        candidates.pop();
      } else {
        k++;
      }
    }
  }
}

Literal* LookaheadLiteralSelector::pickFewestInferences(Literal* const* candidates, unsigned n) {
  static Lib::DArray<VirtualIterator<void>> iterators;
  static Lib::Stack<Literal*> finished(8);

  // Between races the array holds no iterator, also when a query threw:
  // the iterators must not outlive the indexes they read.
  struct Release {
    unsigned n;
    ~Release() {
      for (unsigned i = 0; i < n; i++) {
        iterators[i] = VirtualIterator<void>();
      }
    }
  } release{0};

  iterators.ensure(n);
  for (unsigned i = 0; i < n; i++) {
    iterators[i] = inferenceIterator(candidates[i]);
    release.n = i + 1;
  }

  // A candidate with m inferences runs out in pass m + 1; the first pass in
  // which any runs out leaves exactly those with the fewest.
  finished.reset();
  while (finished.isEmpty()) {
    for (unsigned i = 0; i < n; i++) {
      if (iterators[i].hasNext()) {
        iterators[i].next();
      } else {
        finished.push(candidates[i]);
      }
    }
  }

  FinalistComparison comparison;
  Literal* best = finished.pop();
  while (finished.isNonEmpty()) {
    Literal* candidate = finished.pop();
    if (comparison.compareForSelection(candidate, best) == 1) {
      best = candidate;
    }
  }
  return best;
}

void LookaheadLiteralSelector::selectEligible(Clause* c, unsigned eligible) {
  using LiteralList = Lib::List<Literal*>;
  static Lib::Stack<Literal*> candidates(8);
  candidates.reset();

  // The selection, in clause order.
  LiteralList* selection = nullptr;
  if (_complete) {
    for (unsigned j = eligible; j > 0; j--) {
      if (countsAsNegative((*c)[j - 1])) {
        candidates.push((*c)[j - 1]);
      }
    }
    LiteralList* maximal = nullptr;
    for (unsigned j = eligible; j > 0; j--) {
      LiteralList::push((*c)[j - 1], maximal);
    }
    Ordering::globalInstance()->dropNonMaximal(maximal);
    if (candidates.isEmpty()) {
      selection = maximal;
    } else {
      dropDuplicateCandidates(candidates);
      if (LiteralList::length(maximal) == 1 && !countsAsNegative(maximal->head())) {
        candidates.push(maximal->head());
      }
      LiteralList::destroy(maximal);
    }
  } else {
    for (unsigned j = 0; j < eligible; j++) {
      candidates.push((*c)[j]);
    }
    dropDuplicateCandidates(candidates);
  }
  if (!selection) {
    unsigned n = static_cast<unsigned>(candidates.size());
    Literal* winner = n == 1 ? candidates[0] : pickFewestInferences(candidates.begin(), n);
    selection = LiteralList::cons(winner, nullptr);
  }
  candidates.reset();

  // Moves the selection to the front, keeping its clause order.
  unsigned j = 0;
  const LiteralList* next = selection;
  for (unsigned i = 0; next; i++) {
    if ((*c)[i] == next->head()) {
      if (i != j) {
        std::swap((*c)[i], (*c)[j]);
      }
      j++;
      next = next->tail();
    }
  }
  LiteralList::destroy(selection);

  c->setSelected(j);
  c->updateLiteralPositions();
  selectColoredIfNone(c, eligible);
}

} // namespace Kernel
