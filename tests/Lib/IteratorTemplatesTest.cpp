/*
 * Checks the iterator adaptors, which wrap any source with hasNext and next and can be stacked on
 * one another. Most tests build a source over a vector, wrap it, drain it into a new vector and
 * compare. Lazy adaptors pull elements from the source on demand, so the source must outlive them;
 * the persistent ones copy the elements first and no longer need it. Other tests call hasNext and
 * next by hand to fix what happens on repeated calls, at the end and when an iterator is dropped
 * early.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Lib/ArrayishObjectIterator.hpp"
#include "Lib/CatIterator.hpp"
#include "Lib/Exception.hpp"
#include "Lib/FilteredIterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/List.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/PersistentIterator.hpp"
#include "Lib/PointerIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/StaticCastIterator.hpp"
#include "Lib/UniquePersistentIterator.hpp"
#include "Lib/VirtualIterator.hpp"
#include "Lib/WhileLimitedIterator.hpp"

using namespace Lib;

namespace {

using Ints = std::vector<int>;

// The iterator only points into v. A temporary list lives until the end of the full expression, so
// over({3, 1, 2}) has to be drained or copied within the same statement.
PointerIterator<int> over(const Ints& v) { return PointerIterator<int>(v.data(), v.data() + v.size()); }

template <class It>
auto drain(It&& it) {
  // A named iterator is advanced in place and left at its end, which lets callers check hasNext
  // afterwards.
  std::vector<ElementOf<It>> out;
  while (it.hasNext()) {
    out.push_back(it.next());
  }
  return out;
}

// A source that counts how many elements were taken from it; copies of
// the iterator share the count.
struct Counted {
  const Ints* values;
  // The count is also the read position. It lives outside the iterator so that a test can read it
  // after the iterator has been handed to an adaptor.
  size_t* taken;
  bool hasNext() const { return *taken < values->size(); }
  int next() { return (*values)[(*taken)++]; }
};

} // namespace

TEST(IteratorTemplatesTest, SingletonAndPointer) {
  EXPECT_EQ(drain(SingletonIterator<std::string>("x")), std::vector<std::string>{"x"});
  EXPECT_EQ(drain(over({})), Ints{});
  EXPECT_EQ(drain(over({3, 1, 2})), (Ints{3, 1, 2}));
}

TEST(IteratorTemplatesTest, CatYieldsFirstThenSecond) {
  struct Case {
    Ints first, second, expected;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{}, {7}, {7}},
      {{7}, {}, {7}},
      {{1, 2}, {3, 4, 5}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    CatIterator it(over(c.first), over(c.second));
    EXPECT_EQ(drain(it), c.expected);
    EXPECT_FALSE(it.hasNext());
  }
}

TEST(IteratorTemplatesTest, FilteredKeepsMatches) {
  Ints values{1, 2, 3, 4, 5, 6};
  auto even = [](int x) { return x % 2 == 0; };
  EXPECT_EQ(drain(FilteredIterator(over(values), even)), (Ints{2, 4, 6}));
  EXPECT_EQ(drain(FilteredIterator(over({}), even)), Ints{});

  // Repeated hasNext keeps the found element; next alone searches too.
  FilteredIterator it(over(values), even);
  EXPECT_TRUE(it.hasNext());
  EXPECT_TRUE(it.hasNext());
  EXPECT_EQ(it.next(), 2);
  // No hasNext comes between these two calls, so next has to skip 3 by itself.
  EXPECT_EQ(it.next(), 4);
  EXPECT_TRUE(it.hasNext());
  EXPECT_EQ(it.next(), 6);
  EXPECT_FALSE(it.hasNext());
}

TEST(IteratorTemplatesTest, FilteredRejectingAllConsumesTheWholeInner) {
  Ints odd{1, 3, 5};
  size_t taken = 0;
  FilteredIterator none(Counted{&odd, &taken}, [](int x) { return x % 2 == 0; });
  EXPECT_FALSE(none.hasNext());
  // To answer false, the filter has to try all three values. Asking again must not read past the
  // end.
  EXPECT_EQ(taken, 3u);
  EXPECT_FALSE(none.hasNext());
  EXPECT_EQ(taken, 3u);
}

TEST(IteratorTemplatesTest, MappingAndStaticCast) {
  auto square = [](int x) { return std::to_string(x * x); };
  EXPECT_EQ(drain(MappingIterator(over({1, 2, 3}), square)), (std::vector<std::string>{"1", "4", "9"}));
  EXPECT_TRUE(drain(MappingIterator(over({}), square)).empty());

  struct Base {
    int id;
  };
  struct Derived : Base {};
  Derived d[2];
  d[0].id = 10;
  d[1].id = 11;
  Derived* pointers[2] = {&d[0], &d[1]};
  // The pointers are converted, not the objects, so the ids read through Base must be those set on
  // the Derived elements.
  auto bases = drain(getStaticCastIterator<Base*>(PointerIterator<Derived*>(pointers, pointers + 2)));
  ASSERT_EQ(bases.size(), 2u);
  EXPECT_EQ(bases[0]->id, 10);
  EXPECT_EQ(bases[1]->id, 11);
}

TEST(IteratorTemplatesTest, FlatteningSkipsEmptyInnerIterators) {
  struct Case {
    std::vector<Ints> inners;
    Ints expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{{}, {}}, {}},
      {{{}, {1}, {}, {}, {2, 3}, {}}, {1, 2, 3}},
      {{{4, 5}}, {4, 5}},
  };
  for (const Case& c : cases) {
    // This table and the vectors in c.inners must both stay alive while the flattened sequence is
    // drained.
    std::vector<PointerIterator<int>> inners;
    for (const Ints& v : c.inners) {
      inners.push_back(over(v));
    }
    FlatteningIterator it(PointerIterator<PointerIterator<int>>(inners.data(), inners.data() + inners.size()));
    EXPECT_EQ(drain(it), c.expected);
    EXPECT_FALSE(it.hasNext());
  }
}

TEST(IteratorTemplatesTest, FlatteningOfVirtualIterators) {
  int calls = 0;
  auto counting = [&calls](int n) {
    calls++;
    return n == 0 ? VirtualIterator<int>::getEmpty() : makeVirtual(SingletonIterator<int>(n));
  };
  Ints values{0, 8, 0, 9, 0};
  auto it = FlatteningIterator(MappingIterator(over(values), counting));
  EXPECT_EQ(drain(it), (Ints{8, 9}));
  // Each of the five values is mapped exactly once. A second call for the same value would build a
  // fresh iterator and start its elements again.
  EXPECT_EQ(calls, 5);
}

TEST(IteratorTemplatesTest, WhileLimitedStopsForGoodAtFirstFailure) {
  auto small = [](int x) { return x < 4; };
  EXPECT_EQ(drain(WhileLimitedIterator(over({1, 2, 5, 3}), small)), (Ints{1, 2}));
  EXPECT_EQ(drain(WhileLimitedIterator(over({1, 2}), small)), (Ints{1, 2}));
  EXPECT_EQ(drain(WhileLimitedIterator(over({9, 1}), small)), Ints{});
  EXPECT_EQ(drain(WhileLimitedIterator(over({}), small)), Ints{});

  Ints values{1, 7, 2};
  WhileLimitedIterator it(over(values), small);
  EXPECT_EQ(it.next(), 1);
  // The 7 fails the test and closes the sequence, even though the 2 behind it would pass.
  EXPECT_FALSE(it.hasNext());
  EXPECT_FALSE(it.hasNext()); // does not resume with 2
}

TEST(IteratorTemplatesTest, ArrayishObjectWalksPrefix) {
  Ints values{5, 6, 7};
  EXPECT_EQ(drain(ArrayishObjectIterator(values)), values);
  // The second argument limits the walk to the first two elements.
  EXPECT_EQ(drain(ArrayishObjectIterator(values, 2)), (Ints{5, 6}));
  Ints none;
  EXPECT_EQ(drain(ArrayishObjectIterator(none)), Ints{});
}

TEST(IteratorTemplatesTest, PersistentKeepsOrderAndIgnoresLaterChanges) {
  Stack<int> stack(2);
  stack.push(1);
  stack.push(2);
  stack.push(3);
  VirtualIterator<int> snapshot = getPersistentIterator(Stack<int>::Iterator(stack));
  // The stack is changed before the snapshot is read; an iterator still reading the stack would
  // yield 99.
  stack.reset();
  stack.push(99);
  EXPECT_FALSE(snapshot.knowsSize());
  EXPECT_EQ(drain(snapshot), (Ints{3, 2, 1}));

  VirtualIterator<int> empty = getPersistentIterator(over({}));
  EXPECT_FALSE(empty.hasNext());

  // Dropped half-read: the remaining cells go with the core.
  Ints values{4, 5, 6};
  VirtualIterator<int> partial = getPersistentIterator(over(values));
  EXPECT_EQ(partial.next(), 4);
}

TEST(IteratorTemplatesTest, UniquePersistentYieldsDistinctInReverseOfFirstOccurrence) {
  struct Case {
    Ints input, expected;
  };
  // In 3, 1, 3, 2, 1, 3 the values first appear in the order 3, 1, 2, so the result is 2, 1, 3.
  const Case cases[] = {
      {{1}, {1}},
      {{3, 1, 3, 2, 1, 3}, {2, 1, 3}},
      {{7, 7, 7}, {7}},
  };
  for (int round = 0; round < 2; round++) { // the second round reuses spare maps
    for (const Case& c : cases) {
      VirtualIterator<int> it(new UniquePersistentIterator<int>(over(c.input)));
      EXPECT_TRUE(it.knowsSize());
      // The size is known before the first next and counts distinct values: 3 for the six inputs
      // of the second case.
      EXPECT_EQ(it.size(), c.expected.size());
      EXPECT_EQ(drain(it), c.expected);
    }
  }
}

TEST(IteratorTemplatesTest, UniquePersistentOfNothingIsTheSharedEmptyIterator) {
  VirtualIterator<int> it = getUniquePersistentIterator(over({}));
  // Comparing cores checks identity: an empty source gets the shared empty iterator and not a new
  // one with no elements.
  EXPECT_EQ(it.core(), VirtualIterator<int>::getEmpty().core());
  VirtualIterator<int> some = getUniquePersistentIterator(over({2, 2}));
  EXPECT_EQ(some.size(), 1u);
}

TEST(IteratorTemplatesTest, NestedUniqueSnapshotsUseSeparateMaps) {
  // Each element of the outer source builds its own snapshot while the
  // outer snapshot is still collecting.
  const Ints groups[] = {{1, 1, 2}, {2, 3}, {1}};
  auto innerDistinct = [](const Ints& g) {
    // This runs inside the outer iterator's constructor, so a single map shared by both levels
    // would mix group elements with group sizes.
    VirtualIterator<int> inner(new UniquePersistentIterator<int>(over(g)));
    return static_cast<int>(inner.size());
  };
  auto sizes = MappingIterator(PointerIterator<Ints>(groups, groups + 3), innerDistinct);
  UniquePersistentIterator<int> outer(sizes);
  // Inner sizes 2, 2, 1: distinct 2 then 1, coming out reversed.
  EXPECT_EQ(outer.size(), 2u);
  EXPECT_EQ(outer.next(), 1);
  EXPECT_EQ(outer.next(), 2);
  EXPECT_FALSE(outer.hasNext());
}

TEST(IteratorTemplatesTest, ComposedSequenceThroughOneProxy) {
  Ints values{1, 2, 3, 4, 5};
  auto doubled = MappingIterator(over(values), [](int x) { return 2 * x; });
  auto big = FilteredIterator(std::move(doubled), [](int x) { return x > 4; });
  // Doubling gives 2, 4, 6, 8, 10 and the filter keeps 6, 8, 10. The 0 is joined on after the
  // filter, so it comes through although it is not above 4.
  VirtualIterator<int> it = makeVirtual(CatIterator(std::move(big), SingletonIterator<int>(0)));
  EXPECT_EQ(drain(it), (Ints{6, 8, 10, 0}));
}
