#ifndef LIB_COMPARISON_HPP
#define LIB_COMPARISON_HPP

namespace Lib {

// Three-way result of a comparison of a with b: a < b, a = b, a > b.
// Comparators are classes with a static compare(a, b) returning it.
enum Comparison { LESS = -1, EQUAL = 0, GREATER = 1 };

} // namespace Lib

#endif
