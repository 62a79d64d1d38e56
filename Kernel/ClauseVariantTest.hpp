#ifndef KERNEL_CLAUSE_VARIANT_TEST_HPP
#define KERNEL_CLAUSE_VARIANT_TEST_HPP

#include "Kernel/Literal.hpp"
#include "Lib/List.hpp"

namespace Kernel {

class Clause;

// Whether a clause is a variant of a list of base literals: whether the
// instance's literals can be paired one to one with the base literals so
// that one bijective renaming of variables turns every base literal into
// its partner.
//
// Every way in which a base literal is a variant of one of its alternatives
// becomes a renaming record; the records are chosen by LiteralChoiceSearch,
// with every instance literal used at most once (a literal standing twice
// in the instance counts once).
//
// All working storage is static and reused by every call, so the functions
// are not re-entrant.
class ClauseVariantTest {
public:
  using LiteralList = Lib::List<Literal*>;

  // bases holds instance->length() literals. The partners of a base literal
  // are the instance literals with its predicate and polarity (the opposite
  // polarity when `complementary`) that are variants of it, for an equality
  // also with the arguments exchanged.
  static bool isVariantByLiterals(Literal** bases, Clause* instance, bool complementary);

  // bases holds instance->length() literals, alternatives one list per base
  // literal. A non-equality alternative must have argument lists equal to
  // its base literal's up to a bijective renaming (it is taken without a
  // check); an equality alternative is tested in both argument orders.
  // True when one record per base literal can be chosen so that every
  // instance literal is chosen once and the records form one injective
  // renaming. An empty instance answers true. Throws
  // TimeLimitExceededException when the time limit has passed.
  static bool isVariant(Literal** bases, Clause* instance, LiteralList** alternatives);

  struct VariantTable;

private:
  static VariantTable& table();
  static void buildVariantTable(VariantTable& t, Literal** bases, Clause* instance,
                                LiteralList** alternatives);
  // Makes the renaming records of base literal `level`; returns their number.
  static unsigned computeRenamings(VariantTable& t, unsigned level);
  // Appends the record of base against instance (straight or with the two
  // arguments exchanged) with the given index word.
  static void readRenaming(VariantTable& t, unsigned level, Literal* base, Literal* instance,
                           bool swapped, unsigned indexWord);
  // Whether record r of level i and record chosen of level j agree on the
  // common variables and map no two different variables to one.
  static bool compatible(const VariantTable& t, unsigned j, const unsigned* chosen, unsigned i,
                         const unsigned* r);
};

} // namespace Kernel

#endif
