#include "Indexing/RewriteRuleIndex.hpp"

#include <cstdint>

#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseVariantTest.hpp"
#include "Kernel/DisagreementSetIterator.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Ordering;
using Kernel::TermList;
using Kernel::VariableNumbering;

namespace {

// The literal of the two-literal clause c that is not the one at q's place.
Literal* otherLiteral(Clause* c, Literal* q) { return (*c)[0] == q ? (*c)[1] : (*c)[0]; }

bool covers(Literal* x, Literal* y) { return x->containsAllVariablesOf(y); }

bool laterAddress(Literal* a, Literal* b) {
  return reinterpret_cast<uintptr_t>(a) > reinterpret_cast<uintptr_t>(b);
}

} // namespace

RewriteRuleIndex::RewriteRuleIndex(LiteralIndexingStructure* is)
    : LiteralIndex(is), _unpaired(new LiteralSubstitutionTree()) {}

RewriteRuleIndex::~RewriteRuleIndex() { delete _unpaired; }

Clause* RewriteRuleIndex::getPartner(Clause* c) {
  Clause* partner = nullptr;
  _partners.find(c, partner);
  return partner;
}

int RewriteRuleIndex::compareUpToRenaming(Literal* a, Literal* b) {
  if (a->weight() != b->weight()) {
    return a->weight() < b->weight() ? -1 : 1;
  }
  if (a->predicate() != b->predicate()) {
    return a->predicate() < b->predicate() ? -1 : 1;
  }
  if (a->commutative()) {
    // Normalised, equalities that differ only in the names of variables
    // become one shared literal, whatever order sharing gave their sides.
    a = static_cast<Literal*>(VariableNumbering::normalize(a));
    b = static_cast<Literal*>(VariableNumbering::normalize(b));
    if (a == b) {
      return 0;
    }
  }
  // Variable number -> order of first appearance in a disagreement pair,
  // one numbering per side.
  static VariableNumbering aOrder;
  static VariableNumbering bOrder;
  static Kernel::DisagreementSetIterator disagreements;
  aOrder.reset();
  bOrder.reset();
  disagreements.reset(TermList(a), TermList(b), true);
  while (disagreements.hasNext()) {
    Kernel::DisagreementSetIterator::Pair pair = disagreements.next();
    TermList x = pair.first;
    TermList y = pair.second;
    if (x.isVar() != y.isVar()) {
      return x.isVar() ? -1 : 1;
    }
    if (!x.isVar()) {
      return x.term()->functor() < y.term()->functor() ? -1 : 1;
    }
    unsigned xNumber = aOrder.numberFor(x.var());
    unsigned yNumber = bOrder.numberFor(y.var());
    if (xNumber != yNumber) {
      return yNumber < xNumber ? -1 : 1;
    }
  }
  return 0;
}

Literal* RewriteRuleIndex::greaterLiteral(Clause* d) {
  Literal* l0 = (*d)[0];
  Literal* l1 = (*d)[1];
  switch (compareUpToRenaming(l0, l1)) {
    case 1:
      return l0;
    case -1:
      return l1;
    default:
      break;
  }
  if (l0->polarity() != l1->polarity()) {
    return nullptr;
  }
  return laterAddress(l0, l1) ? l0 : l1;
}

void RewriteRuleIndex::handleClause(Clause* c, bool adding) {
  if (c->length() != 2) {
    return;
  }
  Lib::TimeCounters counter(Lib::TimeCounters::LITERAL_REWRITE_INDEX_MAINTENANCE);
  Literal* q = greaterLiteral(c);
  if (!q) {
    handleSelfEquivalence(c, adding);
    return;
  }
  if (!adding) {
    Clause* d;
    if (_partners.find(c, d)) {
      handleEquivalence(c, q, d, greaterLiteral(d), false);
    } else {
      _unpaired->remove(q, c);
    }
    return;
  }
  // The first waiting clause that is c with both literals complemented.
  // The tree must not change while its iterator is alive, so the pairing
  // happens after the search.
  Clause* d = nullptr;
  Literal* dq = nullptr;
  {
    SLQueryResultIterator candidates = _unpaired->getVariants(q, true, false);
    while (candidates.hasNext()) {
      SLQueryResult candidate = candidates.next();
      if (candidate.clause->length() == c->length() &&
          Kernel::ClauseVariantTest::isVariantByLiterals(c->literals(), candidate.clause, true)) {
        d = candidate.clause;
        dq = candidate.literal;
        break;
      }
    }
  }
  if (d) {
    handleEquivalence(c, q, d, dq, true);
  } else {
    _unpaired->insert(q, c);
  }
}

void RewriteRuleIndex::handleSelfEquivalence(Clause* c, bool adding) {
  Literal* l0 = (*c)[0];
  Literal* l1 = (*c)[1];
  if (!covers(l0, l1) || !covers(l1, l0)) {
    return;
  }
  updateLiteral(l0->polarity() ? l0 : l1, c, adding);
  if (adding) {
    _partners.insert(c, c);
  } else {
    _partners.remove(c);
  }
}

void RewriteRuleIndex::handleEquivalence(Clause* c, Literal* q, Clause* d, Literal* dq, bool adding) {
  Literal* s = otherLiteral(c, q);
  Literal* ds = otherLiteral(d, dq);
  // q holds exactly when ~s does; compare the two as positive-first pairs.
  Ordering* ordering = Ordering::globalInstance();
  Ordering::Result r = q->polarity() ? ordering->compareLiterals(q, Literal::complementary(s))
                                     : ordering->compareLiterals(Literal::complementary(q), s);
  bool qSideRewrites = r == Ordering::GREATER || r == Ordering::GREATER_EQ || r == Ordering::INCOMPARABLE;
  bool sSideRewrites = r == Ordering::LESS || r == Ordering::LESS_EQ || r == Ordering::INCOMPARABLE;
  // A rule is the positive literal of its side, with its own clause.
  if (qSideRewrites && covers(q, s)) {
    if (q->polarity()) {
      updateLiteral(q, c, adding);
    } else {
      updateLiteral(dq, d, adding);
    }
  }
  if (sSideRewrites && covers(s, q)) {
    if (s->polarity()) {
      updateLiteral(s, c, adding);
    } else {
      updateLiteral(ds, d, adding);
    }
  }
  if (adding) {
    _partners.insert(c, d);
    _partners.insert(d, c);
    _unpaired->remove(dq, d);
  } else {
    _partners.remove(c);
    _partners.remove(d);
    _unpaired->insert(dq, d);
  }
}

} // namespace Indexing
