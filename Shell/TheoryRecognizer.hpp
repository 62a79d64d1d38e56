#ifndef SHELL_THEORY_RECOGNIZER_HPP
#define SHELL_THEORY_RECOGNIZER_HPP

#include <cstdint>

#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace Kernel {
class Clause;
class Formula;
class Literal;
class TermList;
} // namespace Kernel

namespace Shell {

class Property;

// Looks through a problem's units for axioms of well-known shapes
// (commutativity, associativity, identities, inverses, distributivity,
// lattice and Boolean-algebra laws, combinators, detachment, extensionality,
// inclusion and two relational field axioms) and, for some shapes, sets a
// bit in the flag word of the property. Neither the units nor the property
// are owned; the recogniser keeps no state between calls.
//
// Each shape is a program for a backtracking matcher that walks the unit
// and binds symbol, variable and literal slots: a slot recurring in a shape
// must meet the same symbol or variable again, while two different slots
// may meet the same one. Equations match in either orientation,
// equivalences with their sides in either order, and clause literals in any
// order, through choice points of the matcher.
class TheoryRecognizer {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  TheoryRecognizer(UnitList* units, Property* property) : _units(units), _property(property) {}

  // Tries every unit; the number of units that matched a shape.
  int search();

  bool checkUnit(Kernel::Unit* unit);
  // By length: 1 the literal, 2 inclusion, 3 relational inverse, the two
  // detachments and extensionality, 4 relational distributivity.
  bool checkClause(Kernel::Clause* clause);
  // After the leading universal quantifiers: a literal, else the
  // extensionality and inclusion formulas.
  bool checkFormula(Kernel::Formula* formula);
  // A positive literal against the equational shapes; a negative literal
  // never matches.
  bool checkLiteral(Kernel::Literal* literal);

  // One position in the unit being matched.
  struct Item {
    enum Kind : uint8_t { FORMULA, LITERAL, ARGUMENT, CLAUSE };
    Kind kind;
    const void* at;
  };

  // Runs the shape program over root; on success ORs flags into the
  // property's flag word.
  bool match(Item root, const unsigned char* program, unsigned flags);

private:
  UnitList* _units;
  Property* _property;
};

} // namespace Shell

#endif
