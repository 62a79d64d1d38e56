/*
 * Compares two terms or literals by keeping a signed tally of symbol weights and variable
 * occurrences: the first operand is added with +1, the second with -1. A comparison that needs the
 * tally resets the shared record, feeds it both operands or, under equal top symbols, just the
 * argument pairs that differ, and then asks verdict for the result. The reset has to come first,
 * because the record still holds the previous comparison. Literals are separated by predicate
 * level before any weighing, and the reversal of negative literals is applied last.
 */
#include "Kernel/KBO.hpp"

#include <utility>

#include "Indexing/TermSharing.hpp"
#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

namespace {

constexpr int COLORED_WEIGHT_FACTOR = 65536;

} // namespace

KBO::KBO() : _weightOfVariable(1), _weightOfSymbol(1), _state(new ComparisonState(*this)) {}

KBO::~KBO() { delete _state; }

int KBO::weightOf(unsigned function) const {
  // One coloured symbol outweighs 65535 uncoloured ones.
  if (Lib::globalContext.signature->getFunction(function)->color() != COLOR_TRANSPARENT) {
    return _weightOfSymbol * COLORED_WEIGHT_FACTOR;
  }
  return _weightOfSymbol;
}

Ordering::Result KBO::compareTerms(TermList t1, TermList t2) {
  if (t1 == t2) {
    return EQUAL;
  }
  if (t1.isVar()) {
    // A variable can be replaced by a larger term, so it is below a term only when it occurs
    // there: x against f(x) is LESS, x against f(y) is INCOMPARABLE.
    return t2.containsSubterm(t1) ? LESS : INCOMPARABLE;
  }
  if (t2.isVar()) {
    return t1.containsSubterm(t2) ? GREATER : INCOMPARABLE;
  }
  _state->reset();
  if (t1.term()->functor() == t2.term()->functor()) {
    _state->compareArgumentsLexicographically(t1.term(), t2.term());
  } else {
    _state->addTerm(t1, 1);
    _state->addTerm(t2, -1);
  }
  return _state->verdict(t1.term(), t2.term());
}

Ordering::Result KBO::compareLiterals(Literal* l1, Literal* l2) {
  if (l1 == l2) {
    return EQUAL;
  }
  unsigned p1 = l1->predicate();
  unsigned p2 = l2->predicate();
  // Equal predicates cannot differ in level, so the lookup is skipped and both count as 0.
  int level1 = p1 == p2 ? 0 : levelOf(p1);
  int level2 = p1 == p2 ? 0 : levelOf(p2);
  Result r;
  if (level1 != level2) {
    // Arguments are not looked at when the levels differ.
    r = level1 > level2 ? GREATER : LESS;
  } else {
    // The cheap tests on polarity, weight and vars come first, so the sharing lookup runs just for
    // likely complements.
    if (p1 == p2 && l1->polarity() != l2->polarity() && l1->weight() == l2->weight() &&
        l1->vars() == l2->vars() && Lib::globalContext.sharing->tryGetOpposite(l2) == l1) {
      // A negative literal is above its complement, in every mode.
      return l1->polarity() ? LESS : GREATER;
    }
    if (p1 == 0 && p2 == 0) {
      return compareEqualityLiterals(l1, l2);
    }
    _state->reset();
    if (p1 == p2) {
      _state->compareArgumentsLexicographically(l1, l2);
    } else {
      // Predicate symbols weigh nothing.
      for (const TermList* a = l1->args(); a->isNonEmpty(); a = a->next()) {
        _state->addTerm(*a, 1);
      }
      for (const TermList* a = l2->args(); a->isNonEmpty(); a = a->next()) {
        _state->addTerm(*a, -1);
      }
    }
    r = _state->verdict(l1, l2);
  }

  if (!_reverseNegativeLiterals || (l1->polarity() && l2->polarity())) {
    return r;
  }
  // literal_comparison_mode "reverse": positive literals above negative
  // ones, and negative literals in the reverse order.
  if (l1->polarity() != l2->polarity()) {
    // The sign alone decides here and overrides even a difference in level.
    return l1->polarity() ? GREATER : LESS;
  }
  // Both literals are negative at this point.
  return reverse(r);
}

KBO::ComparisonState::ComparisonState(KBO& owner)
    : _weightBalance(0),
      _variableBalance(),
      _surplusInFirst(0),
      _surplusInSecond(0),
      _argumentResult(EQUAL),
      _owner(owner) {}

void KBO::ComparisonState::reset() {
  _weightBalance = 0;
  _surplusInFirst = 0;
  _surplusInSecond = 0;
  _argumentResult = EQUAL;
  _variableBalance.reset();
}

// The sign must be 1 or -1, because the counters change only when a balance reaches or leaves 0,
// and a larger step could jump over it. Adding x twice with 1 and once with -1 gives balances 1,
// 2, 1, and _surplusInFirst stays at 1 throughout.
void KBO::ComparisonState::noteVariable(unsigned var, int sign) {
  int* balance;
  _variableBalance.getValuePtr(var, balance);
  int b = *balance + sign;
  *balance = b;
  if (sign > 0) {
    if (b == 1) {
      _surplusInFirst++;
    } else if (b == 0) {
      _surplusInSecond--;
    }
  } else {
    if (b == -1) {
      _surplusInSecond++;
    } else if (b == 0) {
      _surplusInFirst--;
    }
  }
}

void KBO::ComparisonState::addTerm(TermList t, int sign) {
  if (t.isVar()) {
    _weightBalance += sign * _owner._weightOfVariable;
    noteVariable(t.var(), sign);
    return;
  }
  Term* term = t.term();
  _weightBalance += sign * _owner.weightOf(term->functor());
  if (term->arity() == 0) {
    return;
  }
  static ArgumentWalk walk(4);
  walk.enter(term->args());
  // Running until next returns null leaves no pending positions in the static walk for the next
  // call.
  while (const TermList* position = walk.next()) {
    if (position->isVar()) {
      _weightBalance += sign * _owner._weightOfVariable;
      noteVariable(position->var(), sign);
    } else {
      Term* sub = position->term();
      _weightBalance += sign * _owner.weightOf(sub->functor());
      if (sub->arity() != 0) {
        walk.enter(sub->args());
      }
    }
  }
}

void KBO::ComparisonState::compareArgumentsLexicographically(Term* t1, Term* t2) {
  // Pairs of argument positions, one in each term, still to compare.
  static Lib::Stack<std::pair<const TermList*, const TermList*>> pairs(32);
  // depth counts the argument lists now open; decidedDepth is the depth at which _argumentResult
  // was last settled.
  int depth = 1;
  int decidedDepth = 0;
  pairs.push(std::make_pair(t1->args(), t2->args()));
  while (pairs.isNonEmpty()) {
    std::pair<const TermList*, const TermList*> pair = pairs.pop();
    const TermList* p1 = pair.first;
    const TermList* p2 = pair.second;
    // Testing one side is enough: both lists belong to the same functor and end together.
    if (p1->isEmpty()) {
      // One argument list closes: its weights replace a decision made
      // below it when they differ.
      depth--;
      // Take f(g(a), h(h(b))) against f(g(h(b)), a), all symbols uncoloured. The pair a, h(b)
      // leaves balance -1 and gives LESS at depth 2. The pair h(h(b)), a then adds 3 - 1, so the
      // balance is 1 when the outer list closes, and the result becomes GREATER.
      if (depth < decidedDepth && _argumentResult != EQUAL) {
        if (_weightBalance != 0) {
          _argumentResult = byWeight();
        }
        _argumentResult = checkVariableBalance(_argumentResult);
        decidedDepth = depth;
      }
      continue;
    }
    // The rest of this list is pushed before any nested arguments, so the nested pairs are popped
    // first and the walk stays in pre-order.
    pairs.push(std::make_pair(p1->next(), p2->next()));
    TermList s = *p1;
    TermList u = *p2;
    // Equal subterms cancel in weight and in variables, so leaving them out does not change the
    // balances.
    if (s == u) {
      continue;
    }
    if (TermList::sameTopFunctor(s, u)) {
      pairs.push(std::make_pair(s.term()->args(), u.term()->args()));
      depth++;
      continue;
    }
    addTerm(s, 1);
    addTerm(u, -1);
    // Later differences still change the balances, but this decision stands until an enclosing
    // list closes.
    if (_argumentResult == EQUAL) {
      _argumentResult = firstDifference(s, u);
      decidedDepth = depth;
    }
  }
}

Ordering::Result KBO::ComparisonState::checkVariableBalance(Result r) const {
  // An operand can be greater only if no variable occurs more often in the other one. With f(x, x)
  // against g(x), x has balance 1, so GREATER would stand while LESS or EQUAL becomes
  // INCOMPARABLE.
  if (_surplusInFirst > 0 && (r == LESS || r == LESS_EQ || r == EQUAL)) {
    return INCOMPARABLE;
  }
  if (_surplusInSecond > 0 && (r == GREATER || r == GREATER_EQ || r == EQUAL)) {
    return INCOMPARABLE;
  }
  return r;
}

Ordering::Result KBO::ComparisonState::firstDifference(TermList s, TermList u) const {
  if (_surplusInFirst > 0 && _surplusInSecond > 0) {
    return INCOMPARABLE;
  }
  Result r;
  if (_weightBalance != 0) {
    // Variables must be handled before the precedence lookup, which needs a functor on both sides.
    // For x against an uncoloured constant c the balance is 0 and r is LESS, which the surplus of
    // x then turns into INCOMPARABLE.
    r = byWeight();
  } else if (s.isVar()) {
    r = LESS;
  } else if (u.isVar()) {
    r = GREATER;
  } else {
    r = _owner.comparePrecedence(s.term()->functor(), u.term()->functor());
  }
  return checkVariableBalance(r);
}

Ordering::Result KBO::ComparisonState::verdict(Term* t1, Term* t2) const {
  Result r;
  // For equal functors the balance covers just the differing arguments, yet it equals the full
  // weight difference because the common parts cancel.
  if (_weightBalance != 0) {
    r = byWeight();
  } else if (t1->functor() == t2->functor()) {
    r = _argumentResult;
  } else if (t1->isLiteral()) {
    r = _owner.precedenceOfPredicate(t1->functor()) > _owner.precedenceOfPredicate(t2->functor()) ? GREATER
                                                                                                   : LESS;
  } else {
    r = _owner.comparePrecedence(t1->functor(), t2->functor());
  }
  return checkVariableBalance(r);
}

} // namespace Kernel
