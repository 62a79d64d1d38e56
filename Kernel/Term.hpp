#ifndef KERNEL_TERM_HPP
#define KERNEL_TERM_HPP

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "Kernel/Color.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Indexing {
class TermSharing;
}

namespace Kernel {

// A term (or, with the literal bit set, a Kernel::Literal): a symbol applied
// to arguments, in one record from the pool allocator of exactly
// recordSize(arity) bytes (24 + 8 * arity on 64-bit, 20 + 4 * arity on
// 32-bit):
//
//   functor                        32 bits: function (or predicate) number
//   arity | color | interpreted    29 + 2 + 1 bits in one 32-bit word
//   weight                         32 bits
//   vars                           32 bits: variable occurrences
//   info word                      one TermList-sized word, tag 2 (below)
//   arguments                      arity TermLists, last argument first
//
// So _args[0] is the info word and argument i (0 = first) is
// _args[arity - i]: the first argument is the last word of the record, and
// stepping down from it through the arguments ends at the info word, which
// reads as the empty TermList.
//
// Info word bits: 0-1 tag (always 2), 2 polarity, 3 commutative, 4 shared,
// 5 literal, 6-8 the cached order of an equality's sides, 9-31 the cached
// number of distinct variables (all ones: not computed yet); on 64-bit the
// upper half carries nothing.
//
// Invariants: weight, vars, color and hasInterpretedConstants mean something
// only in shared records and are 0 in every other one; only the sharing store
// fills them in. A shared record is never changed afterwards except for the
// two caches in the info word, is never freed, and its arguments are shared
// terms or variables. A non-shared record owns nothing.
class Term {
public:
  // Bits of the info word.
  struct Info {
    static constexpr uintptr_t TAG = TermList::EMPTY;
    static constexpr uintptr_t POLARITY = 1u << 2;
    static constexpr uintptr_t COMMUTATIVE = 1u << 3;
    static constexpr uintptr_t SHARED = 1u << 4;
    static constexpr uintptr_t LITERAL = 1u << 5;
    static constexpr unsigned ORDER_SHIFT = 6;
    static constexpr uintptr_t ORDER_MASK = 7u << ORDER_SHIFT;
    static constexpr unsigned DISTINCT_VARS_SHIFT = 9;
    static constexpr unsigned DISTINCT_VARS_UNKNOWN = (1u << 23) - 1;
    static constexpr uintptr_t DISTINCT_VARS_MASK = uintptr_t(DISTINCT_VARS_UNKNOWN)
                                                    << DISTINCT_VARS_SHIFT;
    // The info word of a fresh record.
    static constexpr uintptr_t FRESH = TAG | DISTINCT_VARS_MASK;
  };

  // An empty header: functor 0, arity 0, no flags. The caller fills in
  // functor, arity, flags and arguments.
  Term() : _functor(0), _arity(0), _color(0), _hasInterpretedConstants(0), _weight(0), _vars(0) {
    _args[0]._content = Info::FRESH;
  }
  // A copy of t's header (functor, arity, polarity, commutative and literal
  // bits); the arguments are not copied.
  Term(const Term& t)
      : _functor(t._functor),
        _arity(t._arity),
        _color(0),
        _hasInterpretedConstants(0),
        _weight(0),
        _vars(0) {
    _args[0]._content =
        Info::FRESH | (t._args[0]._content & (Info::POLARITY | Info::COMMUTATIVE | Info::LITERAL));
  }
  Term& operator=(const Term&) = delete;

  static size_t recordSize(unsigned arity) { return sizeof(Term) + arity * sizeof(TermList); }

  // Records are made only as `new (arity) Term(...)`, with room for the
  // arguments, and freed only by destroy(), never by delete. The
  // constructors cannot throw, so there is no matching placement delete
  // (on 32-bit it would collide with the sized usual one).
  static void* operator new(size_t size, unsigned arity);
  static void operator delete(void*) = delete;
  // Gives the record's bytes back to the pool allocator.
  void destroy();

  // Shared creation. args[0] is the first argument.
  static Term* create(unsigned functor, unsigned arity, const TermList* args);
  static Term* create(Term* t, const TermList* args);

  // Non-shared creation: a copy of t's header with the given arguments, a
  // copy with the same argument words, a copy whose arguments are all the
  // special variable 0.
  static Term* createNonShared(Term* t, const TermList* args);
  Term* cloneNonShared() const;
  Term* blankCopy() const;
  // Frees this record and every non-shared record reachable from it through
  // non-shared records; does nothing to a shared record.
  void destroyNonShared();

  // This term with the bindings of s applied; the record itself when it is
  // ground or nothing changes. Meant for shared records. Subst is any class
  // with `TermList* findBinding(int var)`, null meaning unbound.
  template <class Subst>
  Term* apply(Subst& s);

  unsigned functor() const { return _functor; }
  unsigned arity() const { return _arity; }
  unsigned weight() const { return _weight; }
  unsigned vars() const { return _vars; }
  bool ground() const { return _vars == 0; }
  Color color() const { return static_cast<Color>(_color); }
  bool hasInterpretedConstants() const { return _hasInterpretedConstants; }
  bool shared() const { return (_args[0]._content & Info::SHARED) != 0; }
  bool isLiteral() const { return (_args[0]._content & Info::LITERAL) != 0; }
  bool polarity() const { return (_args[0]._content & Info::POLARITY) != 0; }
  bool commutative() const { return (_args[0]._content & Info::COMMUTATIVE) != 0; }

  // For records built field by field.
  void setFunctor(unsigned functor) { _functor = functor; }
  void setArity(unsigned arity) { _arity = arity; }
  void setPolarity(bool positive) { setInfoBit(Info::POLARITY, positive); }
  void setCommutative(bool commutative) { setInfoBit(Info::COMMUTATIVE, commutative); }

  // The position of the first argument (the info word for arity 0), and of
  // argument n (0 = first).
  TermList* args() { return _args + _arity; }
  const TermList* args() const { return _args + _arity; }
  TermList* nthArgument(unsigned n) { return _args + (_arity - n); }
  const TermList* nthArgument(unsigned n) const { return _args + (_arity - n); }

  // t is this term or one of its subterms, compared word for word (so a
  // subterm is found by address, not by equal structure). Not re-entrant.
  bool containsSubterm(TermList t) const;
  bool containsAllVariablesOf(const Term* t) const;
  unsigned distinctVariableCount() const;
  // distinctVariableCount through the cache in the info word.
  unsigned distinctVars() const;
  // The own symbol and the symbol of every non-variable subterm carry the
  // signature's skip flag.
  bool skip() const;
  // The variable occurrences of t, pre-order, left to right.
  static Lib::VirtualIterator<TermList> variableIterator(TermList t);

  // The code the sharing store files the term under: FNV-1a over the
  // functor, then over every argument word, first argument first, each
  // value most significant byte first.
  unsigned hash() const;
  // hash() of a term record with this functor and these arguments (args[0]
  // the first).
  static unsigned hash(unsigned functor, unsigned arity, const TermList* args);

  const std::string& functionName() const;

  static std::string variableToString(unsigned n);
  static std::string variableToString(TermList v);
  // Appends "(" arguments ")" when the arity is above 0, with the function
  // symbols written by the given namer, and the variables by the variable
  // namer when one is given (else as variableToString writes them).
  typedef std::string (*FunctionNamer)(unsigned function);
  typedef std::string (*VariableNamer)(unsigned var);
  void appendArguments(std::string& out, FunctionNamer name, VariableNamer variable = nullptr) const;
  // The term's text; for a literal record the literal's text.
  std::string toString() const;

protected:
  template <class Subst>
  bool applyToArguments(Term* target, Subst& s) const;
  // apply for terms and literals: self when it has no variables or nothing
  // changed, else a copy with s applied to its arguments, shared by `share`.
  template <class Record, class Subst>
  static Record* applyToCopy(Record* self, Subst& s, Record* (*share)(Record*));
  // The hash of a record's head word (functor or literal header).
  static unsigned hashHead(unsigned head);
  // The hash of the arguments continued from `start`.
  unsigned hashArguments(unsigned start) const { return hashWords(_args + _arity, -1, _arity, start); }
  // The hash of n argument words from `first`, `step` words apart, continued
  // from `start`.
  static unsigned hashWords(const TermList* first, int step, unsigned n, unsigned start);
  // Appends "(" arguments ")" when the arity is above 0.
  void appendArguments(std::string& out) const;
  // Hands a candidate to the sharing store's term set.
  static Term* share(Term* candidate);
  // Every variable of b occurs in a (a variable has itself as its only
  // variable); shared ground subterms are not entered.
  static bool variablesIncluded(TermList a, TermList b);

  // Argument i of the record := args[i], for every argument.
  void copyArguments(const TermList* args) {
    unsigned n = _arity;
    for (unsigned i = 0; i < n; i++) {
      _args[n - i] = args[i];
    }
  }
  // The argument words of t, which has this record's arity.
  void copyArgumentsOf(const Term* t) {
    unsigned n = _arity;
    for (unsigned i = 1; i <= n; i++) {
      _args[i] = t->_args[i];
    }
  }

  void setInfoBit(uintptr_t bit, bool on) {
    if (on) {
      _args[0]._content |= bit;
    } else {
      _args[0]._content &= ~bit;
    }
  }

  // The sharing store fills in the computed fields and the shared bit.
  friend class Indexing::TermSharing;
  friend class TermList;

  unsigned _functor;
  unsigned _arity : 29;
  unsigned _color : 2;
  unsigned _hasInterpretedConstants : 1;
  unsigned _weight;
  unsigned _vars;
  // The info word followed by the arguments (see the class comment).
  TermList _args[1];
};

static_assert(sizeof(Term) == 4 * sizeof(uint32_t) + sizeof(TermList),
              "a term header is four 32-bit words and the info word");

std::ostream& operator<<(std::ostream& out, const Term& t);

inline bool TermList::sameTop(TermList a, TermList b) {
  if (a.isVar()) {
    return a == b;
  }
  if (b.isVar()) {
    return false;
  }
  return a.term()->functor() == b.term()->functor();
}

inline bool TermList::sameTopFunctor(TermList a, TermList b) {
  return a.isTerm() && b.isTerm() && a.term()->functor() == b.term()->functor();
}

template <class Subst>
bool Term::applyToArguments(Term* target, Subst& s) const {
  bool changed = false;
  TermList* out = target->args();
  for (const TermList* p = args(); p->isNonEmpty(); p = p->next(), out = out->next()) {
    if (p->isVar()) {
      TermList* binding = s.findBinding(static_cast<int>(p->var()));
      if (!binding) {
        *out = TermList(p->var(), false);
        continue;
      }
      *out = binding->isVar() ? TermList(binding->var(), false) : *binding;
      changed = true;
      continue;
    }
    Term* result = p->term()->apply(s);
    *out = TermList(result);
    changed |= result != p->term();
  }
  return changed;
}

template <class Record, class Subst>
Record* Term::applyToCopy(Record* self, Subst& s, Record* (*share)(Record*)) {
  if (self->_vars == 0) {
    return self;
  }
  Record* candidate = new (self->_arity) Record(*self);
  if (!self->applyToArguments(candidate, s)) {
    candidate->destroy();
    return self;
  }
  return share(candidate);
}

template <class Subst>
Term* Term::apply(Subst& s) {
  return applyToCopy(this, s, &Term::share);
}

} // namespace Kernel

#endif
