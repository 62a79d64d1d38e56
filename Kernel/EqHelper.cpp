/*
 * Answers which sides of an equality may be used for rewriting and which subterms may be
 * rewritten, and rebuilds a literal with one term exchanged for another. The side choices rest on
 * sidesOrder, which computes the order of an equality's two arguments at most once and keeps it in
 * the literal. From that order come either no side, the greater one or both, handed out as virtual
 * iterators over copied term words. The replacement walks the literal with explicit stacks instead
 * of recursion, and creates new terms only along the paths that changed.
 */
#include "Kernel/EqHelper.hpp"

#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Term.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/UniquePersistentIterator.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

namespace {

using Lib::VirtualIterator;

// The sequence of at most two terms given at construction.
class SidesIterator {
public:
  SidesIterator(TermList first, TermList second) : _count(2), _index(0) {
    _sides[0] = first;
    _sides[1] = second;
  }
  explicit SidesIterator(TermList only) : _count(1), _index(0) { _sides[0] = _sides[1] = only; }

  bool hasNext() const { return _index < _count; }
  TermList next() { return _sides[_index++]; }
  bool knowsSize() const { return true; }
  size_t size() const { return _count; }

private:
  TermList _sides[2];
  unsigned _count;
  unsigned _index;
};

VirtualIterator<TermList> one(TermList side) { return Lib::makeVirtual(SidesIterator(side)); }

VirtualIterator<TermList> two(TermList first, TermList second) {
  return Lib::makeVirtual(SidesIterator(first, second));
}

VirtualIterator<TermList> none() { return VirtualIterator<TermList>::getEmpty(); }

// Terms are told apart by their words (shared terms by address).
struct WordHash {
  static unsigned hash(TermList t) { return Lib::Hash::hash(t.content()); }
};
// The second probe hash of the filter's table; the word with its tag bits
// dropped.
struct WordIdentityHash {
  static unsigned hash(TermList t) { return static_cast<unsigned>(t.content() >> 2); }
};

// The distinct elements of `walk`, the one met last first; the shared empty
// iterator when there are none.
template <class Walk>
VirtualIterator<TermList> distinct(Walk walk) {
  // The size is asked before anything is taken, so an empty result can be swapped for the shared
  // empty iterator; the core must then be deleted here, as no iterator takes it over.
  Lib::IteratorCore<TermList>* core = new Lib::UniquePersistentIterator<TermList, WordHash, WordIdentityHash>(walk);
  if (core->size() == 0) {
    delete core;
    return none();
  }
  return VirtualIterator<TermList>(core);
}

} // namespace

// The given side must be one of the two arguments, which is not tested: anything other than the
// first argument yields the first.
TermList EqHelper::otherSide(Literal* eq, TermList side) {
  TermList first = *eq->nthArgument(0);
  return side == first ? *eq->nthArgument(1) : first;
}

VirtualIterator<TermList> EqHelper::bothSides(Literal* eq) {
  return two(*eq->nthArgument(0), *eq->nthArgument(1));
}

// An order other than UNKNOWN is taken from the literal as it stands, so repeated calls cost only
// a read.
Literal::ArgumentOrder EqHelper::sidesOrder(Literal* eq) {
  Literal::ArgumentOrder order = eq->argumentOrder();
  if (order == Literal::ArgumentOrder::UNKNOWN) {
    order = Ordering::equalitySidesOrder(eq);
    eq->setArgumentOrder(order);
  }
  return order;
}

VirtualIterator<TermList> EqHelper::orientedSides(Literal* l) {
  if (!isPositiveEquality(l)) {
    return none();
  }
  switch (sidesOrder(l)) {
  case Literal::ArgumentOrder::GREATER:
    return one(*l->nthArgument(0));
  case Literal::ArgumentOrder::LESS:
    return one(*l->nthArgument(1));
  case Literal::ArgumentOrder::INCOMPARABLE:
    return bothSides(l);
  default:
    return none();
  }
}

// With the option off, variable sides are filtered out after orientation, so an equality whose
// only candidate is a variable yields nothing.
VirtualIterator<TermList> EqHelper::superpositionLhsSides(Literal* l) {
  if (Lib::globalContext.options->superpositionFromVariables()) {
    return orientedSides(l);
  }
  return Lib::makeVirtual(Lib::FilteredIterator<VirtualIterator<TermList>, IsNonVariable>(
      orientedSides(l), IsNonVariable()));
}

VirtualIterator<TermList> EqHelper::demodulationLhsSides(Literal* l) {
  if (!isPositiveEquality(l)) {
    return none();
  }
  TermList first = *l->nthArgument(0);
  TermList second = *l->nthArgument(1);
  switch (sidesOrder(l)) {
  case Literal::ArgumentOrder::GREATER:
    return one(first);
  case Literal::ArgumentOrder::LESS:
    return one(second);
  case Literal::ArgumentOrder::INCOMPARABLE:
    break;
  default:
    return none();
  }
  // Past the switch the sides are incomparable; in PREORDERED mode only equalities with a greater
  // side may rewrite.
  if (Lib::globalContext.options->forwardDemodulation() == Shell::Options::Demodulation::PREORDERED) {
    return none();
  }
  // A side may rewrite only if it binds every variable of the other side.
  bool firstCovers = first.containsAllVariablesOf(second);
  bool secondCovers = second.containsAllVariablesOf(first);
  // For f(x,y) = g(x) only the first side qualifies, since g(x) leaves y unbound; f(x,y) = f(y,x)
  // gives both sides, and f(x) = g(y) gives none.
  if (firstCovers && secondCovers) {
    return two(first, second);
  }
  if (firstCovers) {
    return one(first);
  }
  if (secondCovers) {
    return one(second);
  }
  return none();
}

VirtualIterator<TermList> EqHelper::rewritableSubterms(Literal* l) {
  if (!isPositiveEquality(l) || sidesOrder(l) == Literal::ArgumentOrder::INCOMPARABLE) {
    return distinct(NonVariableIterator(l));
  }
  // With a greater side known, only that side is searched.
  TermList side = sidesOrder(l) == Literal::ArgumentOrder::LESS ? *l->nthArgument(1) : *l->nthArgument(0);
  if (side.isVar()) {
    return none();
  }
  // The side itself is met first, so it comes out last.
  class SideAndSubterms {
  public:
    // Needs a non-variable side, which the early return above ensures.
    explicit SideAndSubterms(TermList side) : _side(side), _sideDone(false), _subterms(side.term()) {}
    bool hasNext() { return !_sideDone || _subterms.hasNext(); }
    TermList next() {
      if (!_sideDone) {
        _sideDone = true;
        return _side;
      }
      return _subterms.next();
    }

  private:
    TermList _side;
    bool _sideDone;
    NonVariableIterator _subterms;
  };
  return distinct(SideAndSubterms(side));
}

// Returns l itself when the term does not occur. The stacks are static, so calls must not nest.
// Replacing a by b in p(f(a), c) leaves b finished, folds it into f(b), then adds c, and the
// literal is created from the top two entries, f(b) and c.
Literal* EqHelper::replace(Literal* l, TermList from, TermList to) {
  // Positions still to visit; terms whose arguments are being rebuilt; one
  // changed flag per open term, the bottom one the literal's; finished
  // arguments, the arguments of every open term in order above those of
  // its parent.
  static Lib::Stack<const TermList*> positions(8);
  static Lib::Stack<Term*> openTerms(8);
  static Lib::Stack<bool> changed(8);
  static Lib::Stack<TermList> finished(8);
  positions.reset();
  openTerms.reset();
  changed.reset();
  finished.reset();

  changed.push(false);
  positions.push(l->args());
  while (true) {
    const TermList* p = positions.pop();
    if (p->isEmpty()) {
      if (openTerms.isEmpty()) {
        break;
      }
      // The end of an argument list closes the innermost open term, whose finished arguments are
      // the top arity entries.
      Term* t = openTerms.pop();
      bool termChanged = changed.pop();
      unsigned arity = t->arity();
      TermList result(t);
      if (termChanged) {
        // Reads the arguments in place on the stack, so they may be popped only afterwards.
        result = TermList(Term::create(t, finished.end() - arity));
        // The term's own flag is already popped, so this marks its parent, which must be rebuilt
        // too.
        changed.top() = true;
      }
      for (unsigned i = 0; i < arity; i++) {
        finished.pop();
      }
      finished.push(result);
      continue;
    }
    // The next sibling goes below the arguments of this term, so it is resumed once they are done.
    positions.push(p->next());
    TermList w = *p;
    // Tested before the term is entered, so the replacement is never searched itself, and a
    // variable can be replaced as well.
    if (w == from) {
      finished.push(to);
      changed.top() = true;
    } else if (w.isVar()) {
      finished.push(w);
    } else {
      Term* t = w.term();
      openTerms.push(t);
      changed.push(false);
      positions.push(t->args());
    }
  }
  if (!changed.pop()) {
    return l;
  }
  return Literal::create(l, finished.end() - l->arity());
}

} // namespace Kernel
