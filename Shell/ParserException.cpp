/*
 * Composes the located message once at construction, so report() needs the stored text alone and
 * no token.
 */
#include "Shell/ParserException.hpp"

namespace Shell {

ParserException::ParserException(const std::string& message, const Token& token)
    : Lib::Exception(message + " in line " + std::to_string(token.line) + " at " + token.text) {}

void ParserException::report(std::ostream& out) const { out << "Parser exception: " << _message << '\n'; }

} // namespace Shell
