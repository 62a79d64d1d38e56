#ifndef SHELL_OPTION_DESCRIPTOR_HPP
#define SHELL_OPTION_DESCRIPTOR_HPP

#include <cstddef>
#include <cstdint>
#include <string>

#include "Lib/SortedNameTable.hpp"

namespace Shell {

class Options;

// One row of the option table: an option's names, how its value text is
// read and written, its default, and the field of Shell::Options it sets.
// Rows are compile-time constants.
struct OptionDescriptor {
  // How the value text is parsed and printed, and the type of the field.
  enum class Kind {
    BOOL,        // "on" / "off"; bool field
    INT,         // 32-bit decimal; int field
    UNSIGNED,    // 0 .. 2147483647; unsigned field
    UNSIGNED64,  // 0 .. 2147483647, kept in a uint64_t field
    FLOAT,       // float field
    TIME,        // deciseconds in an int field, see Options::parseTime
    STRING,      // the text unchanged; std::string field
    WORD,        // position in the word list, kept in an int field
    AGE_WEIGHT,  // the age:weight pair; no single field
    DECODE       // a strategy code applied at once; holds no value
  };

  // What an option checks or does beyond its kind.
  enum class Check {
    NONE,
    SELECTION,           // one of the accepted selection numbers
    NAMING,              // at most 32767
    POSITIVE,            // above 0
    SINE_TOLERANCE,      // 0 or at least 1, with a message of its own
    ON_NOT_IMPLEMENTED,  // the word "on" is refused with a message of its own
    INPUT_FILE,          // setting it derives problem_name
    NOT_SETTABLE         // no value is accepted by name
  };

  // A word list in byte order; the stored value is the word's position.
  struct WordList {
    template <size_t N>
    constexpr WordList(const char* const (&list)[N])
        : words(list), count(static_cast<int>(N)), table(list, static_cast<int>(N)) {}

    const char* const* words;
    int count;
    Lib::SortedNameTable table;
  };

  // The field of Shell::Options the option sets; the member that is valid
  // follows from the kind.
  union Field {
    constexpr Field(std::nullptr_t) : asInt(nullptr) {}
    constexpr Field(bool Options::*field) : asBool(field) {}
    constexpr Field(int Options::*field) : asInt(field) {}
    constexpr Field(unsigned Options::*field) : asUnsigned(field) {}
    constexpr Field(uint64_t Options::*field) : asUnsigned64(field) {}
    constexpr Field(float Options::*field) : asFloat(field) {}
    constexpr Field(std::string Options::*field) : asString(field) {}

    bool Options::*asBool;
    int Options::*asInt;
    unsigned Options::*asUnsigned;
    uint64_t Options::*asUnsigned64;
    float Options::*asFloat;
    std::string Options::*asString;
  };

  const char* name;
  // nullptr when the option has no short name.
  const char* shortName;
  Kind kind;
  // The words of a WORD option, nullptr otherwise.
  const WordList* words;
  // The default's value text, as Options::outputValue writes it; nullptr
  // for the option that holds no value.
  const char* defaultValue;
  Field field;
  Check check = Check::NONE;
  // The value is the name of a file the prover writes.
  bool writesFile = false;
};

} // namespace Shell

#endif
