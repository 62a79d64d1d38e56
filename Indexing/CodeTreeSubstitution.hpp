#ifndef INDEXING_CODE_TREE_SUBSTITUTION_HPP
#define INDEXING_CODE_TREE_SUBSTITUTION_HPP

#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {
class VariableNumbering;
}

namespace Indexing {

// The stored side of a term code-tree match: a variable of the stored term
// is replaced by what the matcher's register of its number holds. The
// numbering maps the stored term's variables, in order of first occurrence,
// to 0, 1, 2, ..., which is the order in which the compiler gave them their
// registers. The query side needs no instantiation.
//
// Registers and numbering belong to the iterator that made the
// substitution: it is valid for the result that iterator returned last,
// until the iterator moves on. The iterator detaches it when it goes;
// applying a detached substitution throws Lib::InvalidOperationException.
class CodeTreeSubstitution final : public ResultSubstitution {
public:
  USE_POOL_ALLOCATOR(CodeTreeSubstitution)

  CodeTreeSubstitution(Kernel::TermList* registers, Kernel::VariableNumbering* numbering)
      : _registers(registers), _numbering(numbering), _applicator(nullptr) {}
  ~CodeTreeSubstitution() override;

  // Every ordinary variable of t should occur in the stored term; one that
  // does not is left as it is. Special variables stay.
  Kernel::TermList applyToBoundResult(Kernel::TermList t) override;
  Kernel::Literal* applyToBoundResult(Kernel::Literal* l) override;
  bool isIdentityOnQueryWhenResultBound() override { return true; }

  // Forgets registers and numbering.
  void detach();

private:
  class Applicator;
  Applicator& applicator();

  Kernel::TermList* _registers;
  Kernel::VariableNumbering* _numbering;
  // Made on first use.
  Applicator* _applicator;
};

} // namespace Indexing

#endif
