/*
 * Compares the term iterators with written-out sequences. The walks differ in what they yield
 * (variables, variable numbers, functors, non-variable subterms or all subterms) and in whether a
 * term comes before or after its arguments. The collect helpers drain an iterator into one string,
 * so a single comparison checks order, repetition and completeness. Further tests cover skipping
 * with right(), reuse of stacks and of a reset iterator, very deep terms, and the pairs in which
 * two terms differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Kernel/DisagreementSetIterator.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/NonVariableIterator.hpp"
#include "Kernel/PolishSubtermIterator.hpp"
#include "Kernel/SubtermIterator.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermFunIterator.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/TermVarIterator.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/Exception.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

std::string text(TermList t) { return t.toString(); }
std::string text(unsigned n) { return std::to_string(n); }
std::string text(const DisagreementSetIterator::Pair& p) {
  return "(" + p.first.toString() + "," + p.second.toString() + ")";
}
// TermFunIterator yields functor numbers, which are turned back into names through the global
// signature. The fixture's ensureGlobals must therefore have run first.
std::string functorName(unsigned f) { return Lib::globalContext.signature->functionName(f); }

// The elements' texts separated by blanks. hasNext is asked twice per
// element, which must not skip anything.
template <class It, class Text>
std::string collect(It& it, Text show) {
  std::string out;
  while (it.hasNext()) {
    // The repeated question must give the same answer and leave the element for next() to return.
    EXPECT_TRUE(it.hasNext());
    if (!out.empty()) {
      out += ' ';
    }
    out += show(it.next());
  }
  // The end must be stable too: once exhausted, the iterator keeps saying so.
  EXPECT_FALSE(it.hasNext());
  return out;
}

// Picks the text overload by element type, so term, number and pair iterators can all be collected
// without naming a formatter.
template <class It>
std::string collect(It& it) {
  return collect(it, [](const auto& e) { return text(e); });
}

class TermIteratorsTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

// Runs six iterators over the same terms. Only the functor walk includes the top symbol; the
// subterm walks leave out the term itself, which is why the constant a gives "a" for functors and
// nothing elsewhere. Repeated variables are reported at each occurrence. For f3(X1,g2(X1,a),X2)
// the plain walk gives g2(X1,a) before its arguments, while the post-order walk gives X1 and a
// first.
TEST_F(TermIteratorsTest, SequencesInOrder) {
  struct Case {
    TermList term;
    const char* varNumbers;  // TermVarIterator
    const char* functors;    // TermFunIterator
    const char* variables;   // VariableIterator
    const char* nonVariables;
    const char* subterms;
    const char* postOrder;   // PolishSubtermIterator
  };
  TermList a = app("a");
  TermList b = app("b");
  const Case cases[] = {
      {app("f3", {var(1), app("g2", {var(1), a}), var(2)}), "1 1 2", "f3 g2 a", "X1 X1 X2",
       "g2(X1,a) a", "X1 g2(X1,a) X1 a X2", "X1 X1 a g2(X1,a) X2"},
      {app("f3", {a, app("g1", {b}), var(3)}), "3", "f3 a g1 b", "X3", "a g1(b) b",
       "a g1(b) b X3", "a b g1(b) X3"},
      {app("f3", {var(0), app("g1", {a}), b}), "0", "f3 g1 a b", "X0", "g1(a) a b",
       "X0 g1(a) a b", "X0 a g1(a) b"},
      {app("h2", {app("k2", {app("g1", {var(1)}), var(2)}), app("g1", {app("k2", {a, var(3)})})}),
       "1 2 3", "h2 k2 g1 g1 k2 a", "X1 X2 X3", "k2(g1(X1),X2) g1(X1) g1(k2(a,X3)) k2(a,X3) a",
       "k2(g1(X1),X2) g1(X1) X1 X2 g1(k2(a,X3)) k2(a,X3) a X3",
       "X1 g1(X1) X2 k2(g1(X1),X2) a X3 k2(a,X3) g1(k2(a,X3))"},
      // Special variables are variables to every iterator.
      {app("f2", {special(2), var(2)}), "2 2", "f2", "S2 X2", "", "S2 X2", "S2 X2"},
      // Ground, and a shared ground subterm next to variables.
      {app("f2", {app("g1", {a}), b}), "", "f2 g1 a b", "", "g1(a) a b", "g1(a) a b", "a g1(a) b"},
      {app("f2", {app("g1", {a}), var(4)}), "4", "f2 g1 a", "X4", "g1(a) a", "g1(a) a X4",
       "a g1(a) X4"},
      {a, "", "a", "", "", "", ""},
  };
  for (const Case& c : cases) {
    Term* t = c.term.term();
    SCOPED_TRACE(t->toString());
    // Yields bare numbers, so S2 and X2 both appear as 2. VariableIterator yields the terms and
    // keeps them apart.
    TermVarIterator varNumbers(t);
    EXPECT_EQ(collect(varNumbers), c.varNumbers);
    TermFunIterator functors(t);
    EXPECT_EQ(collect(functors, functorName), c.functors);
    VariableIterator variables(t);
    EXPECT_EQ(collect(variables), c.variables);
    NonVariableIterator nonVariables(t);
    EXPECT_EQ(collect(nonVariables), c.nonVariables);
    // Its sequence is that of the non-variable walk with the variables put in at their places.
    SubtermIterator subterms(t);
    EXPECT_EQ(collect(subterms), c.subterms);
    PolishSubtermIterator postOrder(t);
    EXPECT_EQ(collect(postOrder), c.postOrder);
  }
}

// The literal itself is not a term, so neither it nor its predicate symbol appears. The sequences
// begin with its first argument.
TEST_F(TermIteratorsTest, LiteralsYieldTheirArgumentsOnly) {
  Literal* l = lit(false, "p2", {var(1), app("f1", {var(2)})});
  VariableIterator variables(l);
  EXPECT_EQ(collect(variables), "X1 X2");
  NonVariableIterator nonVariables(l);
  EXPECT_EQ(collect(nonVariables), "f1(X2)");
  SubtermIterator subterms(l);
  EXPECT_EQ(collect(subterms), "X1 f1(X2) X2");
  TermVarIterator varNumbers(l);
  EXPECT_EQ(collect(varNumbers), "1 2");

  Literal* ground = lit(true, "q1", {app("a")});
  VariableIterator none(ground);
  EXPECT_FALSE(none.hasNext());
}

// A walk from an argument position covers that argument and its siblings.
TEST_F(TermIteratorsTest, TermVarIteratorFromAPosition) {
  Term* t = app("f3", {var(1), app("g2", {var(1), app("a")}), var(2)}).term();
  TermVarIterator fromSecond(t->nthArgument(1));
  // Starts at g2(X1,a), which gives 1, and goes on to the sibling X2. The first argument X1 lies
  // before the start and is not seen.
  EXPECT_EQ(collect(fromSecond), "1 2");
  TermVarIterator fromLast(t->nthArgument(2));
  EXPECT_EQ(collect(fromLast), "2");
  // The term has arity 3, so index 3 is the position just past the last argument. A walk from
  // there is valid and empty.
  TermVarIterator fromEnd(t->nthArgument(3));
  EXPECT_EQ(collect(fromEnd), "");
}

// Non-shared records have no counts filled in, so a zero count must not
// stop the variable walk there.
TEST_F(TermIteratorsTest, VariableIteratorEntersNonSharedRecords) {
  // These records are built outside the sharing structure on purpose. X2 lies inside the inner one
  // and is reached only if the walk goes into that record.
  Term* inner = nonShared("g1", {var(2)});
  Term* outer = nonShared("f2", {var(1), TermList(inner)});
  VariableIterator variables(outer);
  EXPECT_EQ(collect(variables), "X1 X2");
  // Has to wait until the walk is over, since the iterator reads these records.
  outer->destroyNonShared();
}

// Calling right() after next() drops everything below the element just returned and goes on with
// what follows it. In f3(X0,g1(a),b), skipping after g1(a) leaves out a and continues with b.
TEST_F(TermIteratorsTest, RightSkipsTheSubtermsOfTheLastOne) {
  TermList a = app("a");
  TermList b = app("b");
  Term* t = app("f3", {var(0), app("g1", {a}), b}).term();
  Term* deep =
      app("h2", {app("k2", {app("g1", {var(1)}), var(2)}), app("g1", {app("k2", {a, var(3)})})}).term();
  Term* lastOnly = app("f1", {app("g1", {a})}).term();

  // Each case: the term, the element after which right() is called, and
  // the whole sequence then seen.
  struct Case {
    Term* term;
    const char* skipAfter;
    const char* nonVariables;
    const char* subterms;
  };
  const Case cases[] = {
      {t, "g1(a)", "g1(a) b", "X0 g1(a) b"},
      {deep, "k2(g1(X1),X2)", "k2(g1(X1),X2) g1(k2(a,X3)) k2(a,X3) a",
       "k2(g1(X1),X2) g1(k2(a,X3)) k2(a,X3) a X3"},
      {deep, "k2(a,X3)", "k2(g1(X1),X2) g1(X1) g1(k2(a,X3)) k2(a,X3)",
       "k2(g1(X1),X2) g1(X1) X1 X2 g1(k2(a,X3)) k2(a,X3)"},
      {lastOnly, "g1(a)", "g1(a)", "g1(a)"},
  };
  // Elements are recognised by their text, so right() is called at every occurrence of the given
  // subterm, directly after next() has returned it.
  auto walk = [](auto& it, const char* skipAfter) {
    std::string out;
    while (it.hasNext()) {
      std::string element = it.next().toString();
      out += out.empty() ? element : " " + element;
      if (element == skipAfter) {
        it.right();
      }
    }
    return out;
  };
  // Both iterators go through the same cases because each has a right() of its own. If the skipped
  // subterm is the last thing in the term, as in f1(g1(a)), the walk simply ends.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term->toString() + " skipping after " + c.skipAfter);
    NonVariableIterator nonVariables(c.term);
    EXPECT_EQ(walk(nonVariables, c.skipAfter), c.nonVariables);
    SubtermIterator subterms(c.term);
    EXPECT_EQ(walk(subterms, c.skipAfter), c.subterms);
  }

  // A variable can be skipped too (it has nothing below it).
  SubtermIterator subterms(t);
  // The result equals the full walk, so skipping at a variable must not swallow the sibling that
  // follows it.
  EXPECT_EQ(walk(subterms, "X0"), "X0 g1(a) a b");
}

TEST_F(TermIteratorsTest, HandedOutAsVirtualIterators) {
  Term* t = app("f2", {var(1), app("g1", {var(2)})}).term();
  Lib::VirtualIterator<TermList> variables(new VariableIterator(t));
  EXPECT_FALSE(variables.knowsSize());
  // The iterator does not know its size, and asking for it anyway is an error. FAIL makes a silent
  // return count as a failure.
  try {
    variables.size();
    FAIL() << "size() must throw";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ(e.message(), "This iterator cannot retrieve its size.");
  }
  // The failed size request has not disturbed the walk; it still starts at the first variable.
  EXPECT_EQ(collect(variables), "X1 X2");

  Lib::VirtualIterator<TermList> subterms(new SubtermIterator(t));
  EXPECT_EQ(collect(subterms), "X1 g1(X2) X2");
}

// Iterators alive at the same time have stacks of their own; a stack comes
// back to the spare list when its iterator goes, even in the middle of a
// walk, and the next iterator starts afresh on it.
TEST_F(TermIteratorsTest, SubtermIteratorsRecycleTheirStacks) {
  Term* s = app("f2", {app("g1", {var(1)}), var(2)}).term();
  Term* u = app("f2", {var(3), app("g1", {app("a")})}).term();
  // Other tests in the same process may have left spare stacks behind, so the checks below are
  // relative to this count instead of assuming zero.
  size_t spareBefore = SubtermIterator::spareStackCount();
  {
    SubtermIterator left(s);
    SubtermIterator right(u);
    // Each iterator takes a spare stack if there is one and otherwise makes its own. Starting with
    // 5 spares leaves 3; starting with 1 leaves 0.
    EXPECT_EQ(SubtermIterator::spareStackCount(), spareBefore >= 2 ? spareBefore - 2 : 0);
    std::string l;
    std::string r;
    // The steps alternate, so two iterators sharing one stack would mix up their subterms. Both
    // terms have three proper subterms, so the loop drains both.
    while (left.hasNext() && right.hasNext()) {
      l += left.next().toString() + " ";
      r += right.next().toString() + " ";
    }
    EXPECT_EQ(l, "g1(X1) X1 X2 ");
    EXPECT_EQ(r, "X3 g1(a) a ");
  }
  size_t spareAfter = SubtermIterator::spareStackCount();
  // Both stacks are back, including any that had to be made. Starting with 1 spare, the pool now
  // holds 2.
  EXPECT_EQ(spareAfter, spareBefore >= 2 ? spareBefore : 2);
  {
    SubtermIterator abandoned(s);
    ASSERT_TRUE(abandoned.hasNext());
    // Leaves X1 and X2 unvisited, so the stack goes back in the middle of a walk. If it were not
    // cleared, they could turn up in the next sequence.
    abandoned.next();
  }
  SubtermIterator fresh(u);
  EXPECT_EQ(collect(fresh), "X3 g1(a) a");
  // The iterator is exhausted but still alive, and it keeps its stack until it is destroyed.
  EXPECT_EQ(SubtermIterator::spareStackCount(), spareAfter - 1);
}

// Walks go over explicit stacks: a term nested far deeper than any call
// stack could take is walked without trouble.
TEST_F(TermIteratorsTest, DeepTerms) {
  const unsigned depth = 100000;
  TermList t = var(7);
  // Wraps the term from the inside out, so building it needs no recursion either.
  for (unsigned i = 0; i < depth; i++) {
    t = app("g1", {t});
  }
  TermList top = app("f2", {t, var(8)});
  unsigned count = 0;
  SubtermIterator subterms(top.term());
  while (subterms.hasNext()) {
    subterms.next();
    count++;
  }
  // One subterm for each g1, plus X7 and X8. The term itself is not counted.
  EXPECT_EQ(count, depth + 2);
  VariableIterator variables(top.term());
  EXPECT_EQ(collect(variables), "X7 X8");
  PolishSubtermIterator postOrder(top.term());
  ASSERT_TRUE(postOrder.hasNext());
  // The innermost variable comes first, so the iterator had to go down through all 100000 levels
  // before returning anything.
  EXPECT_EQ(postOrder.next(), var(7));
}

// Both terms are walked in parallel. Where the functors agree the walk goes into the arguments;
// where they differ, or one side is a variable, the two subterms form a pair and are not entered.
// Equal variables give a pair only when the last constructor argument is true.
TEST_F(TermIteratorsTest, DisagreementPairs) {
  TermList a = app("a");
  TermList b = app("b");
  TermList c = app("c");
  TermList x0 = var(0);
  TermList x1 = var(1);
  TermList x2 = var(2);
  TermList x3 = var(3);
  struct Case {
    TermList t1;
    TermList t2;
    const char* pairs;             // without disjunctVariables
    const char* disjunctPairs;     // with it
  };
  // The g1 arguments lead to (X1,b). The X2 on both sides counts only with the flag set. Inside h2
  // come (a,c) and (X3,g1(X3)), the latter reported even though X3 occurs on both sides.
  TermList left = app("f3", {app("g1", {x1}), x2, app("h2", {a, x3})});
  TermList right = app("f3", {app("g1", {b}), x2, app("h2", {c, app("g1", {x3})})});
  const Case cases[] = {
      {app("f2", {x0, app("g1", {a})}), app("f2", {b, app("g1", {c})}), "(X0,b) (a,c)", "(X0,b) (a,c)"},
      {app("f1", {x0}), app("f1", {x0}), "", "(X0,X0)"},
      {x0, x0, "", "(X0,X0)"},
      {x0, app("f1", {a}), "(X0,f1(a))", "(X0,f1(a))"},
      {app("f1", {a}), x0, "(f1(a),X0)", "(f1(a),X0)"},
      {app("f1", {a}), app("g1", {a}), "(f1(a),g1(a))", "(f1(a),g1(a))"},
      {a, a, "", ""},
      {a, b, "(a,b)", "(a,b)"},
      {left, right, "(X1,b) (a,c) (X3,g1(X3))", "(X1,b) (X2,X2) (a,c) (X3,g1(X3))"},
      // Equal ground subterms hold no variable to pair up.
      {app("f2", {app("g1", {a}), x1}), app("f2", {app("g1", {a}), x1}), "", "(X1,X1)"},
      // An ordinary and a special variable of the same number differ.
      {app("f1", {x0}), app("f1", {special(0)}), "(X0,S0)", "(X0,S0)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t1.toString() + " vs " + k.t2.toString());
    DisagreementSetIterator plain(k.t1, k.t2, false);
    EXPECT_EQ(collect(plain), k.pairs);
    DisagreementSetIterator disjunct(k.t1, k.t2, true);
    EXPECT_EQ(collect(disjunct), k.disjunctPairs);
  }
}

// One object reset for each new pair, as an index keeps it; what was left
// of the previous walk is dropped.
TEST_F(TermIteratorsTest, DisagreementIteratorIsReusable) {
  TermList a = app("a");
  TermList b = app("b");
  // Constructed without terms, it must behave as an exhausted iterator until the first reset.
  static DisagreementSetIterator reused;
  EXPECT_FALSE(reused.hasNext());

  reused.reset(app("f2", {var(1), var(2)}), app("f2", {a, b}), false);
  ASSERT_TRUE(reused.hasNext());
  EXPECT_EQ(text(reused.next()), "(X1,a)");

  // The pair (X2,b) of the first walk is still pending here. The reset also changes the flag, so
  // the equal variables X1 are now reported.
  reused.reset(app("f2", {var(1), var(2)}), app("f2", {var(1), b}), true);
  EXPECT_EQ(collect(reused), "(X1,X1) (X2,b)");

  reused.reset(var(5), var(6), false);
  // Lets the iterator look ahead to (X5,X6) without taking it. The next reset has to forget that
  // pair, or hasNext would wrongly stay true for two equal constants.
  reused.hasNext();
  reused.reset(a, a, false);
  EXPECT_FALSE(reused.hasNext());
}

// Term::variableIterator also accepts a plain variable, which it yields once. For a compound term
// it gives every occurrence, so X0 appears twice in the second example, and a ground term gives
// nothing.
TEST_F(TermIteratorsTest, TermVariableIteratorCoversVariablesAndTerms) {
  ensureGlobals();
  auto texts = [](Lib::VirtualIterator<TermList> it) {
    std::string out;
    while (it.hasNext()) {
      out += it.next().toString() + " ";
    }
    return out;
  };
  EXPECT_EQ(texts(Term::variableIterator(var(3))), "X3 ");
  EXPECT_EQ(texts(Term::variableIterator(app("f", {var(0), app("g", {var(1), var(0)})}))), "X0 X1 X0 ");
  EXPECT_EQ(texts(Term::variableIterator(app("f", {app("a")}))), "");
}
