#ifndef KERNEL_TPTP_TEXT_HPP
#define KERNEL_TPTP_TEXT_HPP

#include <string>

#include "Kernel/TermList.hpp"

namespace Kernel {

class Clause;
class Formula;
class Literal;

// Terms, literals, clauses and formulas as TPTP text, for the outputs that
// an outside TPTP reader takes in. The layout is that of the kernel's own
// texts (toString of terms, literals and formulas, literalsToString of
// clauses), with two changes that make the text TPTP: symbol names go out
// in the form TPTP reads back as the same symbol (Shell::TptpNames), and
// the formula constants are "$true" and "$false".
//
// Every routine walks its argument with an explicit stack.
class TptpText {
public:
  static std::string functionName(unsigned function);
  static std::string predicateName(unsigned predicate);
  static std::string term(TermList t);
  static std::string literal(const Literal* l);
  // The literals joined by " | ", "$false" for the empty clause.
  static std::string clauseLiterals(const Clause* c);
  static std::string formula(const Formula* f);
};

} // namespace Kernel

#endif
