#ifndef KERNEL_MAXIMALLITERALSELECTOR_HPP
#define KERNEL_MAXIMALLITERALSELECTOR_HPP

#include "Kernel/LiteralSelector.hpp"

namespace Kernel {

class Ordering;

// Selects one maximal negative-counting literal when the eligible literals
// have one, else all maximal literals; maximal among the candidates by the
// ordering that was global at construction (not owned).
class MaximalLiteralSelector final : public LiteralSelector {
public:
  explicit MaximalLiteralSelector(Ordering* ordering) : _ordering(ordering) {}

protected:
  void selectEligible(Clause* c, unsigned n) override;

private:
  Ordering* _ordering;
};

} // namespace Kernel

#endif
