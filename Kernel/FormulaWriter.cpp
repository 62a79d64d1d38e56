#include "Kernel/FormulaWriter.hpp"

#include "Kernel/Formula.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

namespace {

// One work item: a subformula to write (in parentheses when it is an
// argument that needs them), or, with formula null, a fixed text.
struct Item {
  const Formula* formula;
  const char* text;
  bool argument;
};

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
  todo.push({root, nullptr, rootIsArgument});
  while (todo.isNonEmpty()) {
    Item item = todo.pop();
    if (!item.formula) {
      out += item.text;
      continue;
    }
    // needsParentheses only reads the connective.
    Formula* f = const_cast<Formula*>(item.formula);
    if (item.argument && Formula::needsParentheses(f)) {
      out += '(';
      todo.push({nullptr, ")", false});
      todo.push({f, nullptr, false});
      continue;
    }
    Connective c = f->connective();
    switch (c) {
    case LITERAL:
      writeLiteral(out, f->literal());
      break;
    case AND:
    case OR: {
      // Pushed first to last, then that stretch of the stack is reversed,
      // so that the first argument comes out first.
      size_t base = todo.size();
      const char* text = infix(c);
      for (const FormulaList* l = f->args(); l; l = l->tail()) {
        if (l != f->args()) {
          todo.push({nullptr, text, false});
        }
        todo.push({l->head(), nullptr, true});
      }
      for (size_t i = base, j = todo.size() - 1; i < j; i++, j--) {
        Item swap = todo[i];
        todo[i] = todo[j];
        todo[j] = swap;
      }
      break;
    }
    case IMP:
    case IFF:
    case XOR:
      todo.push({f->right(), nullptr, true});
      todo.push({nullptr, infix(c), false});
      todo.push({f->left(), nullptr, true});
      break;
    case NOT:
      if (f->uarg()->connective() == LITERAL && writeNegatedAtom(out, f->uarg()->literal())) {
        break;
      }
      out += negation();
      todo.push({f->uarg(), nullptr, true});
      break;
    case FORALL:
    case EXISTS:
      writeQuantifier(out, f);
      todo.push({f->qarg(), nullptr, true});
      break;
    case FALSE:
    case TRUE:
      out += constant(c);
      break;
    }
  }
}

} // namespace Kernel
