#ifndef TESTS_KERNEL_CLAUSE_TEST_SUPPORT_HPP
#define TESTS_KERNEL_CLAUSE_TEST_SUPPORT_HPP

// Builders and guards for tests over units, inferences and clauses.

#include <algorithm>
#include <initializer_list>

#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Shell/Options.hpp"

namespace ClauseTestSupport {

using Kernel::Clause;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::Unit;

inline Clause* clause(std::initializer_list<Literal*> literals, Inference* inference = nullptr,
                      Unit::InputType inputType = Unit::AXIOM) {
  Lib::Stack<Literal*> stack;
  for (Literal* l : literals) {
    stack.push(l);
  }
  return Clause::fromStack(stack, inputType,
                           inference ? inference : new Inference(Inference::INPUT));
}

// Frees a clause that the freeing rule would keep (made before the mark),
// without touching its premises' counts.
inline void discard(Clause* c) {
  delete c->inference();
  c->releaseStorage();
}

// Sets the end-of-preprocessing mark for one test and puts the old one back.
class MarkGuard {
public:
  explicit MarkGuard(unsigned mark) : _saved(Unit::preprocessingEndNumber) {
    Unit::preprocessingEndNumber = mark;
  }
  ~MarkGuard() { Unit::preprocessingEndNumber = _saved; }
  MarkGuard(const MarkGuard&) = delete;
  MarkGuard& operator=(const MarkGuard&) = delete;

private:
  unsigned _saved;
};

// Makes the next unit get `next`; afterwards numbering resumes above every
// number given out, so numbers stay unique among the units that live on.
class NumberGuard {
public:
  explicit NumberGuard(unsigned next) : _saved(Unit::lastNumber) { Unit::lastNumber = next - 1; }
  void next(unsigned n) {
    _highest = std::max(_highest, Unit::lastNumber);
    Unit::lastNumber = n - 1;
  }
  ~NumberGuard() { Unit::lastNumber = std::max({_saved, _highest, Unit::lastNumber}); }
  NumberGuard(const NumberGuard&) = delete;
  NumberGuard& operator=(const NumberGuard&) = delete;

private:
  unsigned _saved;
  unsigned _highest = 0;
};

// Options at their defaults for one test; the old object comes back after.
class OptionsGuard {
public:
  OptionsGuard() : _saved(Lib::globalContext.options) {
    Lib::globalContext.options = new Shell::Options();
  }
  ~OptionsGuard() {
    delete Lib::globalContext.options;
    Lib::globalContext.options = _saved;
  }
  Shell::Options& operator*() { return *Lib::globalContext.options; }
  Shell::Options* operator->() { return Lib::globalContext.options; }
  OptionsGuard(const OptionsGuard&) = delete;
  OptionsGuard& operator=(const OptionsGuard&) = delete;

private:
  Shell::Options* _saved;
};

} // namespace ClauseTestSupport

#endif
