/*
 * Instantiates the stored side of a match by giving TermInstantiation an applicator that maps a
 * variable to its number and then to that register's content. Both overloads obtain it through
 * applicator(), which throws once detach has run. The applicator is owned here; the registers and
 * the numbering are not.
 */
#include "Indexing/CodeTreeSubstitution.hpp"

#include "Indexing/TermInstantiation.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/Exception.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Indexing {

using Kernel::Literal;
using Kernel::TermList;

// The replacer of the term walk: it reads the current numbering and
// registers on every call, so the one applicator serves every result of
// its iterator.
class CodeTreeSubstitution::Applicator {
public:
  USE_POOL_ALLOCATOR(Applicator)

  Applicator(TermList* registers, Kernel::VariableNumbering* numbering)
      : _registers(registers), _numbering(numbering) {}

  bool replace(TermList v, TermList& out) {
    unsigned number;
    // If X5 is numbered 0 and X2 is numbered 1, X2 becomes registers[1]; number is read only after
    // find succeeds.
    if (!v.isOrdinaryVar() || !_numbering->find(v.var(), number)) {
      return false;
    }
    out = _registers[number];
    return true;
  }

private:
  TermList* _registers;
  Kernel::VariableNumbering* _numbering;
};

CodeTreeSubstitution::~CodeTreeSubstitution() { delete _applicator; }

void CodeTreeSubstitution::detach() {
  // The applicator has its own copies of both pointers, so it must go with them.
  delete _applicator;
  _applicator = nullptr;
  _registers = nullptr;
  _numbering = nullptr;
}

CodeTreeSubstitution::Applicator& CodeTreeSubstitution::applicator() {
  if (!_numbering) {
    throw Lib::InvalidOperationException("code tree substitution used after its iterator was destroyed");
  }
  if (!_applicator) {
    _applicator = new Applicator(_registers, _numbering);
  }
  return *_applicator;
}

TermList CodeTreeSubstitution::applyToBoundResult(TermList t) { return TermInstantiation::apply(t, applicator()); }

Literal* CodeTreeSubstitution::applyToBoundResult(Literal* l) { return TermInstantiation::apply(l, applicator()); }

} // namespace Indexing
