#ifndef KERNEL_ALTERNATIVE_LISTS_HPP
#define KERNEL_ALTERNATIVE_LISTS_HPP

#include "Kernel/Literal.hpp"
#include "Lib/DArray.hpp"
#include "Lib/List.hpp"

namespace Kernel {

// The alternative lists of one clause-matching attempt (for every base
// literal, the instance literals it may be mapped to), as the clause
// matcher and the clause variant test take them.
//
// The lists are slots 0 .. n-1 of one process-wide array that only grows:
// every slot is empty when the object is made and is freed and emptied
// again when it goes, also when an exception passes, so the next attempt
// starts from empty lists. Only one object may exist at a time.
class AlternativeLists {
public:
  using LiteralList = Lib::List<Literal*>;

  explicit AlternativeLists(unsigned n) : _lists(storage()), _count(n) {
    if (_lists.size() < n) {
      _lists.expand(n);
    }
    for (unsigned i = 0; i < n; i++) {
      _lists[i] = nullptr;
    }
  }
  AlternativeLists(const AlternativeLists&) = delete;
  AlternativeLists& operator=(const AlternativeLists&) = delete;
  ~AlternativeLists() {
    for (unsigned i = 0; i < _count; i++) {
      LiteralList::destroy(_lists[i]);
      _lists[i] = nullptr;
    }
  }

  void add(unsigned i, Literal* l) { LiteralList::push(l, _lists[i]); }
  LiteralList*& operator[](unsigned i) { return _lists[i]; }
  bool allNonEmpty() const {
    for (unsigned i = 0; i < _count; i++) {
      if (!_lists[i]) {
        return false;
      }
    }
    return true;
  }
  LiteralList** lists() { return _lists.begin(); }

private:
  static Lib::DArray<LiteralList*>& storage() {
    static Lib::DArray<LiteralList*> lists(32);
    return lists;
  }

  Lib::DArray<LiteralList*>& _lists;
  unsigned _count;
};

} // namespace Kernel

#endif
