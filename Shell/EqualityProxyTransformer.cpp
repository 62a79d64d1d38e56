#include "Shell/EqualityProxyTransformer.hpp"

namespace Shell {

unsigned EqualityProxyTransformer::proxyPredicateNumber = 0;

} // namespace Shell
