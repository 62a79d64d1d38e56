#include "Kernel/TptpText.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaWriter.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/TptpNames.hpp"

namespace Kernel {

namespace {

// Numerals are stored as their decimal text, which TPTP reads as the same
// number (a negative one included); every other name goes through the
// quoting rules.
std::string symbolText(const Signature::Symbol* symbol) {
  if (symbol->interpreted() && symbol->arity() == 0) {
    return symbol->name();
  }
  return Shell::TptpNames::symbol(symbol->name());
}

} // namespace

std::string TptpText::functionName(unsigned function) {
  return symbolText(Lib::globalContext.signature->getFunction(function));
}

std::string TptpText::predicateName(unsigned predicate) {
  return symbolText(Lib::globalContext.signature->getPredicate(predicate));
}

std::string TptpText::term(TermList t) {
  if (t.isVar()) {
    return Term::variableToString(t);
  }
  std::string out = functionName(t.term()->functor());
  t.term()->appendArguments(out, &TptpText::functionName);
  return out;
}

std::string TptpText::literal(const Literal* l) {
  if (l->isEquality()) {
    return term(*l->nthArgument(0)) + (l->polarity() ? " = " : " != ") + term(*l->nthArgument(1));
  }
  std::string out = l->polarity() ? "" : "~";
  out += predicateName(l->functor());
  l->appendArguments(out, &TptpText::functionName);
  return out;
}

std::string TptpText::clauseLiterals(const Clause* c) {
  if (c->length() == 0) {
    return "$false";
  }
  std::string out = literal((*c)[0]);
  for (unsigned i = 1; i < c->length(); i++) {
    out += " | ";
    out += literal((*c)[i]);
  }
  return out;
}

namespace {

// TPTP formula text: the writer's own layout, atoms as TptpText::literal
// writes them, "$false" and "$true" for the constants.
class TptpFormulaWriter : public FormulaWriter {
protected:
  void writeLiteral(std::string& out, const Literal* l) const override { out += TptpText::literal(l); }
  const char* constant(Connective c) const override { return c == FALSE ? "$false" : "$true"; }
};

} // namespace

std::string TptpText::formula(const Formula* f) {
  std::string out;
  TptpFormulaWriter().write(out, f);
  return out;
}

} // namespace Kernel
