#include "Kernel/LiteralVariantTest.hpp"

#include "Kernel/DisagreementSetIterator.hpp"
#include "Lib/DHMap.hpp"

namespace Kernel {

namespace {

using VariableMap = Lib::DHMap<unsigned, unsigned>;

// Pairs x with y under the renaming so far: x's number must map to y's and
// y's back to x's (entered when new).
bool pairUp(TermList x, TermList y, VariableMap& forward, VariableMap& backward) {
  if (!x.isVar() || !y.isVar()) {
    return false;
  }
  unsigned* image;
  if (forward.getValuePtr(x.var(), image)) {
    *image = y.var();
  } else if (*image != y.var()) {
    return false;
  }
  if (backward.getValuePtr(y.var(), image)) {
    *image = x.var();
  } else if (*image != x.var()) {
    return false;
  }
  return true;
}

// Whether every disagreement pair of s and t is a pair of variables that
// fits the renaming, which is extended along the way.
bool renames(TermList s, TermList t, VariableMap& forward, VariableMap& backward) {
  DisagreementSetIterator pairs(s, t, true);
  while (pairs.hasNext()) {
    std::pair<TermList, TermList> pair = pairs.next();
    if (!pairUp(pair.first, pair.second, forward, backward)) {
      return false;
    }
  }
  return true;
}

} // namespace

bool LiteralVariantTest::isVariant(Literal* a, Literal* b) {
  if (a == b) {
    return true;
  }
  static VariableMap forward;
  static VariableMap backward;
  forward.reset();
  backward.reset();
  return renames(TermList(a), TermList(b), forward, backward) &&
         forward.size() == backward.size();
}

bool LiteralVariantTest::isSwappedVariant(Literal* a, Literal* b) {
  static VariableMap forward;
  static VariableMap backward;
  forward.reset();
  backward.reset();
  return renames(*a->nthArgument(0), *b->nthArgument(1), forward, backward) &&
         renames(*a->nthArgument(1), *b->nthArgument(0), forward, backward) &&
         forward.size() == backward.size();
}

} // namespace Kernel
