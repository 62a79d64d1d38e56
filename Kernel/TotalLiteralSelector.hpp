#ifndef KERNEL_TOTALLITERALSELECTOR_HPP
#define KERNEL_TOTALLITERALSELECTOR_HPP

#include "Kernel/LiteralSelector.hpp"

namespace Kernel {

// Selects every eligible literal.
class TotalLiteralSelector final : public LiteralSelector {
protected:
  void selectEligible(Clause* c, unsigned n) override;
};

} // namespace Kernel

#endif
