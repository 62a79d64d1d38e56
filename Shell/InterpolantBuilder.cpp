#include "Shell/InterpolantBuilder.hpp"

#include <string>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Shell/EqualityProxyTransformer.hpp"
#include "Shell/FormulaRebuilder.hpp"
#include "Shell/TrueFalseEliminator.hpp"

namespace Shell {

using Kernel::Formula;
using Kernel::FormulaList;
using Kernel::Unit;

namespace {

typedef InterpolantBuilder::ItemState ItemState;
typedef InterpolantBuilder::PairList PairList;
typedef Kernel::InferenceStore::UnitSpec UnitSpec;

// Whether an interpolant must not name the symbol: one the prover made or
// one of a single part's colour.
bool unshared(const Kernel::Signature::Symbol* symbol) {
  return symbol->introduced() || symbol->color() != Kernel::COLOR_TRANSPARENT;
}

void pollTimeLimit() {
  if (Lib::globalContext.timeLimitReached()) {
    throw Lib::TimeLimitExceededException("The time limit exceeded");
  }
}

// Rebuilds a formula with every literal of the equality proxy made the
// equality of the same polarity and arguments.
struct ProxyAsEquality {
  unsigned proxy;

  FormulaRebuilder::Action enter(Formula*& f, int&, Formula*& result) {
    if (f->connective() == Kernel::LITERAL) {
      Kernel::Literal* l = f->literal();
      result = l->functor() == proxy
                   ? new Kernel::AtomicFormula(
                         Kernel::Literal::createEquality(l->polarity(), *l->nthArgument(0), *l->nthArgument(1)))
                   : f;
      return FormulaRebuilder::DONE;
    }
    if (f->connective() == Kernel::TRUE || f->connective() == Kernel::FALSE) {
      result = f;
      return FormulaRebuilder::DONE;
    }
    return FormulaRebuilder::DESCEND;
  }
  int childContext(Formula*, int context, unsigned) { return context; }
  Formula* leave(Formula* f, int, Formula** args, unsigned n) { return FormulaRebuilder::rebuild(f, args, n); }
};

// The formula of (u, p) as the interpolant names it. The proxy is the
// prover's name for equality: read as equality it satisfies every axiom
// the proxy step adds, so each step over it still holds with equality in
// its place.
Formula* unitFormula(Unit* u, Kernel::BDDNode* p) {
  Formula* f = u->getFormula(p);
  unsigned proxy = EqualityProxyTransformer::proxyPredicateNumber;
  if (proxy == 0) {
    return f;
  }
  ProxyAsEquality step{proxy};
  return FormulaRebuilder::walk(step, f, 0);
}

// The last cell of a non-empty list.
PairList* lastCell(PairList* list) {
  while (list->tail()) {
    list = list->tail();
  }
  return list;
}

// Appends tail to the end of list; list takes tail's nodes over.
void appendList(PairList*& list, PairList* tail) {
  if (!list) {
    list = tail;
    return;
  }
  lastCell(list)->setTail(tail);
}

// Appends a copy of tail to the end of list, cell by cell, so that list
// owns what was copied when the time limit stops the copy; tail stays as it
// is.
void appendCopy(PairList*& list, const PairList* tail) {
  PairList* last = list ? lastCell(list) : nullptr;
  for (; tail; tail = tail->tail()) {
    pollTimeLimit();
    PairList* cell = PairList::cons(tail->head(), nullptr);
    if (last) {
      last->setTail(cell);
    } else {
      list = cell;
    }
    last = cell;
  }
}

void freeList(PairList*& list) {
  PairList::destroy(list);
  list = nullptr;
}

Formula* disjunction(Formula* first, Formula* second) {
  FormulaList* args = FormulaList::cons(first, FormulaList::cons(second, nullptr));
  return Formula::makeJunction(Kernel::OR, args);
}

// What a derivation entry hands up to the items of the steps that use it: the
// lists left after its own colour filtered them, once it has been walked
// (done), and the number of uses still to come. The lists are kept only
// while uses remain. onPath: the entry's item is on the stack.
struct Share {
  unsigned usesLeft = 0;
  bool done = false;
  bool onPath = false;
  PairList* left = nullptr;
  PairList* right = nullptr;
};

// One walk of a derivation. The entries it reaches and the number of steps
// using each are counted first, so that the lists of an entry used once pass
// up without a copy, and those of an entry used again are kept just until
// their last use.
class Walk {
public:
  explicit Walk(UnitSpec root) : _stack(8) { countUses(root); }

  ~Walk() {
    for (ItemState& item : _stack) {
      freeList(item.leftPairs);
      freeList(item.rightPairs);
    }
    for (UnitSpec entry : _entries) {
      Share& share = _shares.get(entry);
      freeList(share.left);
      freeList(share.right);
    }
  }

  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  Formula* run(UnitSpec root);
  // Pushes onto definitions the component variables that the BDD atoms of
  // f test; returns the first symbol or variable that keeps f from being
  // an interpolant, empty when there is none.
  std::string defineAtoms(Formula* f, InterpolantBuilder::BddDefinitions& definitions);

private:
  void countUses(UnitSpec root);
  void enter(UnitSpec entry);
  // Records the formula that a component's name stands for when the entry
  // introduces a component named by a BDD variable.
  void noteComponent(UnitSpec entry, Kernel::Inference::Rule rule);
  // Passes the lists a premise hands up to the item that uses it.
  void handUp(ItemState& parent, Share& share);

  Lib::Stack<ItemState> _stack;
  Lib::DHMap<UnitSpec, Share, Kernel::InferenceStore::UnitSpecHash, Kernel::InferenceStore::UnitSpecBytesHash>
      _shares;
  // The keys of _shares.
  Lib::Stack<UnitSpec> _entries;
  // BDD variable to the formula of the component it names.
  Lib::DHMap<unsigned, Formula*> _components;
};

void Walk::countUses(UnitSpec root) {
  Kernel::InferenceStore* store = Kernel::InferenceStore::instance();
  _shares.insert(root, Share());
  _entries.push(root);
  Lib::Stack<UnitSpec> todo;
  todo.push(root);
  while (todo.isNonEmpty()) {
    pollTimeLimit();
    Lib::VirtualIterator<UnitSpec> premises = store->parentsOf(todo.pop());
    while (premises.hasNext()) {
      UnitSpec premise = premises.next();
      Share* share;
      if (_shares.getValuePtr(premise, share)) {
        _entries.push(premise);
        todo.push(premise);
      }
      share->usesLeft++;
    }
  }
}

// Makes the item of (u, p), updates the colour and premise count of the
// item whose premise u is, and pushes the new item -- unless (u, p) has
// been walked already, when its lists go to that item at once.
void Walk::enter(UnitSpec entry) {
  if (_stack.isNonEmpty()) {
    ItemState& parent = _stack.top();
    parent.processedPremises++;
    if (parent.color == Kernel::COLOR_TRANSPARENT) {
      parent.color = entry.unit->getColor();
    }
    Share& use = _shares.get(entry);
    use.usesLeft--;
    if (use.done) {
      handUp(parent, use);
      return;
    }
  }
  Share& share = _shares.get(entry);
  if (share.onPath) {
    // Walking on would never end.
    throw Lib::InvalidOperationException("The interpolant cannot be built: the recorded derivation of unit " +
                                         std::to_string(entry.unit->number()) + " depends on itself");
  }
  share.onPath = true;
  ItemState item(entry.unit, entry.prop);
  unsigned inherited = entry.unit->inheritedColor();
  if (inherited != Kernel::COLOR_INVALID) {
    item.color = entry.unit->getColor() | inherited;
  }
  Kernel::Inference::Rule rule;
  item.premises = Kernel::InferenceStore::instance()->parentsOf(entry, rule);
  noteComponent(entry, rule);
  _stack.push(item);
}

void Walk::noteComponent(UnitSpec entry, Kernel::Inference::Rule rule) {
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  unsigned variable;
  bool positive;
  if (rule != Kernel::Inference::SPLITTING_COMPONENT_INTRODUCTION || !entry.unit->isClause() ||
      Kernel::InferenceStore::instance()->getIntroducedName(entry.unit, entry.prop) ||
      !bdd->isLiteralNode(entry.prop, variable, positive) || _components.find(variable)) {
    return;
  }
  // The version is the component or the name's literal: a negative literal
  // makes the name imply the component, a positive one its negation.
  Formula* component = unitFormula(entry.unit, bdd->falseNode());
  _components.insert(variable, positive ? new Kernel::NegatedFormula(component) : component);
}

std::string Walk::defineAtoms(Formula* f, InterpolantBuilder::BddDefinitions& definitions) {
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  Lib::Stack<unsigned> variables;
  Kernel::SubformulaIterator formulas(f);
  while (formulas.hasNext()) {
    pollTimeLimit();
    Formula* g = formulas.next();
    if (g->connective() == Kernel::LITERAL) {
      if (Kernel::BDDNode* node = bdd->nodeOfAtom(static_cast<Kernel::AtomicFormula*>(g)->literal())) {
        bdd->addVariablesOf(node, variables);
      }
    }
  }
  for (unsigned variable : variables) {
    pollTimeLimit();
    unsigned predicate;
    if (bdd->getVariablePredicate(variable, predicate)) {
      const Kernel::Signature::Symbol* symbol = Lib::globalContext.signature->getPredicate(predicate);
      if (unshared(symbol)) {
        return symbol->name();
      }
      continue;
    }
    Formula* component;
    if (!_components.find(variable, component)) {
      return bdd->variableName(variable);
    }
    std::string name = InterpolantBuilder::unsharedSymbol(component);
    if (!name.empty()) {
      return name;
    }
    definitions.push({variable, component});
  }
  return std::string();
}

void Walk::handUp(ItemState& parent, Share& share) {
  if (share.usesLeft == 0) {
    appendList(parent.leftPairs, share.left);
    appendList(parent.rightPairs, share.right);
    share.left = nullptr;
    share.right = nullptr;
    return;
  }
  appendCopy(parent.leftPairs, share.left);
  appendCopy(parent.rightPairs, share.right);
}

Formula* Walk::run(UnitSpec root) {
  enter(root);
  for (;;) {
    pollTimeLimit();
    ItemState& top = _stack.top();
    if (top.premises.hasNext()) {
      enter(top.premises.next());
      continue;
    }
    ItemState item = _stack.pop();
    item.premises = Lib::VirtualIterator<UnitSpec>::getEmpty();
    unsigned c = item.unit->getColor();
    if (c != item.color || _stack.isEmpty()) {
      item.computeInterpolant();
    }
    if (_stack.isEmpty()) {
      freeList(item.leftPairs);
      freeList(item.rightPairs);
      return TrueFalseEliminator::simplify(item.interpolant);
    }
    // A left unit drops its left pairs, a right one its right pairs; a
    // colourless one passes both.
    if (c == Kernel::COLOR_LEFT) {
      freeList(item.leftPairs);
    } else if (c == Kernel::COLOR_RIGHT) {
      freeList(item.rightPairs);
    }
    Share& share = _shares.get(UnitSpec(item.unit, item.prop));
    share.onPath = false;
    share.done = true;
    share.left = item.leftPairs;
    share.right = item.rightPairs;
    handUp(_stack.top(), share);
  }
}

} // namespace

InterpolantBuilder::ItemState::ItemState(Unit* u, Kernel::BDDNode* p)
    : premises(Lib::VirtualIterator<Kernel::InferenceStore::UnitSpec>::getEmpty()),
      processedPremises(0),
      color(Kernel::COLOR_TRANSPARENT),
      unit(u),
      prop(p),
      interpolant(nullptr),
      leftPairs(nullptr),
      rightPairs(nullptr) {}

void InterpolantBuilder::ItemState::computeInterpolant() {
  Formula* f = unitFormula(unit, prop);
  Formula* result;
  if (processedPremises == 0) {
    result = color == Kernel::COLOR_RIGHT ? new Kernel::NegatedFormula(f) : f;
  } else {
    PairList* pairs = color == Kernel::COLOR_LEFT ? rightPairs : leftPairs;
    FormulaList* conjuncts = nullptr;
    FormulaList* formulas = nullptr;
    for (PairList* it = pairs; it; it = it->tail()) {
      FormulaList::push(disjunction(it->head().second, it->head().first), conjuncts);
      if (color == Kernel::COLOR_LEFT) {
        FormulaList::push(it->head().first, formulas);
      }
    }
    if (color == Kernel::COLOR_LEFT) {
      FormulaList::push(new Kernel::NegatedFormula(Formula::makeJunction(Kernel::AND, formulas)),
                        conjuncts);
    }
    result = Formula::makeJunction(Kernel::AND, conjuncts);
  }
  interpolant = result;
  if (color == Kernel::COLOR_LEFT) {
    freeList(leftPairs);
    leftPairs = PairList::cons(FormulaPair(f, result), nullptr);
  } else if (color == Kernel::COLOR_RIGHT) {
    freeList(rightPairs);
    rightPairs = PairList::cons(FormulaPair(f, result), nullptr);
  }
}

std::string InterpolantBuilder::unsharedSymbol(Formula* f) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  Kernel::SubformulaIterator formulas(f);
  while (formulas.hasNext()) {
    pollTimeLimit();
    Formula* g = formulas.next();
    if (g->connective() != Kernel::LITERAL) {
      continue;
    }
    Kernel::Literal* l = static_cast<Kernel::AtomicFormula*>(g)->literal();
    if (Kernel::BDDManager::instance()->nodeOfAtom(l)) {
      continue;
    }
    const Kernel::Signature::Symbol* predicate = signature->getPredicate(l->functor());
    if (unshared(predicate)) {
      return predicate->name();
    }
    Kernel::NonVariableIterator terms(l);
    while (terms.hasNext()) {
      const Kernel::Signature::Symbol* function = signature->getFunction(terms.next().term()->functor());
      if (unshared(function)) {
        return function->name();
      }
    }
  }
  return std::string();
}

Formula* InterpolantBuilder::getInterpolant(Unit* refutation, std::string& unshared,
                                            BddDefinitions& definitions) {
  UnitSpec root = Kernel::InferenceStore::instance()->getUnitSpec(refutation);
  Walk walk(root);
  Formula* interpolant = walk.run(root);
  unshared = unsharedSymbol(interpolant);
  if (unshared.empty()) {
    unshared = walk.defineAtoms(interpolant, definitions);
  }
  if (!unshared.empty()) {
    definitions.reset();
    return nullptr;
  }
  return interpolant;
}

} // namespace Shell
