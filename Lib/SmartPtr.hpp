#ifndef LIB_SMART_PTR_HPP
#define LIB_SMART_PTR_HPP

#include "Lib/PoolAllocator.hpp"

namespace Lib {

// A reference-counted handle to an object. The handles of one object share
// a separately pool-allocated int counting them; a null handle has neither
// object nor count. The last handle to go deletes the object with delete,
// so that a virtual destructor frees a derived object whole, and frees the
// count.
template <typename T>
class SmartPtr {
public:
  SmartPtr() : _obj(nullptr), _count(nullptr) {}
  explicit SmartPtr(T* obj) : _obj(obj), _count(obj ? newCount() : nullptr) {}
  SmartPtr(const SmartPtr& other) : _obj(other._obj), _count(other._count) {
    if (_count) {
      ++*_count;
    }
  }

  // Counting the new object first keeps self-assignment safe.
  SmartPtr& operator=(const SmartPtr& other) {
    if (other._count) {
      ++*other._count;
    }
    release();
    _obj = other._obj;
    _count = other._count;
    return *this;
  }

  ~SmartPtr() { release(); }

  T* ptr() const { return _obj; }
  T* operator->() const { return _obj; }
  T& operator*() const { return *_obj; }
  bool isEmpty() const { return _obj == nullptr; }

private:
  static int* newCount() {
    int* count = static_cast<int*>(PoolAllocator::allocateSized(sizeof(int)));
    *count = 1;
    return count;
  }

  void release() {
    if (_count && --*_count == 0) {
      delete _obj;
      PoolAllocator::releaseSized(_count, sizeof(int));
    }
  }

  T* _obj;
  int* _count;
};

} // namespace Lib

#endif
