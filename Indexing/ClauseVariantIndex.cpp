/*
 * Groups stored clauses so that the variants of a query can lie in one place only. Insertion and
 * retrieval find that place by the same tests on length, groundness and best literal. For clauses
 * in a tree, retrieval takes the variants of the query's best literal as candidates and keeps
 * those whose whole clause passes the variant test. compareUpToRenaming breaks ties between
 * literals without looking at variable names, which makes the choice agree for variants.
 */
#include "Indexing/ClauseVariantIndex.hpp"

#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Kernel/AlternativeLists.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseVariantTest.hpp"
#include "Kernel/DisagreementSetIterator.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/DArray.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/ProxyIterator.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;
using Lib::VirtualIterator;

namespace {

typedef Kernel::ClauseVariantTest::LiteralList LiteralList;

// The weight a literal has beyond its distinct variables.
unsigned valueOf(Literal* l) { return l->weight() - l->distinctVars(); }

struct IsNonNullFn {
  bool operator()(Clause* c) const { return c != nullptr; }
};

// Hands out a list's clauses front to back; the cells stay with the list.
VirtualIterator<Clause*> listIterator(const ClauseVariantIndex::ClauseList* list) {
  return Lib::makeVirtual(ClauseVariantIndex::ClauseList::Iterator(list));
}

// The one shared iterator without clauses.
VirtualIterator<Clause*> noClauses() { return VirtualIterator<Clause*>::getEmpty(); }

// The first-appearance number of a variable among the variables one side
// of a comparison has shown so far.
unsigned appearanceNumber(Lib::DHMap<unsigned, unsigned>& map, unsigned var) {
  unsigned* number;
  // True means the variable is new on this side, and its number is the count of those before it:
  // variables 7, 3, 7 get 0, 1, 0.
  if (map.getValuePtr(var, number)) {
    *number = map.size() - 1;
  }
  return *number;
}

} // namespace

ClauseVariantIndex::~ClauseVariantIndex() {
  for (size_t i = 0; i < _strees.capacity(); i++) {
    delete _strees[i];
  }
  GroundUnitMap::ItemIterator units(_groundUnits);
  while (units.hasNext()) {
    ClauseList::destroy(units.next().second);
  }
  ClauseList::destroy(_emptyClauses);
}

void ClauseVariantIndex::insert(Clause* c) {
  unsigned n = c->length();
  if (n == 0) {
    ClauseList::push(c, _emptyClauses);
    return;
  }
  if (n == 1 && (*c)[0]->ground()) {
    ClauseList** units;
    if (_groundUnits.getValuePtr((*c)[0], units)) {
      *units = nullptr;
    }
    ClauseList::push(c, *units);
    return;
  }
  LiteralSubstitutionTree*& tree = _strees[n];
  if (!tree) {
    tree = new LiteralSubstitutionTree();
  }
  tree->insert(getBestLiteral(c->literals(), n), c);
}

VirtualIterator<Clause*> ClauseVariantIndex::retrieveVariants(Literal** lits, unsigned n) {
  if (n == 0) {
    return listIterator(_emptyClauses);
  }
  if (n == 1 && lits[0]->ground()) {
    ClauseList* units;
    if (!_groundUnits.find(lits[0], units)) {
      return noClauses();
    }
    // A ground literal has no variables to rename, so the clauses listed under it need no further
    // test.
    return listIterator(units);
  }
  LiteralSubstitutionTree* tree = _strees[n];
  if (!tree) {
    return noClauses();
  }
  Literal* best = getBestLiteral(lits, n);
  typedef Lib::MappingIterator<SLQueryResultIterator, SLResultToVariantClauseFn> Candidates;
  // Candidates are tested only as the caller draws them. The functor keeps the pointer lits, so
  // that array must stay valid and unchanged as long as the iterator is used.
  return Lib::makeVirtual(Lib::FilteredIterator<Candidates, IsNonNullFn>(
      Candidates(tree->getVariants(best, false, false), SLResultToVariantClauseFn(lits, n)), IsNonNullFn()));
}

Literal* ClauseVariantIndex::getBestLiteral(Literal** lits, unsigned n) {
  Literal* best = lits[0];
  unsigned bestValue = valueOf(best);
  for (unsigned i = 1; i < n; i++) {
    Literal* l = lits[i];
    unsigned value = valueOf(l);
    if (value > bestValue || (value == bestValue && compareUpToRenaming(l, best) == 1)) {
      best = l;
      bestValue = value;
    }
  }
  return best;
}

// Compares weight, predicate and polarity first and then the places where the arguments differ;
// the first decisive place settles the result.
int ClauseVariantIndex::compareUpToRenaming(Literal* a, Literal* b) {
  static Lib::DHMap<unsigned, unsigned> firstSide;
  static Lib::DHMap<unsigned, unsigned> secondSide;
  static Kernel::DisagreementSetIterator disagreements;

  if (a->weight() != b->weight()) {
    return a->weight() < b->weight() ? -1 : 1;
  }
  if (a->predicate() != b->predicate()) {
    return a->predicate() < b->predicate() ? -1 : 1;
  }
  if (a->polarity() != b->polarity()) {
    return a->polarity() ? 1 : -1;
  }
  // The sides of a commutative literal may stand in either order, so both literals are normalised
  // before their arguments are compared.
  if (a->commutative()) {
    a = static_cast<Literal*>(Kernel::VariableNumbering::normalize(a));
    b = static_cast<Literal*>(Kernel::VariableNumbering::normalize(b));
    if (a == b) {
      return 0;
    }
  }
  firstSide.reset();
  secondSide.reset();
  disagreements.reset(TermList(a), TermList(b), true);
  while (disagreements.hasNext()) {
    std::pair<TermList, TermList> pair = disagreements.next();
    TermList x = pair.first;
    TermList y = pair.second;
    if (x.isVar() != y.isVar()) {
      return x.isVar() ? -1 : 1;
    }
    if (!x.isVar()) {
      return x.term()->functor() < y.term()->functor() ? -1 : 1;
    }
    // Variables count by first appearance on their own side. If the pairs X/Z, Y/W, X/W arrive,
    // the numbers are 0/0, 1/1 and 0/1, so the third pair decides and a compares greater.
    unsigned xNumber = appearanceNumber(firstSide, x.var());
    unsigned yNumber = appearanceNumber(secondSide, y.var());
    if (xNumber != yNumber) {
      return yNumber < xNumber ? -1 : 1;
    }
  }
  return 0;
}

ClauseVariantIndex::SLResultToVariantClauseFn::SLResultToVariantClauseFn(Literal** lits, unsigned n)
    : lits(lits), length(n), sorted(new SortedClauseLiterals(lits, n)) {}

// Lists for each query literal the literals of d that are variants of it when taken alone, and
// rejects d early if a literal on either side has no partner. The last call decides whether the
// partners can be combined into a variant of the whole clause. Candidates come from the tree for
// this length, so both sides have equally many literals.
Clause* ClauseVariantIndex::SLResultToVariantClauseFn::operator()(const SLQueryResult& answer) const {
  Clause* d = answer.clause;
  const SortedClauseLiterals& entries = *sorted;
  Kernel::AlternativeLists alternatives(length);
  for (unsigned k = 0; k < d->length(); k++) {
    Literal* m = (*d)[k];
    unsigned header = m->header();
    unsigned start = entries.lowerBound(header, m->weight());
    bool partnered = false;
    // The loop ends at the first entry with another header, so the sorted sequence must have a
    // readable entry after its last literal.
    for (unsigned e = start; entries[e].header == header; e++) {
      Literal* x = entries[e].literal;
      if (x != m && !Kernel::LiteralVariantTest::isVariant(m, x) &&
          !(m->isEquality() && Kernel::LiteralVariantTest::isSwappedVariant(m, x))) {
        continue;
      }
      partnered = true;
      unsigned position = 0;
      while (lits[position] != x) {
        position++;
      }
      LiteralList::push(m, alternatives[position]);
    }
    if (!partnered) {
      return nullptr;
    }
  }
  for (unsigned i = 0; i < length; i++) {
    if (!alternatives[i]) {
      return nullptr;
    }
  }
  return Kernel::ClauseVariantTest::isVariant(lits, d, alternatives.lists()) ? d : nullptr;
}

} // namespace Indexing
