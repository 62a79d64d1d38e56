#ifndef LIB_SORTED_NAME_TABLE_HPP
#define LIB_SORTED_NAME_TABLE_HPP

namespace Lib {

// Binary search in a table of C strings sorted as strcmp orders them.
// The table only refers to the strings and to their array; both must outlive
// it. The constructor only stores its arguments, so tables can be built
// during static initialisation in any order.
class SortedNameTable {
public:
  constexpr SortedNameTable(const char* const* names, int count)
      : _count(count), _names(names) {}

  // The index of name, or -1 when it is not in the table.
  int find(const char* name) const;
  // The index of name; throws ValueNotFoundException when it is absent.
  int indexOf(const char* name) const;

private:
  int _count;
  const char* const* _names;
};

} // namespace Lib

#endif
