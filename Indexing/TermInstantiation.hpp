#ifndef INDEXING_TERM_INSTANTIATION_HPP
#define INDEXING_TERM_INSTANTIATION_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Indexing {

// Rebuilds a term or literal with some of its variables replaced, walking
// it with explicit stacks instead of recursion, as the result
// substitutions of the fast tree iterators do.
//
// A Replacer is any class with `bool replace(Kernel::TermList var,
// Kernel::TermList& out)`: it is asked for every variable occurrence,
// ordinary or special, and answers true with the replacement in out, or
// false to keep the variable. Shared ground subterms are never entered. A
// subterm none of whose arguments changed is kept as it is; a changed one
// is rebuilt from its new arguments: a literal as a shared literal with the
// same header, a shared term as a shared term, and a non-shared term as a
// non-shared copy when one of its new arguments is a special variable or a
// non-shared term, otherwise as a shared term.
//
// The four work stacks of a walk are leased from a process-wide reuse list
// for its duration, so a replacer may itself instantiate other terms.
class TermInstantiation {
public:
  template <class Replacer>
  static Kernel::TermList apply(Kernel::TermList t, Replacer& replacer) {
    if (t.isVar()) {
      Kernel::TermList out;
      return replacer.replace(t, out) ? out : t;
    }
    if (t.isEmpty()) {
      return t;
    }
    return Kernel::TermList(apply(t.term(), replacer));
  }

  // A literal gives a literal with the same predicate and polarity.
  template <class Replacer>
  static Kernel::Term* apply(Kernel::Term* t, Replacer& replacer);

  template <class Replacer>
  static Kernel::Literal* apply(Kernel::Literal* l, Replacer& replacer) {
    return static_cast<Kernel::Literal*>(apply(static_cast<Kernel::Term*>(l), replacer));
  }

private:
  // For every term being rebuilt: its record, the position of its next
  // argument still to visit and whether an argument changed; finished
  // arguments pile up on `arguments`, first argument lowest.
  struct Scratch {
    USE_POOL_ALLOCATOR(Scratch)
    Lib::Stack<const Kernel::TermList*> positions;
    Lib::Stack<Kernel::Term*> terms;
    Lib::Stack<bool> changed;
    Lib::Stack<Kernel::TermList> arguments;
  };

  // Takes a scratch set from the reuse list (or makes one) and gives it
  // back, emptied, when it goes.
  class Lease {
  public:
    Lease() {
      Lib::Stack<Scratch*>& free = reuseList();
      _scratch = free.isEmpty() ? new Scratch() : free.pop();
    }
    ~Lease() {
      _scratch->positions.reset();
      _scratch->terms.reset();
      _scratch->changed.reset();
      _scratch->arguments.reset();
      // Memory refused to the list's growth cannot leave a destructor: the
      // set is freed instead.
      try {
        reuseList().push(_scratch);
      } catch (...) {
        delete _scratch;
      }
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Scratch& operator*() { return *_scratch; }

  private:
    Scratch* _scratch;
  };

  // The scratch sets are kept for the life of the process.
  static Lib::Stack<Scratch*>& reuseList() {
    static Lib::Stack<Scratch*> free(4);
    return free;
  }

  static bool sharedGround(const Kernel::Term* t) { return t->shared() && t->ground(); }

  static Kernel::Term* rebuild(Kernel::Term* original, const Kernel::TermList* args) {
    if (original->isLiteral()) {
      return Kernel::Literal::create(static_cast<Kernel::Literal*>(original), args);
    }
    if (original->shared()) {
      return Kernel::Term::create(original, args);
    }
    for (unsigned i = 0; i < original->arity(); i++) {
      if (args[i].isSpecialVar() || (args[i].isTerm() && !args[i].term()->shared())) {
        return Kernel::Term::createNonShared(original, args);
      }
    }
    return Kernel::Term::create(original, args);
  }
};

template <class Replacer>
Kernel::Term* TermInstantiation::apply(Kernel::Term* t, Replacer& replacer) {
  using Kernel::Term;
  using Kernel::TermList;
  if (sharedGround(t)) {
    return t;
  }
  Lease lease;
  Scratch& s = *lease;
  s.terms.push(t);
  s.positions.push(t->args());
  s.changed.push(false);
  for (;;) {
    const TermList* position = s.positions.top();
    if (position->isNonEmpty()) {
      s.positions.top() = position->next();
      TermList arg = *position;
      if (arg.isVar()) {
        TermList out;
        if (replacer.replace(arg, out)) {
          s.arguments.push(out);
          if (out != arg) {
            s.changed.top() = true;
          }
        } else {
          s.arguments.push(arg);
        }
      } else if (sharedGround(arg.term())) {
        s.arguments.push(arg);
      } else {
        s.terms.push(arg.term());
        s.positions.push(arg.term()->args());
        s.changed.push(false);
      }
      continue;
    }
    // Every argument of the top term is finished.
    Term* original = s.terms.pop();
    s.positions.pop();
    bool changed = s.changed.pop();
    unsigned arity = original->arity();
    Term* result = changed ? rebuild(original, &s.arguments[s.arguments.size() - arity]) : original;
    for (unsigned i = 0; i < arity; i++) {
      s.arguments.pop();
    }
    if (s.terms.isEmpty()) {
      return result;
    }
    s.arguments.push(TermList(result));
    if (changed) {
      s.changed.top() = true;
    }
  }
}

} // namespace Indexing

#endif
