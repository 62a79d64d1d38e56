#ifndef LIB_NONZERO_FN_HPP
#define LIB_NONZERO_FN_HPP

namespace Lib {

// The predicate that keeps the non-null (non-zero) elements of an iteration.
struct NonzeroFn {
  template <typename T>
  bool operator()(const T& element) const {
    return element != T();
  }
};

} // namespace Lib

#endif
