#include "Kernel/FormulaWriter.hpp"

#include "Kernel/Formula.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

namespace {

// One work item: a subformula to write (in parentheses when it is an
// argument that needs them); or, with formula null, a fixed text, followed
// when rest is not null by the junction arguments rest holds, each after
// that text. A junction's arguments wait as one item, so the stack follows
// the formula's depth, not its width.
struct Item {
  const Formula* formula;
  const char* text;
  bool argument;
  const FormulaList* rest;
};

// The first of the junction arguments `arguments` comes out next, the
// others after it, each after `separator`.
void pushArguments(Lib::Stack<Item>& todo, const FormulaList* arguments, const char* separator) {
  if (arguments->tail()) {
    todo.push({nullptr, separator, false, arguments->tail()});
  }
  todo.push({arguments->head(), nullptr, true, nullptr});
}

} // namespace

const char* FormulaWriter::infix(Connective c) const {
  static const char* const texts[] = {" & ", " | ", " => ", " <=> ", " <~> "};
  return texts[c - AND];
}

const char* FormulaWriter::negation() const { return "~"; }

void FormulaWriter::writeQuantifier(std::string& out, const Formula* f) const {
  out += f->connective() == FORALL ? "! [" : "? [";
  for (const Formula::VarList* v = f->vars(); v; v = v->tail()) {
    if (v != f->vars()) {
      out += ',';
    }
    out += Term::variableToString(static_cast<unsigned>(v->head()));
  }
  out += "] : ";
}

bool FormulaWriter::writeNegatedAtom(std::string&, const Literal*) const { return false; }

void FormulaWriter::write(std::string& out, const Formula* f) const { walk(out, f, false); }

void FormulaWriter::writeArgument(std::string& out, const Formula* f) const { walk(out, f, true); }

void FormulaWriter::walk(std::string& out, const Formula* root, bool rootIsArgument) const {
  Lib::Stack<Item> todo(16);
  todo.push({root, nullptr, rootIsArgument, nullptr});
  while (todo.isNonEmpty()) {
    Item item = todo.pop();
    if (!item.formula) {
      out += item.text;
      if (item.rest) {
        pushArguments(todo, item.rest, item.text);
      }
      continue;
    }
    // needsParentheses only reads the connective.
    Formula* f = const_cast<Formula*>(item.formula);
    if (item.argument && Formula::needsParentheses(f)) {
      out += '(';
      todo.push({nullptr, ")", false, nullptr});
      todo.push({f, nullptr, false, nullptr});
      continue;
    }
    Connective c = f->connective();
    switch (c) {
    case LITERAL:
      writeLiteral(out, f->literal());
      break;
    case AND:
    case OR:
      if (f->args()) {
        pushArguments(todo, f->args(), infix(c));
      }
      break;
    case IMP:
    case IFF:
    case XOR:
      todo.push({f->right(), nullptr, true, nullptr});
      todo.push({nullptr, infix(c), false, nullptr});
      todo.push({f->left(), nullptr, true, nullptr});
      break;
    case NOT:
      if (f->uarg()->connective() == LITERAL && writeNegatedAtom(out, f->uarg()->literal())) {
        break;
      }
      out += negation();
      todo.push({f->uarg(), nullptr, true, nullptr});
      break;
    case FORALL:
    case EXISTS:
      writeQuantifier(out, f);
      todo.push({f->qarg(), nullptr, true, nullptr});
      break;
    case FALSE:
    case TRUE:
      out += constant(c);
      break;
    }
  }
}

} // namespace Kernel
