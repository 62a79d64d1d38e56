// Colours a TPTP problem for an interpolant check: its conjectures (or
// negated conjectures) form the right part, every other unit the left
// part; given a seed, the right part also takes a random half of the other
// units (each with a bit of a Mersenne twister seeded with it, so the same
// on every machine). A symbol occurring in one part only takes that part's
// colour, one occurring in both stays transparent. Writes to the output
// folder:
//   coloured.p  the colour directives, then the left units in a left
//               formula, the right units in a right formula;
//   left.p      the left units as axioms (the interpolant is then added
//               as a conjecture);
//   right.p     the right units, conjectures negated, as axioms;
//   shared      the names of the transparent symbols, one a line.
// Exits 3 when a part is empty or a symbol's name needs quotes.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/TptpNames.hpp"
#include "Shell/TptpParser.hpp"
#include "Shell/TptpWriter.hpp"

using namespace Kernel;

namespace {

// (is a predicate, symbol number)
typedef std::pair<bool, unsigned> SymbolKey;

void addLiteral(std::set<SymbolKey>& out, Literal* l) {
  if (!l->isEquality()) {
    out.insert({true, l->functor()});
  }
  NonVariableIterator terms(l);
  while (terms.hasNext()) {
    out.insert({false, terms.next().term()->functor()});
  }
}

std::set<SymbolKey> symbolsOf(Unit* u) {
  std::set<SymbolKey> result;
  if (u->isClause()) {
    Clause* c = static_cast<Clause*>(u);
    for (unsigned i = 0; i < c->length(); i++) {
      addLiteral(result, (*c)[i]);
    }
    return result;
  }
  SubformulaIterator formulas(static_cast<FormulaUnit*>(u)->formula());
  while (formulas.hasNext()) {
    Formula* f = formulas.next();
    if (f->connective() == LITERAL) {
      addLiteral(result, static_cast<AtomicFormula*>(f)->literal());
    }
  }
  return result;
}

// The unit as one closed formula (a conjecture as read: negated).
std::string formulaText(Unit* u) {
  if (u->isClause()) {
    return Shell::TptpWriter::formulaToString(u->getFormula(nullptr));
  }
  return Shell::TptpWriter::formulaToString(static_cast<FormulaUnit*>(u)->formula()->universalClosure());
}

} // namespace

int main(int argc, char** argv) {
  unsigned long seed = 0;
  char* end = nullptr;
  if (argc == 4) {
    seed = std::strtoul(argv[3], &end, 10);
  }
  if ((argc != 3 && argc != 4) || (argc == 4 && (*argv[3] == 0 || *end != 0))) {
    std::cerr << "usage: interpolant_colour <problem> <output folder> [seed]" << std::endl;
    return 2;
  }
  const std::string folder = argv[2];
  const bool halves = argc == 4;
  std::mt19937 bits(static_cast<std::mt19937::result_type>(seed));
  Shell::TptpParser::UnitList* units;
  try {
    bool conjectureSeen = false;
    units = Shell::TptpParser::parseFile(argv[1], conjectureSeen);
  } catch (const Lib::Exception& exception) {
    exception.report(std::cerr);
    return 1;
  }
  std::map<SymbolKey, unsigned> sides;
  std::string left;
  std::string right;
  std::string leftAxioms;
  std::string rightAxioms;
  unsigned n = 0;
  for (Shell::TptpParser::UnitList* l = units; l; l = l->tail()) {
    Unit* u = l->head();
    bool isRight = u->inputType() == Unit::CONJECTURE || (halves && (bits() & 1) != 0);
    for (const SymbolKey& s : symbolsOf(u)) {
      sides[s] |= isRight ? COLOR_RIGHT : COLOR_LEFT;
    }
    std::string axiom = "fof(u" + std::to_string(n++) + ", axiom, " + formulaText(u) + ").\n";
    (isRight ? right : left) += Shell::TptpWriter::unitToString(u);
    (isRight ? rightAxioms : leftAxioms) += axiom;
  }
  if (left.empty() || right.empty()) {
    std::cerr << "the problem has no " << (left.empty() ? "left" : "right") << " part" << std::endl;
    return 3;
  }
  Signature* signature = Lib::globalContext.signature;
  std::string directives;
  std::string shared;
  for (const auto& entry : sides) {
    bool predicate = entry.first.first;
    unsigned number = entry.first.second;
    const std::string& name =
        predicate ? signature->predicateName(number) : signature->functionName(number);
    unsigned arity = predicate ? signature->predicateArity(number) : signature->functionArity(number);
    if (Shell::TptpNames::quoteIfNeeded(name) != name) {
      std::cerr << "symbol " << name << " needs quotes" << std::endl;
      return 3;
    }
    if (entry.second == COLOR_INVALID) {
      shared += name + "\n";
      continue;
    }
    directives += "talvoro(symbol, " + std::string(predicate ? "predicate" : "function") + ", " + name + ", " +
                  std::to_string(arity) + ", " + (entry.second == COLOR_LEFT ? "left" : "right") + ").\n";
  }
  std::ofstream(folder + "/coloured.p") << directives << "talvoro(left_formula).\n"
                                          << left << "talvoro(right_formula).\n"
                                          << right << "talvoro(end_formula).\n";
  std::ofstream(folder + "/left.p") << leftAxioms;
  std::ofstream(folder + "/right.p") << rightAxioms;
  std::ofstream(folder + "/shared") << shared;
  return 0;
}
