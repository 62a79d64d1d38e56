/*
 * Checks the flat array form of terms and literals entry by entry. A term or literal becomes a
 * block of functor, pointer and size entries followed by the blocks of its arguments, and a
 * variable becomes a single entry. The layout tests build an array with create, copy its entries
 * into a vector and compare that with an expected vector put together from head and append.
 * Copying first lets the results be compared after destroy has given the array back. The last test
 * needs no array: it fixes which formulas get parentheses.
 */
#include "Kernel/FlatTermArray.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/SubtermIterator.hpp"
#include "Kernel/TermTestSupport.hpp"

namespace Kernel {
// Readable failure messages: kind and value, or the term's text.
void PrintTo(const FlatTermArray::Entry& e, std::ostream* out) {
  // Indexed by kind, so the order has to follow the tag values. The first text only keeps the
  // others in place, since pointer entries are printed by the branch below.
  static const char* kinds[] = {"TERM_POINTER", "FUNCTOR", "VARIABLE", "SUBTERM_SIZE"};
  if (e.kind() == FlatTermArray::TERM_POINTER) {
    *out << "TERM_POINTER " << e.term()->toString();
  } else {
    *out << kinds[e.kind()] << " " << e.value();
  }
}
} // namespace Kernel

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using Entry = FlatTermArray::Entry;

class FlatTermArrayTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

// Returns copies, so the result stays usable once the array is destroyed or its arguments are
// swapped.
std::vector<Entry> entries(const FlatTermArray* a) {
  std::vector<Entry> result;
  for (size_t i = 0; i < a->count(); i++) {
    result.push_back((*a)[i]);
  }
  return result;
}

// The three entries that open the block of t. The size counts the whole block, these three
// included, so a constant has size 3. The functor value is left to the caller because a literal
// also stores its polarity there.
std::vector<Entry> head(Term* t, unsigned functorValue, unsigned size) {
  return {Entry(FlatTermArray::FUNCTOR, functorValue), Entry(t), Entry(FlatTermArray::SUBTERM_SIZE, size)};
}

void append(std::vector<Entry>& to, const std::vector<Entry>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The entries of the array of t, which is then given back.
std::vector<Entry> entriesOf(TermList t) {
  FlatTermArray* a = FlatTermArray::create(t);
  std::vector<Entry> result = entries(a);
  a->destroy();
  return result;
}

} // namespace

TEST_F(FlatTermArrayTest, EntryFormat) {
  Entry f(FlatTermArray::FUNCTOR, 5);
  // The value sits above a two-bit kind: 5 * 4 + 1 = 21 is value 5 with tag 1.
  EXPECT_EQ(f.content(), 5u * 4 + 1);
  EXPECT_EQ(f.kind(), FlatTermArray::FUNCTOR);
  EXPECT_EQ(f.value(), 5u);
  EXPECT_EQ(Entry(FlatTermArray::VARIABLE, 7).content(), 7u * 4 + 2);
  EXPECT_EQ(Entry(FlatTermArray::SUBTERM_SIZE, 10).content(), 10u * 4 + 3);
  // Values are cut to 30 bits.
  EXPECT_EQ(Entry(FlatTermArray::VARIABLE, (1u << 30) + 3).value(), 3u);
  Term* a = app("a").term();
  EXPECT_EQ(Entry(a).kind(), FlatTermArray::TERM_POINTER);
  EXPECT_EQ(Entry(a).term(), a);
}

TEST_F(FlatTermArrayTest, ConstantAndVariable) {
  Term* c = app("c").term();
  EXPECT_EQ(FlatTermArray::entryCount(c), 3u);
  EXPECT_EQ(entriesOf(TermList(c)), head(c, c->functor(), 3));
  EXPECT_EQ(entriesOf(var(5)), std::vector<Entry>{Entry(FlatTermArray::VARIABLE, 5)});
  // A special variable gets the same kind of entry as an ordinary one, so the kind does not tell
  // them apart.
  EXPECT_EQ(entriesOf(special(6)), std::vector<Entry>{Entry(FlatTermArray::VARIABLE, 6)});
}

TEST_F(FlatTermArrayTest, LiteralLayout) {
  Term* a = app("a").term();
  Term* fa = app("f", {TermList(a)}).term();
  Literal* l = lit(true, "p", {var(0), TermList(fa)});
  // 3 for the head of p, 1 for X0, and 6 for f(a), which is 3 for f and 3 for a.
  ASSERT_EQ(FlatTermArray::entryCount(l), 10u);

  // The head of a literal holds twice the predicate number, plus 1 when it is positive.
  std::vector<Entry> expected = head(l, 2 * l->predicate() + 1, 10);
  expected.push_back(Entry(FlatTermArray::VARIABLE, 0));
  append(expected, head(fa, fa->functor(), 6));
  append(expected, head(a, a->functor(), 3));

  FlatTermArray* array = FlatTermArray::create(l);
  EXPECT_EQ(array->count(), 10u);
  EXPECT_EQ(entries(array), expected);

  // Bit 2 of the head is the polarity.
  FlatTermArray* negative = FlatTermArray::create(Literal::complementary(l));
  // The polarity is the lowest bit of the value, and the value starts above the two kind bits. For
  // predicate number n the positive head is 8n + 5 and the negative one 8n + 1.
  EXPECT_EQ((*negative)[0].content(), (*array)[0].content() ^ 4u);
  negative->destroy();
  array->destroy();
}

TEST_F(FlatTermArrayTest, SubtermSizesReachTheNextSibling) {
  // p(f(g(X0,a),X1,h(b)), X2, c)
  TermList f = app("f", {app("g", {var(0), app("a")}), var(1), app("h", {app("b")})});
  Literal* l = lit(false, "p", {f, var(2), app("c")});
  FlatTermArray* array = FlatTermArray::create(l);

  std::vector<Entry> expected = head(l, 2 * l->predicate(), FlatTermArray::entryCount(l));
  SubtermIterator subterms(l);
  // The iterator leaves out the literal itself, hence the head added before the loop. The
  // comparison holds only if the array lists subterms in the iterator's order, each term ahead of
  // its own arguments.
  while (subterms.hasNext()) {
    TermList s = subterms.next();
    if (s.isVar()) {
      expected.push_back(Entry(FlatTermArray::VARIABLE, s.var()));
    } else {
      append(expected, head(s.term(), s.term()->functor(), FlatTermArray::entryCount(s.term())));
    }
  }
  // Asserted rather than expected, because the walk below trusts the size entries: a size of 0
  // would keep it in place forever.
  ASSERT_EQ(entries(array), expected);

  // The arguments of the root, found by skipping blocks.
  std::vector<Entry> argumentStarts;
  size_t i = 3;
  while (i < array->count()) {
    argumentStarts.push_back((*array)[i]);
    // A variable is one entry long. Otherwise i stands on a functor entry and the block's size is
    // two entries on. Here f takes 17 entries, X2 takes 1 and c takes 3, so i goes 3, 20, 21, 24.
    i += (*array)[i].kind() == FlatTermArray::VARIABLE ? 1 : (*array)[i + 2].value();
  }
  EXPECT_EQ(i, array->count());
  EXPECT_EQ(argumentStarts,
            (std::vector<Entry>{Entry(FlatTermArray::FUNCTOR, f.term()->functor()),
                                Entry(FlatTermArray::VARIABLE, 2),
                                Entry(FlatTermArray::FUNCTOR, app("c").term()->functor())}));
  array->destroy();
}

TEST_F(FlatTermArrayTest, BuildsLeaveNoIteratorStacksBehind) {
  FlatTermArray::create(lit(true, "p", {var(0), app("f", {app("a")})}))->destroy();
  // Counted after a first build, so that a stack made for that build and kept as a spare is not
  // taken for a leak.
  size_t spare = SubtermIterator::spareStackCount();
  for (int i = 0; i < 3; i++) {
    FlatTermArray::create(lit(true, "p", {app("f", {var(1)}), var(0)}))->destroy();
  }
  EXPECT_EQ(SubtermIterator::spareStackCount(), spare);
}

TEST_F(FlatTermArrayTest, SwapCommutativeArguments) {
  TermList fa = app("f", {app("a")});
  TermList big = app("g", {app("f", {var(3)}), app("h", {var(1), app("b")})});
  struct Case {
    Literal* literal;
  };
  // The blocks differ in length both ways, 1 against 6 and 14 against 6, and are also equal in
  // length. With big on both sides the swap must leave the entries as they were.
  const Case cases[] = {
      {Literal::createEquality(true, var(0), fa)},
      {lit(true, "p", {var(0), fa})},  // longer second block
      {lit(true, "p", {fa, var(0)})},  // longer first block
      {lit(false, "p", {big, fa})},
      {lit(false, "p", {fa, big})},
      {lit(true, "p", {var(4), var(2)})},
      {lit(true, "p", {big, big})},
  };
  for (const Case& c : cases) {
    Literal* l = c.literal;
    FlatTermArray* array = FlatTermArray::create(l);
    std::vector<Entry> original = entries(array);

    // The head of the literal stays in place, and its size still holds because the swap only
    // reorders the two argument blocks.
    std::vector<Entry> expected(original.begin(), original.begin() + 3);
    append(expected, entriesOf(*l->nthArgument(1)));
    append(expected, entriesOf(*l->nthArgument(0)));

    array->swapCommutativeArguments();
    EXPECT_EQ(entries(array), expected) << l->toString();
    // A second swap has to restore the first order exactly, also when the blocks differ in length.
    array->swapCommutativeArguments();
    EXPECT_EQ(entries(array), original) << l->toString();
    array->destroy();
  }
}

TEST_F(FlatTermArrayTest, CopyIsIndependent) {
  FlatTermArray* array = FlatTermArray::create(lit(true, "p", {var(0), app("f", {app("a")})}));
  std::vector<Entry> original = entries(array);
  FlatTermArray* copy = array->copy();
  EXPECT_NE(copy, array);
  EXPECT_EQ(entries(copy), original);
  // Changes the copy alone; if the two shared their entries, the original would change with it.
  copy->swapCommutativeArguments();
  EXPECT_EQ(entries(array), original);
  copy->destroy();
  EXPECT_EQ(entries(array), original);
  array->destroy();
}

TEST_F(FlatTermArrayTest, NeedsParentheses) {
  using namespace FormulaTestSupport;
  Formula* p = atom("p");
  struct Case {
    Formula* formula;
    bool needs;
  };
  // Junctions and binary formulas need parentheses as arguments. A negation or quantifier does
  // not, even over a conjunction, since the parentheses then go around its body.
  const Case cases[] = {
      {p, false},
      {conj({p, p}), true},
      {disj({p, p}), true},
      {imp(p, p), true},
      {binary(IFF, p, p), true},
      {binary(XOR, p, p), true},
      {neg(conj({p, p})), false},
      {forall({0}, conj({p, p})), false},
      {exists({0}, p), false},
      {constant(true), false},
      {constant(false), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Formula::needsParentheses(c.formula), c.needs) << c.formula->toString();
  }
}
