/*
 * Makes one pass over a problem's units, adding up counts and setting flags, and derives a
 * category from the totals. scan hands clauses to scanClause and formulas to scanFormula; both
 * pass their literals to scanAtom, which has the arguments walked. They all add to the same member
 * counters, so computeCategory has to run after the last unit. The text and SQL methods only read
 * what a scan left behind.
 */
#include "Shell/Property.hpp"

#include "Kernel/ArgumentWalk.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/Term.hpp"
#include "Shell/AtomPolarityWalk.hpp"
#include "Shell/FunctionDefinitionEliminator.hpp"

namespace Shell {

using namespace Kernel;

// The category -1 is not a named one, so categoryName gives UNKNOWN until a scan has set it.
Property::Property()
    : goalClauseCount(0),
      axiomClauseCount(0),
      positiveEqualityAtomCount(0),
      equalityAtomCount(0),
      atomCount(0),
      goalFormulaCount(0),
      axiomFormulaCount(0),
      subformulaCount(0),
      termCount(0),
      unitGoalCount(0),
      unitAxiomCount(0),
      hornGoalCount(0),
      hornAxiomCount(0),
      equationalClauseCount(0),
      pureEquationalClauseCount(0),
      groundUnitAxiomCount(0),
      positiveAxiomCount(0),
      groundPositiveAxiomCount(0),
      groundGoalCount(0),
      maxFunctionArity(0),
      maxPredicateArity(0),
      clauseVariableCount(0),
      variableCount(0),
      maxClauseVariables(0),
      flags(0),
      category(-1) {}

void Property::scan(Lib::List<Unit*>* units) {
  for (Lib::List<Unit*>* cell = units; cell; cell = cell->tail()) {
    Unit* u = cell->head();
    if (u->isClause()) {
      scanClause(static_cast<Clause*>(u));
    } else {
      if (u->inputType() == Unit::AXIOM) {
        axiomFormulaCount++;
      } else {
        goalFormulaCount++;
      }
      Formula* f = static_cast<FormulaUnit*>(u)->formula();
      scanFormula(f);
      // Nothing here clears a flag, so once it is set the search for it is skipped for later
      // units.
      if (!hasFlag(FLAG_X_EQUALS_Y) && hasXEqualsY(f)) {
        addFlag(FLAG_X_EQUALS_Y);
      }
    }
    if (!hasFlag(FLAG_FUNCTION_DEFINITION)) {
      // The result is null or a record that has to be freed here; only its existence matters.
      FunctionDefinitionEliminator::DefinitionRecord* d =
          FunctionDefinitionEliminator::definitionOf(u);
      if (d) {
        addFlag(FLAG_FUNCTION_DEFINITION);
        FunctionDefinitionEliminator::destroyDefinition(d);
      }
    }
  }
  computeCategory();
}

// Ignores the polarity, which the callers check themselves; X = X does not count.
bool Property::isXEqualsY(Literal* l) {
  if (!l->isEquality()) {
    return false;
  }
  TermList a = *l->nthArgument(0);
  TermList b = *l->nthArgument(1);
  return a.isVar() && b.isVar() && a != b;
}

void Property::scanClause(Clause* c) {
  // scanArguments adds 1 to this counter for each variable occurrence, so p(X, X) gives 2; it has
  // to start at zero for each clause.
  clauseVariableCount = 0;
  unsigned length = c->length();
  unsigned positive = 0;
  unsigned negative = 0;
  unsigned equalities = 0;
  unsigned groundLiterals = 0;
  for (unsigned i = length; i-- > 0;) {
    Literal* l = (*c)[i];
    if (l->polarity()) {
      positive++;
    } else {
      negative++;
    }
    if (l->isEquality()) {
      equalities++;
    }
    // scanAtom has to run for every literal, as it also does the counting; its result tells
    // whether the atom has no variables.
    if (scanAtom(l)) {
      groundLiterals++;
    }
  }
  bool allGround = groundLiterals == length;
  // scanAtom leaves atomCount alone, so its callers add to it: the whole length here, one per
  // literal in scanFormula.
  atomCount += static_cast<int32_t>(length);
  if (equalities) {
    equationalClauseCount++;
  }
  if (equalities == length) {
    pureEquationalClauseCount++;
  }
  if (c->inputType() != Unit::AXIOM) {
    goalClauseCount++;
    if (length == 1) {
      unitGoalCount++;
    }
    // At most one positive literal makes a clause Horn: ~p | ~q | r counts, p | q does not.
    if (positive <= 1) {
      hornGoalCount++;
    }
    if (allGround) {
      groundGoalCount++;
    }
  } else {
    axiomClauseCount++;
    if (length == 1) {
      unitAxiomCount++;
      if (allGround) {
        groundUnitAxiomCount++;
      }
    }
    if (positive <= 1) {
      hornAxiomCount++;
    }
    if (negative == 0) {
      positiveAxiomCount++;
      if (allGround) {
        groundPositiveAxiomCount++;
      }
    }
  }
  variableCount += clauseVariableCount;
  if (clauseVariableCount > maxClauseVariables) {
    maxClauseVariables = clauseVariableCount;
  }
  if (!hasFlag(FLAG_X_EQUALS_Y)) {
    for (unsigned i = length; i-- > 0;) {
      Literal* l = (*c)[i];
      if (l->polarity() && isXEqualsY(l)) {
        addFlag(FLAG_X_EQUALS_Y);
        break;
      }
    }
  }
}

// Variables in formulas do raise clauseVariableCount, but it is not added to variableCount here,
// so the variable totals cover clauses only.
void Property::scanFormula(Formula* f) {
  SubformulaIterator subformulas(f);
  while (subformulas.hasNext()) {
    Formula* g = subformulas.next();
    subformulaCount++;
    if (g->connective() != LITERAL) {
      continue;
    }
    atomCount++;
    scanAtom(g->literal());
  }
}

// Equality is left out of maxPredicateArity, so a problem with equality as its only predicate
// keeps it at 0.
bool Property::scanAtom(Literal* l) {
  if (l->isEquality()) {
    equalityAtomCount++;
    if (l->polarity()) {
      positiveEqualityAtomCount++;
    }
  } else if (static_cast<int32_t>(l->arity()) > maxPredicateArity) {
    maxPredicateArity = static_cast<int32_t>(l->arity());
  }
  bool ground = true;
  scanArguments(l->args(), ground);
  if (!hasFlag(FLAG_RESOLVABLE_DISEQUALITY) && l->isEquality() && !l->polarity()) {
    scanDisequality(l);
  }
  return ground;
}

void Property::scanArguments(const TermList* args, bool& ground) {
  // One walk object serves all calls; the loop drains it before returning, so the next call starts
  // with nothing pending. For p(f(X), a) the loop counts three terms and one variable.
  static ArgumentWalk walk(64);
  walk.enter(args);
  while (const TermList* p = walk.next()) {
    termCount++;
    if (p->isVar()) {
      ground = false;
      clauseVariableCount++;
      continue;
    }
    const Term* t = p->term();
    if (static_cast<int32_t>(t->arity()) > maxFunctionArity) {
      maxFunctionArity = static_cast<int32_t>(t->arity());
    }
    walk.enter(t->args());
  }
}

// Looks for a variable on either side that does not occur in the other side, so that replacing it
// by that side makes both equal: X != f(Y) qualifies, X != f(X) does not.
void Property::scanDisequality(Literal* l) {
  TermList a = *l->nthArgument(0);
  TermList b = *l->nthArgument(1);
  if ((a.isVar() && !b.containsSubterm(a)) || (b.isVar() && !a.containsSubterm(b))) {
    addFlag(FLAG_RESOLVABLE_DISEQUALITY);
  }
}

bool Property::hasXEqualsY(Formula* f) {
  return AtomPolarityWalk::walk(f, 1, [](Literal* l, int polarity) {
    return isXEqualsY(l) && (l->polarity() ? polarity != 0 : polarity == 0);
  });
}

// A single formula rules out the clause categories. Otherwise, with functions that take arguments
// and 10 clauses, of which 3 are equational and 2 purely so, 10 Horn clauses give HEQ and 9 give
// NEQ.
void Property::computeCategory() {
  int32_t clauses = goalClauseCount + axiomClauseCount;
  int32_t units = unitGoalCount + unitAxiomCount;
  int32_t horn = hornGoalCount + hornAxiomCount;
  if (goalFormulaCount + axiomFormulaCount > 0) {
    category = equalityAtomCount > 0 ? FEQ : FNE;
  } else if (maxFunctionArity == 0) {
    if (pureEquationalClauseCount == clauses) {
      // All clauses are purely equational here, so a match with units means that each of them is
      // also a unit clause.
      category = pureEquationalClauseCount == units ? UEQ : PEQ;
    } else {
      category = EPR;
    }
  } else if (equationalClauseCount == 0) {
    category = clauses == horn ? HNE : NNE;
  } else if (pureEquationalClauseCount == clauses) {
    category = pureEquationalClauseCount == units ? UEQ : PEQ;
  } else {
    category = clauses == horn ? HEQ : NEQ;
  }
}

std::string Property::categoryName() const {
  // Indexed by the category value, so the entries must follow the order of the category constants.
  static const char* const names[] = {"NEQ", "HEQ", "PEQ", "HNE", "NNE",
                                      "FEQ", "FNE", "EPR", "UEQ"};
  if (category < NEQ || category > UEQ) {
    return "UNKNOWN";
  }
  return names[category];
}

std::string Property::toString() const {
  std::string out = "TPTP class: " + categoryName() + "\n";
  int32_t clauses = goalClauseCount + axiomClauseCount;
  if (clauses) {
    out += "Clauses: " + std::to_string(clauses) + " (" +
           std::to_string(unitGoalCount + unitAxiomCount) + " unit, " +
           std::to_string(goalClauseCount) + " goal, " + std::to_string(equationalClauseCount) +
           " equational)\n";
    out += "Variables: " + std::to_string(variableCount) + " (" +
           std::to_string(maxClauseVariables) + " maximum in a single clause)\n";
  }
  int32_t formulas = goalFormulaCount + axiomFormulaCount;
  if (formulas) {
    out += "Formulas: " + std::to_string(formulas) + " (" + std::to_string(goalFormulaCount) +
           " goal)\n";
    out += "Subformulas: " + std::to_string(subformulaCount) + "\n";
  }
  out += "Atoms: " + std::to_string(atomCount) + " (" + std::to_string(equalityAtomCount) +
         " equality)\n";
  return out;
}

namespace {

// s as an SQL string literal: in single quotes, inner quotes doubled.
std::string sqlString(const std::string& s) {
  std::string out = "'";
  for (char ch : s) {
    // The extra quote goes in before the character itself: a'b becomes 'a''b'.
    if (ch == '\'') {
      out += '\'';
    }
    out += ch;
  }
  out += '\'';
  return out;
}

} // namespace

// Only builds the statement text. The flags are printed as unsigned, so a set top bit does not
// give a negative number.
std::string Property::toSqlUpdate(const std::string& problemName) const {
  return "UPDATE problem SET property=" + std::to_string(static_cast<uint32_t>(flags)) +
         ",category=" + sqlString(categoryName()) + " WHERE name=" + sqlString(problemName) +
         ";";
}

} // namespace Shell
