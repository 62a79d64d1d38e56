#include "Shell/CASC/SliceChild.hpp"

namespace Shell {
namespace CASC {

bool sliceChild = false;

} // namespace CASC
} // namespace Shell
