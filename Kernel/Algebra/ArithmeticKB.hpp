#ifndef KERNEL_ALGEBRA_ARITHMETIC_KB_HPP
#define KERNEL_ALGEBRA_ARITHMETIC_KB_HPP

#include "Kernel/TermList.hpp"

namespace Kernel {

class Clause;

namespace Algebra {

// What is known about the value of a term compared with an integer. Each
// query answers true only when the fact is known; premise then names the
// clause the fact comes from, or is null when none is needed. On false,
// premise is left alone. This base knows nothing.
//
// Knowledge bases are members of their owners and are never deleted
// through this base, hence the protected destructor.
class ArithmeticKB {
public:
  // t != v
  virtual bool isNonEqual(TermList t, int v, Clause*& premise);
  // t > v
  virtual bool isGreater(TermList t, int v, Clause*& premise);
  // t < v
  virtual bool isLess(TermList t, int v, Clause*& premise);

protected:
  ArithmeticKB() {}
  ~ArithmeticKB() {}
};

} // namespace Algebra
} // namespace Kernel

#endif
