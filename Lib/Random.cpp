#include "Lib/Random.hpp"

#include <cstdlib>

namespace Lib {

namespace {

constexpr int bitsIn(unsigned long value) { return value ? 1 + bitsIn(value >> 1) : 0; }

} // namespace

// Constant-initialised, so skip lists built by other static initialisers
// already see it.
const int Random::bitsPerCall = bitsIn(RAND_MAX);
int Random::_bitsLeft = 0;
unsigned Random::_cached = 0;

void Random::refill() {
  _cached = static_cast<unsigned>(std::rand());
  _bitsLeft = bitsPerCall;
}

void Random::setSeed(unsigned seed) {
  std::srand(seed);
  _bitsLeft = 0;
  _cached = 0;
}

} // namespace Lib
