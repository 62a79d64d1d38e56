/*
 * The tests check the reference counting of iterator handles, the shared empty iterator, and the
 * proxies that wrap other iterators or handles. A handle points to a core that holds the position;
 * copies raise the core's count, and the core goes with its last handle. A counting core reports
 * its deletion through a reference, which lets the tests see when that happens. Size queries are
 * forwarded where the inner iterator knows its size and throw otherwise.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Lib/EmptyIterator.hpp"
#include "Lib/Exception.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/List.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/UniquePersistentIterator.hpp"
#include "Lib/VirtualIterator.hpp"

using namespace Lib;

namespace {

// Counts 0, 1, ..., n - 1 and records its own deletion.
class CountingCore : public IteratorCore<int> {
public:
  // The counter is held by reference and written by the destructor, so it must outlive the last
  // handle to this core.
  CountingCore(int n, int& deletions) : _next(0), _n(n), _deletions(deletions) {}
  ~CountingCore() override { _deletions++; }
  bool hasNext() override { return _next < _n; }
  int next() override { return _next++; }

private:
  int _next;
  int _n;
  int& _deletions;
};

// The forwarding reference takes a named iterator without copying it. The iterator is used up
// afterwards, as are the handles that share its core.
template <class It>
std::vector<int> drain(It&& it) {
  std::vector<int> out;
  while (it.hasNext()) {
    out.push_back(it.next());
  }
  return out;
}

// Other exception types are not caught here and reach the test framework.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const InvalidOperationException& e) {
    return e.message();
  }
  return "<no exception>";
}

} // namespace

TEST(VirtualIteratorTest, CoreDeletedOnceWhenLastHandleGoes) {
  int deletions = 0;
  CountingCore* core = new CountingCore(3, deletions);
  {
    VirtualIterator<int> a(core);
    EXPECT_EQ(core->refCount(), 1);
    {
      VirtualIterator<int> b(a);
      VirtualIterator<int> c;
      c = b;
      EXPECT_EQ(core->refCount(), 3);
      c = c; // self-assignment keeps the core
      EXPECT_EQ(core->refCount(), 3);
      // The move hands over the reference that c held, so the count stays at 3: a, b and d.
      VirtualIterator<int> d(std::move(c));
      EXPECT_EQ(core->refCount(), 3);
      // Copies share the core and so its position.
      EXPECT_EQ(b.next(), 0);
      EXPECT_EQ(d.next(), 1);
    }
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(core->refCount(), 1);
    // b and d already took 0 and 1 from the shared core, which leaves 2 for a.
    EXPECT_EQ(drain(a), std::vector<int>{2});
  }
  EXPECT_EQ(deletions, 1);
}

TEST(VirtualIteratorTest, AssignmentReleasesTheOldCore) {
  int oldDeletions = 0;
  int newDeletions = 0;
  VirtualIterator<int> a(new CountingCore(1, oldDeletions));
  VirtualIterator<int> b(new CountingCore(2, newDeletions));
  a = b;
  // a was the sole handle of the first core, so the assignment brings its count to zero and
  // deletes it.
  EXPECT_EQ(oldDeletions, 1);
  EXPECT_EQ(a.core()->refCount(), 2);
  b = VirtualIterator<int>();
  EXPECT_EQ(newDeletions, 0);
  // b is empty by now, so this move takes the last reference from the second core and deletes it.
  a = std::move(b);
  EXPECT_EQ(newDeletions, 1);
}

TEST(VirtualIteratorTest, GetEmptySharesOneCoreThatIsNeverDeleted) {
  IteratorCore<int>* shared;
  int before;
  {
    VirtualIterator<int> first = VirtualIterator<int>::getEmpty();
    shared = first.core();
    // Counts this handle as well as the core's own reference. If it is 2 here, it is 3 with the
    // second handle and 1 once both are gone.
    before = shared->refCount();
    VirtualIterator<int> second = VirtualIterator<int>::getEmpty();
    EXPECT_EQ(second.core(), shared);
    EXPECT_EQ(shared->refCount(), before + 1);
  }
  // The core outlived both handles; its own reference remains.
  EXPECT_EQ(shared->refCount(), before - 1);
  EXPECT_GE(shared->refCount(), 1);
  VirtualIterator<int> again = VirtualIterator<int>::getEmpty();
  EXPECT_EQ(again.core(), shared);
  EXPECT_FALSE(again.hasNext());
  EXPECT_TRUE(again.knowsSize());
  EXPECT_EQ(again.size(), 0u);
  // Another element type has its own empty core.
  EXPECT_NE(static_cast<void*>(VirtualIterator<char>::getEmpty().core()), static_cast<void*>(shared));
}

TEST(VirtualIteratorTest, ErrorTexts) {
  EXPECT_EQ(messageOf([] { VirtualIterator<int>::getEmpty().next(); }), "next() called on EmptyIterator object");
  EXPECT_EQ(messageOf([] {
              // Declared before the iterator so that it still exists when the iterator is
              // destroyed, which happens while the exception from size() leaves the lambda.
              int deletions = 0;
              VirtualIterator<int> it(new CountingCore(1, deletions));
              EXPECT_FALSE(it.knowsSize());
              it.size();
            }),
            "This iterator cannot retrieve its size.");
}

TEST(VirtualIteratorTest, ProxyOverListForwardsElementsButNotSize) {
  List<int>* list = List<int>::cons(1, List<int>::cons(2, List<int>::cons(3, nullptr)));
  VirtualIterator<int> it = makeVirtual(List<int>::Iterator(list));
  EXPECT_FALSE(it.knowsSize());
  EXPECT_EQ(messageOf([&it] { it.size(); }), "This iterator cannot retrieve its size.");
  EXPECT_EQ(drain(it), (std::vector<int>{1, 2, 3}));
  // The proxy walks the list itself, so the list may go only after the draining.
  List<int>::destroy(list);
}

TEST(VirtualIteratorTest, ProxyForwardsSizeOfAnInnerThatKnowsIt) {
  List<int>* list = List<int>::cons(4, List<int>::cons(4, List<int>::cons(5, nullptr)));
  VirtualIterator<int> unique(new UniquePersistentIterator<int>(List<int>::Iterator(list)));
  // Freed before a single element is read, which works because the iterator holds its own copies.
  // It keeps 4 once, so the size is 2, and hands out 5 before 4.
  List<int>::destroy(list);
  // A proxy around a handle, with an explicit element type.
  VirtualIterator<long> proxy = makeVirtual<long>(unique);
  EXPECT_TRUE(proxy.knowsSize());
  EXPECT_EQ(proxy.size(), 2u);
  EXPECT_EQ(proxy.next(), 5L);
  EXPECT_EQ(proxy.next(), 4L);
  EXPECT_FALSE(proxy.hasNext());
}
