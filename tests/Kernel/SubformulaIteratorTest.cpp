/*
 * Checks that SubformulaIterator visits a formula before its parts, and the parts from left to
 * right. It can start from one formula or from a list, whose members are walked one after another.
 * Most tests collect the visited formulas as text and compare the whole sequence, which pins the
 * order as well as the contents.
 */
#include "Kernel/SubformulaIterator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace FormulaTestSupport;

namespace {

class SubformulaIteratorTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

// Uses up the iterator. It is taken by reference, and the type is open so that a VirtualIterator
// can be passed as well.
template <class It>
std::vector<std::string> texts(It& it) {
  std::vector<std::string> result;
  while (it.hasNext()) {
    result.push_back(it.next()->toString());
  }
  return result;
}

} // namespace

TEST_F(SubformulaIteratorTest, PreOrder) {
  // (p => (q & r)) & ~! [X0] : (s(X0) <=> t)
  Formula* f = conj({imp(atom("p"), conj({atom("q"), atom("r")})),
                     neg(forall({0}, binary(IFF, atom("s", {var(0)}), atom("t"))))});
  SubformulaIterator it(f);
  EXPECT_EQ(texts(it), (std::vector<std::string>{
                           "(p => (q & r)) & ~! [X0] : (s(X0) <=> t)",
                           "p => (q & r)",
                           "p",
                           "q & r",
                           "q",
                           "r",
                           "~! [X0] : (s(X0) <=> t)",
                           "! [X0] : (s(X0) <=> t)",
                           "s(X0) <=> t",
                           "s(X0)",
                           "t",
                       }));
}

TEST_F(SubformulaIteratorTest, LeavesAndConstants) {
  Formula* p = atom("p");
  SubformulaIterator one(p);
  ASSERT_TRUE(one.hasNext());
  // Compares pointers: the iterator hands out the formula itself, not a copy.
  EXPECT_EQ(one.next(), p);
  EXPECT_FALSE(one.hasNext());

  SubformulaIterator constants(binary(XOR, constant(true), constant(false)));
  EXPECT_EQ(texts(constants), (std::vector<std::string>{"true <~> false", "true", "false"}));
}

TEST_F(SubformulaIteratorTest, ListOfFormulas) {
  FormulaList* list = formulas({imp(atom("a1"), atom("a2")), neg(atom("b1")), atom("c1")});
  SubformulaIterator it(list);
  EXPECT_EQ(texts(it), (std::vector<std::string>{"a1 => a2", "a1", "a2", "~b1", "b1", "c1"}));

  // The cast picks the list constructor; a bare nullptr would fit the one for a single formula
  // too. A null list is simply an empty one.
  SubformulaIterator empty(static_cast<FormulaList*>(nullptr));
  EXPECT_FALSE(empty.hasNext());
}

TEST_F(SubformulaIteratorTest, HasNextIsRepeatable) {
  SubformulaIterator it(neg(atom("p")));
  EXPECT_TRUE(it.hasNext());
  // Asking again must neither advance the walk nor lose the pending formula.
  EXPECT_TRUE(it.hasNext());
  EXPECT_EQ(it.next()->toString(), "~p");
  EXPECT_TRUE(it.hasNext());
  EXPECT_TRUE(it.hasNext());
  EXPECT_EQ(it.next()->toString(), "p");
  EXPECT_FALSE(it.hasNext());
  EXPECT_FALSE(it.hasNext());
}

TEST_F(SubformulaIteratorTest, InsideVirtualIteratorAndStoppedEarly) {
  Formula* f = conj({imp(atom("p"), atom("q")), disj({atom("r"), atom("s")})});
  Lib::VirtualIterator<Formula*> vi(new SubformulaIterator(f));
  // The conjunction, the implication with p and q, and the disjunction with r and s make seven.
  EXPECT_EQ(texts(vi).size(), 7u);
  EXPECT_FALSE(vi.knowsSize());

  // Dropped with pending items left; they are released with it.
  Lib::VirtualIterator<Formula*> early(new SubformulaIterator(f));
  ASSERT_TRUE(early.hasNext());
  early.next();
  ASSERT_TRUE(early.hasNext());
  // The first element was the whole conjunction, so the second is its left part.
  EXPECT_EQ(early.next()->toString(), "p => q");
}
