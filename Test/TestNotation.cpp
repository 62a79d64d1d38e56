#include "Test/TestNotation.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Int.hpp"

namespace Test {

using Kernel::TermList;

// A term's own text is already in the notation: its symbol's name, the
// arguments in parentheses joined by "," without blanks, variables X<n> and
// S<n> (Term::toString walks the arguments with an explicit stack).
std::string termTestString(const TermList& t) {
  return t.isVar() ? Kernel::Term::variableToString(t) : t.term()->toString();
}

std::string argumentsTestString(const TermList* args) {
  if (args->isEmpty()) {
    return "";
  }
  std::string out = "(";
  for (const TermList* position = args; position->isNonEmpty(); position = position->next()) {
    if (position != args) {
      out += ',';
    }
    out += termTestString(*position);
  }
  return out + ")";
}

std::string literalTestString(const Kernel::Literal* lit) {
  std::string out = lit->polarity() ? "" : "~";
  out += lit->isEquality() ? std::string("e") : Lib::globalContext.signature->predicateName(lit->functor());
  return out + argumentsTestString(lit->args());
}

std::string clauseTestString(const Kernel::Clause* cl) {
  std::string out = "c(" + Lib::Int::decimalText(cl->number()) + ",[";
  for (unsigned i = 0; i < cl->length(); i++) {
    if (i > 0) {
      out += ',';
    }
    out += literalTestString((*cl)[i]);
  }
  return out + "])";
}

} // namespace Test
