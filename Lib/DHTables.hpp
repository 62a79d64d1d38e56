#ifndef LIB_DH_TABLES_HPP
#define LIB_DH_TABLES_HPP

namespace Lib {

// Capacities and expansion thresholds of the double-hashing tables
// (DHMap, DHMultiset). Capacity k (k >= 1) is the largest prime below
// 2^(k+2), so every non-zero probe step visits every cell; threshold k is
// the capacity * 0.7 rounded down. Index 0 is the empty table, which a new
// table leaves at once.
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
};

} // namespace Lib

#endif
