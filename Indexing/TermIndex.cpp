/*
 * Turns a clause's selected literals, at positions 0 to selected() - 1, into single insertions or
 * removals. Removal recomputes the terms, so the selection must be unchanged since insertion.
 */
#include "Indexing/TermIndex.hpp"

#include "Kernel/Clause.hpp"

namespace Indexing {

TermIndex::~TermIndex() { delete _is; }

void TermIndex::updateTerms(TermsOfLiteral termsOf, Kernel::Literal* l, Kernel::Clause* c, bool adding) {
  Lib::VirtualIterator<Kernel::TermList> terms = termsOf(l);
  while (terms.hasNext()) {
    update(terms.next(), l, c, adding);
  }
}

void TermIndex::updateSelectedLiterals(TermsOfLiteral termsOf, Kernel::Clause* c, bool adding) {
  unsigned selected = c->selected();
  for (unsigned i = 0; i < selected; i++) {
    updateTerms(termsOf, (*c)[i], c, adding);
  }
}

} // namespace Indexing
