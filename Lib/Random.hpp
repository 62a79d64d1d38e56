#ifndef LIB_RANDOM_HPP
#define LIB_RANDOM_HPP

namespace Lib {

// The process-wide source of random bits over the C library's rand. Each
// rand value gives bitsPerCall bits (as many as RAND_MAX has), handed out
// lowest bit first; the rest of the value waits in _cached.
// Invariant: 0 <= _bitsLeft <= bitsPerCall and _cached < 2^_bitsLeft.
class Random {
public:
  static const int bitsPerCall;

  static int getBit() {
    if (_bitsLeft == 0) {
      refill();
    }
    int bit = static_cast<int>(_cached & 1u);
    _cached >>= 1;
    _bitsLeft--;
    return bit;
  }

  // Seeds rand and drops the bits cached from earlier values, so that the
  // bits that follow depend on the seed alone.
  static void setSeed(unsigned seed);

private:
  static void refill();

  static int _bitsLeft;
  static unsigned _cached;
};

} // namespace Lib

#endif
