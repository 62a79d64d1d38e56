/*
 * Checks which bounds and excluded values of a term can be read out of literals that compare it
 * with a numeral. The first tests feed a ConstraintDatabase by hand, and the last lets an
 * ArithmeticIndex fill its own from the clauses of a container. A fact goes in together with the
 * clause that is its premise, and is withdrawn by the same addConstraint call with false as second
 * argument. The answers are checked through expect, which looks at the premise as well.
 */
#include "Indexing/ArithmeticIndex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Indexing/ConstraintDatabase.hpp"
#include "Indexing/ContainerDouble.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Algebra/ArithmeticTestSupport.hpp"
#include "Kernel/BDDManager.hpp"

using namespace ArithmeticTestSupport;
using Indexing::ArithmeticIndex;
using Indexing::ConstraintDatabase;
using InferenceTestSupport::clause;
using Kernel::Clause;

namespace {

// Numerals are cached process-wide, so these tests use the global
// signature.
TermList c() { return TermTestSupport::app("c"); }

enum Query { NE, GT, LT };

struct Expectation {
  Query query;
  int value;
  bool known;
};

// Checks each expectation on the database, and that a true answer names
// `premise`.
void expect(ConstraintDatabase& db, TermList t, Clause* premise, std::initializer_list<Expectation> rows) {
  for (const Expectation& e : rows) {
    // A marker address that is compared but not dereferenced. A false answer has to leave found
    // untouched, so the marker must still be there.
    Clause* found = reinterpret_cast<Clause*>(1);
    bool answer = e.query == NE   ? db.isNonEqual(t, e.value, found)
                  : e.query == GT ? db.isGreater(t, e.value, found)
                                  : db.isLess(t, e.value, found);
    // Indexed by the enumerators, so the order must stay that of NE, GT, LT.
    const char* names[] = {"!=", ">", "<"};
    SCOPED_TRACE(std::string("c ") + names[e.query] + " " + std::to_string(e.value));
    EXPECT_EQ(e.known, answer);
    EXPECT_EQ(e.known ? premise : reinterpret_cast<Clause*>(1), found);
  }
}

TEST(ConstraintDatabaseTest, BoundsFromOneFact) {
  // Queries ask for strict bounds over integers, so c <= 3 proves c < 4 but not c < 3, and c != 4
  // but not c != 3. The last rows pin what gives no answer: an equation, the INT_GREATER
  // predicate, two numerals, and a variable in place of the numeral.
  struct Case {
    const char* name;
    Literal* fact;
    std::vector<Expectation> rows;
  } cases[] = {
      {"c > 3", gt(true, c(), num(3)),
       {{GT, 3, true}, {GT, 2, true}, {GT, 4, false}, {NE, 3, true}, {NE, 4, false}, {LT, 5, false}}},
      {"c <= 3", gt(false, c(), num(3)),
       {{LT, 4, true}, {LT, 3, false}, {NE, 4, true}, {NE, 3, false}, {GT, -100, false}}},
      {"c < 3", gt(true, num(3), c()), {{LT, 3, true}, {LT, 4, true}, {LT, 2, false}, {NE, 3, true}}},
      {"c >= 3", gt(false, num(3), c()), {{GT, 2, true}, {GT, 3, false}, {NE, 2, true}, {NE, 3, false}}},
      {"c != 5", eq(false, c(), num(5)), {{NE, 5, true}, {NE, 4, false}, {GT, 5, false}, {LT, 5, false}}},
      {"5 != c", eq(false, num(5), c()), {{NE, 5, true}}},
      {"c = 5", eq(true, c(), num(5)), {{NE, 4, false}, {NE, 5, false}, {GT, 4, false}}},
      {"$igreater", pred(Interpretation::INT_GREATER, true, c(), num(3)), {{GT, 3, false}, {NE, 3, false}}},
      {"two numerals", gt(true, num(4), num(3)), {{GT, 3, false}}},
      {"no numeral", gt(true, c(), var(0)), {{GT, 3, false}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ConstraintDatabase db;
    Clause* premise = clause({k.fact}, 0);
    db.addConstraint(k.fact, true, premise, false);
    for (const Expectation& e : k.rows) {
      expect(db, c(), premise, {e});
    }
    // Read negated, the fact turns into its complement.
    ConstraintDatabase negated;
    // The complement of c > 3 is c <= 3, and reading that negated gives c > 3 again, so the same
    // rows must hold.
    negated.addConstraint(Literal::complementary(k.fact), true, premise, true);
    for (const Expectation& e : k.rows) {
      expect(negated, c(), premise, {e});
    }
  }
}

TEST(ConstraintDatabaseTest, StrongerBoundsReplaceWeakerOnesUntilWithdrawn) {
  ConstraintDatabase db;
  Literal* atMost3 = gt(false, c(), num(3));
  Literal* below4 = gt(true, num(4), c());
  Literal* below3 = gt(true, num(3), c());
  Clause* c1 = clause({atMost3}, 0);
  Clause* c2 = clause({below4}, 0);
  Clause* c3 = clause({below3}, 0);
  db.addConstraint(atMost3, true, c1, false);
  db.addConstraint(below4, true, c2, false);  // weaker: c <= 3 stays
  // Either fact gives c < 4 on integers, so it is the reported premise c1 that shows which one is
  // stored.
  expect(db, c(), c1, {{LT, 4, true}, {LT, 3, false}});
  db.addConstraint(below4, false, c2, false);  // not the stored premise
  expect(db, c(), c1, {{LT, 4, true}});
  db.addConstraint(below3, true, c3, false);  // same value, strict
  expect(db, c(), c3, {{LT, 3, true}});
  db.addConstraint(below3, false, c3, false);
  // No earlier, weaker bound comes back.
  expect(db, c(), nullptr, {{LT, 4, false}, {LT, 100, false}});

  // The same replacement on the lower side: at equal value the strict bound wins and brings its
  // own premise.
  Literal* atLeast3 = gt(false, num(3), c());
  Literal* above3 = gt(true, c(), num(3));
  db.addConstraint(atLeast3, true, c1, false);
  db.addConstraint(above3, true, c2, false);
  expect(db, c(), c2, {{GT, 3, true}});
}

TEST(ConstraintDatabaseTest, FirstExclusionOfAValueStays) {
  ConstraintDatabase db;
  Literal* ne5 = eq(false, c(), num(5));
  Clause* first = clause({ne5}, 0);
  // Same literal in a second clause, so that the premise alone tells the two apart.
  Clause* second = clause({ne5}, 0);
  db.addConstraint(ne5, true, first, false);
  db.addConstraint(ne5, true, second, false);
  expect(db, c(), first, {{NE, 5, true}});
  // The second clause is not the recorded premise, so its withdrawal must leave the exclusion
  // alone.
  db.addConstraint(ne5, false, second, false);
  expect(db, c(), first, {{NE, 5, true}});
  db.addConstraint(ne5, false, first, false);
  expect(db, c(), nullptr, {{NE, 5, false}});
  // Withdrawing for a term without a record changes nothing.
  db.addConstraint(eq(false, TermTestSupport::app("d"), num(5)), false, first, false);
}

TEST(ArithmeticIndexTest, FollowsUnitClausesOfTheContainer) {
  IndexTestSupport::ContainerDouble container;
  ArithmeticIndex index;
  index.attachContainer(&container);
  Literal* above5 = gt(true, c(), num(5));
  Clause* unit = clause({above5}, 0);
  // The bounds 7 and 9 of this clause and the next exceed 5. If either were taken, c > 6 would
  // hold and the check below would fail.
  Clause* twoLiterals = clause({gt(true, c(), num(7)), TermTestSupport::lit(true, "p", {c()})}, 0);
  Clause* withProp = clause({gt(true, c(), num(9))}, 0);
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  withProp->setProp(bdd->atomic(static_cast<int>(bdd->freshVariable()), true));
  TermList d = TermTestSupport::app("d");
  Clause* withFalseProp = clause({eq(false, d, num(1))}, 0);
  // A propositional part that is the false constant does not keep a unit out of the index, unlike
  // the BDD variable above.
  withFalseProp->setProp(bdd->falseNode());

  container.add(twoLiterals);
  container.add(withProp);
  container.add(unit);
  container.add(withFalseProp);
  expect(index.database(), c(), unit, {{GT, 5, true}, {GT, 6, false}});
  expect(index.database(), d, withFalseProp, {{NE, 1, true}});
  container.remove(unit);
  expect(index.database(), c(), unit, {{GT, 5, false}, {GT, 0, false}});
}

} // namespace
