#ifndef INDEXING_CONSTRAINT_DATABASE_HPP
#define INDEXING_CONSTRAINT_DATABASE_HPP

#include "Kernel/Algebra/ArithmeticKB.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class Clause;
class Literal;
class Theory;
} // namespace Kernel

namespace Indexing {

// What is known about single terms from comparison literals with one
// numeral side: per term the best upper and lower bound and the values it
// differs from, each fact with the clause it comes from (possibly null).
//
// Facts come from $greater literals (bounds) and negative equalities
// (excluded values); $igreater and the other comparisons add nothing. A
// stronger bound replaces a weaker one; withdrawing the clause of the
// stored bound clears it (no earlier, weaker bound comes back), and
// withdrawing any other clause changes nothing. Terms are keyed by
// shared-term identity and looked up exactly as given. Records are never
// taken out of the map; they only become empty.
class ConstraintDatabase : public Kernel::Algebra::ArithmeticKB {
public:
  ConstraintDatabase();
  ~ConstraintDatabase();
  ConstraintDatabase(const ConstraintDatabase&) = delete;
  ConstraintDatabase& operator=(const ConstraintDatabase&) = delete;

  // Adds (adding) or withdraws the fact lit states, read with its polarity
  // flipped when negated.
  void addConstraint(Kernel::Literal* lit, bool adding, Kernel::Clause* premise, bool negated);
  // Forgets every fact; the records are kept for reuse.
  void clear();

  bool isNonEqual(Kernel::TermList t, int v, Kernel::Clause*& premise) override;
  bool isGreater(Kernel::TermList t, int v, Kernel::Clause*& premise) override;
  bool isLess(Kernel::TermList t, int v, Kernel::Clause*& premise) override;

  struct Bound {
    bool has = false;
    bool strict = false;
    int value = 0;
    Kernel::Clause* premise = nullptr;
  };
  struct Bounds {
    USE_POOL_ALLOCATOR(Bounds)
    // t < value (strict) or t <= value.
    Bound upper;
    // t > value (strict) or t >= value.
    Bound lower;
    Lib::DHMap<int, Kernel::Clause*> excluded;
  };

private:
  struct TermWordHash {
    static unsigned hash(Kernel::TermList t) { return Lib::Hash::hash(t.content()); }
  };

  Bounds* find(Kernel::TermList t) const;
  Bounds* findOrCreate(Kernel::TermList t);
  static bool greaterHolds(const Bounds* b, int v);
  static bool lessHolds(const Bounds* b, int v);

  Kernel::Theory* _theory;
  Lib::DHMap<Kernel::TermList, Bounds*, TermWordHash, TermWordHash> _bounds;
  // Records of cleared facts, reused by findOrCreate.
  Lib::Stack<Bounds*> _spare;
};

} // namespace Indexing

#endif
