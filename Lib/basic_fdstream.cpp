/*
 * Ties a stream to a descriptor, attaching the buffer once the base exists.
 */
#include "Lib/basic_fdstream.hpp"

namespace Lib {

basic_fdstream::basic_fdstream(int descriptor)
    : std::basic_iostream<char>(nullptr), _buffer(new basic_fdbuf(descriptor)) {
  init(_buffer);
}

basic_fdstream::~basic_fdstream() { delete _buffer; }

} // namespace Lib
