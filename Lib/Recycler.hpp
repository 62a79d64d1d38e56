#ifndef LIB_RECYCLER_HPP
#define LIB_RECYCLER_HPP

#include "Lib/Stack.hpp"

namespace Lib {

// A process-wide list of spare objects of type T (default-constructible
// search objects that are costly to rebuild): take() hands out a spare one or
// a new one, giveBack() keeps it for the next take(). The spares live until
// the end of the process. Not re-entrant.
template <typename T>
class Recycler {
public:
  static T* take() {
    Stack<T*>& s = spares().objects;
    return s.isNonEmpty() ? s.pop() : new T();
  }
  // Objects are given back from destructors, where a refusal could not be
  // thrown: memory refused to the list's growth frees the object instead.
  static void giveBack(T* object) {
    try {
      spares().objects.push(object);
    } catch (...) {
      delete object;
    }
  }

private:
  struct Spares {
    Stack<T*> objects;
    ~Spares() {
      while (objects.isNonEmpty()) {
        delete objects.pop();
      }
    }
  };
  static Spares& spares() {
    static Spares list;
    return list;
  }
};

} // namespace Lib

#endif
