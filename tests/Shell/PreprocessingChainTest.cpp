// The per-unit preprocessing chain (rectification, true/false elimination,
// flattening, ENNF, naming, NNF, Skolemisation, clausification) on random
// formulas: the clauses must be satisfiable exactly when the formula is,
// and each step's output must have the form the next step relies on.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Shell/Clausifier.hpp"
#include "Shell/FormulaFlattener.hpp"
#include "Shell/ModelFinderTestSupport.hpp"
#include "Shell/NegationNormalForm.hpp"
#include "Shell/Options.hpp"
#include "Shell/PreprocessingTestSupport.hpp"
#include "Shell/Rectify.hpp"
#include "Shell/Skolemiser.hpp"
#include "Shell/SubformulaNaming.hpp"
#include "Shell/TrueFalseEliminator.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using namespace ModelFinderTestSupport;
using namespace Shell;

namespace {

// Two seeded tests feed random formulas from FormulaGenerator through preprocess, then compare two
// model searches: formulaHasModel on the original formula and clausesHaveModel on the clauses it
// became. The naming argument cycles through 0 to 3 with the round, and 0 leaves the naming step
// out. The generator's engine also supplies the test parameters and the fixed truth values, so one
// extra draw anywhere changes what follows it. The counts at the end of each test demand a mix of
// satisfiable and unsatisfiable cases, without which agreement would show little.
class PreprocessingChainTest : public ::testing::Test {
protected:
  void SetUp() override {
    ensureGlobals();
    Lib::globalContext.options->set("time_limit", "0");
  }
  OptionsGuard _options;
};

// Which connectives a step's output may contain below its top.
::testing::AssertionResult onlyConnectives(Formula* f, std::initializer_list<Connective> allowed,
                                           const char* step) {
  // Simplification can reduce a whole formula to a constant, which passes although the lists below
  // leave constants out. A constant deeper inside is still rejected.
  if (f->connective() == TRUE || f->connective() == FALSE) {
    return ::testing::AssertionSuccess();
  }
  SubformulaIterator it(f);
  while (it.hasNext()) {
    Formula* g = it.next();
    if (std::find(allowed.begin(), allowed.end(), g->connective()) == allowed.end()) {
      return ::testing::AssertionFailure()
             << "after " << step << ": connective " << g->connective() << " in "
             << f->toString();
    }
  }
  return ::testing::AssertionSuccess();
}

const std::initializer_list<Connective> NO_CONSTANTS = {LITERAL, AND, OR, IMP, IFF,
                                                        XOR,     NOT, FORALL, EXISTS};
// Without IMP and NOT, negation survives only as the sign of a literal. IFF and XOR stay until
// after naming, as expanding them duplicates their sides.
const std::initializer_list<Connective> ENNF = {LITERAL, AND, OR, IFF, XOR, FORALL, EXISTS};
const std::initializer_list<Connective> NNF = {LITERAL, AND, OR, FORALL, EXISTS};
const std::initializer_list<Connective> SKOLEMISED = {LITERAL, AND, OR, FORALL};

// The chain on one unit, checking the forms on the way.
std::vector<Clause*> preprocess(FormulaUnit* unit, unsigned naming) {
  FormulaUnit* u = Rectify::rectifyUnit(unit);
  u = TrueFalseEliminator::simplifyUnit(u);
  // A fatal assertion needs a function returning void, so a wrong form is recorded here and the
  // chain runs on; later failures may just follow from the first.
  EXPECT_TRUE(onlyConnectives(u->formula(), NO_CONSTANTS, "true/false elimination"));
  u = FormulaFlattener::flattenUnit(u);
  u = NegationNormalForm::ennfUnit(u);
  EXPECT_TRUE(onlyConnectives(u->formula(), ENNF, "ENNF"));
  // Pushing negations inwards can nest equal connectives again: p & ~(q | r) becomes p & (~q &
  // ~r), which flattens to one conjunction of three.
  u = FormulaFlattener::flattenUnit(u);
  std::vector<FormulaUnit*> parts;
  if (naming) {
    SubformulaNaming namer(naming);
    // This pointer starts without a value, so the loop relies on apply to assign it, with null
    // when nothing was named.
    SubformulaNaming::UnitList* definitions;
    u = namer.apply(u, definitions);
    for (; definitions; definitions = definitions->tail()) {
      // Definitions are formulas too and go through the same remaining steps as the unit itself.
      // The cast is unchecked and relies on the list holding formula units alone.
      parts.push_back(static_cast<FormulaUnit*>(definitions->head()));
    }
  }
  parts.push_back(u);
  std::vector<Clause*> clauses;
  Clausifier clausifier;
  for (FormulaUnit* part : parts) {
    FormulaUnit* v = NegationNormalForm::nnfUnit(part);
    EXPECT_TRUE(onlyConnectives(v->formula(), NNF, "NNF"));
    v = FormulaFlattener::flattenUnit(v);
    // Skolemisation has to follow NNF: with no negation or equivalence above it, an EXISTS is
    // truly existential and can be replaced by a Skolem term.
    v = Skolemiser::skolemiseUnit(v);
    EXPECT_TRUE(onlyConnectives(v->formula(), SKOLEMISED, "Skolemisation"));
    Lib::Stack<Clause*> out;
    clausifier.clausify(v, out);
    for (Clause* c : out) {
      clauses.push_back(c);
    }
  }
  return clauses;
}

// Random formulas over a small signature.
class FormulaGenerator {
public:
  FormulaGenerator(unsigned seed, std::vector<Literal*> (*)(FormulaGenerator&) = nullptr)
      : random(seed) {}

  // Gives 0 to n - 1; n must not be 0, as the remainder would then be undefined.
  unsigned below(unsigned n) { return static_cast<unsigned>(random() % n); }

  // Connectives of every kind, TRUE and FALSE among the leaves.
  Formula* propositional(unsigned depth) {
    if (depth == 0 || below(5) == 0) {
      if (below(10) == 0) {
        return constant(below(2) == 0);
      }
      return atom(lit(below(4) != 0, "cp" + std::to_string(below(atoms))));
    }
    return inner(depth, [this](unsigned d) { return propositional(d); });
  }

  // Predicates of arity at most 2, constants, variables X0..X2, nested
  // quantifiers; `predicates` and `constants` are the signature's symbols.
  Formula* firstOrder(unsigned depth) {
    if (depth == 0 || below(4) == 0) {
      if (below(15) == 0) {
        return constant(below(2) == 0);
      }
      return atom(firstOrderLiteral());
    }
    if (below(3) == 0) {
      std::initializer_list<int> one = {static_cast<int>(below(3))};
      Formula* body = firstOrder(depth - 1);
      Formula::VarList* vars = varList(one);
      // A third of the quantifiers try for a second variable. Drawing the first one again adds
      // nothing, so no variable is bound twice by one quantifier: 1 then 1 leaves just X1.
      if (below(3) == 0) {
        int second = static_cast<int>(below(3));
        if (second != vars->head()) {
          Formula::VarList::push(second, vars);
        }
      }
      return new QuantifiedFormula(below(2) ? FORALL : EXISTS, vars, body);
    }
    return inner(depth, [this](unsigned d) { return firstOrder(d); });
  }

  // A conjunction of 1 to `most` random formulas: with more conjuncts
  // unsatisfiable ones become common.
  template <class Sub>
  Formula* conjunction(unsigned most, Sub sub) {
    unsigned n = 1 + below(most);
    // A single formula is returned bare, so a junction has at least two arguments.
    if (n == 1) {
      return sub();
    }
    FormulaList* args = nullptr;
    for (unsigned i = 0; i < n; i++) {
      FormulaList::push(sub(), args);
    }
    return new JunctionFormula(AND, args);
  }

  unsigned atoms = 8;
  // Must be filled before firstOrder is called, since a literal is chosen with
  // below(predicates.size()). For the same reason `constants` must be at least 1.
  std::vector<std::pair<std::string, unsigned>> predicates;
  unsigned constants = 1;
  std::mt19937 random;

private:
  // Callers turn depth 0 into a leaf first; otherwise the unsigned depth - 1 would wrap around and
  // the recursion would hardly end. Of the seven draws, two give a junction, one each an
  // implication, equivalence and exclusive or, and the remaining two a negation.
  template <class Sub>
  Formula* inner(unsigned depth, Sub sub) {
    switch (below(7)) {
    case 0:
    case 1: {
      unsigned n = 2 + below(2);
      FormulaList* args = nullptr;
      for (unsigned i = 0; i < n; i++) {
        FormulaList::push(sub(depth - 1), args);
      }
      return new JunctionFormula(below(2) ? AND : OR, args);
    }
    case 2:
      return imp(sub(depth - 1), sub(depth - 1));
    case 3:
      return binary(IFF, sub(depth - 1), sub(depth - 1));
    case 4:
      return binary(XOR, sub(depth - 1), sub(depth - 1));
    default:
      return neg(sub(depth - 1));
    }
  }

  // Variables are drawn without regard to the enclosing quantifiers, so a formula may contain free
  // ones.
  TermList firstOrderTerm() {
    if (below(3) == 0) {
      return app("cc" + std::to_string(below(constants)));
    }
    return var(below(3));
  }

  Literal* firstOrderLiteral() {
    bool positive = below(3) != 0;
    if (below(8) == 0) {
      return Literal::createEquality(positive, firstOrderTerm(), firstOrderTerm());
    }
    const std::pair<std::string, unsigned>& p = predicates[below(static_cast<unsigned>(predicates.size()))];
    if (p.second == 0) {
      return lit(positive, p.first);
    }
    if (p.second == 1) {
      return lit(positive, p.first, {firstOrderTerm()});
    }
    // Arities above 2 would also land here and get two arguments, so the signatures must stay
    // within 2.
    return lit(positive, p.first, {firstOrderTerm(), firstOrderTerm()});
  }
};

} // namespace

TEST_F(PreprocessingChainTest, PropositionalEquisatisfiable) {
  FormulaGenerator gen(4711);
  unsigned cases = 0;
  unsigned satisfiable = 0;
  unsigned assignments = 0;
  for (unsigned round = 0; round < 300; round++) {
    gen.atoms = 3 + gen.below(6);
    Formula* f = gen.conjunction(5, [&gen] { return gen.propositional(1 + gen.below(4)); });
    unsigned naming = round % 4;
    std::vector<Clause*> clauses = preprocess(formulaUnit(f), naming);
    // Atoms without arguments make one domain element enough. The search reads f after the chain
    // has run, so the steps must leave the original formula intact.
    bool sat = formulaHasModel(f, 1);
    ASSERT_EQ(sat, clausesHaveModel(clauses, 1)) << f->toString() << " naming " << naming;
    cases++;
    satisfiable += sat;
    // Under any fixed values of the atoms the clauses are satisfiable
    // exactly when the formula is true: the names only add definitions.
    for (unsigned k = 0; k < 4; k++) {
      std::map<unsigned, bool> fixed;
      // Eight covers the largest choice of atoms, 3 + 5, and fixing unused ones does no harm.
      // Names made by the chain are not fixed, so the clause search can still choose their values.
      for (unsigned a = 0; a < 8; a++) {
        fixed[predicate("cp" + std::to_string(a), 0)] = gen.below(2) == 0;
      }
      ASSERT_EQ(formulaHasModel(f, 1, fixed), clausesHaveModel(clauses, 1, fixed))
          << f->toString() << " naming " << naming;
      assignments++;
    }
  }
  EXPECT_GT(satisfiable, 30u);
  EXPECT_LT(satisfiable, cases - 30u);
  std::printf("propositional: %u formulas, %u satisfiable, %u fixed assignments\n", cases,
              satisfiable, assignments);
}

TEST_F(PreprocessingChainTest, FirstOrderModelsOfEachSize) {
  FormulaGenerator gen(20261215);
  // Signatures small enough to enumerate at domain size 3.
  const std::vector<std::vector<std::pair<std::string, unsigned>>> signatures = {
      {{"cq2", 2}, {"cq1", 1}},
      {{"cq2", 2}, {"cq1", 1}, {"cq0", 0}},
      {{"cq1", 1}, {"cr1", 1}, {"cq0", 0}},
      {{"cq1", 1}, {"cr1", 1}, {"cs1", 1}},
      {{"cq2", 2}, {"cq0", 0}},
  };
  // Indexed directly by domain size; entry 0 stays unused.
  unsigned cases[4] = {0, 0, 0, 0};
  unsigned models[4] = {0, 0, 0, 0};
  for (unsigned round = 0; round < 300; round++) {
    // Five signatures against four naming values repeat every 20 rounds, so each pairing occurs 15
    // times in the 300 rounds.
    gen.predicates = signatures[round % signatures.size()];
    gen.constants = 1 + gen.below(2);
    Formula* f = gen.conjunction(4, [&gen] { return gen.firstOrder(1 + gen.below(3)); });
    unsigned naming = round % 4;
    std::vector<Clause*> clauses = preprocess(formulaUnit(f), naming);
    // Agreement is required at each size, not just overall, because names and Skolem functions can
    // be interpreted on the formula's own domain: a model of ?[X]: p(X) serves p(sk) once sk
    // denotes a suitable element.
    for (unsigned size = 1; size <= 3; size++) {
      bool model = formulaHasModel(f, size);
      ASSERT_EQ(model, clausesHaveModel(clauses, size))
          << f->toString() << " naming " << naming << " size " << size;
      cases[size]++;
      models[size] += model;
    }
  }
  for (unsigned size = 1; size <= 3; size++) {
    EXPECT_GT(models[size], 5u) << size;
    EXPECT_LT(models[size], cases[size] - 5u) << size;
    std::printf("first-order, domain size %u: %u formulas, %u with a model\n", size, cases[size],
                models[size]);
  }
}
