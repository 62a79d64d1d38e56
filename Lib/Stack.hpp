#ifndef LIB_STACK_HPP
#define LIB_STACK_HPP

#include <cstddef>
#include <new>
#include <utility>

#include "Lib/BacktrackObject.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Lib {

// A growable stack over pool storage.
// Invariants: _stack points to _capacity cells; [_stack, _cursor) hold the
// elements, bottom first; _end == _stack + _capacity; _capacity > 0.
// Growth doubles the capacity and moves the elements.
template <typename T>
class Stack {
public:
  explicit Stack(size_t initialCapacity = 8)
      : _capacity(initialCapacity ? initialCapacity : 1),
        _stack(allocate(_capacity)),
        _cursor(_stack),
        _end(_stack + _capacity) {}

  Stack(const Stack& other) : Stack(other.size() ? other.size() : 8) {
    for (const T* p = other._stack; p != other._cursor; ++p) {
      push(*p);
    }
  }

  Stack& operator=(const Stack& other) {
    if (this != &other) {
      reset();
      for (const T* p = other._stack; p != other._cursor; ++p) {
        push(*p);
      }
    }
    return *this;
  }

  ~Stack() {
    destroyElements();
    PoolAllocator::releaseSized(_stack, _capacity * sizeof(T));
  }

  void push(const T& x) {
    if (_cursor == _end) {
      expand();
    }
    new (_cursor) T(x);
    ++_cursor;
  }

  T pop() {
    --_cursor;
    T result(std::move(*_cursor));
    _cursor->~T();
    return result;
  }

  T& top() { return _cursor[-1]; }
  const T& top() const { return _cursor[-1]; }

  bool isEmpty() const { return _cursor == _stack; }
  bool isNonEmpty() const { return _cursor != _stack; }
  size_t size() const { return static_cast<size_t>(_cursor - _stack); }
  size_t capacity() const { return _capacity; }

  void reset() {
    destroyElements();
    _cursor = _stack;
  }

  T& operator[](size_t i) { return _stack[i]; }
  const T& operator[](size_t i) const { return _stack[i]; }

  // Bottom-to-top access, for range-for loops and algorithms.
  T* begin() { return _stack; }
  T* end() { return _cursor; }
  const T* begin() const { return _stack; }
  const T* end() const { return _cursor; }

  // Runs from the top element down to the bottom one.
  class Iterator {
  public:
    explicit Iterator(Stack& s) : _bottom(s._stack), _pointer(s._cursor) {}
    bool hasNext() const { return _pointer != _bottom; }
    T next() { return *--_pointer; }

  private:
    T* _bottom;
    T* _pointer;
  };

  // Undo record of a push: reverting it pops the stack's top element.
  class PushBacktrackObject : public BacktrackObject {
  public:
    explicit PushBacktrackObject(Stack* stack) : _stack(stack) {}
    void revert() override { _stack->pop(); }

  private:
    Stack* _stack;
  };

private:
  static T* allocate(size_t capacity) {
    return static_cast<T*>(PoolAllocator::allocateSized(capacity * sizeof(T)));
  }

  void destroyElements() {
    for (T* p = _stack; p != _cursor; ++p) {
      p->~T();
    }
  }

  void expand() {
    size_t newCapacity = 2 * _capacity;
    T* newStack = allocate(newCapacity);
    T* target = newStack;
    for (T* p = _stack; p != _cursor; ++p, ++target) {
      new (target) T(std::move(*p));
      p->~T();
    }
    PoolAllocator::releaseSized(_stack, _capacity * sizeof(T));
    _stack = newStack;
    _cursor = target;
    _capacity = newCapacity;
    _end = _stack + _capacity;
  }

  size_t _capacity;
  T* _stack;
  T* _cursor;
  T* _end;
};

} // namespace Lib

#endif
