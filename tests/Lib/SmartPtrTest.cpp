#include <gtest/gtest.h>

#include "Lib/PoolAllocator.hpp"
#include "Lib/SmartPtr.hpp"

using namespace Lib;

namespace {

struct Counted {
  explicit Counted(int* destroyed) : destroyed(destroyed) {}
  ~Counted() { ++*destroyed; }
  int* destroyed;
};

struct Base {
  USE_POOL_ALLOCATOR(Base)
  virtual ~Base() = default;
};

// Larger than Base, so a delete through Base that missed the virtual
// destructor would free the wrong size.
struct Derived : Base {
  explicit Derived(bool* gone) : gone(gone) {}
  ~Derived() override { *gone = true; }
  bool* gone;
  long payload[4] = {};
};

} // namespace

TEST(SmartPtrTest, LastHandleDeletesTheObject) {
  int firstGone = 0;
  int secondGone = 0;
  {
    SmartPtr<Counted> a(new Counted(&firstGone));
    {
      SmartPtr<Counted> b(a);
      SmartPtr<Counted> c;
      c = b;
      c = c;
      EXPECT_EQ(c.ptr(), a.ptr());
      EXPECT_EQ(c->destroyed, &firstGone);
    }
    EXPECT_EQ(firstGone, 0);

    SmartPtr<Counted> other(new Counted(&secondGone));
    a = other;
    EXPECT_EQ(firstGone, 1);
    EXPECT_EQ(secondGone, 0);
    EXPECT_EQ(&*a, other.ptr());
  }
  EXPECT_EQ(firstGone, 1);
  EXPECT_EQ(secondGone, 1);
}

TEST(SmartPtrTest, DeletesThroughTheVirtualDestructor) {
  bool gone = false;
  {
    SmartPtr<Base> p(new Derived(&gone));
    SmartPtr<Base> q(p);
  }
  EXPECT_TRUE(gone);
}

TEST(SmartPtrTest, NullHandlesCarryNoObject) {
  int gone = 0;
  SmartPtr<Counted> empty;
  SmartPtr<Counted> alsoEmpty(nullptr);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_TRUE(alsoEmpty.isEmpty());
  SmartPtr<Counted> copy(empty);
  EXPECT_TRUE(copy.isEmpty());

  copy = SmartPtr<Counted>(new Counted(&gone));
  EXPECT_FALSE(copy.isEmpty());
  copy = empty;
  EXPECT_EQ(gone, 1);
  EXPECT_TRUE(copy.isEmpty());
}
