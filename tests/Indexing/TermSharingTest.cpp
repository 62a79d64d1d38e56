/*
 * Checks that equal terms and literals end up as one record in a sharing store, so that a pointer
 * comparison settles equality. The fixture puts its own store into the global context, where the
 * helpers that build shared terms reach it, so a test can count records and follow capacities from
 * an empty start. The signature is not swapped, so symbols and their colors outlive a test.
 * Records built with nonShared stay out of the store until a test inserts them, and one that is
 * never inserted is destroyed by the test itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/PoolAllocator.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using Indexing::TermSharing;

namespace {

// Every test shares into a store of its own, which stands in for the global
// one while the test runs.
class TermSharingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The globals must exist before they are saved and replaced; the test's store is put in last,
    // so it is the one in force when the test body starts.
    ensureGlobals();
    _savedStore = Lib::globalContext.sharing;
    // Saved along with the store because the color tests set this flag, and a changed value would
    // otherwise reach the tests that run after them.
    _savedColors = Lib::globalContext.colorsUsed;
    Lib::globalContext.sharing = &store;
  }
  void TearDown() override {
    // The fixture's store dies with the fixture, after this call, so the global pointer has to
    // leave it here.
    Lib::globalContext.sharing = _savedStore;
    Lib::globalContext.colorsUsed = _savedColors;
  }

  // GoogleTest builds a new fixture for each test, so records and growth never carry over from one
  // test to the next.
  TermSharing store;

private:
  TermSharing* _savedStore = nullptr;
  bool _savedColors = false;
};

} // namespace

TEST_F(TermSharingTest, DuplicateCandidateGivesStoredRecord) {
  TermList a = app("a");
  Term* stored = app("f", {a, var(0)}).term();
  EXPECT_TRUE(stored->shared());
  // Taken after a and f(a,X0) are stored, so any later difference comes from the candidates below.
  unsigned count = store.termCount();

  Term* candidate = nonShared("f", {a, var(0)});
  // The store takes over the candidate: on a duplicate it releases it and returns the stored
  // record, so candidate must not be used as a term afterwards. Below, only its address is
  // compared.
  EXPECT_EQ(store.insert(candidate), stored);
  EXPECT_EQ(store.termCount(), count);
#if !TALVORO_SYSTEM_ALLOC
  // The candidate's block went back to the pool: the next record of the
  // same size takes it again.
  Term* next = new (2) Term();
  EXPECT_EQ(next, candidate);
  // This record was never inserted, so the test still owns it.
  next->destroy();
#endif

  // The same functor and arguments in the other order make a different term, so here the candidate
  // itself becomes the stored record.
  Term* fresh = nonShared("f", {var(0), a});
  EXPECT_EQ(store.insert(fresh), fresh);
  EXPECT_TRUE(fresh->shared());
  EXPECT_EQ(store.termCount(), count + 1);
}

TEST_F(TermSharingTest, EqualTermsBuiltApartAreOneRecordAcrossGrowth) {
  std::vector<Term*> first;
  for (unsigned i = 0; i < 2000; i++) {
    // The pair (i % 50, i / 50) is different for each i below 2000: i = 123 gives c23 and variable
    // 2. So the first loop makes 2000 different f terms.
    TermList c = app("c" + std::to_string(i % 50));
    first.push_back(app("f", {c, app("g", {var(i / 50), c})}).term());
  }
  // The capacity starts at 31 and doubles, so 31 * 16 = 496 is reached after four growths;
  // exceeding it takes at least a fifth.
  EXPECT_GT(store.termCapacity(), 31u * 16);
  for (unsigned i = 0; i < 2000; i++) {
    TermList c = app("c" + std::to_string(i % 50));
    // Compares record addresses: the term rebuilt after the growths must be the very record
    // remembered before them.
    EXPECT_EQ(app("f", {c, app("g", {var(i / 50), c})}).term(), first[i]) << i;
  }
}

TEST_F(TermSharingTest, GrowthFigures) {
  EXPECT_EQ(store.termCapacity(), 31u);
  // In the figures of this test a threshold is four fifths of the capacity, rounded down: 31 gives
  // 24.8, so 24, and 62 gives 49.6, so 49.
  EXPECT_EQ(store.termThreshold(), 24);
  EXPECT_EQ(store.literalCapacity(), 31u);
  EXPECT_EQ(store.literalThreshold(), 24);

  unsigned inserted = 0;
  // Adds constants until count of them have been made. Each is a new name and so one new record,
  // which keeps inserted equal to the store's term count.
  auto insertUpTo = [&](unsigned count) {
    while (inserted < count) {
      app("k" + std::to_string(inserted++));
    }
  };
  // The 24th insertion still sees 23 records, below the threshold of 24, so the set has not grown
  // yet.
  insertUpTo(24);
  EXPECT_EQ(store.termCapacity(), 31u);
  // The set grows before the lookup, so a duplicate makes it grow too.
  app("k0");
  EXPECT_EQ(store.termCount(), 24u);
  EXPECT_EQ(store.termCapacity(), 62u);
  EXPECT_EQ(store.termThreshold(), 49);

  struct Step {
    unsigned count;
    unsigned capacity;
    int threshold;
  };
  // The steps sit on both sides of a growth: the 49th insertion sees 48 records and leaves 62 in
  // place, while the 50th sees 49, the threshold, and doubles it to 124. Likewise the 199th sees
  // 198 and moves 248 to 496.
  const Step steps[] = {{49, 62, 49}, {50, 124, 99}, {99, 124, 99}, {100, 248, 198}, {199, 496, 396}};
  for (const Step& step : steps) {
    insertUpTo(step.count);
    EXPECT_EQ(store.termCapacity(), step.capacity) << step.count;
    EXPECT_EQ(store.termThreshold(), step.threshold) << step.count;
  }
  // Terms and literals are kept in separate sets, so term growth leaves the literal set at its
  // first size.
  EXPECT_EQ(store.literalCapacity(), 31u);
}

TEST_F(TermSharingTest, ComputedFields) {
  Term* t = app("f", {var(0), app("g", {app("a")})}).term();
  // The weight counts symbol and variable occurrences: f, X0, g and a make 4.
  EXPECT_EQ(t->weight(), 4u);
  EXPECT_EQ(t->vars(), 1u);
  Literal* l = lit(true, "p", {var(0), var(0), app("g", {var(1)})});
  EXPECT_EQ(l->weight(), 5u);
  // Variables are counted by occurrence, not by distinct variable: X0 twice and X1 once make 3.
  // The predicate symbol counts in the weight of 5.
  EXPECT_EQ(l->vars(), 3u);
  EXPECT_EQ(app("a").term()->weight(), 1u);
  EXPECT_EQ(app("a").term()->vars(), 0u);

  Term* scratch = nonShared("f", {var(0), app("a")});
  // Weight and variable count are filled in on sharing, so a record that was not inserted still
  // has zeros.
  EXPECT_EQ(scratch->weight(), 0u);
  EXPECT_EQ(scratch->vars(), 0u);
  scratch->destroy();
}

TEST_F(TermSharingTest, InterpretedConstantsPropagate) {
  unsigned five = Lib::globalContext.signature->addNumeralConstant(5);
  TermList numeral(Term::create(five, 0, nullptr));
  EXPECT_TRUE(numeral.term()->hasInterpretedConstants());
  EXPECT_TRUE(app("f", {numeral}).term()->hasInterpretedConstants());
  // The numeral lies two levels down; the flag climbs because each record takes it over from its
  // arguments when it is shared.
  EXPECT_TRUE(app("h", {var(0), app("f", {numeral})}).term()->hasInterpretedConstants());
  EXPECT_FALSE(app("f", {app("a")}).term()->hasInterpretedConstants());
  EXPECT_TRUE(lit(true, "p", {numeral})->hasInterpretedConstants());
  EXPECT_FALSE(lit(true, "q")->hasInterpretedConstants());
}

TEST_F(TermSharingTest, ColorsWhileInUse) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  signature->getFunction(function("leftc", 0))->addColor(COLOR_LEFT);
  signature->getFunction(function("rightd", 0))->addColor(COLOR_RIGHT);
  signature->getPredicate(predicate("rightp", 1))->addColor(COLOR_RIGHT);
  // Has to be set before the terms below are built, as their records are made with the flag as it
  // stands then.
  Lib::globalContext.colorsUsed = true;

  TermList c = app("leftc");
  TermList d = app("rightd");
  struct Case {
    const Term* t;
    Color expected;
  };
  // Differing colors among arguments clash, so g(c,d) is invalid, while a transparent argument
  // such as a changes nothing. A predicate's own color gives way to that of its arguments:
  // rightp(a) is right, but rightp(c) is left and not invalid.
  const Case cases[] = {
      {c.term(), COLOR_LEFT},
      {d.term(), COLOR_RIGHT},
      {app("f", {c}).term(), COLOR_LEFT},
      {app("g", {c, d}).term(), COLOR_INVALID},
      {app("f", {app("a")}).term(), COLOR_TRANSPARENT},
      {lit(true, "p", {app("f", {c})}), COLOR_LEFT},
      {lit(true, "rightp", {app("a")}), COLOR_RIGHT},
      {lit(true, "rightp", {c}), COLOR_LEFT},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.t->color(), k.expected) << k.t->toString();
  }
}

TEST_F(TermSharingTest, NoColorsWhenNotInUse) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  signature->getFunction(function("leftc", 0))->addColor(COLOR_LEFT);
  Lib::globalContext.colorsUsed = false;
  // The symbol has a color, but with the flag off its record stays transparent, and so does the
  // term built over it.
  EXPECT_EQ(app("leftc").term()->color(), COLOR_TRANSPARENT);
  EXPECT_EQ(app("f", {app("leftc")}).term()->color(), COLOR_TRANSPARENT);
}

TEST_F(TermSharingTest, CommutativeArgumentsAreOrdered) {
  // Names of this test only, so that a is registered before b whatever
  // ran before.
  TermList a = app("ordered_a");
  TermList b = app("ordered_b");
  // The two constants tie on weight and variable count, so their functor numbers decide; the rows
  // with a and b below rely on a having the lower one.
  ASSERT_LT(a.term()->functor(), b.term()->functor());
  TermList fa = app("f", {a});
  TermList fga = app("f", {app("g", {a})});
  struct Case {
    TermList lhs;
    TermList rhs;
    TermList first;
  };
  // The smaller side goes first: a proper term before a variable, an ordinary variable before a
  // special one, the lower variable number first, and f(a) of weight 2 before f(g(a)) of weight 3.
  const Case cases[] = {
      {var(0), fa, fa},     {fa, var(0), fa},         {var(3), var(1), var(1)},
      {var(1), var(3), var(1)}, {b, a, a},            {a, b, a},
      {special(1), var(5), var(5)}, {fga, fa, fa},   {var(2), special(0), var(2)},
  };
  for (const Case& c : cases) {
    Literal* l = Literal::createEquality(true, c.lhs, c.rhs);
    EXPECT_EQ(*l->nthArgument(0), c.first) << l->toString();
    // Swapped sides are brought into the same order before the lookup, so both spellings give one
    // record.
    EXPECT_EQ(Literal::createEquality(true, c.rhs, c.lhs), l);
  }
}

TEST_F(TermSharingTest, ArgumentNormalisationOrder) {
  TermList a = app("a");
  TermList fa = app("f", {a});
  TermList fx = app("f", {var(0)});
  TermList fga = app("f", {app("g", {a})});
  TermList faa = app("h", {a, a});
  TermList fab = app("h", {a, app("b")});
  struct Case {
    TermList a;
    TermList b;
    bool greater;
  };
  // With functor and weight equal, the variable count decides: f(X0) is greater than f(a). Two
  // identical arguments are not greater than each other, so the comparison is strict.
  const Case cases[] = {
      {var(0), fa, true},        {fa, var(0), false},        {special(0), var(9), true},
      {var(9), special(0), false}, {var(4), var(2), true},   {var(2), var(4), false},
      {var(2), var(2), false},   {fga, fa, true},             {fa, fga, false},
      {fx, fa, true},            {fa, fx, false},             {fa, fa, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermSharing::argNormGreater(c.a, c.b), c.greater) << c.a.toString() << " / " << c.b.toString();
  }
  // Same functor, weight and variable count: the address decides.
  bool higher = faa.term() > fab.term();
  // Addresses differ from run to run, so the expected answer is computed from the records and not
  // written as a constant.
  EXPECT_EQ(TermSharing::argNormGreater(faa, fab), higher);
  EXPECT_EQ(TermSharing::argNormGreater(fab, faa), !higher);
}

TEST_F(TermSharingTest, OppositeLiterals) {
  Literal* positive = lit(true, "p", {app("a")});
  // The lookup only searches. That it stores nothing shows in the count of 2 below, taken once
  // both polarities are in.
  EXPECT_EQ(store.tryGetOpposite(positive), nullptr);
  Literal* negative = lit(false, "p", {app("a")});
  EXPECT_NE(negative, positive);
  EXPECT_EQ(store.literalCount(), 2u);
  EXPECT_EQ(store.tryGetOpposite(positive), negative);
  EXPECT_EQ(store.tryGetOpposite(negative), positive);
  EXPECT_EQ(store.tryGetOpposite(lit(true, "p", {app("b")})), nullptr);
  EXPECT_EQ(store.tryGetOpposite(lit(true, "r", {app("a")})), nullptr);
}

// The literal set through several growths: every literal is found again,
// and so is its opposite, which lies under another code.
TEST_F(TermSharingTest, LiteralsAndOppositesAcrossGrowth) {
  const unsigned n = 400;
  std::vector<Literal*> positives;
  for (unsigned i = 0; i < n; i++) {
    positives.push_back(lit(true, "p", {app("c" + std::to_string(i % 40)), var(i / 40)}));
  }
  for (unsigned i = 0; i < n; i += 2) {
    // Asked before the negative literal exists. The next line adds it for even i only, so odd ones
    // must still have no opposite at the end.
    EXPECT_EQ(store.tryGetOpposite(positives[i]), nullptr) << i;
    lit(false, "p", {app("c" + std::to_string(i % 40)), var(i / 40)});
  }
  EXPECT_GT(store.literalCapacity(), 31u * 16);
  for (unsigned i = 0; i < n; i++) {
    Literal* again = lit(true, "p", {app("c" + std::to_string(i % 40)), var(i / 40)});
    EXPECT_EQ(again, positives[i]) << i;
    Literal* opposite = store.tryGetOpposite(positives[i]);
    if (i % 2 == 0) {
      // An assertion that stops the test, because the next line passes the opposite on to another
      // lookup.
      ASSERT_NE(opposite, nullptr) << i;
      EXPECT_EQ(store.tryGetOpposite(opposite), positives[i]) << i;
    } else {
      EXPECT_EQ(opposite, nullptr) << i;
    }
  }
  // 400 positive literals and 200 negative ones; the rebuilt ones in the loop above added none.
  EXPECT_EQ(store.literalCount(), n + n / 2);
}

TEST_F(TermSharingTest, SharingATree) {
  // A variable has no record to share, and an already shared term comes back as it is.
  EXPECT_EQ(store.insertRecurrently(var(3)), var(3));
  TermList shared = app("f", {app("a")});
  EXPECT_EQ(store.insertRecurrently(shared), shared);

  // Mixes unshared records (f, h and the inner a) with the shared g(a). The store takes the tree
  // over, so only result is used from here on.
  Term* tree = nonShared("f", {TermList(nonShared("h", {TermList(nonShared("a")), var(0)})),
                               app("g", {app("a")})});
  TermList result = store.insertRecurrently(TermList(tree));
  EXPECT_EQ(result, app("f", {app("h", {app("a"), var(0)}), app("g", {app("a")})}));
  EXPECT_TRUE(result.term()->shared());
  // f, h, a, X0, g and a: the weight of the root is right only if the subterms were shared, and so
  // weighed, before it.
  EXPECT_EQ(result.term()->weight(), 6u);
}

TEST_F(TermSharingTest, EqualsComparesFunctorAndWords) {
  TermList a = app("a");
  Term* x = nonShared("f", {a, var(0)});
  Term* y = nonShared("f", {a, var(0)});
  Term* z = nonShared("f", {var(0), a});
  Term* w = nonShared("h", {a, var(0)});
  // Two separate records count as equal when functor and argument words agree; neither has to be
  // in a store.
  EXPECT_TRUE(TermSharing::equals(x, y));
  EXPECT_FALSE(TermSharing::equals(x, z));
  EXPECT_FALSE(TermSharing::equals(x, w));
  EXPECT_FALSE(TermSharing::equals(app("f", {a}).term(), x));
  for (Term* t : {x, y, z, w}) {
    t->destroy();
  }
}

// Sharing from a header and an argument array against sharing a built
// candidate: either way first, the second finds the first's record.
TEST_F(TermSharingTest, HeaderAndCandidateFindEachOther) {
  TermList a = app("a");
  TermList fa = app("f", {a});
  struct Case {
    const char* name;
    std::vector<TermList> args;
  };
  const std::vector<Case> terms = {
      {"c0", {}},
      {"f", {var(0)}},
      {"h", {fa, var(1)}},
      {"h", {var(1), fa}},
      {"h", {special(2), a}},
      {"m", {a, fa, var(7)}},
  };
  for (bool headerFirst : {true, false}) {
    for (const Case& c : terms) {
      // The suffix gives each pass its own functors. With the same names the second pass would
      // find the first pass's records, and the count would not rise by one.
      std::string name = std::string(c.name) + (headerFirst ? "_h" : "_c");
      unsigned arity = static_cast<unsigned>(c.args.size());
      unsigned f = function(name, arity);
      // The header carries only functor and arity; its arguments stay in the array handed to
      // insert beside it.
      Term header;
      header.setFunctor(f);
      header.setArity(arity);
      // Space for the arguments is requested with the record, and they are filled in below before
      // the candidate reaches the store.
      Term* candidate = new (arity) Term(header);
      for (unsigned i = 0; i < arity; i++) {
        *candidate->nthArgument(i) = c.args[i];
      }
      // Read before either insertion: the two together may add exactly one record.
      unsigned count = store.termCount();
      Term* first = headerFirst ? store.insert(header, c.args.data()) : store.insert(candidate);
      Term* second = headerFirst ? store.insert(candidate) : store.insert(header, c.args.data());
      EXPECT_EQ(first, second) << name;
      EXPECT_EQ(store.termCount(), count + 1) << name;
      EXPECT_TRUE(first->shared());
      EXPECT_EQ(first->functor(), f);
      for (unsigned i = 0; i < arity; i++) {
        EXPECT_EQ(*first->nthArgument(i), c.args[i]) << name << ' ' << i;
      }
    }
  }

  // Literals: polarity tells records apart, and equality sides are put in
  // order before the lookup.
  struct LiteralCase {
    unsigned predicate;
    bool polarity;
    bool commutative;
    std::vector<TermList> args;
  };
  unsigned p = predicate("header_p", 2);
  // The rows hold six distinct literals: three on p, and three on predicate 0, where the rows with
  // X0 and f(a) swapped fall together, as do those with X3 and X1 swapped.
  const std::vector<LiteralCase> literals = {
      {p, true, false, {a, var(0)}},      {p, false, false, {a, var(0)}},
      {p, true, false, {var(0), a}},      {0, true, true, {var(0), fa}},
      {0, true, true, {fa, var(0)}},      {0, false, true, {var(3), var(1)}},
      {0, false, true, {var(1), var(3)}}, {0, true, true, {fa, a}},
  };
  for (bool headerFirst : {true, false}) {
    for (const LiteralCase& c : literals) {
      Literal header;
      header.setFunctor(c.predicate);
      header.setArity(2);
      header.setPolarity(c.polarity);
      header.setCommutative(c.commutative);
      Literal* viaHeader = store.insert(header, c.args.data());
      Literal* viaCandidate =
          store.insert(nonSharedLiteral(c.predicate, c.polarity, {c.args[0], c.args[1]}, c.commutative));
      EXPECT_EQ(viaHeader, viaCandidate) << viaHeader->toString();
      EXPECT_EQ(viaHeader->polarity(), c.polarity);
      if (!headerFirst) {
        continue;
      }
      Literal* again = store.insert(nonSharedLiteral(c.predicate, c.polarity, {c.args[0], c.args[1]}, c.commutative));
      EXPECT_EQ(again, viaHeader);
    }
  }
  // The second pass meets the same literals again, so the number stays at six.
  EXPECT_EQ(store.literalCount(), 6u);
}

#if !TALVORO_SYSTEM_ALLOC
// A header lookup that finds its record makes no record, but leaves the
// pool as the candidate's allocation and release would: a block from the
// head of the free list is at the head again, and an empty list gets a
// block carved from the reserve.
TEST_F(TermSharingTest, FoundRecordLeavesThePoolAsTheCandidateDid) {
  const unsigned arity = 37;
  // The pool requests below must use the size of the stored term's record, or they would watch
  // another free list than the lookup does.
  const size_t bytes = Term::recordSize(arity);
  std::vector<TermList> args(arity, app("a"));
  unsigned f = function("pool_f", arity);
  Term* stored = Term::create(f, arity, args.data());

  // A block at the head of the list.
  void* head = Lib::PoolAllocator::allocateSized(bytes);
  // Puts a known block at the head of the list, so the test can tell whether the lookup left it
  // there.
  Lib::PoolAllocator::releaseSized(head, bytes);
  EXPECT_EQ(Term::create(f, arity, args.data()), stored);
  void* next = Lib::PoolAllocator::allocateSized(bytes);
  EXPECT_EQ(next, head);

  // An empty list: take blocks until one is carved.
  std::vector<void*> taken = {next};
  size_t reserve = Lib::PoolAllocator::current->reserveBytes();
  // Requests served from the free list leave the reserve unchanged, so the first change shows that
  // the list has run empty.
  while (Lib::PoolAllocator::current->reserveBytes() == reserve) {
    taken.push_back(Lib::PoolAllocator::allocateSized(bytes));
  }
  reserve = Lib::PoolAllocator::current->reserveBytes();
  // With less than one block left in the reserve, the exact subtraction below would not hold, so
  // this part is skipped.
  if (reserve >= bytes) {
    EXPECT_EQ(Term::create(f, arity, args.data()), stored);
    EXPECT_EQ(Lib::PoolAllocator::current->reserveBytes(), reserve - bytes);
    // The carved block waits on the list: the next request takes it.
    void* carved = Lib::PoolAllocator::allocateSized(bytes);
    EXPECT_EQ(Lib::PoolAllocator::current->reserveBytes(), reserve - bytes);
    taken.push_back(carved);
  }
  // Gives back each block still held. The one called head is among them as next, so it must not be
  // released a second time on its own.
  for (void* block : taken) {
    Lib::PoolAllocator::releaseSized(block, bytes);
  }
}
#endif
