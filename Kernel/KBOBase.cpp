/*
 * Turns the signature and the options into fixed tables of symbol precedences and predicate
 * levels, and answers order queries from them. The constructor takes the symbol counts first,
 * since they size the tables, then fills the precedences, and fills the levels last because they
 * may be derived from the predicate precedences. Queries check the symbol number against those
 * counts, so symbols added later get a default instead of a read past the table. Whether a symbol
 * is interpreted or coloured is looked up in the signature at query time.
 */
#include "Kernel/KBOBase.hpp"

#include <cstdint>

#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Sort.hpp"
#include "Shell/EqualityProxyTransformer.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

namespace {

constexpr int UNINTERPRETED_OFFSET = 4096;
constexpr unsigned COLOR_SHIFT = 16;

Signature& signature() { return *Lib::globalContext.signature; }

// Predicates and functions are numbered separately, so a number means nothing without the flag.
Signature::Symbol* symbolOf(unsigned number, bool predicate) {
  return predicate ? signature().getPredicate(number) : signature().getFunction(number);
}

} // namespace

KBOBase::KBOBase()
    : _predicateCount(signature().predicates()),
      _functionCount(signature().functions()),
      _predicateLevelTable(_predicateCount),
      _predicatePrecedenceTable(_predicateCount),
      _functionPrecedenceTable(_functionCount),
      _reverseNegativeLiterals(false) {
  fillPrecedences(_functionPrecedenceTable, _functionCount, false);
  fillPrecedences(_predicatePrecedenceTable, _predicateCount, true);
  fillLevels();
}

// table[s] := the position of s when the symbols are arranged by the
// option symbol_precedence.
void KBOBase::fillPrecedences(Lib::DArray<int>& table, unsigned count, bool predicates) {
  Lib::DArray<unsigned> order(count);
  for (unsigned i = 0; i < count; i++) {
    order[i] = i;
  }
  auto arity = [predicates](unsigned s) { return symbolOf(s, predicates)->arity(); };
  switch (Lib::globalContext.options->symbolPrecedence()) {
  case Shell::Options::SymbolPrecedence::ARITY:
    // Breaking ties by symbol number makes the order total, so the random pivots cannot affect the
    // outcome.
    Lib::randomizedQuicksort(order.begin(), count, [&arity](unsigned a, unsigned b) {
      unsigned arityA = arity(a);
      unsigned arityB = arity(b);
      return arityA < arityB || (arityA == arityB && a < b);
    });
    break;
  case Shell::Options::SymbolPrecedence::REVERSE_ARITY:
    Lib::randomizedQuicksort(order.begin(), count, [&arity](unsigned a, unsigned b) {
      unsigned arityA = arity(a);
      unsigned arityB = arity(b);
      return arityA > arityB || (arityA == arityB && a < b);
    });
    break;
  case Shell::Options::SymbolPrecedence::OCCURRENCE:
    break;
  }
  // This inverts the arrangement. Under ARITY, symbols 0, 1, 2 with arities 2, 0, 1 are arranged
  // as 1, 2, 0, so table[1] = 0, table[2] = 1 and table[0] = 2.
  for (unsigned i = 0; i < count; i++) {
    table[order[i]] = static_cast<int>(i);
  }
}

void KBOBase::fillLevels() {
  Shell::Options::LiteralComparisonMode mode = Lib::globalContext.options->literalComparisonMode();
  if (mode == Shell::Options::LiteralComparisonMode::STANDARD) {
    for (unsigned p = 0; p < _predicateCount; p++) {
      _predicateLevelTable[p] = 1;
    }
  } else {
    // Precedences start at 0, so adding 1 keeps these levels above the 0 that predicate 0 gets
    // below.
    for (unsigned p = 1; p < _predicateCount; p++) {
      _predicateLevelTable[p] = _predicatePrecedenceTable[p] + 1;
    }
  }
  // With no predicates the table is empty and has no entry 0 to write.
  if (_predicateCount > 0) {
    _predicateLevelTable[0] = 0;
  }
  _reverseNegativeLiterals = mode == Shell::Options::LiteralComparisonMode::REVERSE;
  unsigned proxy = Shell::EqualityProxyTransformer::proxyPredicateNumber;
  // The levels set so far are at most _predicateCount, so the proxy goes on top: with 5 predicates
  // they reach 5 and the proxy gets 7. A proxy number of 0 is skipped, which keeps the level of
  // predicate 0.
  if (proxy != 0 && proxy < _predicateCount) {
    _predicateLevelTable[proxy] = static_cast<int>(_predicateCount) + 2;
  }
  // This runs last so that a claim ends up at -1 whatever level it was given above.
  for (unsigned p = 1; p < _predicateCount; p++) {
    if (signature().getPredicate(p)->claim()) {
      _predicateLevelTable[p] = -1;
    }
  }
}

int KBOBase::compareFunctionSymbols(unsigned f, unsigned g) {
  if (f == g) {
    return 0;
  }
  switch (comparePrecedence(f, g)) {
  case GREATER:
    return 1;
  case LESS:
    return -1;
  // Different numbers can still tie, as two numeral symbols of equal value would.
  default:
    return 0;
  }
}

Ordering::Result KBOBase::comparePrecedence(unsigned f, unsigned g) const {
  const Signature::Symbol* fs = signature().getFunction(f);
  const Signature::Symbol* gs = signature().getFunction(g);
  bool fInterpreted = fs->interpreted();
  bool gInterpreted = gs->interpreted();
  if (fInterpreted != gInterpreted) {
    return fInterpreted ? LESS : GREATER;
  }
  if (!fInterpreted) {
    int pf = precedenceOfFunction(f);
    int pg = precedenceOfFunction(g);
    return pf == pg ? EQUAL : (pf > pg ? GREATER : LESS);
  }
  // An interpreted function without arguments is treated as a numeral, and only then is its
  // numeralValue read.
  bool fNumeral = fs->arity() == 0;
  bool gNumeral = gs->arity() == 0;
  if (fNumeral != gNumeral) {
    return fNumeral ? LESS : GREATER;
  }
  if (!fNumeral) {
    return f == g ? EQUAL : (f > g ? GREATER : LESS);
  }
  // Numerals: by absolute value, a positive one below its negation. 64-bit
  // arithmetic keeps the negation of the least int exact.
  int64_t a = fs->numeralValue();
  int64_t b = gs->numeralValue();
  if (a == b) {
    return EQUAL;
  }
  // The values 3 and -3 meet here, and 3 is LESS. For -2 against 1 the absolute values 2 and 1
  // decide, giving GREATER.
  if (a == -b) {
    return a > 0 ? LESS : GREATER;
  }
  int64_t absA = a < 0 ? -a : a;
  int64_t absB = b < 0 ? -b : b;
  return absA < absB ? LESS : GREATER;
}

int KBOBase::precedenceOfFunction(unsigned f) const {
  // Table entries run from 0 to _functionCount - 1, so a function added later, whose number is at
  // least _functionCount, lies above every function in the table.
  return f < _functionCount ? _functionPrecedenceTable[f] : static_cast<int>(f);
}

int KBOBase::precedenceOfPredicate(unsigned p) const {
  int precedence = p < _predicateCount ? _predicatePrecedenceTable[p] : static_cast<int>(p);
  if (!signature().getPredicate(p)->interpreted()) {
    precedence += UNINTERPRETED_OFFSET;
  }
  return precedence;
}

int KBOBase::levelOf(unsigned p) const {
  const Signature::Symbol* symbol = signature().getPredicate(p);
  int level = p < _predicateCount ? _predicateLevelTable[p] : 1;
  if (!symbol->interpreted()) {
    level += UNINTERPRETED_OFFSET;
  }
  // The offset is added before the shift and is scaled with the level: a coloured, uninterpreted
  // predicate added later gets (1 + 4096) * 65536 = 268500992.
  if (symbol->color() != COLOR_TRANSPARENT) {
    // A 32-bit shift that wraps like the machine's, without signed overflow.
    level = static_cast<int>(static_cast<uint32_t>(level) << COLOR_SHIFT);
  }
  return level;
}

} // namespace Kernel
