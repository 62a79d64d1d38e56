#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Saturation/AWPassiveClauseContainer.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Shell/Statistics.hpp"

namespace Kernel {

// Makes the next effective weight read the coefficient from the options.
class ClauseTestAccess {
public:
  static void forgetWeightCoefficient() { Clause::s_nongoalWeightCoefficient = -1.0f; }
};

} // namespace Kernel

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;
using Saturation::AWPassiveClauseContainer;
using SaturationTestSupport::AlgorithmDouble;
using TermTestSupport::app;
using TermTestSupport::lit;

namespace {

// p(f^k(a)), a literal of weight k + 2.
Literal* heavy(unsigned k, const char* predicate = "p") {
  TermList t = app("a");
  for (unsigned i = 0; i < k; i++) {
    t = app("f", {t});
  }
  return lit(true, predicate, {t});
}

Clause* clause(std::initializer_list<Literal*> literals, int age,
               Kernel::Unit::InputType type = Kernel::Unit::CONJECTURE) {
  Clause* c = ClauseMatchingTestSupport::clauseOf(std::vector<Literal*>(literals), type);
  c->setAge(age);
  return c;
}

class EventLog {
public:
  void onClause(Clause* c) { clauses.push_back(c); }
  std::vector<Clause*> clauses;
};

class AWPassiveTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    passive = new AWPassiveClauseContainer();
    algorithm = new AlgorithmDouble(passive);
  }
  void TearDown() override {
    delete algorithm;
    FreshSignatureTest::TearDown();
  }
  void add(Clause* c, Clause::Store store = Clause::PASSIVE) {
    c->setStore(store);
    passive->addClause(c);
  }
  // Clauses whose age order is the reverse of their weight order.
  std::vector<Clause*> crossed(unsigned n) {
    std::vector<Clause*> clauses;
    for (unsigned i = 0; i < n; i++) {
      clauses.push_back(clause({heavy(n - i)}, static_cast<int>(i)));
      add(clauses.back());
    }
    return clauses;
  }

  AWPassiveClauseContainer* passive = nullptr;
  AlgorithmDouble* algorithm = nullptr;
};

// Which queue each selection came from: "a" the oldest held clause, "w" the
// lightest (the two differ for every clause but the last).
TEST_F(AWPassiveTest, SelectionsFollowTheRatio) {
  struct Case {
    int age;
    int weight;
    const char* expected;
  } cases[] = {
      {1, 1, "wawawaw"}, {3, 1, "awaaawa"}, {1, 5, "wawwwww"},
      {1, 0, "aaaaaaa"}, {0, 1, "wwwwwww"}, {0, 0, "wwwwwww"},
      // The option accepts negative ratios and the extremes of int: the
      // balance follows them without wrapping. A negative ratio on the side
      // that moves the balance away from 0 keeps the selection on one queue
      // for good.
      {INT32_MIN, 1, "wwwwwww"}, {1, INT32_MIN, "aaaaaaa"}, {INT32_MIN, INT32_MIN, "wwwwwww"},
      {INT32_MAX, INT32_MAX, "wawawaw"}, {INT32_MAX, INT32_MIN, "aaaaaaa"}, {INT32_MIN, INT32_MAX, "wwwwwww"},
      {INT32_MAX, 1, "awaaaaa"}, {1, INT32_MAX, "wawwwww"}, {-1, -1, "wwwwwww"},
      {-5, 3, "wwwwwww"}, {2, -1, "aaaaaaa"}, {INT32_MIN, 0, "aaaaaaa"},
  };
  for (const Case& test : cases) {
    delete algorithm;
    passive = new AWPassiveClauseContainer();
    passive->setAgeWeightRatio(test.age, test.weight);
    algorithm = new AlgorithmDouble(passive);
    std::vector<Clause*> held = crossed(8);
    std::string picks;
    while (held.size() > 1) {
      ASSERT_FALSE(passive->isEmpty());
      Clause* c = passive->popSelected();
      c->setStore(Clause::SELECTED);
      // held stays in age order, which is the reverse of the weight order.
      picks += c == held.front() ? "a" : c == held.back() ? "w" : "?";
      held.erase(std::find(held.begin(), held.end(), c));
    }
    EXPECT_EQ(test.expected, picks) << test.age << ":" << test.weight;
    EXPECT_EQ(1u, passive->size());
  }
}

// The limit computation replays the selections with the same balance: with
// age selections that never come it ends where the weight queue alone
// would, and with weight selections that never come where the age queue
// alone would.
TEST_F(AWPassiveTest, ExtremeRatiosLimitAsTheQueueTheySelectFrom) {
  auto limitsOf = [this](int age, int weight) {
    delete algorithm;
    passive = new AWPassiveClauseContainer();
    passive->setAgeWeightRatio(age, weight);
    algorithm = new AlgorithmDouble(passive);
    crossed(8);
    passive->updateLimits(3);
    return std::make_pair(algorithm->getLimits()->maxAge(), algorithm->getLimits()->maxWeight());
  };
  const auto weightAlone = limitsOf(0, 1);
  const auto ageAlone = limitsOf(1, 0);
  EXPECT_EQ(weightAlone, limitsOf(INT32_MIN, 1));
  EXPECT_EQ(weightAlone, limitsOf(INT32_MIN, INT32_MIN));
  EXPECT_EQ(ageAlone, limitsOf(1, INT32_MIN));
  EXPECT_EQ(ageAlone, limitsOf(INT32_MAX, INT32_MIN));
}

// With one queue in use the iterator, the limit rule and the destructor
// walk that queue.
TEST_F(AWPassiveTest, OneQueueConfigurationsWalkTheQueueInUse) {
  for (auto ratio : {std::make_pair(1, 0), std::make_pair(0, 1), std::make_pair(0, 0)}) {
    delete algorithm;
    passive = new AWPassiveClauseContainer();
    passive->setAgeWeightRatio(ratio.first, ratio.second);
    algorithm = new AlgorithmDouble(passive);
    std::vector<Clause*> held = crossed(4);
    unsigned walked = 0;
    Kernel::ClauseIterator it = passive->iterator();
    while (it.hasNext()) {
      it.next();
      walked++;
    }
    EXPECT_EQ(4u, walked) << ratio.first << ":" << ratio.second;
    // Ages 0..3, weights 6..3: age 1 and above with weight above 4 go.
    algorithm->getLimits()->setLimits(0, 4);
    EXPECT_EQ(3u, passive->size()) << ratio.first << ":" << ratio.second;
    EXPECT_EQ(Clause::NONE, held[1]->store());
    delete algorithm;
    algorithm = nullptr;
    EXPECT_EQ(Clause::NONE, held[0]->store()) << ratio.first << ":" << ratio.second;
    EXPECT_EQ(Clause::NONE, held[3]->store()) << ratio.first << ":" << ratio.second;
    passive = new AWPassiveClauseContainer();
    algorithm = new AlgorithmDouble(passive);
  }
}

TEST_F(AWPassiveTest, NonGoalClausesWeighMore) {
  set("nongoal_weight_coefficient", "2.0");
  AWPassiveClauseContainer scaled;
  EXPECT_EQ(200, AWPassiveClauseContainer::nongoalWeightNumerator);
  EXPECT_EQ(100, AWPassiveClauseContainer::nongoalWeightDenominator);
  Clause* axiom = clause({heavy(4)}, 0, Kernel::Unit::AXIOM);
  Clause* conjecture = clause({heavy(8)}, 0);
  ASSERT_EQ(6u, axiom->weight());
  ASSERT_EQ(10u, conjecture->weight());
  // 6 * 200 = 1200 against 10 * 100 = 1000.
  EXPECT_EQ(Lib::GREATER, AWPassiveClauseContainer::compareWeight(axiom, conjecture));
  EXPECT_EQ(Lib::LESS, AWPassiveClauseContainer::compareWeight(conjecture, axiom));
  // Both axioms: plain weights.
  Clause* lightAxiom = clause({heavy(3)}, 0, Kernel::Unit::AXIOM);
  EXPECT_EQ(Lib::GREATER, AWPassiveClauseContainer::compareWeight(axiom, lightAxiom));
}

// The option takes every float above 0, up to infinity. Whatever the
// coefficient, the non-goal factor stays within int, every held clause can
// be found again in both queues, and the weight queue hands clauses out by
// one consistent key: no clause is left behind or handed out twice.
TEST_F(AWPassiveTest, ExtremeNonGoalCoefficientsKeepTheQueuesConsistent) {
  const struct Case {
    const char* coefficient;
    int numerator;
  } cases[] = {
      {"1.5", 150},        {"1e8", INT_MAX},   {"5e8", INT_MAX},    {"1e9", INT_MAX},
      {"1e10", INT_MAX},   {"1e38", INT_MAX},  {"3.4e38", INT_MAX}, {"inf", INT_MAX},
      {"2e7", 2000000000}, {"0.001", 0},       {"1e-45", 0},
  };
  for (const Case& test : cases) {
    set("nongoal_weight_coefficient", test.coefficient);
    for (bool removeAll : {false, true}) {
      delete algorithm;
      passive = new AWPassiveClauseContainer();
      passive->setAgeWeightRatio(1, 4);
      algorithm = new AlgorithmDouble(passive);
      EXPECT_EQ(test.numerator, AWPassiveClauseContainer::nongoalWeightNumerator) << test.coefficient;
      // Axioms and conjectures of weights 2 to 13, mixed in age and weight.
      std::vector<Clause*> held;
      for (unsigned i = 0; i < 24; i++) {
        Kernel::Unit::InputType type = i % 3 == 0 ? Kernel::Unit::CONJECTURE : Kernel::Unit::AXIOM;
        held.push_back(clause({heavy((i * 7) % 12)}, static_cast<int>(i % 5), type));
        add(held.back());
      }
      std::vector<Clause*> out;
      if (removeAll) {
        for (Clause* c : held) {
          passive->remove(c);
        }
      } else {
        while (!passive->isEmpty() && out.size() <= held.size()) {
          Clause* c = passive->popSelected();
          c->setStore(Clause::SELECTED);
          out.push_back(c);
        }
        std::vector<Clause*> sortedOut = out;
        std::vector<Clause*> sortedHeld = held;
        std::sort(sortedOut.begin(), sortedOut.end());
        std::sort(sortedHeld.begin(), sortedHeld.end());
        EXPECT_EQ(sortedHeld, sortedOut) << test.coefficient;
      }
      EXPECT_TRUE(passive->isEmpty()) << test.coefficient << (removeAll ? " removed" : " selected");
      EXPECT_EQ(0u, passive->size()) << test.coefficient;
      // The comparison is a total preorder over the clauses: comparing by
      // it sorts them, and every pair agrees with the sorted order.
      std::vector<Clause*> byWeight = held;
      std::stable_sort(byWeight.begin(), byWeight.end(), [](Clause* a, Clause* b) {
        return AWPassiveClauseContainer::compareWeight(a, b) == Lib::LESS;
      });
      for (size_t i = 0; i < byWeight.size(); i++) {
        for (size_t j = i + 1; j < byWeight.size(); j++) {
          ASSERT_NE(Lib::LESS, AWPassiveClauseContainer::compareWeight(byWeight[j], byWeight[i]))
              << test.coefficient << ": " << byWeight[j]->toString() << " before " << byWeight[i]->toString();
        }
      }
    }
  }
}

// An effective weight beyond every int (a huge coefficient on axioms) gives
// no weight limit, rather than a negative one that drops every clause.
TEST_F(AWPassiveTest, EffectiveWeightBeyondIntSetsNoWeightLimit) {
  for (const char* coefficient : {"1e38", "inf"}) {
    set("nongoal_weight_coefficient", coefficient);
    Kernel::ClauseTestAccess::forgetWeightCoefficient();
    delete algorithm;
    passive = new AWPassiveClauseContainer();
    passive->setAgeWeightRatio(0, 1);
    algorithm = new AlgorithmDouble(passive);
    for (unsigned i = 0; i < 8; i++) {
      add(clause({heavy(8 - i)}, static_cast<int>(i), Kernel::Unit::AXIOM));
    }
    passive->updateLimits(3);
    EXPECT_EQ(0, algorithm->getLimits()->maxAge()) << coefficient;
    EXPECT_EQ(-1, algorithm->getLimits()->maxWeight()) << coefficient;
    EXPECT_EQ(8u, passive->size()) << coefficient;
  }
  Kernel::ClauseTestAccess::forgetWeightCoefficient();
}

TEST_F(AWPassiveTest, TiesGoToTheHigherInputTypeThenTheLowerNumber) {
  Clause* axiom = clause({heavy(2)}, 1, Kernel::Unit::AXIOM);
  Clause* conjecture = clause({heavy(2)}, 1);
  Clause* laterConjecture = clause({heavy(2)}, 1);
  Saturation::AgeQueue byAge;
  Saturation::WeightQueue byWeight;
  for (Kernel::ClauseQueue* queue : {static_cast<Kernel::ClauseQueue*>(&byAge), static_cast<Kernel::ClauseQueue*>(&byWeight)}) {
    EXPECT_TRUE(queue->lessThan(conjecture, axiom));
    EXPECT_FALSE(queue->lessThan(axiom, conjecture));
    EXPECT_TRUE(queue->lessThan(conjecture, laterConjecture));
    EXPECT_FALSE(queue->lessThan(laterConjecture, conjecture));
  }
}

TEST_F(AWPassiveTest, ReactivatedClauseEntersSilentlyAndLeavesAnnounced) {
  EventLog added;
  EventLog removed;
  passive->addedEvent.subscribe(&added, &EventLog::onClause);
  passive->removedEvent.subscribe(&removed, &EventLog::onClause);
  Clause* c = clause({heavy(1)}, 0);
  add(c, Clause::REACTIVATED);
  EXPECT_TRUE(added.clauses.empty());
  EXPECT_EQ(1u, passive->size());
  passive->remove(c);
  EXPECT_EQ((std::vector<Clause*>{c}), removed.clauses);
  // The algorithm's hook takes it back to the active store only.
  EXPECT_EQ(Clause::ACTIVE, c->store());
}

TEST_F(AWPassiveTest, UpdateLimits) {
  Saturation::Limits* limits = algorithm->getLimits();
  passive->updateLimits(3);
  EXPECT_EQ(-1, limits->maxAge());
  // An empty container with an estimate of 0 sets nothing.
  passive->updateLimits(0);
  EXPECT_FALSE(limits->limitsActive());

  // Ages A0 B1 C2 D3, weights A10 B5 C7 D3.
  Clause* a = clause({heavy(8)}, 0);
  Clause* b = clause({heavy(3)}, 1);
  Clause* c = clause({heavy(5)}, 2);
  Clause* d = clause({heavy(1)}, 3);
  for (Clause* cl : {a, b, c, d}) {
    add(cl);
  }
  // More reachable than held: no limits.
  passive->updateLimits(5);
  EXPECT_FALSE(limits->limitsActive());
  // Two selections of 1:1 reach D by weight and A by age; the limits (0, 3)
  // drop B and C.
  passive->updateLimits(2);
  EXPECT_EQ(0, limits->maxAge());
  EXPECT_EQ(3, limits->maxWeight());
  EXPECT_EQ(2u, passive->size());
  EXPECT_EQ(Clause::NONE, b->store());
  EXPECT_EQ(Clause::NONE, c->store());
  // An estimate of 0 with both queues in use: (0, 0).
  passive->updateLimits(0);
  EXPECT_EQ(0, limits->maxAge());
  EXPECT_EQ(0, limits->maxWeight());
}

TEST_F(AWPassiveTest, UpdateLimitsOnOneQueueStopsAtItsLastClause) {
  delete algorithm;
  passive = new AWPassiveClauseContainer();
  passive->setAgeWeightRatio(1, 0);
  algorithm = new AlgorithmDouble(passive);
  crossed(3);
  // The age walk reaches the last clause: no age limit; weight limit 0.
  passive->updateLimits(3);
  EXPECT_EQ(-1, algorithm->getLimits()->maxAge());
  EXPECT_EQ(0, algorithm->getLimits()->maxWeight());
  // One step: the age of the first clause.
  passive->updateLimits(1);
  EXPECT_EQ(0, algorithm->getLimits()->maxAge());
}

// At the age limit a clause is judged without its heaviest literal:
// weight 9, heaviest 4.
TEST_F(AWPassiveTest, ClauseAtTheAgeLimitIsJudgedWithoutItsHeaviestLiteral) {
  Clause* c = clause({heavy(2), heavy(1, "q"), heavy(0, "r")}, 2);
  ASSERT_EQ(9u, c->weight());
  add(c);
  algorithm->getLimits()->setLimits(2, 6);
  EXPECT_EQ(1u, passive->size());
  algorithm->getLimits()->setLimits(2, 5);
  EXPECT_EQ(0u, passive->size());
  EXPECT_EQ(Clause::NONE, c->store());
}

// The plain form of the limit rule, kept to check the container against:
// both orders sorted by the queues' own comparisons, n selections replayed
// over them with the container's balance rule (a clause met by both cursors
// counts once, for the one that met it first), the limits read off the
// clauses reached, and the clauses those limits drop.
class ReferenceLimits {
public:
  ReferenceLimits(const std::vector<Clause*>& held, int ageRatio, int weightRatio, bool weightLimitOnly)
      : _ageInUse(ageRatio != 0), _weightInUse(weightRatio != 0 || ageRatio == 0), _ageRatio(ageRatio),
        _weightRatio(weightRatio), _weightLimitOnly(weightLimitOnly), _byAge(held), _byWeight(held) {
    Saturation::AgeQueue ageOrder;
    Saturation::WeightQueue weightOrder;
    std::stable_sort(_byAge.begin(), _byAge.end(), [&](Clause* a, Clause* b) { return ageOrder.lessThan(a, b); });
    std::stable_sort(_byWeight.begin(), _byWeight.end(),
                     [&](Clause* a, Clause* b) { return weightOrder.lessThan(a, b); });
  }

  // The limits for n reachable selections, (-1, -1) when more are held;
  // the held set must not be empty.
  std::pair<int, int> limits(int64_t n) const {
    if (static_cast<int64_t>(_byAge.size()) < n) {
      return {-1, -1};
    }
    int64_t a = -1;
    int64_t w = -1;
    if (!_ageInUse || (_weightLimitOnly && _weightRatio != 0)) {
      w = walk(n);
    } else if (!_weightInUse) {
      a = walk(n);
    } else if (n > 0) {
      Saturation::AgeQueue ageOrder;
      Saturation::WeightQueue weightOrder;
      int64_t remaining = n;
      int64_t b = _ageRatio <= _weightRatio ? 1 : 0;
      int64_t size = static_cast<int64_t>(_byAge.size());
      while (remaining > 0) {
        bool weightSide = b > 0 ? w + 1 < size : !(a + 1 < size);
        if (weightSide ? !(w + 1 < size) : !(a + 1 < size)) {
          break;
        }
        if (weightSide) {
          w++;
          if (a < 0 || ageOrder.lessThan(_byAge[a], _byWeight[w])) {
            remaining--;
            b = clampedBalance(b - _ageRatio);
          }
        } else {
          a++;
          if (w < 0 || weightOrder.lessThan(_byWeight[w], _byAge[a])) {
            remaining--;
            b = clampedBalance(b + _weightRatio);
          }
        }
      }
    }
    int64_t last = static_cast<int64_t>(_byAge.size()) - 1;
    int maxAge = a >= 0 && _ageInUse ? -1 : 0;
    if (a >= 0 && a < last) {
      maxAge = _byAge[a]->age();
    }
    int maxWeight = w >= 0 && _weightInUse ? -1 : 0;
    if (w >= 0 && w < last) {
      double ceiling = std::ceil(static_cast<double>(_byWeight[w]->effectiveWeight()));
      maxWeight = ceiling <= static_cast<double>(INT_MAX) ? static_cast<int>(ceiling) : -1;
    }
    return {maxAge, maxWeight};
  }

  // The clauses that stay under the limits, in the order of the walked
  // queue.
  std::vector<Clause*> kept(std::pair<int, int> limits) const {
    const std::vector<Clause*>& walked = _weightInUse ? _byWeight : _byAge;
    if ((limits.first == -1 && _ageInUse) || (limits.second == -1 && _weightInUse)) {
      return walked;
    }
    std::vector<Clause*> kept;
    for (Clause* c : walked) {
      bool drop = false;
      if (c->age() > limits.first) {
        drop = c->effectiveWeight() > static_cast<float>(limits.second);
      } else if (c->age() == limits.first) {
        int heaviest = 0;
        for (unsigned i = 0; i < c->length(); i++) {
          heaviest = std::max(heaviest, static_cast<int>((*c)[i]->weight()));
        }
        drop = static_cast<int>(c->weight()) - heaviest >= limits.second;
      }
      if (!drop) {
        kept.push_back(c);
      }
    }
    return kept;
  }

  const std::vector<Clause*>& walkedOrder() const { return _weightInUse ? _byWeight : _byAge; }

private:
  // The index a walk of n steps from the start of a queue ends at (-1 for
  // none), stopping at the last clause.
  int64_t walk(int64_t n) const {
    return n <= 0 ? -1 : std::min<int64_t>(n, static_cast<int64_t>(_byAge.size())) - 1;
  }
  static int64_t clampedBalance(int64_t b) {
    constexpr int64_t bound = INT64_C(1) << 62;
    return b > bound ? bound : (b < -bound ? -bound : b);
  }

  bool _ageInUse;
  bool _weightInUse;
  int _ageRatio;
  int _weightRatio;
  bool _weightLimitOnly;
  std::vector<Clause*> _byAge;
  std::vector<Clause*> _byWeight;
};

// Random passive sets under every ratio kind, non-goal coefficients that
// do and do not give the weights one key (a numerator of 0), and the
// weight-limit-only option: the container holds its clauses in the order
// of its comparisons and sets the limits, and drops the clauses, that the
// plain replay gives.
TEST_F(AWPassiveTest, LimitsMatchThePlainReplay) {
  const std::pair<int, int> ratios[] = {{1, 1}, {1, 4}, {3, 1}, {5, 2}, {1, 0}, {0, 1},
                                        {0, 0}, {INT32_MAX, 1}, {-1, 2}, {2, -3}};
  const char* coefficients[] = {"1", "1.234", "2.5", "0.001", "1e9"};
  std::mt19937 random(67);
  for (unsigned round = 0; round < 400; round++) {
    const char* coefficient = coefficients[round % 5];
    bool weightLimitOnly = round % 7 == 3;
    std::pair<int, int> ratio = ratios[(round / 5) % 10];
    set("nongoal_weight_coefficient", coefficient);
    set("lrs_weight_limit_only", weightLimitOnly ? "on" : "off");
    Kernel::ClauseTestAccess::forgetWeightCoefficient();
    delete algorithm;
    passive = new AWPassiveClauseContainer();
    passive->setAgeWeightRatio(ratio.first, ratio.second);
    algorithm = new AlgorithmDouble(passive);

    std::vector<Clause*> held;
    unsigned count = 1 + random() % 30;
    for (unsigned i = 0; i < count; i++) {
      Kernel::Unit::InputType types[] = {Kernel::Unit::AXIOM, Kernel::Unit::CONJECTURE, Kernel::Unit::HYPOTHESIS};
      int age = static_cast<int>(random() % 8);
      Kernel::Unit::InputType type = types[random() % 3];
      if (random() % 3 == 0) {
        held.push_back(clause({heavy(random() % 10), heavy(random() % 6, "q")}, age, type));
      } else {
        held.push_back(clause({heavy(random() % 12)}, age, type));
      }
      add(held.back());
    }
    int64_t n = static_cast<int64_t>(random() % (count + 3));
    std::string where = "round " + std::to_string(round) + ", " + std::to_string(ratio.first) + ":" +
                        std::to_string(ratio.second) + ", coefficient " + coefficient + ", n " + std::to_string(n);

    ReferenceLimits reference(held, ratio.first, ratio.second, weightLimitOnly);
    std::vector<Clause*> order;
    Kernel::ClauseIterator it = passive->iterator();
    while (it.hasNext()) {
      order.push_back(it.next());
    }
    ASSERT_EQ(reference.walkedOrder(), order) << where;

    std::pair<int, int> expected = reference.limits(n);
    std::vector<Clause*> kept = reference.kept(expected);
    passive->updateLimits(n);
    Saturation::Limits* limits = algorithm->getLimits();
    EXPECT_EQ(expected, std::make_pair(limits->maxAge(), limits->maxWeight())) << where;
    order.clear();
    it = passive->iterator();
    while (it.hasNext()) {
      order.push_back(it.next());
    }
    EXPECT_EQ(kept, order) << where;
  }
  Kernel::ClauseTestAccess::forgetWeightCoefficient();
}

} // namespace
