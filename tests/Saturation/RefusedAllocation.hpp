#ifndef TESTS_SATURATION_REFUSED_ALLOCATION_HPP
#define TESTS_SATURATION_REFUSED_ALLOCATION_HPP

// One allocation through operator new refused on demand, as the system
// refuses memory under a data-size or address-space limit: the
// saturation test program replaces the throwing forms of operator new and
// new[], which then throw std::bad_alloc for the chosen allocation. Pool
// runs and, in the sanitizer build, pool blocks come through them too, so
// such a refusal reaches the pool's own refusal path.

namespace TestSupport {

// Allocations still to succeed before one is refused; negative: none is.
// The refused allocation sets it to -1 again.
extern volatile long allocationsBeforeRefusal;

// Whether the allocation that was to be refused came.
inline bool refusalCame() { return allocationsBeforeRefusal < 0; }

} // namespace TestSupport

#endif
