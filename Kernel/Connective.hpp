#ifndef KERNEL_CONNECTIVE_HPP
#define KERNEL_CONNECTIVE_HPP

namespace Kernel {

// The kind of a formula node. The numbers are fixed: the first word of
// every formula record holds one of them, and walks over formulas switch on
// it. Formula::connectiveText is indexed by it.
enum Connective : unsigned {
  LITERAL = 0,
  AND = 1,
  OR = 2,
  IMP = 3,
  IFF = 4,
  XOR = 5,
  NOT = 6,
  FORALL = 7,
  EXISTS = 8,
  FALSE = 9,
  TRUE = 10
};

// Number of connectives; they are numbered 0 ... CONNECTIVE_COUNT - 1.
constexpr unsigned CONNECTIVE_COUNT = 11;

} // namespace Kernel

#endif
