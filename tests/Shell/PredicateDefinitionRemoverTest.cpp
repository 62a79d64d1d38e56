/*
 * Runs the removal of unused definitions and pure predicates on lists of units and checks the
 * units left, the formulas rebuilt and the two statistics counters. The fixture notes the counters
 * before each test and turns the list left by a run into a vector, so that units can be compared
 * by identity and order. Hand-made cases come first and pin down single rules. Two random tests
 * follow: one asks a model finder whether input and output have models of the same sizes, the
 * other compares the output with a slow reference that fixes one predicate at a time. Predicate
 * names carry a prefix for each test, which keeps the occurrences of one test apart from those of
 * another.
 */
#include "Shell/PredicateDefinitionRemover.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/ModelFinderTestSupport.hpp"
#include "Shell/PreprocessingTestSupport.hpp"
#include "Shell/Statistics.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::PredicateDefinitionRemover;

namespace {

// Checks count what one test adds, since the statistics object is global and its counters keep
// growing from test to test.
class PredicateDefinitionRemoverTest : public ::testing::Test {
protected:
  // Creates the statistics object if there is none yet and leaves it in place for later tests. The
  // two baselines have to be read after that, because stats() is dereferenced to get them.
  void SetUp() override {
    ensureGlobals();
    if (!Lib::globalContext.statistics) {
      Lib::globalContext.statistics = new Shell::Statistics();
    }
    _unused = stats()->unusedPredicateDefinitions;
    _pure = stats()->purePredicates;
  }

  static Shell::Statistics* stats() { return Lib::globalContext.statistics; }
  unsigned unusedCounted() const { return stats()->unusedPredicateDefinitions - _unused; }
  unsigned pureCounted() const { return stats()->purePredicates - _pure; }

  // Runs the step (made after every symbol of the units exists).
  static std::vector<Unit*> run(PreprocessingTestSupport::UnitList*& us) {
    // The list is passed by reference because its first unit may go; the vector is filled from the
    // head as it stands after the step.
    PredicateDefinitionRemover remover;
    remover.removeUnusedAndPure(us);
    std::vector<Unit*> result;
    for (PreprocessingTestSupport::UnitList* l = us; l; l = l->tail()) {
      result.push_back(l->head());
    }
    return result;
  }

  // The cast is unchecked, so u must not be a clause. Text is compared because a rebuilt formula
  // is a different object from the expected one.
  static std::string formulaText(Unit* u) {
    return static_cast<FormulaUnit*>(u)->formula()->toString();
  }

  unsigned _unused = 0;
  unsigned _pure = 0;
};

Formula* iff(Formula* l, Formula* r) { return binary(IFF, l, r); }

} // namespace

TEST_F(PredicateDefinitionRemoverTest, UnusedDefinitionWithoutOtherOccurrencesGoes) {
  TermList x = var(0);
  FormulaUnit* d = formulaUnit(forall({0}, iff(atom("pd1_p", {x}), atom("pd1_q", {x}))));
  // Holds pd1_r in both polarities, so this clause gives the step no pure predicate and has to
  // survive as the same object.
  Clause* other = clause({lit(true, "pd1_r", {app("pd1_a")}), lit(false, "pd1_r", {app("pd1_b")})});
  auto us = units({d, other});
  std::vector<Unit*> out = run(us);
  // q occurred only in the definition: nothing of it is left.
  EXPECT_EQ(out, std::vector<Unit*>({other}));
  EXPECT_EQ(unusedCounted(), 1u);
  // pd1_q vanishes along with the definition, yet that does not count as a pure predicate.
  EXPECT_EQ(pureCounted(), 0u);
}

// A predicate used elsewhere in one polarity needs one direction of its equivalence. With the use
// p(b) and the head p(x), what is kept is p(x) => q(x), where p occurs negatively and can meet the
// use.
TEST_F(PredicateDefinitionRemoverTest, DefinitionWeakenedToTheImplicationItsUsesNeed) {
  TermList x = var(0), a = app("pd2_a"), b = app("pd2_b");
  struct Case {
    bool positiveUse;
    bool positiveHead;
    // The implication: head => body when true.
    bool headFirst;
  };
  // The head comes first exactly when use and head have the same sign. In the third row p is used
  // positively but the head is ~p(x), so q(x) => ~p(x) is kept, which again holds p negatively.
  const Case cases[] = {
      {true, true, true},
      {false, true, false},
      {true, false, false},
      {false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.positiveUse) + std::to_string(c.positiveHead));
    Formula* head = atom(lit(c.positiveHead, "pd2_p", {x}));
    Formula* body = atom("pd2_q", {x});
    FormulaUnit* d = formulaUnit(forall({0}, iff(head, body)), Unit::HYPOTHESIS);
    // This clause has q positively and negQ has it negatively, so q is not pure whichever
    // direction is kept, and the weakened definition stays to be inspected.
    Clause* use = clause({lit(c.positiveUse, "pd2_p", {b}), lit(true, "pd2_q", {b})});
    Clause* negQ = clause({lit(false, "pd2_q", {a})});
    auto us = units({d, use, negQ});
    // The fixture's baseline covers the whole test, so each of the four cases takes its own.
    unsigned before = unusedCounted();
    std::vector<Unit*> out = run(us);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], use);
    EXPECT_EQ(out[2], negQ);
    // The weakened unit takes the place of the definition in the list, and the other two units
    // keep their order and identity.
    EXPECT_TRUE(derivedBy(out[0], Inference::UNUSED_PREDICATE_DEFINITION_REMOVAL, d));
    Formula* expected = forall({0}, c.headFirst ? imp(head, body) : imp(body, head));
    EXPECT_EQ(formulaText(out[0]), expected->toString());
    EXPECT_EQ(unusedCounted() - before, 1u);
  }
}

TEST_F(PredicateDefinitionRemoverTest, WeakenedBodyBecomesPureInTheSameRun) {
  TermList x = var(0), a = app("pd3_a"), b = app("pd3_b"), c = app("pd3_c");
  FormulaUnit* d = formulaUnit(forall({0}, iff(atom("pd3_p", {x}), atom("pd3_q", {x}))));
  Clause* use = clause({lit(true, "pd3_p", {a}), lit(false, "pd3_s", {a})});
  // Has pd3_s in both polarities by itself, so s does not become pure when the clause with ~s(a)
  // goes.
  Clause* keep = clause({lit(true, "pd3_s", {b}), lit(false, "pd3_s", {c})});
  auto us = units({d, use, keep});
  std::vector<Unit*> out = run(us);
  // p => q: q is pure and the implication true; then p is pure.
  EXPECT_EQ(out, std::vector<Unit*>({keep}));
  EXPECT_EQ(unusedCounted(), 1u);
  EXPECT_EQ(pureCounted(), 2u);
}

TEST_F(PredicateDefinitionRemoverTest, PureInClausesAndFormulas) {
  TermList x = var(0), a = app("pd4_a"), b = app("pd4_b");
  Clause* withP1 = clause({lit(true, "pd4_p", {a}), lit(true, "pd4_r", {a})});
  Clause* withP2 = clause({lit(true, "pd4_p", {b})});
  Clause* rBoth = clause({lit(true, "pd4_r", {b}), lit(false, "pd4_r", {a})});
  FormulaUnit* disjunction = formulaUnit(forall({0}, disj({atom("pd4_p", {x}), atom("pd4_r", {x})})));
  // The atoms of a conjecture count with the polarity they have as written. Were the conjecture
  // taken as negated, p would occur in both polarities and nothing here would be removed.
  FormulaUnit* conjunction =
      formulaUnit(forall({0}, conj({atom("pd4_p", {x}), atom("pd4_r", {x})})), Unit::CONJECTURE);
  auto us = units({withP1, disjunction, withP2, conjunction, rBoth});
  std::vector<Unit*> out = run(us);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(derivedBy(out[0], Inference::PURE_PREDICATE_REMOVAL, conjunction));
  // With p true the conjunction p(x) & r(x) shrinks to r(x) under the same quantifier, while the
  // disjunction becomes true and goes, as do both clauses with p.
  EXPECT_EQ(formulaText(out[0]), forall({0}, atom("pd4_r", {x}))->toString());
  EXPECT_EQ(out[1], rBoth);
  EXPECT_EQ(pureCounted(), 1u);
  EXPECT_EQ(unusedCounted(), 0u);
}

TEST_F(PredicateDefinitionRemoverTest, NegativelyPureFormulaSimplifies) {
  TermList a = app("pd5_a");
  Formula* p = atom("pd5_p", {a});
  Formula* r = atom("pd5_r", {a});
  Formula* s = atom("pd5_s", {a});
  // p occurs only negatively: p is false. r and s occur in both polarities.
  FormulaUnit* u1 = formulaUnit(imp(p, r));
  FormulaUnit* u2 = formulaUnit(disj({neg(p), s}));
  // Both sides of an equivalence count in both polarities, so r and s stay impure after u1 and u2
  // have gone. The constant argument keeps this unit from being a definition.
  FormulaUnit* u3 = formulaUnit(binary(IFF, r, s));
  FormulaUnit* u4 = formulaUnit(conj({conj({r, s}), imp(p, r), neg(s), conj({s, r})}));
  auto us = units({u1, u2, u3, u4});
  std::vector<Unit*> out = run(us);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], u3);
  EXPECT_TRUE(derivedBy(out[1], Inference::PURE_PREDICATE_REMOVAL, u4));
  // The true implication drops out; the nested conjunctions are flattened
  // behind the rest, the last one first.
  EXPECT_EQ(formulaText(out[1]), conj({neg(s), s, r, r, s})->toString());
}

// In each case the candidate predicate has no use outside the formula, so a recognised definition
// is dropped whole and an unrecognised one must come back as the same object.
TEST_F(PredicateDefinitionRemoverTest, WhatCountsAsADefinition) {
  TermList x = var(0), y = var(1), a = app("pd6_a"), b = app("pd6_b");
  struct Case {
    const char* name;
    Formula* formula;
    // Holds every other predicate of the formula in both polarities.
    Clause* other;
    bool removed;
  };
  Formula* p = atom("pd6_p", {x});
  Formula* q = atom("pd6_q", {x});
  Formula* nr = atom(lit(false, "pd6_r", {x}));
  // Keeps q in use in both polarities. Where the formula is p(x) <=> q(x), removal therefore shows
  // that p on the left was taken as the defined predicate and not q.
  Clause* qBoth = clause({lit(true, "pd6_q", {a}), lit(false, "pd6_q", {b})});
  const Case cases[] = {
      {"body binds its own variable", iff(p, exists({1}, atom("pd6_s", {x, y}))),
       clause({lit(true, "pd6_s", {a, a}), lit(false, "pd6_s", {b, b})}), false},
      {"head in the body", iff(p, conj({q, p})), qBoth, false},
      {"repeated head variable: q is defined", iff(atom("pd6_t", {x, x}), q),
       clause({lit(true, "pd6_t", {a, a}), lit(false, "pd6_t", {b, b})}), true},
      {"non-variable head argument: q is defined", iff(atom("pd6_u", {app("pd6_f", {x})}), q),
       clause({lit(true, "pd6_u", {a}), lit(false, "pd6_u", {b})}), true},
      {"atom on the right", iff(disj({q, nr}), p),
       clause({lit(true, "pd6_q", {a}), lit(false, "pd6_q", {b}), lit(true, "pd6_r", {a}),
               lit(false, "pd6_r", {b})}),
       true},
      {"left side tried first", iff(p, q), qBoth, true},
      {"negative head", iff(atom(lit(false, "pd6_p", {x})), q), qBoth, true},
  };
  // The cases share predicates, but each run gets a list of just two units, so occurrences in the
  // other cases do not count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormulaUnit* u = formulaUnit(forall({0}, c.formula));
    auto us = units({u, c.other});
    std::vector<Unit*> out = run(us);
    EXPECT_EQ(out, c.removed ? std::vector<Unit*>({c.other}) : std::vector<Unit*>({u, c.other}));
  }
}

// With two definitions of p, each is a use of p in both polarities for the other, so neither can
// be dropped or weakened. The predicates q and r have clauses with both polarities and cannot
// serve as the defined ones either.
TEST_F(PredicateDefinitionRemoverTest, PredicatesThatStay) {
  TermList x = var(0), a = app("pd7_a"), b = app("pd7_b");
  Clause* qBoth = clause({lit(true, "pd7_q", {a}), lit(false, "pd7_q", {b})});
  Clause* rBoth = clause({lit(true, "pd7_r", {a}), lit(false, "pd7_r", {b})});
  FormulaUnit* d1 = formulaUnit(forall({0}, iff(atom("pd7_p", {x}), atom("pd7_q", {x}))));
  FormulaUnit* d2 = formulaUnit(forall({0}, iff(atom("pd7_p", {x}), atom("pd7_r", {x}))));
  // Only equality and s, each in one polarity; s under an equivalence or
  // exclusive or with a non-definition.
  Clause* equality = clause({Literal::createEquality(true, a, b)});
  // The constant arguments rule out a definition, and the equivalence gives s both polarities
  // although it is written once. The exclusive or below does the same for t.
  FormulaUnit* underIff = formulaUnit(iff(atom("pd7_s", {a}), atom("pd7_q", {b})));
  FormulaUnit* underXor = formulaUnit(binary(XOR, atom("pd7_t", {a}), atom("pd7_r", {b})));
  FormulaUnit* eqFormula = formulaUnit(neg(atom(Literal::createEquality(true, b, a))));
  std::vector<Unit*> all = {d1, d2, qBoth, rBoth, equality, underIff, underXor, eqFormula};
  auto us = units({d1, d2, qBoth, rBoth, equality, underIff, underXor, eqFormula});
  EXPECT_EQ(run(us), all);
  EXPECT_EQ(unusedCounted(), 0u);
  EXPECT_EQ(pureCounted(), 0u);
}

// r is pure, so the clause goes, and p loses both of its occurrences with it. The count is
// therefore 2 although p itself occurred in both polarities.
TEST_F(PredicateDefinitionRemoverTest, PredicateGoneWithAPureOneIsCountedPure) {
  Clause* only = clause({lit(true, "pd8_p", {app("pd8_a")}), lit(false, "pd8_p", {app("pd8_b")}),
                         lit(true, "pd8_r", {app("pd8_c")})});
  auto us = units({only});
  EXPECT_TRUE(run(us).empty());
  // Removing the last unit must also clear the caller's list head.
  EXPECT_EQ(us, nullptr);
  EXPECT_EQ(pureCounted(), 2u);
}

TEST_F(PredicateDefinitionRemoverTest, FalseStaysTrueGoes) {
  TermList a = app("pd9_a");
  // Once p is true this is the conjunction of true and false. The false formula has to stay in the
  // list, since dropping it would make an unsatisfiable set satisfiable.
  FormulaUnit* f1 = formulaUnit(conj({atom("pd9_p", {a}), constant(false)}));
  FormulaUnit* f2 = formulaUnit(disj({atom("pd9_q", {a}), neg(atom("pd9_r", {a}))}));
  auto us = units({f1, f2});
  // p, q and r are pure: f1 becomes false and stays, f2 becomes true.
  std::vector<Unit*> out = run(us);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(derivedBy(out[0], Inference::PURE_PREDICATE_REMOVAL, f1));
  EXPECT_EQ(formulaText(out[0]), constant(false)->toString());
  EXPECT_EQ(pureCounted(), 3u);
}

namespace {

// Random formula sets over three unary predicates, one propositional
// predicate and two constants, each predicate leaning to one polarity, with
// definition-shaped units mixed in.
class FormulaSetGenerator {
public:
  explicit FormulaSetGenerator(unsigned seed) : _random(seed) {}

  // A number from 0 to n - 1; n must not be zero. Each call advances the shared generator, so
  // adding or moving a call changes the problems that follow.
  unsigned below(unsigned n) { return static_cast<unsigned>(_random() % n); }

  // Must be called before any formula is drawn, as it fills the names and constants. The round
  // number gives fresh symbols: round 7 uses pdr7_p, pdr7_q and so on.
  void newProblem(unsigned round) {
    std::string prefix = "pdr" + std::to_string(round) + "_";
    _unary = {prefix + "p", prefix + "q", prefix + "r"};
    _nullary = prefix + "z";
    _constants = {app(prefix + "a"), app(prefix + "b")};
    for (bool& lean : _lean) {
      lean = below(2) == 0;
    }
  }

  // The predicate is 0 to 3, where 3 is the propositional one and has no entry in _unary. Five
  // draws in six follow the predicate's lean, so pure predicates are frequent but not certain.
  Formula* atomOf(unsigned predicate, bool withVariable) {
    bool positive = below(6) != 0 ? _lean[predicate] : !_lean[predicate];
    if (predicate == 3) {
      return atom(lit(positive, _nullary));
    }
    TermList t = withVariable && below(3) != 0 ? var(0) : _constants[below(2)];
    return atom(lit(positive, _unary[predicate], {t}));
  }

  // The excluded predicate is redrawn until another comes up, which ends because three others
  // remain. The default -1 matches none of the four.
  Formula* formula(unsigned depth, bool withVariable, int exclude = -1) {
    unsigned roll = below(10);
    if (depth == 0 || roll < 3) {
      unsigned p;
      do {
        p = below(4);
      } while (static_cast<int>(p) == exclude);
      return atomOf(p, withVariable);
    }
    // Both subformulas are drawn in separate statements, which fixes the order of the random
    // draws. Where one operand is enough, the other is drawn and dropped.
    Formula* l = formula(depth - 1, withVariable, exclude);
    Formula* r = formula(depth - 1, withVariable, exclude);
    switch (roll) {
    case 3:
    case 4:
      return conj({l, r});
    case 5:
    case 6:
      return disj({l, r});
    case 7:
      return imp(l, r);
    case 8:
      return below(4) == 0 ? binary(below(2) ? IFF : XOR, l, r) : neg(l);
    default:
      // This binds variable 0 again, inside the quantifier over the same variable that unit() puts
      // around the formula.
      return withVariable ? exists({0}, l) : neg(r);
    }
  }

  // Out of five draws on average two give a definition shape, one a clause of one to three
  // literals and two a free formula of depth up to 3.
  Unit* unit() {
    switch (below(5)) {
    case 0:
    case 1: {
      // p(X) <=> body
      unsigned p = below(3);
      Formula* head = atom(lit(below(4) != 0, _unary[p], {var(0)}));
      // The head's predicate is excluded from the body, since a head that recurs in its own body
      // would not make a definition.
      Formula* body = formula(2, true, static_cast<int>(p));
      Formula* f = below(2) ? binary(IFF, head, body) : binary(IFF, body, head);
      return formulaUnit(forall({0}, f));
    }
    case 2: {
      std::vector<Literal*> ls;
      unsigned n = 1 + below(3);
      for (unsigned i = 0; i < n; i++) {
        ls.push_back(atomOf(below(4), true)->literal());
      }
      // The length goes both to the allocation and to the constructor; the literals are stored by
      // index afterwards.
      Clause* c = new (n) Clause(n, Unit::AXIOM, new Inference(Inference::INPUT));
      for (unsigned i = 0; i < n; i++) {
        (*c)[i] = ls[i];
      }
      return c;
    }
    default:
      return formulaUnit(forall({0}, formula(3, true)));
    }
  }

private:
  std::mt19937 _random;
  std::vector<std::string> _unary;
  std::string _nullary;
  std::vector<TermList> _constants;
  bool _lean[4] = {true, true, true, true};
};

// The conjunction of the units as one formula (clauses as disjunctions;
// the model finder closes free variables universally).
Formula* conjunctionOf(PreprocessingTestSupport::UnitList* us) {
  FormulaList* args = nullptr;
  for (; us; us = us->tail()) {
    Unit* u = us->head();
    Formula* f;
    if (u->isClause()) {
      Clause* c = static_cast<Clause*>(u);
      FormulaList* ls = nullptr;
      for (unsigned i = c->length(); i > 0; i--) {
        FormulaList::push(atom((*c)[i - 1]), ls);
      }
      f = Formula::makeJunction(OR, ls);
    } else {
      f = static_cast<FormulaUnit*>(u)->formula();
    }
    FormulaList::push(f, args);
  }
  return args ? Formula::makeJunction(AND, args) : constant(true);
}

} // namespace

// For each domain size 1 to 3 the output has a model of that size exactly
// when the input has one.
TEST_F(PredicateDefinitionRemoverTest, RandomFormulaSetsKeepTheirModels) {
  FormulaSetGenerator gen(20261215);
  unsigned changed = 0;
  unsigned models[4] = {0, 0, 0, 0};
  const unsigned rounds = 200;
  for (unsigned round = 0; round < rounds; round++) {
    gen.newProblem(round);
    PreprocessingTestSupport::UnitList* us = nullptr;
    std::vector<Unit*> input;
    unsigned n = 2 + gen.below(4);
    for (unsigned i = 0; i < n; i++) {
      input.push_back(gen.unit());
    }
    // push puts a unit at the front, so going backwards leaves the list in the order of input; the
    // comparison with out below relies on that.
    for (auto it = input.rbegin(); it != input.rend(); ++it) {
      PreprocessingTestSupport::UnitList::push(*it, us);
    }
    // Has to be built before the run, which changes the list that us points to.
    Formula* before = conjunctionOf(us);
    std::vector<Unit*> out = run(us);
    Formula* after = conjunctionOf(us);
    // Units are compared as pointers, so a unit rebuilt by the step counts as a change even if the
    // number of units is the same.
    if (out != input) {
      changed++;
    }
    for (unsigned size = 1; size <= 3; size++) {
      bool model = ModelFinderTestSupport::formulaHasModel(before, size);
      ASSERT_EQ(model, ModelFinderTestSupport::formulaHasModel(after, size))
          << before->toString() << "\n  became " << after->toString() << "\n  size " << size;
      models[size] += model;
    }
  }
  // Guards against a test that passes without testing much: more than 50 of the 200 sets must
  // change, and for each size between 6 and 194 sets must have a model.
  EXPECT_GT(changed, rounds / 4);
  for (unsigned size = 1; size <= 3; size++) {
    EXPECT_GT(models[size], 5u);
    EXPECT_LT(models[size], rounds - 5u);
  }
  std::printf("predicate definition removal: %u formula sets, %u changed, models of size 1-3: "
              "%u %u %u\n",
              rounds, changed, models[1], models[2], models[3]);
}

namespace {

// The arguments of a junction, those of nested junctions of the same
// connective spliced in.
void junctionArguments(Formula* f, Connective c, std::vector<Formula*>& out) {
  for (FormulaList* l = f->args(); l; l = l->tail()) {
    if (l->head()->connective() == c) {
      junctionArguments(l->head(), c, out);
    } else {
      out.push_back(l->head());
    }
  }
}

// The formula's text with nested junctions of one connective merged and
// their arguments in sorted order. A rebuilt junction splices in the
// arguments of same-connective arguments one level deep, after the
// others; so where a junction is rebuilt more than once, how deep the
// splicing goes and where the spliced arguments end up follow the number
// and order of the rebuilds. Removing the predicates one at a time in
// another order, or all at once, gives the same formula up to that.
std::string sortedText(Formula* f) {
  switch (f->connective()) {
  case AND:
  case OR: {
    std::vector<Formula*> nested;
    junctionArguments(f, f->connective(), nested);
    std::vector<std::string> args;
    // Arguments are put into sorted form before they are sorted themselves, so nested differences
    // of order are gone when the texts are compared. b & (a & c) gives (a & b & c); duplicates are
    // kept.
    for (Formula* a : nested) {
      args.push_back(sortedText(a));
    }
    std::sort(args.begin(), args.end());
    std::string text = "(";
    for (const std::string& a : args) {
      text += (text.size() > 1 ? (f->connective() == AND ? " & " : " | ") : "") + a;
    }
    return text + ")";
  }
  case IMP:
    return "(" + sortedText(f->left()) + " => " + sortedText(f->right()) + ")";
  case NOT:
    return "~" + sortedText(f->uarg());
  default:
    return f->toString();
  }
}

// A clause is kept or dropped whole, so its own text will do; a formula may have been rebuilt and
// needs the sorted form.
std::string sortedText(Unit* u) {
  return u->isClause() ? u->toString() : sortedText(static_cast<FormulaUnit*>(u)->formula());
}

// The removal of pure predicates done one predicate at a time, as a
// reference: count the polarities afresh over the live units, fix the
// lowest-numbered pure predicate, simplify every live unit with all the
// predicates fixed so far (a clause holding one goes, a formula that
// becomes true goes), and repeat while a predicate is pure. Only for
// formulas of AND, OR, NOT and IMP, where no unit is a definition.
class OneAtATimeRemoval {
public:
  std::vector<std::string> run(const std::vector<Unit*>& input) {
    std::vector<Unit*> live = input;
    for (;;) {
      std::map<unsigned, std::pair<int, int>> counts;
      for (Unit* u : live) {
        if (u->isClause()) {
          Clause* c = static_cast<Clause*>(u);
          for (unsigned i = 0; i < c->length(); i++) {
            tally(counts, (*c)[i], 1);
          }
        } else {
          count(static_cast<FormulaUnit*>(u)->formula(), 1, counts);
        }
      }
      // The pair holds the positive and the negative count, and a predicate is pure when exactly
      // one of them is zero: (3, 0) is pure, (2, 1) is not. The map is ordered by predicate
      // number, so the first hit is the lowest. Skipping fixed predicates makes each pass fix a
      // new one, which ends the loop.
      auto pure = std::find_if(counts.begin(), counts.end(), [this](const auto& entry) {
        return !_fixed.count(entry.first) && (entry.second.first == 0) != (entry.second.second == 0);
      });
      if (pure == counts.end()) {
        break;
      }
      // A predicate without negative occurrences is made true, one without positive occurrences
      // false.
      _fixed[pure->first] = pure->second.second == 0;
      std::vector<Unit*> next;
      for (Unit* u : live) {
        if (u->isClause()) {
          Clause* c = static_cast<Clause*>(u);
          bool holds = false;
          for (unsigned i = 0; i < c->length(); i++) {
            holds = holds || _fixed.count((*c)[i]->predicate());
          }
          if (!holds) {
            next.push_back(u);
          }
          continue;
        }
        Formula* f = simplify(static_cast<FormulaUnit*>(u)->formula());
        // A formula that became false is kept. One that simplify returned as the same object keeps
        // its unit, and a changed one gets a new unit.
        if (f->connective() != TRUE) {
          next.push_back(f == static_cast<FormulaUnit*>(u)->formula() ? u : formulaUnit(f));
        }
      }
      live = next;
    }
    std::vector<std::string> texts;
    for (Unit* u : live) {
      texts.push_back(sortedText(u));
    }
    return texts;
  }

private:
  // The sign of the literal is combined with that of its place: ~p under a negation has polarity
  // -1 twice over and so counts as a positive occurrence.
  static void tally(std::map<unsigned, std::pair<int, int>>& counts, Literal* l, int polarity) {
    auto& entry = counts[l->predicate()];
    ((l->polarity() ? polarity : -polarity) > 0 ? entry.first : entry.second)++;
  }

  static void count(Formula* f, int polarity, std::map<unsigned, std::pair<int, int>>& counts) {
    switch (f->connective()) {
    case LITERAL:
      tally(counts, f->literal(), polarity);
      return;
    case AND:
    case OR:
      for (FormulaList* l = f->args(); l; l = l->tail()) {
        count(l->head(), polarity, counts);
      }
      return;
    case IMP:
      // The left side of an implication counts with reversed polarity, as in ~a | b.
      count(f->left(), -polarity, counts);
      count(f->right(), polarity, counts);
      return;
    case NOT:
      count(f->uarg(), -polarity, counts);
      return;
    default:
      return;
    }
  }

  static bool isConstant(Formula* f) { return f->connective() == TRUE || f->connective() == FALSE; }

  // Returns f itself when nothing in it changed. The callers, run() included, compare pointers to
  // tell whether they have to rebuild.
  Formula* simplify(Formula* f) {
    switch (f->connective()) {
    case LITERAL: {
      auto found = _fixed.find(f->literal()->predicate());
      // The literal is true when its sign equals the fixed value: with p fixed to false, ~p
      // becomes true and p becomes false.
      return found == _fixed.end() ? f : constant(f->literal()->polarity() == found->second);
    }
    case AND:
    case OR: {
      Connective absorbing = f->connective() == AND ? FALSE : TRUE;
      std::vector<Formula*> args;
      bool changed = false;
      for (FormulaList* l = f->args(); l; l = l->tail()) {
        args.push_back(simplify(l->head()));
        changed = changed || args.back() != l->head();
        // One false argument settles a conjunction and one true argument a disjunction, so the
        // rest are not looked at.
        if (args.back()->connective() == absorbing) {
          return args.back();
        }
      }
      if (!changed) {
        return f;
      }
      // Arguments of the same connective are spliced in after the others,
      // the last such argument's first.
      std::vector<Formula*> kept;
      std::vector<Formula*> spliced;
      for (Formula* a : args) {
        // Absorbing constants have returned above, so a constant found here is the neutral one and
        // can be left out.
        if (isConstant(a)) {
          continue;
        }
        if (a->connective() != f->connective()) {
          kept.push_back(a);
          continue;
        }
        std::vector<Formula*> own;
        for (FormulaList* l = a->args(); l; l = l->tail()) {
          own.push_back(l->head());
        }
        // Inserting at the front puts the last group first: the arguments a, (b & c), d, (e & f)
        // of a changed conjunction become a, d, e, f, b, c.
        spliced.insert(spliced.begin(), own.begin(), own.end());
      }
      kept.insert(kept.end(), spliced.begin(), spliced.end());
      if (kept.empty()) {
        // Without arguments a conjunction is true and a disjunction false.
        return constant(f->connective() == AND);
      }
      if (kept.size() == 1) {
        return kept[0];
      }
      FormulaList* list = nullptr;
      // The test comes before the decrement, so index 0 is still handled; pushing from the back
      // keeps the order of kept.
      for (size_t i = kept.size(); i-- > 0;) {
        FormulaList::push(kept[i], list);
      }
      return new JunctionFormula(f->connective(), list);
    }
    case IMP: {
      // A true right side decides the implication, so it is simplified first and the left side may
      // be skipped.
      Formula* b = simplify(f->right());
      if (b->connective() == TRUE) {
        return b;
      }
      Formula* a = simplify(f->left());
      if (a->connective() == FALSE) {
        return constant(true);
      }
      if (a->connective() == TRUE) {
        return b;
      }
      // The left side is not a constant at this point, so an implication of false is the negation
      // of what is left of it.
      if (b->connective() == FALSE) {
        return neg(a);
      }
      return a == f->left() && b == f->right() ? f : imp(a, b);
    }
    case NOT: {
      Formula* a = simplify(f->uarg());
      if (isConstant(a)) {
        return constant(a->connective() == FALSE);
      }
      return a == f->uarg() ? f : neg(a);
    }
    default:
      return f;
    }
  }

  std::map<unsigned, bool> _fixed;
};

} // namespace

// Random sets of propositional formulas and clauses over five predicates,
// each leaning to one polarity: the step leaves what removing the pure
// predicates one at a time leaves, the same units with the same formulas
// up to the nesting and order of junction arguments.
TEST_F(PredicateDefinitionRemoverTest, SameResultAsRemovingOnePredicateAtATime) {
  std::mt19937 random(20260105);
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  unsigned simplified = 0;
  for (unsigned round = 0; round < 300; round++) {
    std::vector<std::string> names;
    std::vector<bool> lean;
    for (unsigned i = 0; i < 5; i++) {
      names.push_back("pdo" + std::to_string(round) + "_" + std::to_string(i));
      lean.push_back(below(2) == 0);
    }
    auto literal = [&]() {
      unsigned p = below(5);
      return lit(below(5) != 0 ? lean[p] : !lean[p], names[p]);
    };
    std::function<Formula*(unsigned)> formula = [&](unsigned depth) -> Formula* {
      // Depth 0 forces a literal, which bounds the recursion. Conjunctions with three arguments
      // and disjunctions with two nest freely, so that splicing is exercised.
      unsigned roll = below(9);
      if (depth == 0 || roll < 2) {
        return atom(literal());
      }
      switch (roll) {
      case 2:
      case 3:
        return conj({formula(depth - 1), formula(depth - 1), formula(depth - 1)});
      case 4:
      case 5:
        return disj({formula(depth - 1), formula(depth - 1)});
      case 6:
        return imp(formula(depth - 1), formula(depth - 1));
      default:
        return neg(formula(depth - 1));
      }
    };
    std::vector<Unit*> input;
    unsigned n = 2 + below(4);
    for (unsigned i = 0; i < n; i++) {
      if (below(4) == 0) {
        input.push_back(clause({literal(), literal()}));
      } else {
        input.push_back(formulaUnit(formula(4)));
      }
    }
    // The reference works on the vector and the step on a list built from it, so both start from
    // the same units.
    std::vector<std::string> expected = OneAtATimeRemoval().run(input);
    std::vector<std::string> given;
    for (Unit* u : input) {
      given.push_back(sortedText(u));
    }
    PreprocessingTestSupport::UnitList* us = nullptr;
    for (auto it = input.rbegin(); it != input.rend(); ++it) {
      PreprocessingTestSupport::UnitList::push(*it, us);
    }
    std::vector<std::string> actual;
    for (Unit* u : run(us)) {
      actual.push_back(sortedText(u));
    }
    // The vectors are compared in order, so the surviving units must agree in number and position
    // as well as in text.
    ASSERT_EQ(expected, actual) << "round " << round;
    // Adds 1 for a round in which the removal altered something; more than 100 of the 300 rounds
    // must do so, or the agreement would say little.
    simplified += expected != given;
  }
  EXPECT_GT(simplified, 100u);
}
