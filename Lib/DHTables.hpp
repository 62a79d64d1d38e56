#ifndef LIB_DH_TABLES_HPP
#define LIB_DH_TABLES_HPP

#include <cstdint>

namespace Lib {

// Capacities and expansion thresholds of the double-hashing tables
// (DHMap, DHMultiset). Capacity k (k >= 1) is the largest prime below
// 2^(k+2), so every non-zero probe step visits every cell; threshold k is
// the capacity * 0.7 rounded down. Index 0 is the empty table, which a new
// table leaves at once.
//
// Where 128-bit products exist, reduce takes the remainder by capacity k
// with two multiplications by INVERSES[k] = floor((2^64 - 1) / capacity) + 1:
// for a 32-bit n, the low 64 bits of INVERSES[k] * n are the fraction
// n / capacity in units of 2^-64, and that fraction times the capacity,
// rounded down, is the remainder exactly. Elsewhere it divides.
class DHTables {
public:
  static constexpr unsigned MAX_CAPACITY_INDEX = 29;

  static constexpr unsigned CAPACITIES[MAX_CAPACITY_INDEX + 1] = {
      0,         7,         13,        31,         61,         127,
      251,       509,       1021,      2039,       4093,       8191,
      16381,     32749,     65521,     131071,     262139,     524287,
      1048573,   2097143,   4194301,   8388593,    16777213,   33554393,
      67108859,  134217689, 268435399, 536870909,  1073741789, 2147483647};

  static constexpr unsigned THRESHOLDS[MAX_CAPACITY_INDEX + 1] = {
      0,        4,        9,         21,        42,        88,
      175,      356,      714,       1427,      2865,      5733,
      11466,    22924,    45864,     91749,     183497,    367000,
      734001,   1468000,  2936010,   5872015,   11744049,  23488075,
      46976201, 93952382, 187904779, 375809636, 751619252, 1503238552};

  static constexpr uint64_t INVERSES[MAX_CAPACITY_INDEX + 1] = {
      UINT64_C(0), UINT64_C(2635249153387078803), UINT64_C(1418980313362273202),
      UINT64_C(595056260442243601), UINT64_C(302405640552615601), UINT64_C(145249953336295683),
      UINT64_C(73493004277727298), UINT64_C(36241147492553147), UINT64_C(18067330140753724),
      UINT64_C(9046956387302380), UINT64_C(4506900579943697), UINT64_C(2252074725150721),
      UINT64_C(1126106103028482), UINT64_C(563276560313584), UINT64_C(281539415969072),
      UINT64_C(140738562105345), UINT64_C(70370086380545), UINT64_C(35184439197825),
      UINT64_C(17592236376209), UINT64_C(8796130771107), UINT64_C(4398049656835),
      UINT64_C(2199027187720), UINT64_C(1099511824385), UINT64_C(549756452865),
      UINT64_C(274877927425), UINT64_C(137438993409), UINT64_C(68719491329),
      UINT64_C(34359738561), UINT64_C(17179869745), UINT64_C(8589934597)};

  // n mod CAPACITIES[k], for k >= 1.
  static unsigned reduce(unsigned n, unsigned k) {
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    uint64_t fraction = INVERSES[k] * n;
    return static_cast<unsigned>((static_cast<Wide>(fraction) * CAPACITIES[k]) >> 64);
#else
    return n % CAPACITIES[k];
#endif
  }
};

} // namespace Lib

#endif
