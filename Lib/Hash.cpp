#include "Lib/Hash.hpp"

namespace Lib {

unsigned Hash::fnvString(const char* s) {
  uint32_t h = OFFSET_BASIS;
  for (; *s; ++s) {
    // Sign extension of plain char is intended: it is part of the hash.
    uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*s)));
    h = (h ^ c) * PRIME;
  }
  return h;
}

} // namespace Lib
