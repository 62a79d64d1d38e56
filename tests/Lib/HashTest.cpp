/*
 * Checks the hash functions against fixed constants, and against each other where no constant is
 * at hand. The published FNV-1a values pin down fnvString and fnvBytes, and the later tests use
 * these two to state what scalars, pairs and machine words must hash to. The byte functions start
 * at the highest address, so an expected string spells the bytes in the reverse of memory order.
 * The tests share only the constant table and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ios>
#include <utility>

#include "Lib/Hash.hpp"

using namespace Lib;

namespace {

// Published 32-bit FNV-1a values.
struct KnownHash {
  const char* text;
  uint32_t hash;
};
const KnownHash KNOWN[] = {
    {"", 0x811c9dc5u},
    {"a", 0xe40c292cu},
    {"foobar", 0xbf9cf968u},
};

} // namespace

TEST(HashTest, FnvStringMatchesPublishedValues) {
  for (const KnownHash& k : KNOWN) {
    EXPECT_EQ(Hash::fnvString(k.text), k.hash) << '"' << k.text << '"';
  }
  // The empty text takes no step, so this is the FNV start value, 0x811c9dc5 in decimal.
  EXPECT_EQ(Hash::fnvString(""), 2166136261u);
}

TEST(HashTest, FnvStringSignExtendsHighBytes) {
  // One step of FNV-1a with the byte 0x80 entering as 0xFFFFFF80, then 'a'.
  uint32_t expected = (2166136261u ^ 0xFFFFFF80u) * 16777619u;
  expected = (expected ^ 'a') * 16777619u;
  EXPECT_EQ(Hash::fnvString("\x80" "a"), expected);
  // The unsigned byte would give a different value.
  unsigned char bytes[] = {'a', 0x80};
  // Walking down from the end meets 0x80 and then 'a', the same order as in the string, so only
  // the sign extension makes the results differ.
  EXPECT_NE(Hash::fnvString("\x80" "a"), Hash::fnvBytes(bytes, 2));
}

TEST(HashTest, FnvBytesWalksFromTheLastByteDown) {
  for (const KnownHash& k : KNOWN) {
    char reversed[16] = {};
    size_t n = std::strlen(k.text);
    for (size_t i = 0; i < n; i++) {
      // Storing "foobar" as "raboof" lets a walk from the last byte meet the letters in the
      // published order.
      reversed[i] = k.text[n - 1 - i];
    }
    EXPECT_EQ(Hash::fnvBytes(reversed, static_cast<int>(n)), k.hash) << '"' << k.text << '"';
  }
  unsigned char high[] = {0xff};
  EXPECT_EQ(Hash::fnvBytes(high, 1), (2166136261u ^ 0xffu) * 16777619u);
  EXPECT_EQ(Hash::fnvBytes(high, 0), 2166136261u);
  // A negative length behaves like zero: no step runs and the start value comes back.
  EXPECT_EQ(Hash::fnvBytes(high, -3), 2166136261u);
}

TEST(HashTest, FnvBytesContinuedChainsPieces) {
  const char whole[] = "raboof";
  // The last bytes are hashed first, so the tail's hash seeds the head's.
  uint32_t tail = Hash::fnvBytes(whole + 2, 4);
  // The tail "boof" is walked as f, o, o, b and the head "ra" then adds a, r, which together spell
  // "foobar" just as one pass over all six bytes does.
  EXPECT_EQ(Hash::fnvBytesContinued(whole, 2, tail), Hash::fnvBytes(whole, 6));
  EXPECT_EQ(Hash::fnvBytesContinued(whole, 0, 12345u), 12345u);
}

TEST(HashTest, ScalarsHashTheirLittleEndianBytes) {
  // 0x01020304 is stored as 04 03 02 01; walking down gives 01 02 03 04.
  int32_t word = 0x01020304;
  EXPECT_EQ(Hash::hash(word), Hash::fnvString("\x01\x02\x03\x04"));
  uint16_t half = 0x0102;
  EXPECT_EQ(Hash::hash(half), Hash::fnvString("\x01\x02"));
  // Widths matter: the same value as 8 bytes hashes differently.
  EXPECT_NE(Hash::hash(static_cast<int64_t>(word)), Hash::hash(word));

  int target = 0;
  int* pointer = &target;
  // The bytes of the pointer itself are hashed, not the int it points to.
  EXPECT_EQ(Hash::hash(pointer), Hash::fnvBytes(&pointer, static_cast<int>(sizeof(void*))));

  enum Colour { RED = 3 };
  Colour colour = RED;
  EXPECT_EQ(Hash::hash(colour), Hash::fnvBytes(&colour, static_cast<int>(sizeof(Colour))));
}

TEST(HashTest, PairsHashTheirComponentHashes) {
  std::pair<int, int> p(1, 2);
  uint32_t words[2] = {Hash::hash(1), Hash::hash(2)};
  // The 8 bytes are the two 4-byte component hashes. Their place in the array matters, which is
  // why swapping the pair changes the result.
  EXPECT_EQ(Hash::hash(p), Hash::fnvBytes(words, 8));
  EXPECT_NE(Hash::hash(p), Hash::hash(std::make_pair(2, 1)));
}

TEST(HashTest, IdentityHashes) {
  EXPECT_EQ(IdentityHash::hash(7u), 7u);
  EXPECT_EQ(IdentityHash::hash(-1), 0xFFFFFFFFu);
  const void* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(0x12345678u));
  EXPECT_EQ(PtrIdentityHash::hash(p), 0x12345678u);
}

TEST(HashTest, FnvWordContinuedEqualsTheWordsBytes) {
  // Leading zero bytes of every count, zero bytes inside, all ones, and
  // the shapes of argument words (small variables, aligned addresses).
  const uintptr_t all = ~uintptr_t(0);
  // The expected side reads the word's bytes from memory, so a shortcut for zero bytes must still
  // multiply once for each of them.
  const uintptr_t words[] = {0,
                             1,
                             0x80,
                             0xff,
                             0x100,
                             0x1d,
                             0x0102,
                             0x00ff00ff,
                             0x01000000,
                             0x80000000u,
                             0xffffffffu,
                             all,
                             all >> 8,
                             all << 8,
                             uintptr_t(1) << (8 * sizeof(uintptr_t) - 1),
                             reinterpret_cast<uintptr_t>(&all)};
  const unsigned starts[] = {2166136261u, 0u, 0xdeadbeefu};
  for (uintptr_t word : words) {
    for (unsigned start : starts) {
      EXPECT_EQ(Hash::fnvWordContinued(word, start),
                Hash::fnvBytesContinued(&word, static_cast<int>(sizeof(word)), start))
          << std::hex << word << ' ' << start;
    }
  }
  // Every single byte value at every position.
  for (unsigned position = 0; position < sizeof(uintptr_t); position++) {
    for (unsigned value = 0; value < 256; value++) {
      uintptr_t word = static_cast<uintptr_t>(value) << (8 * position);
      // ASSERT stops at the first mismatch, since a broken step could otherwise report up to 256
      // failures for each byte position.
      ASSERT_EQ(Hash::fnvWordContinued(word, 12345u),
                Hash::fnvBytesContinued(&word, static_cast<int>(sizeof(word)), 12345u))
          << std::hex << word;
    }
  }
}
