#include "Shell/TheoryAxioms.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Inferences/InterpretedEvaluation.hpp"
#include "Kernel/Algebra/ArithmeticTestSupport.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Shell/Property.hpp"

using namespace ArithmeticTestSupport;
using Kernel::Formula;
using Kernel::FormulaUnit;
using Kernel::Unit;
using Shell::TheoryAxioms::Arithmetic;

namespace {

using Units = Lib::List<Unit*>;

std::vector<FormulaUnit*> unitsOf(Units* list) {
  std::vector<FormulaUnit*> result;
  for (Units* cell = list; cell; cell = cell->tail()) {
    result.push_back(static_cast<FormulaUnit*>(cell->head()));
  }
  return result;
}

// The axioms made for the given interpretations, in creation order.
std::vector<FormulaUnit*> axiomsFor(std::initializer_list<Interpretation> used) {
  Arithmetic generator;
  for (Interpretation itp : used) {
    generator.addInterpretation(itp);
  }
  std::vector<FormulaUnit*> units = unitsOf(generator.apply());
  return std::vector<FormulaUnit*>(units.rbegin(), units.rend());
}

std::vector<std::string> texts(const std::vector<FormulaUnit*>& units) {
  std::vector<std::string> result;
  for (FormulaUnit* u : units) {
    // Without the quotes around the built-in names.
    std::string text;
    for (char ch : u->formula()->toString()) {
      if (ch != '\'') {
        text += ch;
      }
    }
    result.push_back(text);
  }
  return result;
}

const Interpretation ALL[] = {
    Interpretation::EQUAL,           Interpretation::GREATER,           Interpretation::GREATER_EQUAL,
    Interpretation::LESS,            Interpretation::LESS_EQUAL,        Interpretation::INT_GREATER,
    Interpretation::INT_GREATER_EQUAL, Interpretation::INT_LESS,        Interpretation::INT_LESS_EQUAL,
    Interpretation::SUCCESSOR,       Interpretation::INT_UNARY_MINUS,   Interpretation::INT_PLUS,
    Interpretation::INT_MINUS,       Interpretation::INT_PRODUCT,       Interpretation::DIVISION,
    Interpretation::INT_DIVISION};

// Truth of a formula with free variables X0 .. X3 under an assignment to
// numerals; literals are decided by the evaluation engine, and a literal it
// leaves open only because of an inexact $div by the exact rational
// reference. Anything else left open is a failure, reported in `open`.
class AxiomCheck {
public:
  bool holds(Formula* f, Assignment& a) {
    switch (f->connective()) {
    case Kernel::LITERAL:
      return literal(f->literal(), a);
    case Kernel::AND:
      for (Kernel::FormulaList* l = f->args(); l; l = l->tail()) {
        if (!holds(l->head(), a)) {
          return false;
        }
      }
      return true;
    case Kernel::OR:
      for (Kernel::FormulaList* l = f->args(); l; l = l->tail()) {
        if (holds(l->head(), a)) {
          return true;
        }
      }
      return false;
    case Kernel::IMP:
      return !holds(f->left(), a) || holds(f->right(), a);
    case Kernel::IFF:
      return holds(f->left(), a) == holds(f->right(), a);
    case Kernel::NOT:
      return !holds(f->uarg(), a);
    case Kernel::EXISTS: {
      unsigned v = static_cast<unsigned>(f->vars()->head());
      int64_t saved = a[v];
      bool found = false;
      for (int64_t k = -8; k <= 8 && !found; k++) {
        a[v] = k;
        found = holds(f->qarg(), a);
      }
      a[v] = saved;
      return found;
    }
    default:
      ADD_FAILURE() << "unexpected connective in " << f->toString();
      return false;
    }
  }

  std::string open;

private:
  bool literal(Literal* l, const Assignment& a) {
    TermTestSupport::MapSubstitution s;
    for (const auto& entry : a) {
      s.bindings[static_cast<int>(entry.first)] = num(static_cast<int>(entry.second));
    }
    Literal* ground = l->apply(s);
    bool constant;
    bool value = false;
    Literal* result;
    Inferences::InterpretedEvaluation::evaluateLiteral(ground, constant, value, result);
    if (constant) {
      return value;
    }
    bool defined;
    bool exact = exactLiteral(ground, defined);
    if (!defined || !hasDivision(result)) {
      open = ground->toString() + " evaluates to " + result->toString();
      return false;
    }
    return exact;
  }

  static bool hasDivision(Literal* l) {
    unsigned division = th().getFunctionNumber(Interpretation::DIVISION);
    for (unsigned i = 0; i < l->arity(); i++) {
      if (l->nthArgument(i)->isTerm() && containsFunctor(*l->nthArgument(i), division)) {
        return true;
      }
    }
    return false;
  }

  static bool containsFunctor(TermList t, unsigned f) {
    if (!t.isTerm()) {
      return false;
    }
    if (t.term()->functor() == f) {
      return true;
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      if (containsFunctor(*t.term()->nthArgument(i), f)) {
        return true;
      }
    }
    return false;
  }
};

// The first assignment of X0 .. X3 over -5 .. 5 (X1 over -8 .. 8) under
// which the formula fails, as text; empty when every instance holds.
std::string counterexample(Formula* f) {
  AxiomCheck check;
  Assignment a;
  for (int x0 = -5; x0 <= 5; x0++) {
    for (int x1 = -8; x1 <= 8; x1++) {
      for (int x2 = -5; x2 <= 5; x2++) {
        for (int x3 = -5; x3 <= 5; x3++) {
          a[0] = x0;
          a[1] = x1;
          a[2] = x2;
          a[3] = x3;
          if (!check.holds(f, a)) {
            return "X0=" + std::to_string(x0) + " X1=" + std::to_string(x1) + " X2=" + std::to_string(x2) +
                   " X3=" + std::to_string(x3) + " " + check.open;
          }
        }
      }
    }
  }
  return "";
}

TEST(TheoryAxiomsTest, EveryAxiomHoldsOnSmallIntegers) {
  Arithmetic generator;
  for (Interpretation itp : ALL) {
    generator.addInterpretation(itp);
  }
  std::vector<FormulaUnit*> axioms = unitsOf(generator.apply());
  EXPECT_EQ(37u, axioms.size());
  for (FormulaUnit* axiom : axioms) {
    EXPECT_EQ("", counterexample(axiom->formula())) << axiom->formula()->toString();
  }
}

// The shift law without sign premises fails for truncating division
// (X0 = -1, X1 = 2, X2 = 1: 1 against 0), which the check must see.
TEST(TheoryAxiomsTest, CheckRefutesTheUnrestrictedShiftLaw) {
  TermList x0 = var(0);
  TermList x1 = var(1);
  TermList x2 = var(2);
  Formula* law = new Kernel::BinaryFormula(
      Kernel::IMP, new Kernel::AtomicFormula(eq(false, x1, num(0))),
      new Kernel::AtomicFormula(eq(true, plus(idiv(x0, x1), x2), idiv(plus(x0, mul(x1, x2)), x1))));
  EXPECT_NE("", counterexample(law));
}

TEST(TheoryAxiomsTest, ClosureAndGroups) {
  struct Case {
    const char* name;
    std::vector<Interpretation> used;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {"$leq only", {Interpretation::LESS_EQUAL}, 5, "$leq(X0,X1) <=> ~$greater(X0,X1)",
       "~$greater(X0,X1) => (X0 = X1 | $greater(X1,X0))"},
      {"$mul only", {Interpretation::INT_PRODUCT}, 4, "$mul(X1,X0) = $mul(X0,X1)", "0 = $mul(X0,0)"},
      {"$div", {Interpretation::DIVISION}, 5, "$mul(X1,X0) = $mul(X0,X1)",
       "0 != X1 => ($div(X0,X1) = X2 <=> $mul(X1,X2) = X0)"},
      {"$uminus only", {Interpretation::INT_UNARY_MINUS}, 0, "", ""},
      {"equality only", {Interpretation::EQUAL}, 0, "", ""},
      {"$idiv", {Interpretation::INT_DIVISION}, 27, "$igeq(X0,X1) <=> ~$igreater(X1,X0)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arithmetic generator;
    for (Interpretation itp : c.used) {
      generator.addInterpretation(itp);
    }
    std::vector<FormulaUnit*> newestFirst = unitsOf(generator.apply());
    std::vector<std::string> made = texts(std::vector<FormulaUnit*>(newestFirst.rbegin(), newestFirst.rend()));
    ASSERT_EQ(c.count, made.size());
    for (size_t i = 1; i < newestFirst.size(); i++) {
      EXPECT_GT(newestFirst[i - 1]->number(), newestFirst[i]->number());
    }
    for (FormulaUnit* u : newestFirst) {
      EXPECT_EQ(Kernel::Inference::THEORY_AXIOM, u->inference()->rule());
      EXPECT_EQ(Unit::AXIOM, u->inputType());
    }
    if (c.count > 0) {
      EXPECT_EQ(c.first, made.front());
      if (*c.last) {
        EXPECT_EQ(c.last, made.back());
      }
    }
  }
}

TEST(TheoryAxiomsTest, DivisionGroupStatesTheShiftLawByDividendSign) {
  std::vector<std::string> made = texts(axiomsFor({Interpretation::INT_DIVISION}));
  ASSERT_GE(made.size(), 6u);
  std::set<std::string> distinct(made.begin(), made.end());
  EXPECT_EQ(made.size(), distinct.size()) << "an axiom is made twice";
  EXPECT_EQ("(0 != X1 & ($igeq(X0,0) & $igeq($plus(X0,$mul(X1,X2)),0))) => "
            "$plus($idiv(X0,X1),X2) = $idiv($plus(X0,$mul(X1,X2)),X1)",
            made[made.size() - 2]);
  EXPECT_EQ("(0 != X1 & ($ileq(X0,0) & $ileq($plus(X0,$mul(X1,X2)),0))) => "
            "$plus($idiv(X0,X1),X2) = $idiv($plus(X0,$mul(X1,X2)),X1)",
            made.back());
}

FormulaUnit* axiomOf(Literal* l) {
  return new FormulaUnit(new Kernel::AtomicFormula(l), new Kernel::Inference(Kernel::Inference::INPUT), Unit::AXIOM);
}

// The step adds the axioms of the symbols that occur, newest first, in
// front of the old units, and lets the property record scan them.
TEST(TheoryAxiomsApplyTest, AxiomsOfUsedSymbolsGoInFront) {
  TermList c = TermTestSupport::app("c");
  struct Case {
    const char* name;
    std::vector<Literal*> problem;
    size_t axioms;
  } cases[] = {
      {"no interpreted symbol", {TermTestSupport::lit(true, "p", {c})}, 0},
      // $mul exists in the signature from here on, but no unit uses it.
      {"symbol made but unused", {TermTestSupport::lit(true, "p", {c}), eq(true, c, c)}, 0},
      {"$leq", {pred(Interpretation::LESS_EQUAL, true, c, num(1))}, 5},
      {"$uminus and equality", {eq(true, neg(c), c)}, 0},
      {"$mul under p", {TermTestSupport::lit(false, "p", {mul(c, c)})}, 4},
      {"$idiv", {eq(true, idiv(c, num(2)), c)}, 27},
  };
  mul(c, c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Units* units = nullptr;
    std::vector<Unit*> old;
    for (auto it = k.problem.rbegin(); it != k.problem.rend(); ++it) {
      old.insert(old.begin(), axiomOf(*it));
      Units::push(old.front(), units);
    }
    Shell::Property property;
    property.scan(units);
    int32_t atomsBefore = property.atomCount;
    Shell::TheoryAxioms::apply(units, property);
    std::vector<FormulaUnit*> all = unitsOf(units);
    ASSERT_EQ(k.axioms + old.size(), all.size());
    for (size_t i = 0; i < k.axioms; i++) {
      EXPECT_EQ(Kernel::Inference::THEORY_AXIOM, all[i]->inference()->rule());
      if (i > 0) {
        EXPECT_GT(all[i - 1]->number(), all[i]->number());
      }
    }
    for (size_t i = 0; i < old.size(); i++) {
      EXPECT_EQ(old[i], all[k.axioms + i]);
    }
    if (k.axioms == 0) {
      EXPECT_EQ(atomsBefore, property.atomCount);
    } else {
      EXPECT_GT(property.atomCount, atomsBefore);
    }
  }
}

} // namespace
