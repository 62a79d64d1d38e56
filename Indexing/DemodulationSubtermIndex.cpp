#include "Indexing/DemodulationSubtermIndex.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"
#include "Lib/TimeCounters.hpp"

namespace Indexing {

namespace {

struct TermListHash {
  static unsigned hash(Kernel::TermList t) { return Lib::Hash::hash(t.content()); }
};

// The subterms of one literal met so far. Shared terms are unique, so the
// term word tells distinct subterms apart.
using SubtermSet = Lib::DHMap<Kernel::TermList, bool, TermListHash, TermListHash>;

} // namespace

void DemodulationSubtermIndex::handleClause(Kernel::Clause* c, bool adding) {
  Lib::TimeCounters tc(Lib::TimeCounters::BW_DEMODULATION_INDEX_MAINTENANCE);
  static SubtermSet seen;
  unsigned length = c->length();
  for (unsigned i = 0; i < length; i++) {
    Kernel::Literal* l = (*c)[i];
    seen.reset();
    Kernel::NonVariableIterator subterms(l);
    while (subterms.hasNext()) {
      Kernel::TermList s = subterms.next();
      if (!seen.insert(s, true)) {
        // Its subterms were met with it the first time.
        subterms.right();
        continue;
      }
      update(s, l, c, adding);
    }
  }
}

} // namespace Indexing
