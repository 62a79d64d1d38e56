#include "Lib/GlobalContext.hpp"

namespace Lib {

GlobalContext::GlobalContext() {}

GlobalContext globalContext;

} // namespace Lib
