#ifndef TEST_TEST_NOTATION_HPP
#define TEST_TEST_NOTATION_HPP

#include <string>

namespace Kernel {
class Clause;
class Literal;
class Term;
class TermList;
}

namespace Test {

// The compact notation of terms, literals and clauses used by tests: no
// blanks; variables X<n> (ordinary) and S<n> (special); a term is its
// symbol's name, with "(" arguments joined by "," ")" when it has any; a
// literal has "~" in front when negative and the name "e" for equality; a
// clause is c(<number>,[<literals joined by ",">]).

// "(" + the arguments of a non-empty argument list + ")", or "" for an
// empty one; `args` is the list's first position (Term::args()).
std::string argumentsTestString(const Kernel::TermList* args);
std::string termTestString(const Kernel::TermList& t);
std::string literalTestString(const Kernel::Literal* lit);
std::string clauseTestString(const Kernel::Clause* cl);

} // namespace Test

#endif
