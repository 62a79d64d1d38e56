#ifndef KERNEL_COLOR_HPP
#define KERNEL_COLOR_HPP

namespace Kernel {

// The side of an interpolation problem that a symbol, term, literal or
// clause belongs to. Transparent symbols belong to both sides; left and
// right are the two sides. Held in two bits: a term or clause mixing left
// and right symbols gets their OR, COLOR_INVALID, which also stands for
// "not known yet" where a colour is cached.
enum Color : unsigned {
  COLOR_TRANSPARENT = 0,
  COLOR_LEFT = 1,
  COLOR_RIGHT = 2,
  COLOR_INVALID = 3
};

} // namespace Kernel

#endif
