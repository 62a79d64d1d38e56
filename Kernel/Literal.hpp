#ifndef KERNEL_LITERAL_HPP
#define KERNEL_LITERAL_HPP

#include <iosfwd>
#include <string>

#include "Kernel/Term.hpp"

namespace Kernel {

// A predicate symbol applied to arguments, with a polarity: a Term record
// with the literal bit set and the predicate number as functor. Equality is
// predicate 0, arity 2, with the commutative bit set, so that sharing puts
// its two sides in a fixed order.
//
// The header of a literal is 2 * predicate + polarity; the complementary
// header 2 * predicate + 1 - polarity. The sharing store files a literal
// under the hash of its complementary header, so the hash of a literal's own
// header (oppositeHash) finds its complement.
class Literal : public Term {
public:
  // The order of an equality's two sides, cached in the info word by the
  // equality helpers: LESS means the second side is the greater one.
  enum class ArgumentOrder : unsigned {
    UNKNOWN = 0,
    LESS = 1,
    EQUAL = 2,
    GREATER = 3,
    INCOMPARABLE = 4
  };

  // An empty literal header (predicate 0, arity 0, negative, not
  // commutative); the caller fills in the rest.
  Literal() { setInfoBit(Info::LITERAL, true); }
  // A copy of l's header (predicate, arity, polarity, commutative and
  // literal bits) without the arguments.
  Literal(const Literal& l) : Term(l) {}
  Literal& operator=(const Literal&) = delete;

  // Shared creation. args[0] is the first argument.
  static Literal* create(unsigned predicate, unsigned arity, bool polarity, bool commutative,
                         const TermList* args);
  static Literal* create(Literal* l, const TermList* args);
  // l's predicate and arguments with the given polarity.
  static Literal* create(Literal* l, bool polarity);
  // lhs = rhs or lhs != rhs; sharing may swap the sides.
  static Literal* createEquality(bool polarity, TermList lhs, TermList rhs);
  // The shared literal of l's predicate and arguments, opposite polarity.
  static Literal* complementary(Literal* l);

  // The literal over the predicate "p%n%f" in which argument n, the
  // compound term f(s1, ..., sk), is replaced by s1, ..., sk.
  Literal* flattenArgument(unsigned n);

  // As Term::apply; the result is shared as a literal.
  template <class Subst>
  Literal* apply(Subst& s);

  unsigned predicate() const { return _functor; }
  bool isEquality() const { return _functor == 0; }
  unsigned header() const { return 2 * _functor + (polarity() ? 1 : 0); }
  unsigned complementaryHeader() const { return 2 * _functor + (polarity() ? 0 : 1); }

  ArgumentOrder argumentOrder() const {
    return static_cast<ArgumentOrder>((_args[0].content() & Info::ORDER_MASK) >> Info::ORDER_SHIFT);
  }
  // The one change made to a shared literal besides the variable count.
  void setArgumentOrder(ArgumentOrder order) {
    _args[0] = TermList::fromContent((_args[0].content() & ~Info::ORDER_MASK) |
                                     (static_cast<uintptr_t>(order) << Info::ORDER_SHIFT));
  }

  // The code the sharing store files the literal under: as Term::hash with
  // the complementary header in place of the functor.
  unsigned hash() const { return hashArguments(hashHead(complementaryHeader())); }
  // hash() of a literal record with these fields and arguments (args[0]
  // the first).
  static unsigned hash(unsigned predicate, bool polarity, unsigned arity, const TermList* args) {
    return hashWords(args, 1, arity, hashHead(2 * predicate + (polarity ? 0 : 1)));
  }
  // The same with the literal's own header: the filing code of the
  // complementary literal.
  unsigned oppositeHash() const { return hashArguments(hashHead(header())); }

  const std::string& predicateName() const;

  // "~" for a negative literal, the predicate and its arguments; an
  // equality as "s = t" or "s != t".
  std::string toString() const;

private:
  static Literal* share(Literal* candidate);
};

static_assert(sizeof(Literal) == sizeof(Term), "a literal is a term record");

std::ostream& operator<<(std::ostream& out, const Literal& l);

template <class Subst>
Literal* Literal::apply(Subst& s) {
  return applyToCopy(this, s, &Literal::share);
}

} // namespace Kernel

#endif
