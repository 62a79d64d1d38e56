#ifndef KERNEL_KBO_FOR_EPR_HPP
#define KERNEL_KBO_FOR_EPR_HPP

#include "Kernel/KBOBase.hpp"

namespace Kernel {

// The ordering for problems whose function symbols are all constants: every
// term is a variable or a constant, so weights carry no information and
// terms compare by precedence alone. Literals compare by predicate level,
// then by their first differing argument, or by arity and precedence for
// different predicates; the literal_comparison_mode acts only through the
// levels. Keeps no comparison state and allocates nothing.
class KBOForEPR : public KBOBase {
public:
  KBOForEPR() = default;

  Result compareTerms(TermList t1, TermList t2) override;
  Result compareLiterals(Literal* l1, Literal* l2) override;
};

} // namespace Kernel

#endif
