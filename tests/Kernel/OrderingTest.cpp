/*
 * Checks the parts of Ordering that do not depend on a particular term ordering: result names and
 * reversal, removal of non-maximal literals, and the comparison of equalities through their sides.
 * A scripted ordering answers from a table, so a test fixes the relations between terms and sees
 * which comparisons were asked for. The equality comparator is tested against hand-written tables
 * and then against an independent multiset computation on random partial orders. The last test
 * uses the global ordering instead, built over symbols that the test declares itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/KBO.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Lib/List.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using R = Ordering::Result;
using OrderingTest = OrderingTestSupport::FreshSignatureTest;

// Comparing results by name makes a failed check print words instead of enum numbers.
const char* name(R r) { return Ordering::resultName(r); }

// An ordering that answers from a table: pairs of words (literal addresses
// or TermList words) to results; the reverse pair answers the reverse
// result, identical words EQUAL, anything else INCOMPARABLE. It records the
// term comparisons it is asked.
class ScriptedOrdering : public Ordering {
public:
  // One direction is enough, as answer derives the other. Setting the same pair again replaces its
  // result.
  void set(uintptr_t a, uintptr_t b, R r) { _table[{a, b}] = r; }
  void set(TermList a, TermList b, R r) { set(a.content(), b.content(), r); }
  void set(Literal* a, Literal* b, R r) { set(word(a), word(b), r); }

  R compareLiterals(Literal* l1, Literal* l2) override { return answer(word(l1), word(l2)); }
  R compareTerms(TermList t1, TermList t2) override {
    // The call is recorded before the answer is looked up, so a comparison of a term with itself
    // counts too. A comparator that should not ask about identical sides has to notice them on its
    // own.
    termCalls.push_back({t1.content(), t2.content()});
    return answer(t1.content(), t2.content());
  }
  int compareFunctionSymbols(unsigned, unsigned) override { return 0; }

  std::vector<std::pair<uintptr_t, uintptr_t>> termCalls;

private:
  static uintptr_t word(Literal* l) { return reinterpret_cast<uintptr_t>(l); }
  // The pair is looked up as asked first, then reversed. After set(t2, s1, GREATER), asking for s1
  // against t2 finds nothing directly, finds the reversed entry and answers LESS.
  R answer(uintptr_t a, uintptr_t b) const {
    if (a == b) {
      return Ordering::EQUAL;
    }
    auto found = _table.find({a, b});
    if (found != _table.end()) {
      return found->second;
    }
    found = _table.find({b, a});
    return found != _table.end() ? Ordering::reverse(found->second) : Ordering::INCOMPARABLE;
  }
  std::map<std::pair<uintptr_t, uintptr_t>, R> _table;
};

// These are static functions that need no signature, hence a plain test without the fixture.
TEST(OrderingResult, NamesAndNumericComparison) {
  EXPECT_EQ(Ordering::resultOfComparison(-7), Ordering::LESS);
  EXPECT_EQ(Ordering::resultOfComparison(0), Ordering::EQUAL);
  EXPECT_EQ(Ordering::resultOfComparison(3), Ordering::GREATER);
  // The position in the array is the numeric value of the result, so reordering the enum breaks
  // this check.
  const char* names[] = {"GREATER", "LESS", "GREATER_EQ", "LESS_EQ", "EQUAL", "INCOMPARABLE"};
  for (unsigned v = 0; v < 6; v++) {
    EXPECT_STREQ(Ordering::resultName(static_cast<R>(v)), names[v]);
  }
  // A value past the last result gives an empty name rather than a read beyond the names.
  EXPECT_STREQ(Ordering::resultName(static_cast<R>(6)), "");
  EXPECT_EQ(Ordering::reverse(Ordering::GREATER_EQ), Ordering::LESS_EQ);
  EXPECT_EQ(Ordering::reverse(Ordering::INCOMPARABLE), Ordering::INCOMPARABLE);
  EXPECT_EQ(Ordering::reverse(Ordering::EQUAL), Ordering::EQUAL);
}

// dropNonMaximal over literals l0, l1, ... with scripted relations.
struct DropCase {
  const char* what;
  unsigned count;
  // Each entry holds two literal indices and the result of comparing the first with the second.
  // Pairs that are left out are incomparable.
  std::vector<std::pair<std::pair<unsigned, unsigned>, R>> relations;
  // Indices of the literals that remain, in the order of the input list.
  std::vector<unsigned> survivors;
};

// A literal is dropped when another is greater, or greater or equal. Of two equal literals the
// earlier one stays, so a group of equals does not vanish altogether.
TEST_F(OrderingTest, DropNonMaximalKeepsTheMaximalInOrder) {
  const R G = Ordering::GREATER, L = Ordering::LESS, E = Ordering::EQUAL;
  const R GE = Ordering::GREATER_EQ, LE = Ordering::LESS_EQ;
  // In the row a < b > c, b beats both neighbours and survives alone although a and c are
  // incomparable. In the row b = d, the later d goes and a, b, c keep their order.
  DropCase cases[] = {
      {"a > b", 2, {{{0, 1}, G}}, {0}},
      {"a < b", 2, {{{0, 1}, L}}, {1}},
      {"a ? b", 2, {}, {0, 1}},
      {"a = a'", 2, {{{0, 1}, E}}, {0}},
      {"a >= b", 2, {{{0, 1}, GE}}, {0}},
      {"a <= b", 2, {{{0, 1}, LE}}, {1}},
      {"a < b > c, a ? c", 3, {{{0, 1}, L}, {{1, 2}, G}}, {1}},
      {"all incomparable", 4, {}, {0, 1, 2, 3}},
      {"a < c drops a; b, c, d survive in order", 4, {{{0, 2}, L}}, {1, 2, 3}},
      {"d dominates all", 4, {{{0, 3}, L}, {{1, 3}, L}, {{2, 3}, L}}, {3}},
      {"b = d: the first stays", 4, {{{1, 3}, E}}, {0, 1, 2}},
      {"one literal", 1, {}, {0}},
  };
  std::vector<Literal*> literals;
  for (unsigned i = 0; i < 4; i++) {
    // Different names give different shared literals, and so different addresses to serve as keys
    // in the table.
    literals.push_back(lit(true, "l" + std::to_string(i)));
  }
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedOrdering ordering;
    for (const auto& relation : c.relations) {
      ordering.set(literals[relation.first.first], literals[relation.first.second], relation.second);
    }
    Lib::List<Literal*>* list = nullptr;
    // push adds at the front, so going from the last index down to 0 leaves literal 0 at the head.
    // The test on i-- ends the loop before the unsigned counter could be used below zero.
    for (unsigned i = c.count; i-- > 0;) {
      Lib::List<Literal*>::push(literals[i], list);
    }
    // The list head is passed by reference, since the first literal may be among those dropped.
    ordering.dropNonMaximal(list);
    std::vector<Literal*> expected;
    for (unsigned i : c.survivors) {
      expected.push_back(literals[i]);
    }
    std::vector<Literal*> actual;
    for (Lib::List<Literal*>::Iterator it(list); it.hasNext();) {
      actual.push_back(it.next());
    }
    EXPECT_EQ(actual, expected);
    Lib::List<Literal*>::destroy(list);
  }
  Lib::List<Literal*>* empty = nullptr;
  // An empty list is a null pointer and must stay one.
  ScriptedOrdering().dropNonMaximal(empty);
  EXPECT_EQ(empty, nullptr);
}

// A non-shared equality s = t, so that the sides stay where they are put.
struct Equality {
  // The 2 given to new has to agree with the arity set below, as the two sides are written into
  // the record's arguments.
  Equality(TermList s, TermList t) : literal(new (2) Literal()) {
    literal->setArity(2);
    literal->setPolarity(true);
    literal->setCommutative(true);
    *literal->nthArgument(0) = s;
    *literal->nthArgument(1) = t;
  }
  // The record is not in the sharing store, so its creator frees it. The sides are shared terms
  // and are not touched.
  ~Equality() { literal->destroy(); }
  // A copy would hold the same pointer and free the literal a second time.
  Equality(const Equality&) = delete;
  Equality& operator=(const Equality&) = delete;
  Literal* literal;
};

// The comparator's answer for s1 = t1 against s2 = t2 and the number of term
// comparisons it made, under the scripted relations between the sides.
struct EqualityCase {
  const char* what;
  // A pair may be given in either direction: {3, 0} with GREATER says t2 > s1, and a question
  // about s1 against t2 gets LESS.
  std::vector<std::pair<std::pair<int, int>, R>> relations;  // sides 0 s1, 1 t1, 2 s2, 3 t2
  R expected;
  // The exact count pins down that the comparator stops as soon as the outcome is settled.
  size_t comparisons;
};

// With s1 > s2 and t1 > t2 two comparisons settle the result. With s1 > s2 but t1 < t2 the cross
// pair s1 against t2 is needed, and if that gives just >=, also t1 against s2, which makes four.
// When the first three pairs are incomparable the answer is INCOMPARABLE without the fourth.
TEST_F(OrderingTest, EqualityComparatorDecisionTables) {
  const R G = Ordering::GREATER, L = Ordering::LESS, I = Ordering::INCOMPARABLE;
  const R GE = Ordering::GREATER_EQ, LE = Ordering::LESS_EQ;
  TermList sides[] = {app("s1"), app("t1"), app("s2"), app("t2")};
  EqualityCase cases[] = {
      {"s1 > s2, t1 > t2", {{{0, 2}, G}, {{1, 3}, G}}, G, 2},
      {"s1 > s2, t1 >= t2", {{{0, 2}, G}, {{1, 3}, GE}}, G, 2},
      {"s1 > s2, t1 < t2, s1 > t2", {{{0, 2}, G}, {{1, 3}, L}, {{0, 3}, G}}, G, 3},
      {"s1 > s2, t1 < t2, s1 < t2", {{{0, 2}, G}, {{1, 3}, L}, {{0, 3}, L}}, L, 3},
      {"s1 > s2, t1 < t2, s1 ? t2", {{{0, 2}, G}, {{1, 3}, L}}, I, 3},
      {"s1 > s2, t1 < t2, s1 >= t2, t1 > s2", {{{0, 2}, G}, {{1, 3}, L}, {{0, 3}, GE}, {{1, 2}, G}}, G, 4},
      {"s1 > s2, t1 < t2, s1 <= t2, s2 >= t1", {{{0, 2}, G}, {{1, 3}, L}, {{0, 3}, LE}, {{2, 1}, GE}}, LE, 4},
      {"s1 > s2, t1 <= t2, s1 > t2", {{{0, 2}, G}, {{1, 3}, LE}, {{0, 3}, G}}, G, 3},
      {"s1 > s2, t1 <= t2, s1 >= t2", {{{0, 2}, G}, {{1, 3}, LE}, {{0, 3}, GE}}, I, 3},
      {"s1 > s2, t1 ? t2, s1 >= t2, t1 >= s2", {{{0, 2}, G}, {{0, 3}, GE}, {{1, 2}, GE}}, GE, 4},
      {"s1 < s2, t1 < t2: exchanged G", {{{0, 2}, L}, {{1, 3}, L}}, L, 2},
      {"s1 < s2, t1 > t2, t1 > s2", {{{0, 2}, L}, {{1, 3}, G}, {{1, 2}, G}}, G, 3},
      {"s1 >= s2, t1 > t2", {{{0, 2}, GE}, {{1, 3}, G}}, G, 2},
      {"s1 >= s2, t1 >= t2", {{{0, 2}, GE}, {{1, 3}, GE}}, GE, 2},
      {"s1 >= s2, t1 < t2, t2 > s1", {{{0, 2}, GE}, {{1, 3}, L}, {{3, 0}, G}}, L, 3},
      {"s1 >= s2, t1 <= t2, s1 >= t2, t1 > s2", {{{0, 2}, GE}, {{1, 3}, LE}, {{0, 3}, GE}, {{1, 2}, G}}, GE, 4},
      {"s1 >= s2, t1 ? t2, s1 > t2, t1 >= s2", {{{0, 2}, GE}, {{0, 3}, G}, {{1, 2}, GE}}, G, 4},
      {"s1 <= s2, t1 <= t2: exchanged W", {{{0, 2}, LE}, {{1, 3}, LE}}, LE, 2},
      {"all incomparable", {}, I, 3},
      {"s1 ? s2, t1 > t2, t1 > s2", {{{1, 3}, G}, {{1, 2}, G}}, G, 3},
      {"s1 ? s2, t1 > t2, t1 >= s2, s1 >= t2", {{{1, 3}, G}, {{1, 2}, GE}, {{0, 3}, GE}}, GE, 4},
      {"s1 ? s2, t1 >= t2, t1 > s2, s1 >= t2", {{{1, 3}, GE}, {{1, 2}, G}, {{0, 3}, GE}}, G, 4},
      {"s1 ? s2, t1 < t2, t2 > s1", {{{1, 3}, L}, {{3, 0}, G}}, L, 3},
      {"s1 ? s2, t1 <= t2, t2 >= s1, s2 >= t1", {{{1, 3}, LE}, {{3, 0}, GE}, {{2, 1}, GE}}, LE, 4},
      {"s1 ? s2, t1 ? t2, s1 > t2, t1 > s2", {{{0, 3}, G}, {{1, 2}, G}}, G, 4},
      {"s1 ? s2, t1 ? t2, s1 < t2, s2 > t1", {{{0, 3}, L}, {{2, 1}, G}}, L, 4},
      {"s1 ? s2, t1 ? t2, s1 <= t2, s2 >= t1", {{{0, 3}, LE}, {{2, 1}, GE}}, LE, 4},
  };
  for (const EqualityCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new ordering for each row starts with an empty table and no recorded calls, which the
    // count below relies on.
    ScriptedOrdering ordering;
    for (const auto& relation : c.relations) {
      ordering.set(sides[relation.first.first], sides[relation.first.second], relation.second);
    }
    Equality first(sides[0], sides[1]);
    Equality second(sides[2], sides[3]);
    EXPECT_STREQ(name(ordering.compareEqualityLiterals(first.literal, second.literal)), name(c.expected));
    EXPECT_EQ(ordering.termCalls.size(), c.comparisons);
  }
}

// A side common to both equalities cancels out, whichever positions it has, and the remaining two
// sides decide alone.
TEST_F(OrderingTest, EqualityComparatorSharedSidesCostOneComparison) {
  TermList a = app("a"), b = app("b"), c = app("c");
  struct Case {
    const char* what;
    TermList s1, t1, s2, t2;
    std::pair<TermList, TermList> decisive;
  } cases[] = {
      {"s1 is s2", a, b, a, c, {b, c}},
      {"s1 is t2", a, b, c, a, {b, c}},
      {"t1 is s2", b, a, a, c, {b, c}},
      {"t1 is t2", b, a, c, a, {b, c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedOrdering ordering;
    // No relation is scripted for a, so a comparison that involved it could not lead to
    // GREATER_EQ.
    ordering.set(b, c, Ordering::GREATER_EQ);
    Equality first(k.s1, k.t1);
    Equality second(k.s2, k.t2);
    EXPECT_EQ(ordering.compareEqualityLiterals(first.literal, second.literal), Ordering::GREATER_EQ);
    ASSERT_EQ(ordering.termCalls.size(), 1u);
    // The remaining side of the first equality must be asked about first. Asking for c against b
    // would give LESS_EQ and need reversing.
    EXPECT_EQ(ordering.termCalls[0], std::make_pair(k.decisive.first.content(), k.decisive.second.content()));
  }
}

// For a strict transitive ordering the comparator gives the multiset
// extension to the two pairs of sides. Random partial orders: each of four
// terms gets a point in a small grid, and a term is above another when its
// point dominates; sides are drawn with repetition.
TEST_F(OrderingTest, EqualityComparatorIsTheMultisetExtension) {
  TermList terms[] = {app("m0"), app("m1"), app("m2"), app("m3")};
  // A fixed seed repeats the same rounds on every run, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; round++) {
    int point[4][2];
    for (auto& p : point) {
      p[0] = static_cast<int>(random() % 3);
      p[1] = static_cast<int>(random() % 3);
    }
    // Dominance must hold in both coordinates and be strict in one: (2, 1) is above (1, 1), while
    // (2, 0) and (1, 2) are incomparable. Two terms on the same point are incomparable as well.
    // The relation is strict and transitive, as the multiset result requires.
    auto above = [&point](int i, int j) {
      return i != j && point[i][0] >= point[j][0] && point[i][1] >= point[j][1] &&
             (point[i][0] != point[j][0] || point[i][1] != point[j][1]);
    };
    ScriptedOrdering ordering;
    for (int i = 0; i < 4; i++) {
      for (int j = 0; j < 4; j++) {
        if (above(i, j)) {
          // Just the greater direction is stored, and the table lookup supplies LESS for the
          // reverse.
          ordering.set(terms[i], terms[j], Ordering::GREATER);
        }
      }
    }
    int side[4];
    for (int& s : side) {
      s = static_cast<int>(random() % 4);
    }
    // Multiset difference: drop common elements once each.
    std::vector<int> m = {side[0], side[1]};
    std::vector<int> n = {side[2], side[3]};
    // The sides {1, 1} and {1, 2} become {1} and {2}, because one occurrence cancels one
    // occurrence. The index moves on only when nothing was erased, as erasing shifts the next
    // element into place i.
    for (size_t i = 0; i < m.size();) {
      bool matched = false;
      for (size_t j = 0; j < n.size(); j++) {
        if (n[j] == m[i]) {
          n.erase(n.begin() + static_cast<long>(j));
          m.erase(m.begin() + static_cast<long>(i));
          matched = true;
          break;
        }
      }
      if (!matched) {
        i++;
      }
    }
    // Every element of small needs a greater one in big, and one element of big may cover several.
    // An empty small passes at once, which is why the callers also test that the greater side is
    // not empty.
    auto dominates = [&above](const std::vector<int>& big, const std::vector<int>& small) {
      for (int s : small) {
        bool covered = false;
        for (int b : big) {
          covered = covered || above(b, s);
        }
        if (!covered) {
          return false;
        }
      }
      return true;
    };
    R expected;
    // Elements leave both lists in pairs, so the lists are of equal length and empty together.
    // That happens exactly when both equalities have the same sides, in either order.
    if (m.empty() && n.empty()) {
      expected = Ordering::EQUAL;
    } else if (dominates(m, n) && !m.empty()) {
      expected = Ordering::GREATER;
    } else if (dominates(n, m) && !n.empty()) {
      expected = Ordering::LESS;
    } else {
      expected = Ordering::INCOMPARABLE;
    }
    Equality first(terms[side[0]], terms[side[1]]);
    Equality second(terms[side[2]], terms[side[3]]);
    R actual = ordering.compareEqualityLiterals(first.literal, second.literal);
    // The test stops at the first wrong round, so later rounds do not bury its message.
    ASSERT_STREQ(name(actual), name(expected))
        << "round " << round << " sides " << side[0] << side[1] << " " << side[2] << side[3];
    // There are four pairs with one side from each equality, so a higher count would mean that a
    // pair was asked about twice.
    EXPECT_LE(ordering.termCalls.size(), 4u);
  }
}

// The expected orders follow from the symbols declared here: a comes before b and is the smaller,
// f(x) is above its own subterm x, and two different variables are incomparable.
TEST_F(OrderingTest, EqualitySidesOrderUsesTheGlobalOrdering) {
  function("a", 0);
  function("b", 0);
  function("f", 1);
  // The global ordering is built over the current signature, so the symbols are declared first.
  Ordering::createGlobal(false);
  TermList x = var(0);
  TermList a = app("a");
  struct Case {
    const char* what;
    Literal* equality;
    Literal::ArgumentOrder expected;
  } cases[] = {
      {"f(x) = x", Literal::createEquality(true, app("f", {x}), x), Literal::ArgumentOrder::GREATER},
      {"a = b", Literal::createEquality(true, a, app("b")), Literal::ArgumentOrder::LESS},
      {"x = y", Literal::createEquality(true, x, var(1)), Literal::ArgumentOrder::INCOMPARABLE},
      {"x = x", Literal::createEquality(false, x, x), Literal::ArgumentOrder::EQUAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ordering::equalitySidesOrder(c.equality), c.expected);
    // Computing the order of the sides must not store it in the literal, whose own record of it
    // stays UNKNOWN.
    EXPECT_EQ(c.equality->argumentOrder(), Literal::ArgumentOrder::UNKNOWN);
  }
}

} // namespace
