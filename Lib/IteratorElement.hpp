#ifndef LIB_ITERATOR_ELEMENT_HPP
#define LIB_ITERATOR_ELEMENT_HPP

#include <type_traits>
#include <utility>

namespace Lib {

// The element type of an iterator: what its next() returns, as a value.
// Every iterator of the library (plain templates and VirtualIterator alike)
// has hasNext() and next(); the templates read their element types here.
template <class It>
using ElementOf = std::decay_t<decltype(std::declval<It&>().next())>;

} // namespace Lib

#endif
