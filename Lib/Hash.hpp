#ifndef LIB_HASH_HPP
#define LIB_HASH_HPP

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Lib {

// 32-bit FNV-1a hashing, and the default hash functor of the hash tables.
// All results are unsigned 32-bit with arithmetic modulo 2^32.
//
// A hash functor is a class with a static `hash(key)` returning unsigned;
// the tables take functors as template parameters.
class Hash {
public:
  static constexpr uint32_t OFFSET_BASIS = 2166136261u;
  static constexpr uint32_t PRIME = 16777619u;

  // FNV-1a over the characters before the terminating NUL, first to last.
  // Each character enters sign-extended to 32 bits, so a byte above 127
  // contributes its value minus 256 (modulo 2^32).
  static unsigned fnvString(const char* s);

  // FNV-1a over `length` bytes taken as unsigned values, walked from the
  // last byte down to the first; length <= 0 gives the offset basis.
  static unsigned fnvBytes(const void* p, int length) {
    return fnvBytesContinued(p, length, OFFSET_BASIS);
  }

  // As fnvBytes, starting from `start` instead of the offset basis, so
  // hashes of several pieces can be chained.
  static unsigned fnvBytesContinued(const void* p, int length, unsigned start) {
    const unsigned char* bytes = static_cast<const unsigned char*>(p);
    uint32_t h = start;
    for (int i = length - 1; i >= 0; --i) {
      h = (h ^ bytes[i]) * PRIME;
    }
    return h;
  }

  // As fnvBytesContinued over the bytes of `word` in memory (little-endian),
  // that is most significant byte first. A leading zero byte leaves only the
  // multiplication of its step, so those steps are taken as one
  // multiplication by a power of PRIME.
  static unsigned fnvWordContinued(uintptr_t word, unsigned start) {
    constexpr unsigned BYTES = sizeof(uintptr_t);
    constexpr unsigned TOP_SHIFT = 8 * (BYTES - 1);
    unsigned zeros = word ? static_cast<unsigned>(leadingZeroBits(word)) / 8 : BYTES;
    uint32_t h = start * primePower(zeros);
    word <<= 8 * (zeros & (BYTES - 1));
    for (unsigned i = zeros; i < BYTES; i++, word <<= 8) {
      h = (h ^ static_cast<uint32_t>(word >> TOP_SHIFT)) * PRIME;
    }
    return h;
  }

  // Integers, enumerations and pointers hash the bytes of their in-memory
  // representation (little-endian on the supported platforms), so the
  // result depends on the width of the type.
  template <typename T,
            typename = std::enable_if_t<std::is_integral<T>::value || std::is_enum<T>::value ||
                                        std::is_pointer<T>::value>>
  static unsigned hash(T key) {
    return fnvBytes(&key, static_cast<int>(sizeof(T)));
  }

  // A pair hashes the 8 bytes of {hash(first), hash(second)} as two
  // consecutive 32-bit words.
  template <typename A, typename B>
  static unsigned hash(const std::pair<A, B>& key) {
    const uint32_t words[2] = {hash(key.first), hash(key.second)};
    return fnvBytes(words, static_cast<int>(sizeof(words)));
  }

private:
  // PRIME to the power n, modulo 2^32, for n up to the bytes of a word.
  static uint32_t primePower(unsigned n) {
    static constexpr uint32_t POWERS[9] = {
        1u,
        PRIME,
        PRIME * PRIME,
        PRIME * PRIME * PRIME,
        PRIME * PRIME * PRIME * PRIME,
        PRIME * PRIME * PRIME * PRIME * PRIME,
        PRIME * PRIME * PRIME * PRIME * PRIME * PRIME,
        PRIME * PRIME * PRIME * PRIME * PRIME * PRIME * PRIME,
        PRIME * PRIME * PRIME * PRIME * PRIME * PRIME * PRIME * PRIME};
    return POWERS[n];
  }
  static int leadingZeroBits(uintptr_t word) {
    static_assert(sizeof(uintptr_t) == sizeof(unsigned long), "words are unsigned longs");
    return __builtin_clzl(word);
  }
};

// The key's own value as an unsigned 32-bit number (for integer keys).
struct IdentityHash {
  template <typename T>
  static unsigned hash(T key) {
    return static_cast<unsigned>(key);
  }
};

// The low 32 bits of a pointer's value.
struct PtrIdentityHash {
  static unsigned hash(const void* key) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(key));
  }
};

} // namespace Lib

#endif
