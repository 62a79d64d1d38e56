#ifndef TESTS_KERNEL_FORMULA_TEXT_TEST_SUPPORT_HPP
#define TESTS_KERNEL_FORMULA_TEXT_TEST_SUPPORT_HPP

// For tests of the formula printers: random formulas, a plain recursive
// reference printer to compare them with, and formulas nested far deeper
// than a recursive printer survives, with their expected text built level
// by level.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"

namespace FormulaTextTestSupport {

using Kernel::Formula;
using Kernel::Literal;
using TermTestSupport::TermList;

// How one printer writes the pieces of a formula.
struct Style {
  std::function<std::string(Literal*)> literal;
  // Indexed by connective: the infix texts of AND to XOR, the negation
  // prefix of NOT, the texts of FALSE and TRUE.
  std::vector<std::string> texts;
  // The head written before a quantifier's body.
  std::function<std::string(Formula*)> quantifier;
  // When set and it gives a text, that text stands for the NOT node over
  // the atom.
  std::function<bool(Literal*, std::string&)> negatedAtom;
};

// "! [X0,X1] : " and "? [X0,X1] : ".
inline std::string plainQuantifier(Formula* f) {
  std::string head = f->connective() == Kernel::FORALL ? "! [" : "? [";
  for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
    head += (v == f->vars() ? "X" : ",X") + std::to_string(v->head());
  }
  return head + "] : ";
}

inline std::vector<std::string> plainTexts(const char* falseText, const char* trueText) {
  return {"", " & ", " | ", " => ", " <=> ", " <~> ", "~", "", "", falseText, trueText};
}

// The formula as text, by recursion and concatenation: the form a printer
// of shallow formulas would take.
inline std::string reference(Formula* f, const Style& s, bool argument = false) {
  if (argument && Formula::needsParentheses(f)) {
    return "(" + reference(f, s) + ")";
  }
  switch (f->connective()) {
  case Kernel::LITERAL:
    return s.literal(f->literal());
  case Kernel::AND:
  case Kernel::OR: {
    std::string result;
    for (Kernel::FormulaList* l = f->args(); l; l = l->tail()) {
      result += (l == f->args() ? "" : s.texts[f->connective()]) + reference(l->head(), s, true);
    }
    return result;
  }
  case Kernel::IMP:
  case Kernel::IFF:
  case Kernel::XOR:
    return reference(f->left(), s, true) + s.texts[f->connective()] + reference(f->right(), s, true);
  case Kernel::NOT: {
    std::string text;
    if (f->uarg()->connective() == Kernel::LITERAL && s.negatedAtom &&
        s.negatedAtom(f->uarg()->literal(), text)) {
      return text;
    }
    return s.texts[Kernel::NOT] + reference(f->uarg(), s, true);
  }
  case Kernel::FORALL:
  case Kernel::EXISTS:
    return s.quantifier(f) + reference(f->qarg(), s, true);
  default:
    return s.texts[f->connective()];
  }
}

// A random formula of at most the given depth over atoms with variables
// X0 to X3, equalities and negative literals among them, with every
// connective, junctions of two to four arguments and quantifiers over one
// to three variables.
inline Formula* randomFormula(std::mt19937& rng, unsigned depth) {
  using namespace FormulaTestSupport;
  using TermTestSupport::app;
  using TermTestSupport::lit;
  using TermTestSupport::var;
  auto pick = [&rng](unsigned n) { return static_cast<unsigned>(rng() % n); };
  unsigned kind = pick(depth == 0 ? 3 : 11);
  switch (kind) {
  case 0: {
    TermList x = var(pick(4)), y = var(pick(4));
    Literal* atoms[] = {
        lit(true, "p"),
        lit(false, "q", {x, app("a")}),
        lit(true, "r", {app("f", {y})}),
        Literal::createEquality(true, x, app("f", {y})),
        Literal::createEquality(false, app("a"), x),
    };
    return atom(atoms[pick(5)]);
  }
  case 1:
  case 2:
    return constant(pick(2) == 0);
  case 3:
  case 4: {
    Kernel::FormulaList* args = nullptr;
    for (unsigned i = 2 + pick(3); i > 0; i--) {
      Kernel::FormulaList::push(randomFormula(rng, depth - 1), args);
    }
    return new Kernel::JunctionFormula(kind == 3 ? Kernel::AND : Kernel::OR, args);
  }
  case 5:
  case 6: {
    Kernel::Connective c = kind == 5 ? Kernel::IMP : pick(2) == 0 ? Kernel::IFF : Kernel::XOR;
    Formula* left = randomFormula(rng, depth - 1);
    return binary(c, left, randomFormula(rng, depth - 1));
  }
  case 7:
  case 8:
    return neg(randomFormula(rng, depth - 1));
  default: {
    Formula::VarList* vars = nullptr;
    for (unsigned i = 1 + pick(3); i > 0; i--) {
      Formula::VarList::push(static_cast<int>(pick(6)), vars);
    }
    return new Kernel::QuantifiedFormula(kind == 9 ? Kernel::FORALL : Kernel::EXISTS, vars,
                                         randomFormula(rng, depth - 1));
  }
  }
}

struct Deep {
  Formula* formula;
  std::string text;
};

// A chain of depth nodes around NOT(a = X0), each with one deep argument,
// cycling through NOT, FORALL, AND, IMP, EXISTS, OR, IFF, and its text
// under the style, put together from the pieces each level adds around
// the text of its argument.
inline Deep deepFormula(unsigned depth, const Style& s) {
  using namespace FormulaTestSupport;
  Formula* f = neg(atom(Literal::createEquality(true, TermTestSupport::app("a"), TermTestSupport::var(0))));
  std::string core = reference(f, s);
  Formula* p = atom("p");
  Formula* q = atom(TermTestSupport::lit(false, "q", {TermTestSupport::var(1)}));
  std::vector<std::string> before, after;
  for (unsigned i = 0; i < depth; i++) {
    bool parens = Formula::needsParentheses(f);
    std::string open = parens ? "(" : "", close = parens ? ")" : "";
    Formula* g;
    switch (i % 7) {
    case 0:
      g = neg(f);
      before.push_back(s.texts[Kernel::NOT] + open);
      after.push_back(close);
      break;
    case 1:
    case 4:
      g = i % 7 == 1 ? forall({static_cast<int>(i % 5)}, f) : exists({2, static_cast<int>(i % 3)}, f);
      before.push_back(s.quantifier(g) + open);
      after.push_back(close);
      break;
    case 2:
    case 5: {
      Kernel::Connective c = i % 7 == 2 ? Kernel::AND : Kernel::OR;
      g = junction(c, {p, f, q});
      before.push_back(reference(p, s, true) + s.texts[c] + open);
      after.push_back(close + s.texts[c] + reference(q, s, true));
      break;
    }
    default: {
      Kernel::Connective c = i % 7 == 3 ? Kernel::IMP : Kernel::IFF;
      g = binary(c, f, p);
      before.push_back(open);
      after.push_back(close + s.texts[c] + reference(p, s, true));
      break;
    }
    }
    f = g;
  }
  std::string text;
  for (size_t i = before.size(); i-- > 0;) {
    text += before[i];
  }
  text += core;
  for (const std::string& a : after) {
    text += a;
  }
  return {f, text};
}

} // namespace FormulaTextTestSupport

#endif
