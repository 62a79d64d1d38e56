#include "Kernel/TptpText.hpp"

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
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

std::string TptpText::formula(const Formula* f) {
  // Work items: a subformula to write (bracketed when it is an argument
  // that needs it), or a fixed piece of text.
  struct Item {
    const Formula* formula;
    const char* text;
    bool argument;
  };
  Lib::Stack<Item> todo(16);
  std::string out;
  todo.push({f, nullptr, false});
  while (todo.isNonEmpty()) {
    Item item = todo.pop();
    if (!item.formula) {
      out += item.text;
      continue;
    }
    Formula* g = const_cast<Formula*>(item.formula);
    if (item.argument && Formula::needsParentheses(g)) {
      out += '(';
      todo.push({nullptr, ")", false});
      todo.push({g, nullptr, false});
      continue;
    }
    switch (g->connective()) {
    case LITERAL:
      out += literal(g->literal());
      break;
    case AND:
    case OR: {
      // Pushed last argument first, so the first is written first.
      Lib::Stack<const Formula*> args(8);
      for (const FormulaList* l = g->args(); l; l = l->tail()) {
        args.push(l->head());
      }
      const char* separator = g->connective() == AND ? " & " : " | ";
      for (size_t i = args.size(); i-- > 0;) {
        todo.push({args[i], nullptr, true});
        if (i > 0) {
          todo.push({nullptr, separator, false});
        }
      }
      break;
    }
    case IMP:
    case IFF:
    case XOR: {
      const char* op = g->connective() == IMP ? " => " : g->connective() == IFF ? " <=> " : " <~> ";
      todo.push({g->right(), nullptr, true});
      todo.push({nullptr, op, false});
      todo.push({g->left(), nullptr, true});
      break;
    }
    case NOT:
      out += '~';
      todo.push({g->uarg(), nullptr, true});
      break;
    case FORALL:
    case EXISTS: {
      out += g->connective() == FORALL ? "! [" : "? [";
      for (const Formula::VarList* v = g->vars(); v; v = v->tail()) {
        if (v != g->vars()) {
          out += ',';
        }
        out += Term::variableToString(static_cast<unsigned>(v->head()));
      }
      out += "] : ";
      todo.push({g->qarg(), nullptr, true});
      break;
    }
    case FALSE:
      out += "$false";
      break;
    case TRUE:
      out += "$true";
      break;
    }
  }
  return out;
}

} // namespace Kernel
