#ifndef SHELL_TPTP_WRITER_HPP
#define SHELL_TPTP_WRITER_HPP

#include <string>

namespace Kernel {
class Clause;
class Formula;
class Literal;
class Term;
class Unit;
} // namespace Kernel

namespace Shell {

// Units and formulas as TPTP text that the TPTP parser reads back as the
// same unit up to the names of variables (X and the variable number).
// Every compound subformula is written in its own brackets; symbol and
// unit names are quoted where TPTP needs it (TptpNames), numerals are
// written as they are. Deep formulas and terms cost no stack.
class TptpWriter {
public:
  static std::string formulaToString(Kernel::Formula* f);
  // kind "(" name "," role ",\n    " text ").\n"; a conjecture formula is
  // written with its outer negation undone.
  static std::string unitToString(Kernel::Unit* u);
  // A literal in the layout of Kernel::Literal::toString, names quoted.
  static std::string literalToString(const Kernel::Literal* l);
  // The literals of a clause, names quoted, joined by " | " (empty for a
  // clause without literals).
  static std::string literalsToString(const Kernel::Clause* c);
  // The symbol names of a term, quoted where needed.
  static void appendTerm(std::string& out, const Kernel::Term* t);
};

} // namespace Shell

#endif
