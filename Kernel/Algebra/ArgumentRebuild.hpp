#ifndef KERNEL_ALGEBRA_ARGUMENT_REBUILD_HPP
#define KERNEL_ALGEBRA_ARGUMENT_REBUILD_HPP

#include <cstddef>

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
namespace Algebra {

// Rebuilds the arguments of a literal bottom-up, first argument first,
// on explicit stacks. Variables and numerals are taken over unchanged; every
// other subterm t is entered and, once its arguments are rebuilt, offered
// as rewrite(t, args, result) -> bool, where args are t's rebuilt arguments
// (first argument lowest; the rewrite may overwrite them) and a true answer
// puts result in t's place. When the rewrite declines but some argument
// changed, t is rebuilt over args with its own functor.
//
// Afterwards `arguments` holds the literal's rebuilt arguments, first
// lowest; the result tells whether any of them changed. The stacks are
// function-local statics of each instantiation: not re-entrant for one
// rewrite type.
template <class Rewrite>
bool rebuildArguments(Literal* literal, Lib::Stack<TermList>*& arguments, Rewrite rewrite) {
  struct Frame {
    Term* term;
    size_t base;
    unsigned next;
    bool changed;
  };
  static Lib::Stack<Frame> frames(8);
  static Lib::Stack<TermList> rebuilt(8);
  Theory* theory = Theory::instance();
  frames.reset();
  rebuilt.reset();
  arguments = &rebuilt;
  frames.push(Frame{literal, 0, 0, false});
  for (;;) {
    Frame& top = frames.top();
    if (top.next < top.term->arity()) {
      TermList a = *top.term->nthArgument(top.next++);
      if (a.isVar() || theory->isInterpretedConstant(a)) {
        rebuilt.push(a);
      } else {
        frames.push(Frame{a.term(), rebuilt.size(), 0, false});
      }
      continue;
    }
    Frame done = frames.pop();
    if (frames.isEmpty()) {
      return done.changed;
    }
    TermList* args = rebuilt.begin() + done.base;
    TermList result;
    bool changed = rewrite(done.term, args, result);
    if (!changed && done.changed) {
      result = TermList(Term::create(done.term, args));
      changed = true;
    }
    while (rebuilt.size() > done.base) {
      rebuilt.pop();
    }
    rebuilt.push(changed ? result : TermList(done.term));
    if (changed) {
      frames.top().changed = true;
    }
  }
}

} // namespace Algebra
} // namespace Kernel

#endif
