#ifndef KERNEL_CLAUSE_ITERATOR_HPP
#define KERNEL_CLAUSE_ITERATOR_HPP

#include "Lib/VirtualIterator.hpp"

namespace Kernel {

class Clause;

// The handle through which engines, containers and indexes hand out
// sequences of clauses.
typedef Lib::VirtualIterator<Clause*> ClauseIterator;

} // namespace Kernel

#endif
