#ifndef SHELL_FORMULA_REBUILDER_HPP
#define SHELL_FORMULA_REBUILDER_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"

namespace Shell {

// A bottom-up walk over a formula on explicit stacks, for the steps that
// rebuild formulas (true/false elimination, flattening, the normal forms,
// rectification, naming, Skolemisation): formulas may be deep, so no step
// recurses on formula depth.
//
// The step decides at each node, before its arguments, through
//   Action enter(Kernel::Formula*& f, Context& context, Kernel::Formula*& result)
// DONE (result is the node's result; the arguments are not visited),
// DESCEND (visit the arguments), or REPLACE (walk f, changed by the step,
// in place of the node, with the possibly changed context). The arguments
// of a descended node are its children in order (junction arguments in
// list order, left before right, the body of NOT and of the quantifiers),
// each walked with
//   Context childContext(Kernel::Formula* parent, const Context& context, unsigned i)
// and the node's result is
//   Kernel::Formula* leave(Kernel::Formula* f, const Context& context,
//                          Kernel::Formula** results, unsigned n)
// over the results of its n children, which the step may change in place.
//
// The stacks live in static storage of each instantiation, so one step type
// is not walked re-entrantly.
class FormulaRebuilder {
public:
  enum Action { DONE, DESCEND, REPLACE };

  template <class Step, class Context>
  static Kernel::Formula* walk(Step& step, Kernel::Formula* f, Context context) {
    static Lib::Stack<Frame<Context>> frames(16);
    static Lib::Stack<Kernel::Formula*> results(16);
    size_t frameBase = frames.size();
    start(step, f, context, frames, results);
    while (frames.size() > frameBase) {
      Frame<Context>& top = frames.top();
      if (top.visited < top.childCount) {
        unsigned i = top.visited++;
        Kernel::Formula* child = childOf(top, i);
        Context childContext = step.childContext(top.formula, top.context, i);
        start(step, child, childContext, frames, results);
        continue;
      }
      Frame<Context> done = frames.pop();
      Kernel::Formula** args = results.end() - done.childCount;
      Kernel::Formula* result = step.leave(done.formula, done.context, args, done.childCount);
      for (unsigned i = 0; i < done.childCount; i++) {
        results.pop();
      }
      results.push(result);
    }
    return results.pop();
  }

  // f itself when every argument result is the argument, else a new node of
  // f's connective over the results. A junction's new list shares the cells
  // after the last changed argument.
  static Kernel::Formula* rebuild(Kernel::Formula* f, Kernel::Formula** args, unsigned n);
  // `old` when args holds its elements; else a list of the args (one per
  // element of old) that shares the cells of old after the last changed one.
  static Kernel::FormulaList* rebuildList(Kernel::FormulaList* old, Kernel::Formula** args);
  // A new list of the n formulas in order.
  static Kernel::FormulaList* listOf(Kernel::Formula** args, unsigned n);
  static unsigned childCount(Kernel::Formula* f);

  // For a leaf (LITERAL, TRUE, FALSE): sets result to the leaf with the
  // substitution applied to its literal (the leaf itself when that changes
  // nothing) and says true. Subst is as for Kernel::Literal::apply.
  template <class Subst>
  static bool applyToLeaf(Kernel::Formula* f, Subst& s, Kernel::Formula*& result) {
    switch (f->connective()) {
    case Kernel::LITERAL: {
      Kernel::Literal* l = f->literal()->apply(s);
      result = l == f->literal() ? f : new Kernel::AtomicFormula(l);
      return true;
    }
    case Kernel::TRUE:
    case Kernel::FALSE:
      result = f;
      return true;
    default:
      return false;
    }
  }

  // Builds a list front to back in new cells ending in a given tail.
  template <typename T>
  class ListAppender {
  public:
    explicit ListAppender(Lib::List<T>* tail = nullptr) : _first(tail), _last(nullptr), _tail(tail) {}
    void append(const T& x) {
      Lib::List<T>* cell = Lib::List<T>::cons(x, _tail);
      if (_last) {
        _last->setTail(cell);
      } else {
        _first = cell;
      }
      _last = cell;
    }
    Lib::List<T>* list() const { return _first; }

  private:
    Lib::List<T>* _first;
    Lib::List<T>* _last;
    Lib::List<T>* _tail;
  };

private:
  template <class Context>
  struct Frame {
    Kernel::Formula* formula;
    Context context;
    unsigned childCount;
    unsigned visited;
    // The junction arguments not visited yet.
    Kernel::FormulaList* rest;
  };

  template <class Context>
  static Kernel::Formula* childOf(Frame<Context>& frame, unsigned i) {
    Kernel::Formula* f = frame.formula;
    switch (f->connective()) {
    case Kernel::AND:
    case Kernel::OR: {
      Kernel::Formula* child = frame.rest->head();
      frame.rest = frame.rest->tail();
      return child;
    }
    case Kernel::IMP:
    case Kernel::IFF:
    case Kernel::XOR:
      return i == 0 ? f->left() : f->right();
    case Kernel::NOT:
      return f->uarg();
    default:
      return f->qarg();
    }
  }

  template <class Step, class Context>
  static void start(Step& step, Kernel::Formula* f, Context& context,
                    Lib::Stack<Frame<Context>>& frames, Lib::Stack<Kernel::Formula*>& results) {
    for (;;) {
      Kernel::Formula* result = nullptr;
      Action action = step.enter(f, context, result);
      if (action == REPLACE) {
        continue;
      }
      if (action == DONE) {
        results.push(result);
        return;
      }
      bool junction = f->connective() == Kernel::AND || f->connective() == Kernel::OR;
      frames.push(Frame<Context>{f, context, childCount(f), 0, junction ? f->args() : nullptr});
      return;
    }
  }
};

} // namespace Shell

#endif
