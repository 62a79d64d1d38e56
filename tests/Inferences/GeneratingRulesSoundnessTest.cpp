// Factoring, equality resolution and equality factoring on random small
// clauses: each engine's conclusions must be, in order and up to variable
// renaming, exactly those that the rule prescribes, recomputed here from
// the rule's definition with a plain unifier.

#include <gtest/gtest.h>

#include <vector>

#include "Inferences/EqualityFactoring.hpp"
#include "Inferences/EqualityResolution.hpp"
#include "Inferences/Factoring.hpp"
#include "Inferences/InferenceTestSupport.hpp"

using namespace InferenceTestSupport;
using Kernel::Ordering;

namespace {

typedef std::vector<Literal*> Literals;

// The literals of c with subst applied, leaving out position `skip`.
Literals instanceWithout(const Literals& c, size_t skip, const ReferenceUnifier& subst) {
  Literals result;
  for (size_t k = 0; k < c.size(); k++) {
    if (k != skip) {
      result.push_back(subst.apply(c[k]));
    }
  }
  return result;
}

bool positiveEquality(Literal* l) { return l->isEquality() && l->polarity(); }

// The sides of a positive equality that are not below the other side.
std::vector<TermList> orientedSides(Literal* l) {
  TermList s = *l->nthArgument(0);
  TermList t = *l->nthArgument(1);
  // A strictly greater side is the only one offered. Incomparable sides, such as two different
  // variables, are both offered, and an equation between identical terms offers none.
  switch (Ordering::globalInstance()->compareTerms(s, t)) {
  case Ordering::GREATER:
    return {s};
  case Ordering::LESS:
    return {t};
  case Ordering::EQUAL:
    return {};
  default:
    return {s, t};
  }
}

TermList otherSide(Literal* l, TermList side) {
  return side == *l->nthArgument(0) ? *l->nthArgument(1) : *l->nthArgument(0);
}

// Pairs each selected literal i with every later literal j, selected or not, and drops j after
// unifying. With three literals, two of them selected, the pairs are (0,1), (0,2) and (1,2); this
// order matters because check compares conclusions by position.
std::vector<Literals> expectedFactors(const Literals& c, size_t selected) {
  std::vector<Literals> result;
  // A single selected literal that is negative blocks the rule; with two or more selected,
  // negative pairs do count.
  if (c.size() <= 1 || (selected == 1 && !c[0]->polarity())) {
    return result;
  }
  for (size_t i = 0; i < selected; i++) {
    for (size_t j = i + 1; j < c.size(); j++) {
      Literal* x = c[i];
      Literal* y = c[j];
      if (x->predicate() != y->predicate() || x->polarity() != y->polarity()) {
        continue;
      }
      // Argument-wise, then (for equalities) with y's sides exchanged.
      for (const ReferenceUnifier& subst : unifyArguments(x, y)) {
        result.push_back(instanceWithout(c, j, subst));
      }
    }
  }
  return result;
}

// Unifies the two sides of a selected negative equality and drops it: f(X) != f(a) | p(X) with the
// first literal selected gives p(a). Sides that do not unify give nothing.
std::vector<Literals> expectedResolvents(const Literals& c, size_t selected) {
  std::vector<Literals> result;
  for (size_t i = 0; i < selected; i++) {
    Literal* l = c[i];
    if (!l->isEquality() || l->polarity()) {
      continue;
    }
    ReferenceUnifier subst;
    if (subst.unify(*l->nthArgument(0), *l->nthArgument(1))) {
      result.push_back(instanceWithout(c, i, subst));
    }
  }
  return result;
}

// Takes a selected equation s1 = t1 and another positive equation s2 = t2, unifies s1 with s2, and
// replaces the second equation by t1 != t2. For example f(X) = b | f(Y) = a with the first literal
// selected gives b != a | f(X) = b.
std::vector<Literals> expectedEqualityFactors(const Literals& c, size_t selected) {
  std::vector<Literals> result;
  if (c.size() <= 1) {
    return result;
  }
  Ordering* ordering = Ordering::globalInstance();
  for (size_t i = 0; i < selected; i++) {
    if (!positiveEquality(c[i])) {
      continue;
    }
    for (TermList s1 : orientedSides(c[i])) {
      TermList t1 = otherSide(c[i], s1);
      // Runs over all positions, including those before i and unselected ones, because the two
      // equations play different parts.
      for (size_t j = 0; j < c.size(); j++) {
        if (j == i || !positiveEquality(c[j])) {
          continue;
        }
        // The second equation is not oriented beforehand, so both sides are tried. If they are the
        // same term, the same conclusion is expected twice.
        for (TermList s2 : {*c[j]->nthArgument(0), *c[j]->nthArgument(1)}) {
          TermList t2 = otherSide(c[j], s2);
          ReferenceUnifier subst;
          if (!subst.unify(s1, s2)) {
            continue;
          }
          TermList s1i = subst.apply(s1);
          TermList t1i = subst.apply(t1);
          TermList t2i = subst.apply(t2);
          // Compares the instances, since the substitution can settle an order that was open
          // before. Only a strictly greater side refuses; incomparable ones pass. With b above a,
          // starting from f(Y) = a in the example above fails, as t2 = b exceeds t1 = a.
          if (ordering->compareTerms(t1i, s1i) == Ordering::GREATER ||
              ordering->compareTerms(t2i, t1i) == Ordering::GREATER) {
            continue;
          }
          Literals conclusion{Literal::createEquality(false, t1i, t2i)};
          Literals rest = instanceWithout(c, j, subst);
          conclusion.insert(conclusion.end(), rest.begin(), rest.end());
          result.push_back(conclusion);
        }
      }
    }
  }
  return result;
}

class GeneratingRulesSoundnessTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Declared before the ordering is built so that it knows them all.
    declareRandomSymbols();
    useOrdering();
  }

  // Up to four distinct literals; the literals at the front are the
  // selected ones, as after selection.
  Literals randomClause() { return random.clause(random.below(5)); }

  // The counter is passed as a pointer to member so that one loop serves the statistic of each
  // rule.
  template <class Engine, class Expected>
  void check(Engine& engine, Expected expected, uint32_t Shell::Statistics::*counter, const char* rule) {
    unsigned conclusions = 0;
    for (unsigned round = 0; round < 400; round++) {
      Literals literals = randomClause();
      // Ranges from 0 to the clause length inclusive, so clauses with nothing selected and with
      // everything selected both occur.
      size_t selected = literals.empty() ? 0 : random.below(literals.size() + 1);
      Clause* premise = clause(literals, static_cast<unsigned>(selected), 3);
      std::vector<Literals> wanted = expected(literals, selected);
      uint32_t before = stats().*counter;

      // Emptying the iterator before the counter is read again makes sure that conclusions
      // produced on demand are counted too.
      std::vector<Clause*> actual = drain(engine.generate(premise));

      std::string context = std::string(rule) + " on " + text(literals) + " with " + std::to_string(selected) +
                            " selected";
      // Has to stop the test on a mismatch, because the loop below indexes actual by the length of
      // wanted.
      ASSERT_EQ(wanted.size(), actual.size()) << context;
      for (size_t k = 0; k < wanted.size(); k++) {
        EXPECT_TRUE(VariantCheck::same(actual[k], wanted[k]))
            << context << ": conclusion " << k << " is " << actual[k]->literalsToString() << ", expected "
            << text(wanted[k]);
        // One more than the age 3 given to the premise.
        EXPECT_EQ(4, actual[k]->age()) << context;
        EXPECT_EQ(std::vector<Clause*>{premise}, premisesOf(actual[k])) << context;
      }
      EXPECT_EQ(before + wanted.size(), stats().*counter) << context;
      conclusions += static_cast<unsigned>(wanted.size());
    }
    // The random clauses must exercise the rule, not only its refusals.
    EXPECT_GT(conclusions, 30u) << rule;
  }

  // Two draws in five are equalities, as two of the three rules act on nothing else. Each test
  // gets a fresh fixture and so starts from the same seed.
  RandomLiterals random{20240611, {1, 1, 1, 2, 2}};
};

// None of the engines here is attached to an algorithm: generate needs only the premise and the
// global state that the fixture sets up.
TEST_F(GeneratingRulesSoundnessTest, Factoring) {
  Inferences::Factoring engine;
  check(engine, expectedFactors, &Shell::Statistics::factoring, "factoring");
}

TEST_F(GeneratingRulesSoundnessTest, EqualityResolution) {
  Inferences::EqualityResolution engine;
  check(engine, expectedResolvents, &Shell::Statistics::equalityResolution, "equality resolution");
}

TEST_F(GeneratingRulesSoundnessTest, EqualityFactoring) {
  Inferences::EqualityFactoring engine;
  check(engine, expectedEqualityFactors, &Shell::Statistics::equalityFactoring, "equality factoring");
}

} // namespace
