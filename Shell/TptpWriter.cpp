/*
 * Turns units, clauses, formulas and terms into TPTP text. A unit becomes the text of its literals
 * or of its formula, which is then wrapped with a kind, a name and a role. Formulas and terms are
 * walked with explicit stacks instead of recursion, and what must come out last is pushed first.
 * The formula walk hands literals to the literal writer, which passes compound arguments on to the
 * term walk. Symbol names are looked up in the signature of the global context, so that has to be
 * set before terms are written.
 */
#include "Shell/TptpWriter.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Stack.hpp"
#include "Shell/TokenParser.hpp"
#include "Shell/TptpNames.hpp"

namespace Shell {

using namespace Kernel;

namespace {

// The connective's numeric value is the index, so the order of the table must match the order of
// the enum. A value past the end gives "formula" instead of a read outside the array.
const char* connectiveText(Connective c) {
  static const char* const TEXTS[] = {"", " & ", " | ", " => ", " <=> ", " <~> ", "~", "!", "?", "$false", "$true"};
  unsigned index = static_cast<unsigned>(c);
  return index < sizeof(TEXTS) / sizeof(TEXTS[0]) ? TEXTS[index] : "formula";
}

// Numerals are written as the digits they stand for; other names as TPTP
// reads them back.
std::string symbolText(const Signature::Symbol* symbol) {
  return TptpNames::symbolText(symbol->name(), symbol->interpreted() && symbol->arity() == 0);
}

// One step of the writer's walk: a formula to write, or (f null) a text.
struct Step {
  Formula* f;
  const char* text;
};

// Each popped step is either text to append or a formula to expand. For p => q the opening bracket
// is written at once, then ")", q, " => " and p are pushed, so they pop as "p => q)".
void writeFormula(std::string& out, Formula* root) {
  Lib::Stack<Step> steps(16);
  steps.push({root, nullptr});
  while (steps.isNonEmpty()) {
    Step step = steps.pop();
    if (!step.f) {
      out += step.text;
      continue;
    }
    Formula* f = step.f;
    Connective c = f->connective();
    const char* text = connectiveText(c);
    switch (c) {
    case LITERAL:
      out += TptpWriter::literalToString(f->literal());
      break;
    case AND:
    case OR: {
      out += '(';
      steps.push({nullptr, ")"});
      // The reversal starts above the closing bracket, which must stay below the arguments along
      // with the outer steps. For a & b & c the reversed part holds a, &, b, &, c.
      size_t base = steps.size();
      for (FormulaList* args = f->args(); args; args = args->tail()) {
        if (args != f->args()) {
          steps.push({nullptr, text});
        }
        steps.push({args->head(), nullptr});
      }
      // The arguments were pushed first to last: reverse them so that the
      // first comes out first.
      for (size_t i = base, j = steps.size() - 1; i < j; i++, j--) {
        Step swap = steps[i];
        steps[i] = steps[j];
        steps[j] = swap;
      }
      break;
    }
    case IMP:
    case IFF:
    case XOR:
      out += '(';
      steps.push({nullptr, ")"});
      steps.push({f->right(), nullptr});
      steps.push({nullptr, text});
      steps.push({f->left(), nullptr});
      break;
    case NOT:
      out += "(~";
      steps.push({nullptr, ")"});
      steps.push({f->uarg(), nullptr});
      break;
    case FORALL:
    case EXISTS:
      out += '(';
      out += text;
      out += '[';
      for (Formula::VarList* vars = f->vars(); vars; vars = vars->tail()) {
        if (vars != f->vars()) {
          out += ',';
        }
        out += 'X';
        out += std::to_string(vars->head());
      }
      // The body gets a bracket of its own inside the outer one, hence the two closing brackets
      // pushed next: p under ! with variable 0 gives "(![X0] : (p) )".
      out += "] : (";
      steps.push({nullptr, ") )"});
      steps.push({f->qarg(), nullptr});
      break;
    case FALSE:
    case TRUE:
      out += text;
      break;
    default:
      out += "formula";
      break;
    }
  }
}

void appendTermList(std::string& out, TermList t) {
  if (t.isVar()) {
    out += Term::variableToString(t);
  } else {
    TptpWriter::appendTerm(out, t.term());
  }
}

// A conjecture clause is already negated, and the parser does not negate a negated_conjecture
// again. A conjecture formula has its negation undone by unitToString, and the parser puts it
// back.
const char* roleOf(Unit* u) {
  switch (u->inputType()) {
  case Unit::HYPOTHESIS:
    return "hypothesis";
  case Unit::CONJECTURE:
    return u->kind() == Unit::CLAUSE ? "negated_conjecture" : "conjecture";
  default:
    return "axiom";
  }
}

} // namespace

void TptpWriter::appendTerm(std::string& out, const Term* t) {
  const Signature* signature = Lib::globalContext.signature;
  out += symbolText(signature->getFunction(t->functor()));
  if (t->arity() == 0) {
    return;
  }
  // An argument position, or null for the ")" that ends a list.
  Lib::Stack<const TermList*> positions(16);
  out += '(';
  positions.push(nullptr);
  positions.push(t->args());
  // True only just after an opening bracket, where no comma is due. One flag serves all depths,
  // because a finished inner list is itself an argument already written in the outer one.
  bool first = true;
  while (positions.isNonEmpty()) {
    const TermList* position = positions.pop();
    if (!position) {
      out += ')';
      first = false;
      continue;
    }
    if (position->isEmpty()) {
      continue;
    }
    if (!first) {
      out += ',';
    }
    first = false;
    // The next sibling goes below the nested list, so in f(g(a),b) the inner a and its bracket are
    // written before b is reached.
    positions.push(position->next());
    if (position->isVar()) {
      out += Term::variableToString(*position);
      continue;
    }
    const Term* s = position->term();
    out += symbolText(signature->getFunction(s->functor()));
    if (s->arity() != 0) {
      out += '(';
      first = true;
      positions.push(nullptr);
      positions.push(s->args());
    }
  }
}

std::string TptpWriter::literalToString(const Literal* l) {
  std::string out;
  if (l->isEquality()) {
    appendTermList(out, *l->nthArgument(0));
    out += l->polarity() ? " = " : " != ";
    appendTermList(out, *l->nthArgument(1));
    return out;
  }
  if (!l->polarity()) {
    out += '~';
  }
  // A literal's arguments are written as those of a term would be; only
  // its own symbol is a predicate.
  const Signature* signature = Lib::globalContext.signature;
  out += symbolText(signature->getPredicate(l->functor()));
  if (l->arity() != 0) {
    out += '(';
    for (const TermList* position = l->args(); position->isNonEmpty(); position = position->next()) {
      if (position != l->args()) {
        out += ',';
      }
      appendTermList(out, *position);
    }
    out += ')';
  }
  return out;
}

std::string TptpWriter::literalsToString(const Clause* c) {
  std::string out;
  for (unsigned i = 0; i < c->length(); i++) {
    if (i > 0) {
      out += " | ";
    }
    out += literalToString((*c)[i]);
  }
  return out;
}

std::string TptpWriter::formulaToString(Formula* f) {
  std::string out;
  writeFormula(out, f);
  return out;
}

std::string TptpWriter::unitToString(Unit* u) {
  std::string text;
  const char* kind;
  if (u->kind() == Unit::CLAUSE) {
    kind = "cnf";
    Clause* clause = static_cast<Clause*>(u);
    text = literalsToString(clause);
    BDDManager* bdd = BDDManager::instance();
    // A false propositional part adds nothing to a disjunction, so it counts as absent. A clause
    // with neither literals nor such a part is the empty clause and is written as $false.
    bool hasProp = clause->prop() && !bdd->isFalse(clause->prop());
    if (clause->length() == 0 && !hasProp) {
      text = "$false";
    }
    if (hasProp) {
      text += (clause->length() ? " | " : "") + bdd->toTPTPString(clause->prop());
    }
  } else {
    kind = "fof";
    Formula* f = static_cast<FormulaUnit*>(u)->formula();
    if (u->inputType() == Unit::CONJECTURE) {
      // The stored formula is the negated conjecture: undo the negation.
      Formula* closure = f->universalClosure();
      // A stored ~(p => q) is written as (p => q). A formula that is not a negation gets one
      // added, which cancels logically against the one the parser adds.
      if (closure->connective() == NOT) {
        text = formulaToString(closure->uarg());
      } else {
        NegatedFormula negation(closure);
        text = formulaToString(&negation);
      }
      // A closure other than f is a temporary quantifier node, so its variable list and the node
      // are freed once the text exists. The formula beneath it still belongs to the unit and must
      // stay.
      if (closure != f) {
        Formula::VarList::destroy(closure->vars());
        closure->destroyNode();
      }
    } else {
      text = formulaToString(f);
    }
  }
  std::string name;
  if (TokenParser::findAxiomName(u, name)) {
    name = TptpNames::quoteIfNeeded(name);
  } else {
    name = "u" + std::to_string(u->number());
  }
  return std::string(kind) + "(" + name + "," + roleOf(u) + ",\n    " + text + ").\n";
}

} // namespace Shell
