#ifndef SHELL_EQUALITY_PROXY_TRANSFORMER_HPP
#define SHELL_EQUALITY_PROXY_TRANSFORMER_HPP

namespace Shell {

// The preprocessing step that replaces equality by a proxy predicate. What
// the rest of the system reads of it is the number of that predicate.
class EqualityProxyTransformer {
public:
  // The two-argument predicate that stands for equality after the
  // transformation; 0 while no such predicate exists. The Knuth-Bendix
  // orderings read it when they are built and put it above all others.
  static unsigned proxyPredicateNumber;
};

} // namespace Shell

#endif
