#include "Shell/OptionTable.hpp"

#include "Lib/SortedNameTable.hpp"

namespace Shell {

namespace {

constexpr int OPTION_COUNT = Options::OPTION_COUNT;

// strcmp, usable at compile time: bytes compared as unsigned.
constexpr int compareNames(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

constexpr bool strictlySorted(const char* const* names, int count) {
  for (int i = 1; i < count; i++) {
    if (compareNames(names[i - 1], names[i]) >= 0) {
      return false;
    }
  }
  return true;
}

constexpr int countShortNames() {
  int count = 0;
  for (const OptionDescriptor& row : OptionTable::ROWS) {
    if (row.shortName) {
      count++;
    }
  }
  return count;
}

constexpr int SHORT_NAME_COUNT = countShortNames();

struct LongNames {
  const char* names[OPTION_COUNT];
};

struct ShortNames {
  const char* names[SHORT_NAME_COUNT];
  // The option index of each short name.
  int options[SHORT_NAME_COUNT];
};

constexpr LongNames collectLongNames() {
  LongNames result{};
  for (int i = 0; i < OPTION_COUNT; i++) {
    result.names[i] = OptionTable::ROWS[i].name;
  }
  return result;
}

// The short names sorted by insertion, each with its option index.
constexpr ShortNames sortShortNames() {
  ShortNames result{};
  int count = 0;
  for (int option = 0; option < OPTION_COUNT; option++) {
    const char* name = OptionTable::ROWS[option].shortName;
    if (!name) {
      continue;
    }
    int position = count++;
    while (position > 0 && compareNames(result.names[position - 1], name) > 0) {
      result.names[position] = result.names[position - 1];
      result.options[position] = result.options[position - 1];
      position--;
    }
    result.names[position] = name;
    result.options[position] = option;
  }
  return result;
}

// Every word option has a sorted word list and every option but `decode`
// a default; no other option has words.
constexpr bool rowsConsistent() {
  for (const OptionDescriptor& row : OptionTable::ROWS) {
    // A word option without a list fails to compile here, as its null
    // pointer is dereferenced.
    if (row.kind == OptionDescriptor::Kind::WORD) {
      if (!strictlySorted(row.words->words, row.words->count)) {
        return false;
      }
    } else if (row.words) {
      return false;
    }
    if ((row.kind == OptionDescriptor::Kind::DECODE) != (row.defaultValue == nullptr)) {
      return false;
    }
  }
  return true;
}

constexpr LongNames LONG_NAMES = collectLongNames();
constexpr ShortNames SHORT_NAMES = sortShortNames();

static_assert(strictlySorted(LONG_NAMES.names, OPTION_COUNT),
              "long option names must be unique and in byte order");
static_assert(strictlySorted(SHORT_NAMES.names, SHORT_NAME_COUNT), "short option names must be unique");
static_assert(SHORT_NAME_COUNT == 51, "51 options have a short name");
static_assert(rowsConsistent(), "word lists must be sorted and defaults present");

constexpr Lib::SortedNameTable LONG_NAME_TABLE(LONG_NAMES.names, OPTION_COUNT);
constexpr Lib::SortedNameTable SHORT_NAME_TABLE(SHORT_NAMES.names, SHORT_NAME_COUNT);

} // namespace

int OptionTable::findLongName(const char* name) { return LONG_NAME_TABLE.find(name); }

int OptionTable::findShortName(const char* name) {
  int position = SHORT_NAME_TABLE.find(name);
  return position < 0 ? -1 : SHORT_NAMES.options[position];
}

int OptionTable::shortNameCount() { return SHORT_NAME_COUNT; }

int OptionTable::optionOfShortName(int position) { return SHORT_NAMES.options[position]; }

} // namespace Shell
