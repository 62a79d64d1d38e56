/*
 * Checks how clauses are printed, freed, weighed, coloured and queried, and how they turn into
 * closed formulas. A freed clause cannot be asked anything, so the lifetime tests watch the
 * reference count of a premise instead: it falls when a clause derived from it goes. Much of the
 * state involved belongs to the whole process, such as unit numbers, the freeing mark, options,
 * the weight coefficient, the auxiliary pass stamp and the colour switch, so tests hold it in
 * guards or reset it by hand before they end. Clauses are released by hand as well, derived ones
 * before their premises, and split sets after the clauses that carry them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/Theory.hpp"
#include "Lib/Exception.hpp"
#include "Saturation/PassiveClauseContainer.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

// Reaches internal fields of Clause, so that a test can start a counter just below its limit or
// look at a cached value without causing it to be computed.
class ClauseTestAccess {
public:
  // The coefficient is read from the options once and then kept; -1 makes the next
  // effectiveWeight() read the option again.
  static void forgetWeightCoefficient() { Clause::s_nongoalWeightCoefficient = -1.0f; }
  static void setAuxPassStamp(size_t stamp) { Clause::s_auxPassStamp = stamp; }
  static size_t auxPassStamp() { return Clause::s_auxPassStamp; }
  static void setReductionTimestamp(Clause* c, unsigned value) { c->_reductionTimestamp = value; }
  // Reads the raw field, which stays 0 until something asks for the weight; weight() would compute
  // it and hide that.
  static int storedWeight(const Clause* c) { return c->_weight; }
};

} // namespace Kernel

using namespace Kernel;
using namespace ClauseTestSupport;
using namespace TermTestSupport;

namespace {

// The set belongs to the caller: discarding a clause that carries it does not free it, so tests
// call destroy() on it after the last such clause is gone.
SplitSet* splitSet(std::vector<uint32_t> levels) {
  return SplitSet::create(levels.data(), levels.size());
}

// ------------------------------------------------------------------- texts

TEST(ClauseTest, TraceTexts) {
  TermTestSupport::ensureGlobals();
  // The expected texts contain unit numbers, so each one is fixed just before its clause is made.
  // After 14 the counter simply runs on, which gives the empty clause 15.
  NumberGuard numbers(7);
  Clause* seven = clause({lit(true, "tp", {var(0)})});
  numbers.next(9);
  Clause* nine = clause({lit(false, "tq", {var(0)})});
  numbers.next(12);
  Clause* twelve = clause({lit(false, "tp", {var(1)})});
  numbers.next(14);
  Clause* fourteen = clause({lit(true, "p", {var(0)}), lit(false, "q", {var(0), app("a")})},
                            new Inference2(Inference::RESOLUTION, seven, nine));
  fourteen->setAge(2);
  Clause* fifteen = Clause::fromStack(Lib::Stack<Literal*>(), Unit::AXIOM,
                                      new Inference2(Inference::RESOLUTION, twelve, fourteen));
  fifteen->setAge(5);

  // The weight is still uncomputed here, so this check has to come before the first toString().
  EXPECT_EQ(0, ClauseTestAccess::storedWeight(fourteen));
  // The brackets hold age and weight. The weight 5 counts symbols and variables: p and X0 make 2,
  // q, X0 and a make 3, and the negation sign adds nothing.
  EXPECT_EQ("14. p(X0) | ~q(X0,a) (2:5) [resolution 7,9]", fourteen->toString());
  // Printing computed and stored the weight.
  EXPECT_EQ(5, ClauseTestAccess::storedWeight(fourteen));
  EXPECT_EQ("15. $false (5:0) [resolution 12,14]", fifteen->toString());
  EXPECT_EQ(0u, fifteen->length());
  EXPECT_EQ(0u, fifteen->weight());

  // Null and false propositional parts print nothing; empty split sets no
  // braces; split levels go between the literals and the age.
  fourteen->initProp(BDDManager::instance()->falseNode());
  fourteen->setSplits(SplitSet::getEmpty());
  // The null part is passed explicitly here, while toString() on the next line uses the clause's
  // own part, the false node; both must give the same text.
  EXPECT_EQ("14. p(X0) | ~q(X0,a) (2:5) [resolution 7,9]", Clause::textOf(fourteen, nullptr));
  EXPECT_EQ("14. p(X0) | ~q(X0,a) (2:5) [resolution 7,9]", fourteen->toString());
  SplitSet* levels = splitSet({1, 4});
  fourteen->setSplits(levels);
  EXPECT_EQ("14. p(X0) | ~q(X0,a) {1, 4} (2:5) [resolution 7,9]", fourteen->toString());
  EXPECT_EQ("p(X0) | ~q(X0,a) {1, 4}", fourteen->contentToString());
  // The TPTP text leaves out the split levels as well as number, age, weight and inference.
  EXPECT_EQ("p(X0) | ~q(X0,a)", fourteen->toTPTPString());
  EXPECT_EQ("$false", fifteen->toTPTPString());

  EXPECT_EQ("1, 4", Clause::splitsToString(levels));
  EXPECT_EQ("", Clause::splitsToString(SplitSet::getEmpty()));
  SplitSet* single = splitSet({7});
  EXPECT_EQ("7", Clause::splitsToString(single));
  single->destroy();

  // Derived clauses come before their premises: fifteen's inference refers to twelve and fourteen,
  // and fourteen's to seven and nine. The split set follows last because fourteen points to it
  // until then.
  for (Clause* c : {fifteen, fourteen, twelve, nine, seven}) {
    discard(c);
  }
  levels->destroy();
}

// Age and weight are printed as signed numbers.
TEST(ClauseTest, NegativeAgePrintsSigned) {
  NumberGuard numbers(3);
  Clause* c = clause({lit(true, "r")});
  c->setAge(-4);
  EXPECT_EQ("3. r (-4:1) [input]", c->toString());
  discard(c);
}

// --------------------------------------------------------------- lifetime

// A clause is seen to be freed through its premise: freeing drops the one
// reference its inference holds. The probe premise is made before the mark
// and is never freed itself.
struct Probe {
  Probe() : premise(clause({})) {}
  ~Probe() { discard(premise); }
  // Names the premise once, so each living result adds exactly one to the count that alive()
  // reads. An inference naming the premise twice would add two and spoil the reading as a number
  // of clauses.
  Clause* derived() { return clause({}, new Inference1(Inference::FACTORING, premise)); }
  // The number of derived clauses still alive.
  int alive() const { return premise->refCnt(); }
  Clause* premise;
};

// Runs through 8 stores, 2 reference counts and 4 positions against the mark. A clause is freed
// only if its store is NONE or BACKTRACKED, it has no references, and its number lies above a mark
// that has been set.
TEST(ClauseTest, FreeingRuleTable) {
  const Clause::Store stores[] = {Clause::PASSIVE,     Clause::ACTIVE,      Clause::UNPROCESSED,
                                  Clause::NONE,        Clause::BACKTRACKED, Clause::REACTIVATED,
                                  Clause::SELECTED,    Clause::SELECTED_REACTIVATED};
  enum Against { NO_MARK, BELOW, AT, ABOVE };
  for (Clause::Store store : stores) {
    for (int references : {0, 1}) {
      for (Against against : {NO_MARK, BELOW, AT, ABOVE}) {
        Probe probe;
        // A mark of 0 means that none is set: in the NO_MARK case the clause is kept although its
        // number is greater than 0.
        MarkGuard mark(0);
        Clause* c = probe.derived();
        switch (against) {
        case NO_MARK:
          break;
        case BELOW:
          // The names place the clause against the mark, not the mark against the clause. For a
          // clause numbered 5, BELOW sets the mark to 6, AT to 5 and ABOVE to 4, and only ABOVE
          // allows freeing.
          Unit::preprocessingEndNumber = c->number() + 1;
          break;
        case AT:
          Unit::preprocessingEndNumber = c->number();
          break;
        case ABOVE:
          // The premise was made just before c, so it now sits exactly at the mark and is kept
          // when c drops its reference.
          Unit::preprocessingEndNumber = c->number() - 1;
          break;
        }
        for (int i = 0; i < references; i++) {
          c->incRefCnt();
        }
        bool freeStore = store == Clause::NONE || store == Clause::BACKTRACKED;
        bool expected = freeStore && references == 0 && against == ABOVE;
        SCOPED_TRACE("store " + std::to_string(store) + ", references " +
                     std::to_string(references) + ", against mark " + std::to_string(against));
        // A new clause starts in NONE. Passing through ACTIVE first makes the NONE case leave a
        // container, as a clause does in use.
        c->setStore(Clause::ACTIVE);
        c->setStore(store);
        // When freeing is expected, c is already gone at this point, so only the probe may be
        // asked; c is used again only in the branch where it was kept.
        EXPECT_EQ(expected ? 0 : 1, probe.alive());
        if (!expected) {
          EXPECT_EQ(store, c->store());
          EXPECT_FALSE(c->freeable());
          c->destroyIfUnused();
          EXPECT_EQ(1, probe.alive());
          // Unlike destroyIfUnused(), destroy() does not consult the rule: it frees the clause
          // whatever its store, references or number, which also cleans up the kept cases.
          c->destroy();
          EXPECT_EQ(0, probe.alive());
        }
      }
    }
  }
}

TEST(ClauseTest, CountReachingZeroInAContainerWaitsForTheStore) {
  Probe probe;
  MarkGuard mark(probe.premise->number());
  Clause* c = probe.derived();
  c->setStore(Clause::ACTIVE);
  c->incRefCnt();
  c->incRefCnt();
  c->decRefCnt();
  // The count reaches 0 while the store is still ACTIVE. Freeing here would leave the container
  // with a dangling pointer, so the clause must wait until setStore() takes it out.
  c->decRefCnt();
  EXPECT_EQ(0, c->refCnt());
  EXPECT_EQ(1, probe.alive());
  c->setStore(Clause::NONE);
  EXPECT_EQ(0, probe.alive());

  // The last reference going away frees a clause in no container.
  Clause* d = probe.derived();
  d->incRefCnt();
  // BACKTRACKED would allow freeing, but the reference still holds the clause. Here the order is
  // the reverse of the one above, and decRefCnt() is the call that frees.
  d->setStore(Clause::BACKTRACKED);
  EXPECT_EQ(1, probe.alive());
  d->decRefCnt();
  EXPECT_EQ(0, probe.alive());

  Clause* e = probe.derived();
  // A new clause meets every condition and still lives, because the rule is applied only when a
  // call such as setStore(), decRefCnt() or destroyIfUnused() asks for it.
  EXPECT_TRUE(e->freeable());
  e->destroyIfUnused();
  EXPECT_EQ(0, probe.alive());
}

TEST(ClauseTest, FreeingReleasesPremisesInTurn) {
  Probe probe;
  MarkGuard mark(probe.premise->number());
  // A chain probe <- middle <- top; middle is referenced only by top.
  Clause* middle = probe.derived();
  Clause* top = clause({}, new Inference1(Inference::CONDENSATION, middle));
  // Freeing top takes middle's count from 1 to 0. As middle is in no container it goes too, and
  // that releases the probe premise.
  top->destroyIfUnused();
  EXPECT_EQ(0, probe.alive());

  // A premise in a container only loses the references.
  Clause* passive = probe.derived();
  passive->setStore(Clause::PASSIVE);
  // A premise named twice is counted twice, so freeing child must give back two references, not
  // one per distinct premise.
  Clause* child = clause({}, new Inference2(Inference::RESOLUTION, passive, passive));
  EXPECT_EQ(2, passive->refCnt());
  child->destroyIfUnused();
  // Reading the count is valid although it has reached 0, because the PASSIVE store keeps the
  // clause alive.
  EXPECT_EQ(0, passive->refCnt());
  EXPECT_EQ(1, probe.alive());
  passive->setStore(Clause::NONE);
  EXPECT_EQ(0, probe.alive());
}

TEST(ClauseTest, FormulaPremisesAreSkipped) {
  Probe probe;
  FormulaUnit formula(nullptr, new Inference(Inference::INPUT), Unit::AXIOM);
  // The formula was made after the probe premise, so both are at or below this mark and only c,
  // made next, can be freed.
  MarkGuard mark(formula.number());
  // Releasing premises has to tell clauses from formula units: the formula must come through
  // untouched while the clause after it in the same inference still loses its reference.
  Clause* c = clause({}, new Inference2(Inference::CLAUSE_NAMING, &formula, probe.premise));
  c->destroyIfUnused();
  EXPECT_EQ(0, probe.alive());
  EXPECT_EQ(Unit::FORMULA, formula.kind());
  // The unit lives on the stack and is not released through destroy(), so its inference has to be
  // deleted separately.
  delete formula.inference();
}

// A long chain is freed by the work list, without recursion.
TEST(ClauseTest, LongChainIsFreedIteratively) {
  Probe probe;
  MarkGuard mark(probe.premise->number());
  Clause* last = probe.derived();
  // Each clause is held only by the next one, so freeing the last sets off 200001 releases in a
  // row. One nested call per clause could exhaust the call stack.
  for (int i = 0; i < 200000; i++) {
    last = clause({}, new Inference1(Inference::RECTIFY, last));
  }
  // The clause is in NONE already; setStore() applies the freeing rule even when the store does
  // not change.
  last->setStore(Clause::NONE);
  EXPECT_EQ(0, probe.alive());
}

// Many clauses sharing premises, held by "containers" and released in a
// scrambled order: in the sanitizer build (ASAN_OPTIONS=detect_leaks=1) no
// clause may leak or be freed twice.
TEST(ClauseTest, ManyClausesSharedAndReleased) {
  TermTestSupport::ensureGlobals();
  Probe probe;
  MarkGuard mark(probe.premise->number());
  // A fixed seed repeats the same choices on every run with the same C library, so a failure can
  // be reproduced.
  srand(12345);
  std::vector<Clause*> made;
  made.push_back(probe.derived());
  const Clause::Store containerStores[] = {Clause::PASSIVE, Clause::ACTIVE, Clause::UNPROCESSED,
                                           Clause::REACTIVATED};
  for (int i = 1; i < 5000; i++) {
    // Both premises come from all the clauses made so far and may be the same one. The first round
    // can only pick made[0], so that clause always gets a descendant.
    Clause* a = made[rand() % made.size()];
    Clause* b = made[rand() % made.size()];
    Clause* c;
    switch (rand() % 3) {
    case 0:
      c = clause({lit(true, "m", {var(0)})}, new Inference1(Inference::FACTORING, a));
      break;
    case 1:
      c = clause({lit(true, "m", {var(0)}), lit(false, "n")},
                 new Inference2(Inference::SUPERPOSITION, a, b));
      break;
    default: {
      // The list names a twice, and three times if b is the same clause, which covers repeated
      // premises in a list of any length.
      UnitList* list = nullptr;
      UnitList::push(a, list);
      UnitList::push(b, list);
      UnitList::push(a, list);
      // Four literals, because a position map is built by a lookup at that length;
      // LiteralPositions below shows this for a clause of four.
      c = clause({lit(false, "n"), lit(false, "n"), lit(false, "n"), lit(true, "m", {var(1)})},
                 new InferenceMany(Inference::MERGE, list));
      // Some clauses carry a position map, freed with them.
      c->literalPosition((*c)[3]);
    }
    }
    // Each clause goes into a container and holds one extra reference, as
    // a stack of kept clauses would.
    c->setStore(containerStores[rand() % 4]);
    c->incRefCnt();
    made.push_back(c);
  }
  // Release in a scrambled order: take the clauses out of their containers
  // (half of them by backtracking) and drop the extra references.
  std::vector<size_t> order(made.size());
  for (size_t i = 0; i < order.size(); i++) {
    order[i] = i;
  }
  for (size_t i = order.size(); i > 1; i--) {
    std::swap(order[i - 1], order[rand() % i]);
  }
  // The clause at index 0 is in no container and takes no extra reference:
  // it lives while a derived clause holds it.
  for (size_t index : order) {
    if (index == 0) {
      continue;
    }
    Clause* c = made[index];
    // The extra reference carries c through setStore(), which could otherwise free it before
    // decRefCnt() is called. After decRefCnt() the clause may be gone, and its index does not come
    // up again.
    c->setStore(index % 2 ? Clause::NONE : Clause::BACKTRACKED);
    c->decRefCnt();
  }
  // One count stands for all 5000 clauses: each descends from made[0], and a premise goes only
  // after the clauses derived from it, so made[0] releases the probe last.
  EXPECT_EQ(0, probe.alive());
}

TEST(ClauseTest, ReductionTimestamp) {
  Clause* c = clause({});
  EXPECT_EQ(0u, c->reductionTimestamp());
  c->incReductionTimestamp();
  EXPECT_EQ(1u, c->reductionTimestamp());
  // Starts one step below the limit: 4294967294 still goes up to 4294967295, and the next
  // increment must throw.
  ClauseTestAccess::setReductionTimestamp(c, UINT32_MAX - 1);
  c->incReductionTimestamp();
  EXPECT_EQ(UINT32_MAX, c->reductionTimestamp());
  try {
    c->incReductionTimestamp();
    FAIL() << "no overflow error";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ("Clause reduction timestamp overflow!", e.message());
  }
  // The error comes before any change, so the stamp stays at its maximum instead of wrapping round
  // to 0.
  EXPECT_EQ(UINT32_MAX, c->reductionTimestamp());
  discard(c);
}

TEST(ClauseTest, AuxiliaryValuesLastOnePass) {
  size_t saved = ClauseTestAccess::auxPassStamp();
  Clause* c = clause({});
  Clause* d = clause({});
  Clause::raiseAuxPassStamp();
  EXPECT_FALSE(c->hasAux());
  int value = 0;
  c->setAux(&value);
  EXPECT_TRUE(c->hasAux());
  EXPECT_EQ(&value, c->getAux());
  EXPECT_FALSE(d->hasAux());
  // Raising the shared stamp outdates the values of all clauses at once, without visiting them; c
  // itself is not touched here.
  Clause::raiseAuxPassStamp();
  EXPECT_FALSE(c->hasAux());

  ClauseTestAccess::setAuxPassStamp(SIZE_MAX);
  try {
    Clause::raiseAuxPassStamp();
    FAIL() << "no overflow error";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ("Auxiliary clause value timestamp overflow!", e.message());
  }
  EXPECT_EQ(SIZE_MAX, ClauseTestAccess::auxPassStamp());
  // The stamp is static. Left at SIZE_MAX, it would make the next raise anywhere in this process
  // throw.
  ClauseTestAccess::setAuxPassStamp(saved);
  discard(c);
  discard(d);
}

// ---------------------------------------------------- propositional part

// Records the queue operations and the part the clause held at each.
class RecordingPassive : public Saturation::AWPassiveClauseContainer {
public:
  // Both overrides only record, so no clause enters a real queue. Keeping the part held at the
  // time of the call is what lets the test see whether it came before or after the change.
  void removeFromQueues(Clause* c) override { calls.push_back({"remove", c->prop()}); }
  void insertIntoQueues(Clause* c) override { calls.push_back({"insert", c->prop()}); }
  std::vector<std::pair<std::string, BDDNode*>> calls;
};

TEST(ClauseTest, SetPropRequeuesWhenTheWeightDependsOnIt) {
  OptionsGuard options;
  RecordingPassive& passive = *new RecordingPassive();
  SaturationTestSupport::AlgorithmDouble algorithm(&passive);
  // setProp() is given nothing but the new part, so the recorder can see queue calls only if it is
  // the registered container. The asserts stop the test if constructing the double did not arrange
  // that.
  ASSERT_EQ(&passive, Saturation::PassiveClauseContainer::registeredInstance);
  ASSERT_EQ(&algorithm, Saturation::SaturationAlgorithm::currentInstance);
  BDDManager* bdd = BDDManager::instance();
  BDDNode* oldPart = bdd->falseNode();
  BDDNode* newPart = bdd->atomic(1, true);

  struct Case {
    Clause::Store store;
    bool weightOption;
    bool requeued;
  };
  // Requeueing needs both conditions: a store of PASSIVE or REACTIVATED, and the option that lets
  // the part count towards the weight. Each remaining row breaks one of them.
  const Case cases[] = {
      {Clause::PASSIVE, true, true},       {Clause::REACTIVATED, true, true},
      {Clause::PASSIVE, false, false},     {Clause::ACTIVE, true, false},
      {Clause::UNPROCESSED, true, false},  {Clause::SELECTED_REACTIVATED, true, false},
      {Clause::NONE, true, false},
  };
  for (const Case& test : cases) {
    options->setByLongName("nonliterals_in_clause_weight", test.weightOption ? "on" : "off");
    Clause* c = clause({});
    c->initProp(oldPart);
    c->setStore(test.store);
    passive.calls.clear();

    // Setting the part the clause already has must leave the queues alone, even in the rows where
    // a real change requeues.
    c->setProp(oldPart);
    EXPECT_TRUE(passive.calls.empty()) << "same part";

    c->setProp(newPart);
    EXPECT_EQ(newPart, c->prop());
    std::vector<std::pair<std::string, BDDNode*>> expected;
    if (test.requeued) {
      // The removal must still see the old part. A queue finds a clause by its order, so changing
      // the weight first would send the search to the wrong place.
      expected = {{"remove", oldPart}, {"insert", newPart}};
    }
    EXPECT_EQ(expected, passive.calls) << "store " << test.store;
    discard(c);
  }
}

// ------------------------------------------------------------ weights

TEST(ClauseTest, EffectiveWeight) {
  TermTestSupport::ensureGlobals();
  OptionsGuard options;
  options->setByLongName("nongoal_weight_coefficient", "2.0");
  // An earlier test may already have caused the coefficient to be read, so the kept value is
  // dropped before the first weight is taken.
  ClauseTestAccess::forgetWeightCoefficient();

  // Weight 5 with a numeral of weight extra 1 (the 4), a part of depth 2
  // and one split level.
  BDDManager* bdd = BDDManager::instance();
  BDDNode* depth2 = bdd->makeNode(3, bdd->atomic(1, true), bdd->falseNode());
  ASSERT_EQ(2u, depth2->depth());
  SplitSet* oneLevel = splitSet({3});
  auto make = [&](Unit::InputType type) {
    // The weight 5 is w, X0, the numeral and X1, plus 1 for ~v.
    Clause* c = clause({lit(true, "w", {var(0), TermList(theory->representConstant(4)), var(1)}),
                        lit(false, "v")},
                       nullptr, type);
    c->initProp(depth2);
    c->setSplits(oneLevel);
    return c;
  };
  Clause* axiom = make(Unit::AXIOM);
  ASSERT_EQ(5u, axiom->weight());
  ASSERT_EQ(1u, axiom->numeralWeightExtra());

  struct Case {
    bool nonliterals;
    bool numerals;
    float axiomWeight;
    float goalWeight;
  };
  // The non-literal parts add depth 2 and one split level, so 5 becomes 8. Numerals turn a weight
  // w into 2 * w + 1, so 5 becomes 11 and 8 becomes 17. An axiom's result is then doubled by the
  // coefficient, for example 17 to 34, while hypotheses, lemmas and conjectures keep theirs.
  const Case cases[] = {
      {false, false, 10.0f, 5.0f},
      {true, false, 16.0f, 8.0f},
      {false, true, 22.0f, 11.0f},
      {true, true, 2.0f * (2 * 8 + 1), 2 * 8 + 1},
  };
  for (const Case& test : cases) {
    options->setByLongName("nonliterals_in_clause_weight", test.nonliterals ? "on" : "off");
    options->setByLongName("increasedNumeralWeight", test.numerals ? "on" : "off");
    EXPECT_FLOAT_EQ(test.axiomWeight, axiom->effectiveWeight());
    for (Unit::InputType type : {Unit::HYPOTHESIS, Unit::LEMMA, Unit::CONJECTURE}) {
      Clause* goal = make(type);
      EXPECT_FLOAT_EQ(test.goalWeight, goal->effectiveWeight()) << type;
      discard(goal);
    }
  }

  // The coefficient is read once per process.
  options->setByLongName("nongoal_weight_coefficient", "3.0");
  options->setByLongName("nonliterals_in_clause_weight", "off");
  options->setByLongName("increasedNumeralWeight", "off");
  // Still 5 * 2.0 = 10, not 15: the new option value has no effect once the coefficient has been
  // read.
  EXPECT_FLOAT_EQ(10.0f, axiom->effectiveWeight());

  discard(axiom);
  oneLevel->destroy();
  // Lets the next test that needs a coefficient read its own option instead of inheriting 2.0.
  ClauseTestAccess::forgetWeightCoefficient();
}

TEST(ClauseTest, NumeralWeightExtra) {
  TermTestSupport::ensureGlobals();
  auto numeral = [](int v) { return TermList(theory->representConstant(v)); };
  struct Case {
    std::vector<int> values;
    unsigned extra;
  };
  // The expected extra is the position of the highest set bit of the absolute value, less one, and
  // never below 0: 7 gives 2 - 1 = 1, 8 gives 3 - 1 = 2, 1000 gives 9 - 1 = 8. Several numerals
  // add up, so 3, 4 and 1000 give 0 + 1 + 8 = 9. INT_MIN is included because its absolute value, 2
  // to the 31st, does not fit in an int.
  const Case cases[] = {
      {{0, 1, 2, 3}, 0},  {{4}, 1},          {{7}, 1},       {{8}, 2},
      {{15}, 2},          {{-8}, 2},         {{1000}, 8},    {{INT_MIN}, 30},
      {{3, 4, 1000}, 9},  {{4, 4}, 2},       {{-3, -4}, 1},  {{INT_MAX}, 29},
  };
  for (const Case& test : cases) {
    // Every numeral sits one level down, under an uninterpreted function, so
    // that the walk enters compound subterms.
    Lib::Stack<Literal*> literals;
    for (int v : test.values) {
      literals.push(lit(true, "nw", {app("nf", {numeral(v), var(1)})}));
    }
    Clause* c = Clause::fromStack(literals, Unit::AXIOM, new Inference(Inference::INPUT));
    EXPECT_EQ(test.extra, c->numeralWeightExtra()) << c->literalsToString();
    discard(c);
  }
  // Numerals as direct arguments, next to a ground term without numerals.
  Clause* c = clause({lit(true, "nw2", {numeral(16), app("ng", {app("nc")}), numeral(32)})});
  // 16 contributes 3 and 32 contributes 4; the ground term between them must neither add anything
  // nor end the walk early.
  EXPECT_EQ(3u + 4u, c->numeralWeightExtra());
  discard(c);
}

TEST(ClauseTest, Colour) {
  TermTestSupport::ensureGlobals();
  Clause* plain = clause({lit(true, "cp")});
  // color() only reads the stored value, which is COLOR_INVALID until getColor() has computed it.
  EXPECT_EQ(COLOR_INVALID, plain->color());
  EXPECT_EQ(COLOR_TRANSPARENT, plain->getColor());
  EXPECT_EQ(COLOR_TRANSPARENT, plain->color());

  Lib::globalContext.colorsUsed = true;
  Lib::globalContext.signature->getPredicate(predicate("cleft", 0))->addColor(COLOR_LEFT);
  Lib::globalContext.signature->getPredicate(predicate("cright", 0))->addColor(COLOR_RIGHT);
  Literal* left = lit(true, "cleft");
  Literal* right = lit(false, "cright");
  Literal* transparent = lit(true, "cmid");
  Clause* leftOnly = clause({transparent, left});
  Clause* mixed = clause({left, right});
  Clause* empty = clause({});
  EXPECT_EQ(COLOR_LEFT, leftOnly->getColor());
  // Here COLOR_INVALID is a computed result: left and right symbols in one clause have no common
  // colour. The value alone does not tell this from a colour not yet computed.
  EXPECT_EQ(COLOR_INVALID, mixed->getColor());
  EXPECT_EQ(COLOR_TRANSPARENT, empty->getColor());
  // The switch is global, so it is turned off again for the tests that follow.
  Lib::globalContext.colorsUsed = false;

  for (Clause* c : {plain, leftOnly, mixed, empty}) {
    discard(c);
  }
}

// ------------------------------------------------------------- queries

TEST(ClauseTest, LiteralQueries) {
  TermTestSupport::ensureGlobals();
  Literal* pGround = lit(true, "qp", {app("qa")});
  Literal* qVar = lit(false, "qq", {var(0)});
  Literal* r = lit(true, "qr");
  Literal* s = lit(false, "qs");
  struct Case {
    Clause* c;
    bool ground;
    bool propositional;
    bool horn;
  };
  // The empty clause satisfies all three queries. A ground clause whose predicate takes an
  // argument is not propositional, and Horn means at most one positive literal, so only the last
  // row, with r and qp(qa) both positive, fails it.
  const Case cases[] = {
      {clause({}), true, true, true},
      {clause({pGround, s}), true, false, true},
      {clause({qVar, r}), false, false, true},
      {clause({r, s}), true, true, true},
      {clause({r, pGround, s}), true, false, false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.ground, test.c->isGround()) << test.c->literalsToString();
    EXPECT_EQ(test.propositional, test.c->isPropositional()) << test.c->literalsToString();
    EXPECT_EQ(test.horn, test.c->isHorn()) << test.c->literalsToString();
    discard(test.c);
  }

  Signature* signature = Lib::globalContext.signature;
  signature->getPredicate(predicate("qskip", 1))->markSkip();
  signature->getFunction(function("qskipf", 0))->markSkip();
  Clause* skipping = clause({lit(true, "qskip", {app("qskipf")}), lit(false, "qskip", {var(2)})});
  Clause* notSkipping = clause({lit(true, "qskip", {app("qa")})});
  // Functions inside the arguments count as well as predicates: qskip(qa) fails because of qa
  // alone. Variables such as X2 do not matter.
  EXPECT_TRUE(skipping->onlySkipSymbols());
  EXPECT_FALSE(notSkipping->onlySkipSymbols());
  discard(skipping);
  discard(notSkipping);
}

TEST(ClauseTest, DistinctVariables) {
  Clause* c = clause({lit(true, "dv", {var(3), app("df", {var(1), var(3)})}),
                      lit(false, "dw", {var(1)}), lit(true, "dv", {var(7), var(7)})});
  // A multiset, so that a variable returned twice would show. X3 occurs at two depths, X1 in two
  // literals and X7 twice in one.
  std::multiset<unsigned> seen;
  Lib::VirtualIterator<unsigned> variables = c->distinctVariables();
  while (variables.hasNext()) {
    seen.insert(variables.next());
  }
  EXPECT_EQ((std::multiset<unsigned>{1, 3, 7}), seen);
  discard(c);
  Clause* ground = clause({lit(true, "dv", {app("da"), app("da")})});
  EXPECT_FALSE(ground->distinctVariables().hasNext());
  discard(ground);
}

TEST(ClauseTest, LiteralPositions) {
  Literal* a = lit(true, "la");
  Literal* b = lit(true, "lb");
  Literal* c = lit(true, "lc");
  Literal* d = lit(true, "ld");

  Clause* one = clause({a});
  EXPECT_EQ(0u, one->literalPosition(a));
  Clause* two = clause({a, b});
  EXPECT_EQ(0u, two->literalPosition(a));
  EXPECT_EQ(1u, two->literalPosition(b));
  Clause* three = clause({a, b, c});
  EXPECT_EQ(0u, three->literalPosition(a));
  EXPECT_EQ(1u, three->literalPosition(b));
  EXPECT_EQ(2u, three->literalPosition(c));
  // d is not in this clause. The answer is the last position and not an error, so callers must ask
  // only about literals the clause has.
  EXPECT_EQ(2u, three->literalPosition(d));

  // Five literals, b at 1 and 3: the first index wins.
  Clause* five = clause({a, b, c, b, d});
  EXPECT_EQ(1u, five->literalPosition(b));
  EXPECT_EQ(4u, five->literalPosition(d));
  EXPECT_EQ(0u, five->literalPosition(a));

  // After reordering in place the map follows, also past the repeated
  // literal (the map has fewer entries than the clause has literals).
  std::swap((*five)[0], (*five)[4]);
  five->updateLiteralPositions();
  EXPECT_EQ(0u, five->literalPosition(d));
  EXPECT_EQ(1u, five->literalPosition(b));
  EXPECT_EQ(2u, five->literalPosition(c));
  // The order is now d, b, c, b, a. The map has four entries, so an update that stopped after four
  // literals would miss a at index 4.
  EXPECT_EQ(4u, five->literalPosition(a));

  // Without a map updating does nothing and the first lookup builds it from
  // the current order.
  Clause* four = clause({a, b, c, d});
  std::swap((*four)[0], (*four)[3]);
  four->updateLiteralPositions();
  EXPECT_EQ(3u, four->literalPosition(a));
  EXPECT_EQ(0u, four->literalPosition(d));

  for (Clause* cl : {one, two, three, five, four}) {
    discard(cl);
  }
}

TEST(ClauseTest, FromStackKeepsOrderAndStartsClean) {
  Lib::Stack<Literal*> literals;
  Literal* first = lit(true, "fs1");
  Literal* second = lit(false, "fs2", {var(0)});
  literals.push(first);
  literals.push(second);
  Clause* c = Clause::fromStack(literals, Unit::LEMMA, new Inference(Inference::INPUT));
  EXPECT_EQ(2u, c->length());
  // The bottom of the stack becomes literal 0, so the order of pushing is the order in the clause.
  EXPECT_EQ(first, (*c)[0]);
  EXPECT_EQ(second, (*c)[1]);
  EXPECT_EQ(Unit::LEMMA, c->inputType());
  EXPECT_EQ(Unit::CLAUSE, c->kind());
  EXPECT_EQ(Clause::NONE, c->store());
  EXPECT_EQ(0, c->refCnt());
  EXPECT_EQ(0u, c->selected());
  EXPECT_EQ(0, c->age());
  EXPECT_EQ(nullptr, c->prop());
  EXPECT_EQ(nullptr, c->splits());
  EXPECT_TRUE(c->noSplits());
  // The input flag is separate from the inference: an INPUT inference does not set it.
  EXPECT_FALSE(c->isInput());
  EXPECT_EQ(COLOR_INVALID, c->color());
  EXPECT_EQ(COLOR_INVALID, c->inheritedColor());
  discard(c);
}

// ------------------------------------------- propositional part in texts

TEST(ClauseTest, TextsShowAPropositionalPart) {
  TermTestSupport::ensureGlobals();
  OptionsGuard options;
  BDDManager* bdd = BDDManager::instance();
  NumberGuard numbers(3);
  Clause* r = clause({lit(true, "r")});
  Clause* empty =
      Clause::fromStack(Lib::Stack<Literal*>(), Unit::AXIOM, new Inference(Inference::INPUT));

  r->initProp(bdd->atomic(901, false));
  EXPECT_EQ("3. r | ~$bdd901 (0:1) [input]", r->toString());
  EXPECT_EQ("r | ~$bdd901", r->contentToString());
  // Another part given to textOf replaces the clause's own.
  EXPECT_EQ("3. r | $bdd902 (0:1) [input]", Clause::textOf(r, bdd->atomic(902, true)));
  EXPECT_EQ("3. r (0:1) [input]", Clause::textOf(r, bdd->falseNode()));
  // The true node is a part too.
  EXPECT_EQ("3. r | $true (0:1) [input]", Clause::textOf(r, bdd->trueNode()));

  // The TPTP text spells the node out as a case split on its variable: for ~$bdd901 the true
  // branch gives $false and the false branch $true.
  EXPECT_EQ("r | ( ( $bdd901 => $false) & ( ~$bdd901 => $true ) )", r->toTPTPString());

  auto texts = [](const Clause* c) {
    std::vector<std::string> all;
    for (auto it = c->propositionalTexts(); it.hasNext();) {
      all.push_back(it.next());
    }
    // Sorting keeps the comparisons independent of the order in which the iterator delivers the
    // texts.
    std::sort(all.begin(), all.end());
    return all;
  };
  EXPECT_EQ(texts(r), std::vector<std::string>{"r | ~$bdd901"});
  // A conjunction is distributed over the literals: r or (A and B) becomes two texts, r or A and r
  // or B.
  r->initProp(bdd->conjunction(bdd->atomic(905, true), bdd->atomic(906, false)));
  EXPECT_EQ(texts(r), (std::vector<std::string>{"r | $bdd905", "r | ~$bdd906"}));
  r->initProp(bdd->falseNode());
  EXPECT_EQ(texts(r), std::vector<std::string>{"r"});
  r->initProp(bdd->trueNode());
  // With the true node the clause holds whatever its literals say, so nothing is left to state and
  // there are no texts; the false node above leaves the plain literals.
  EXPECT_TRUE(texts(r).empty());
  r->initProp(bdd->atomic(901, false));

  SplitSet* levels = splitSet({1, 4});
  r->setSplits(levels);
  EXPECT_EQ("3. r | ~$bdd901 {1, 4} (0:1) [input]", r->toString());
  EXPECT_EQ("r | ( ( $bdd901 => $false) & ( ~$bdd901 => $true ) )", r->toTPTPString());
  EXPECT_EQ("r | ~$bdd901 {1, 4}", r->contentToString());

  empty->initProp(bdd->atomic(902, true));
  // With no literals $false takes their place, and the propositional part is still joined to it.
  // The weight stays 0, so the part is not counted.
  EXPECT_EQ("4. $false | $bdd902 (0:0) [input]", empty->toString());

  discard(empty);
  discard(r);
  levels->destroy();
}

// ------------------------------------------------------- closed formulas

TEST(ClauseTest, AsClosedFormula) {
  TermTestSupport::ensureGlobals();
  OptionsGuard options;
  BDDManager* bdd = BDDManager::instance();
  Literal* p = lit(true, "p", {var(0)});
  Literal* q = lit(false, "q", {var(1), app("a")});
  Clause* empty =
      Clause::fromStack(Lib::Stack<Literal*>(), Unit::AXIOM, new Inference(Inference::INPUT));
  Clause* one = clause({p});
  Clause* two = clause({p, q});

  // No literals and no part, or the false part: the formula false.
  for (BDDNode* none : {static_cast<BDDNode*>(nullptr), bdd->falseNode()}) {
    Formula* f = empty->asClosedFormula(none);
    EXPECT_EQ(f->connective(), FALSE);
  }
  // One literal: its atom, closed.
  Formula* f1 = one->asClosedFormula(nullptr);
  ASSERT_EQ(f1->connective(), FORALL);
  ASSERT_EQ(f1->qarg()->connective(), LITERAL);
  EXPECT_EQ(f1->qarg()->literal(), p);
  EXPECT_EQ(f1->toString(), "! [X0] : p(X0)");
  // The last literal comes first.
  Formula* f2 = two->asClosedFormula(bdd->falseNode());
  ASSERT_EQ(f2->connective(), FORALL);
  ASSERT_EQ(f2->qarg()->connective(), OR);
  EXPECT_EQ(f2->qarg()->args()->head()->literal(), q);
  EXPECT_EQ(f2->toString(), "! [X1,X0] : (~q(X1,a) | p(X0))");

  // A part goes in front of the literals, as its $bddEval atom; naming the
  // node for its constant writes the name's definition.
  BDDNode* part = bdd->atomic(903, true);
  // Output is captured around the first conversion of this node, the one that names it and prints
  // the definition.
  testing::internal::CaptureStdout();
  Formula* withPart = two->asClosedFormula(part);
  std::string written = testing::internal::GetCapturedStdout();
  // Only the first 24 and the last 11 characters are compared, which leaves the rest of the node's
  // name between them open.
  EXPECT_EQ(written.substr(0, 24), "BDD definition: $bddnode") << written;
  EXPECT_EQ(written.substr(written.size() - 11), " = $bdd903\n") << written;
  ASSERT_EQ(withPart->connective(), FORALL);
  FormulaList* args = withPart->qarg()->args();
  ASSERT_EQ(FormulaList::length(args), 3u);
  ASSERT_EQ(args->head()->connective(), LITERAL);
  // The same literal object is expected, so converting a node again must reuse its name and not
  // make a new one.
  EXPECT_EQ(args->head()->literal(), bdd->toFormula(part)->literal());
  EXPECT_EQ(args->tail()->head()->literal(), q);
  EXPECT_EQ(args->tail()->tail()->head()->literal(), p);
  // Without literals the atom is the whole (ground) formula.
  Formula* onlyPart = empty->asClosedFormula(part);
  ASSERT_EQ(onlyPart->connective(), LITERAL);
  EXPECT_EQ(onlyPart->literal(), args->head()->literal());
  // The true part is the formula true.
  Formula* withTrue = one->asClosedFormula(bdd->trueNode());
  // The true part stays as a disjunct; the formula is not simplified to true.
  EXPECT_EQ(withTrue->toString(), "! [X0] : (true | p(X0))");

  // The overload without a part takes the clause's own, and so does
  // getFormula with it.
  one->initProp(part);
  Formula* own = one->asClosedFormula();
  ASSERT_EQ(own->connective(), FORALL);
  EXPECT_EQ(own->qarg()->args()->head()->literal(), args->head()->literal());
  Formula* viaUnit = static_cast<Unit*>(two)->getFormula(nullptr);
  EXPECT_EQ(viaUnit->toString(), f2->toString());
  // The clause still holds its own part from above, but the argument takes precedence, and the
  // false node adds nothing to the formula.
  Formula* viaUnitWithPart = static_cast<Unit*>(one)->getFormula(bdd->falseNode());
  EXPECT_EQ(viaUnitWithPart->toString(), "! [X0] : p(X0)");

  for (Clause* c : {two, one, empty}) {
    discard(c);
  }
}

TEST(ClauseTest, GetFormulaOfAFormulaUnitClosesItsFormula) {
  TermTestSupport::ensureGlobals();
  Formula* open = new AtomicFormula(lit(true, "p", {var(0)}));
  FormulaUnit* openUnit = new FormulaUnit(open, new Inference(Inference::INPUT), Unit::AXIOM);
  // A formula unit has no propositional part, and the one passed here must leave no trace in the
  // result.
  Formula* closed = openUnit->getFormula(BDDManager::instance()->atomic(904, true));
  ASSERT_EQ(closed->connective(), FORALL);
  // The quantifier is wrapped around the unit's own formula object, not a copy, so the two share
  // structure. A formula without free variables, as below, is returned as it is.
  EXPECT_EQ(closed->qarg(), open);
  EXPECT_EQ(closed->toString(), "! [X0] : p(X0)");

  Formula* ground = new AtomicFormula(lit(true, "p", {app("a")}));
  FormulaUnit* groundUnit = new FormulaUnit(ground, new Inference(Inference::INPUT), Unit::AXIOM);
  EXPECT_EQ(groundUnit->getFormula(nullptr), ground);
  // Closing builds a new outer formula and leaves the one stored in the unit open.
  EXPECT_EQ(openUnit->formula(), open);

  openUnit->destroy();
  groundUnit->destroy();
}

} // namespace
