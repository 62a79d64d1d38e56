#ifndef SHELL_RECTIFY_HPP
#define SHELL_RECTIFY_HPP

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/Array.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Kernel {
class Literal;
}

namespace Shell {

// Rectification of one formula unit: every quantifier gets its own fresh
// variables, numbered 0, 1, 2, ... in the order the walk meets them, every
// free variable a fresh number too, and the result is closed universally
// over the free variables. An object holds the state of one run.
class Rectify {
public:
  // Per variable number of the input, the new numbers of its bindings,
  // innermost (newest) first; an empty list means unbound. Grows like any
  // Array, new cells empty; frees every list cell when it goes.
  class Renaming : public Lib::Array<Lib::List<int>*> {
  public:
    Renaming() : Lib::Array<Lib::List<int>*>(15) { fillInterval(0, 15); }
    ~Renaming() override;

  protected:
    void fillInterval(size_t from, size_t to) override;
  };

  Rectify() : _nextVar(0), _free(nullptr) {}
  Rectify(const Rectify&) = delete;
  Rectify& operator=(const Rectify&) = delete;
  ~Rectify();

  // The unit itself when nothing changes and no variable is free; else a
  // unit with rule "rectify" and, when variables were free, a unit of rule
  // "closure" over it.
  static Kernel::FormulaUnit* rectifyUnit(Kernel::FormulaUnit* unit);

  Kernel::Formula* rectify(Kernel::Formula* f);
  // Binds every variable of the list to a fresh number; the new numbers in
  // list order.
  Kernel::Formula::VarList* rectifyVarList(Kernel::Formula::VarList* vars);
  int bind(int var);
  void unbind(int var);
  bool lookup(int var, int& result);
  Kernel::Literal* rectify(Kernel::Literal* l);

  // The walk's step (see FormulaRebuilder).
  FormulaRebuilder::Action enter(Kernel::Formula*& f, int& context, Kernel::Formula*& result);
  int childContext(Kernel::Formula*, int context, unsigned) { return context; }
  Kernel::Formula* leave(Kernel::Formula* f, int context, Kernel::Formula** args, unsigned n);

  // The substitution view of the renaming that Literal::apply reads: a
  // variable met unbound gets its fresh number here; one that keeps its
  // number reads as unbound.
  struct Lookup {
    Rectify& rectify;
    Kernel::TermList slot;
    Kernel::TermList* findBinding(int var);
  };

private:
  Renaming _renaming;
  int _nextVar;
  // Numbers given to free variables, newest first.
  Kernel::Formula::VarList* _free;
  // The new lists of the quantifiers the walk is inside, innermost on top.
  Lib::Stack<Kernel::Formula::VarList*> _bound;
};

} // namespace Shell

#endif
