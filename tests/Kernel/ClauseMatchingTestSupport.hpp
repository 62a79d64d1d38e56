#ifndef TESTS_KERNEL_CLAUSE_MATCHING_TEST_SUPPORT_HPP
#define TESTS_KERNEL_CLAUSE_MATCHING_TEST_SUPPORT_HPP

// Pieces shared by the tests of clause matching, variant checks and the
// subsumption engines: clauses from literal vectors, the alternative lists
// the clause matchers take, a reference matcher written independently of
// the matchers under test (plain recursion over a std::map of bindings and
// backtracking over every choice), and random data that comes out the same
// on every platform.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"

namespace ClauseMatchingTestSupport {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;

typedef std::vector<Literal*> Literals;

// A clause of the given literals, in order, with an input inference.
inline Clause* clauseOf(const Literals& literals, Kernel::Unit::InputType inputType = Kernel::Unit::AXIOM) {
  Lib::Stack<Literal*> stack;
  for (Literal* l : literals) {
    stack.push(l);
  }
  return Clause::fromStack(stack, inputType, new Kernel::Inference(Kernel::Inference::INPUT));
}

// A clause of the given literals for one scope, then freed as
// ClauseTestSupport::discard frees it.
class ScopedClause {
public:
  explicit ScopedClause(const Literals& literals) : _clause(clauseOf(literals)) {}
  ~ScopedClause() { ClauseTestSupport::discard(_clause); }
  ScopedClause(const ScopedClause&) = delete;
  ScopedClause& operator=(const ScopedClause&) = delete;
  Clause* get() const { return _clause; }

private:
  Clause* _clause;
};

inline Literals literalsOf(const Clause* c) { return Literals(c->literals(), c->literals() + c->length()); }

// The literals, each followed by "; ", for failure messages.
inline std::string listed(const Literals& literals) {
  std::string result;
  for (Literal* l : literals) {
    result += l->toString() + "; ";
  }
  return result;
}

// One list of candidate literals per base literal, in the given order, as
// the clause matchers take them; freed with the object.
class AlternativeLists {
public:
  typedef Lib::List<Literal*> LiteralList;

  explicit AlternativeLists(const std::vector<Literals>& alternatives) {
    for (const Literals& alts : alternatives) {
      LiteralList* list = nullptr;
      for (auto it = alts.rbegin(); it != alts.rend(); ++it) {
        LiteralList::push(*it, list);
      }
      _lists.push_back(list);
    }
  }
  ~AlternativeLists() {
    for (LiteralList* l : _lists) {
      LiteralList::destroy(l);
    }
  }
  AlternativeLists(const AlternativeLists&) = delete;
  AlternativeLists& operator=(const AlternativeLists&) = delete;
  LiteralList** data() { return _lists.data(); }
  const std::vector<LiteralList*>& lists() const { return _lists; }

private:
  std::vector<LiteralList*> _lists;
};

// ------------------------------------------------------ reference matching

typedef std::map<unsigned, TermList> Bindings;
// Holds for the base variables that may only map to themselves.
typedef std::function<bool(unsigned)> VariableTest;

// Extends `bindings` so that base becomes instance word for word; false
// when no extension does (the bindings may then be extended in part).
inline bool matchTerm(TermList base, TermList instance, Bindings& bindings, const VariableTest& fixed = nullptr) {
  if (base.isVar()) {
    if (fixed && fixed(base.var())) {
      return instance.isVar() && instance.var() == base.var();
    }
    auto found = bindings.emplace(base.var(), instance);
    return found.second || found.first->second == instance;
  }
  if (!instance.isTerm() || base.term()->functor() != instance.term()->functor()) {
    return false;
  }
  for (unsigned i = 0; i < base.term()->arity(); i++) {
    if (!matchTerm(*base.term()->nthArgument(i), *instance.term()->nthArgument(i), bindings, fixed)) {
      return false;
    }
  }
  return true;
}

// Every extension of `bindings` under which base's arguments become
// instance's: argument by argument, and for an equality then also with
// instance's sides exchanged. Headers are not compared.
inline std::vector<Bindings> matchArguments(Literal* base, Literal* instance, const Bindings& bindings,
                                            const VariableTest& fixed = nullptr) {
  std::vector<Bindings> result;
  Bindings straight = bindings;
  bool ok = true;
  for (unsigned i = 0; ok && i < base->arity(); i++) {
    ok = matchTerm(*base->nthArgument(i), *instance->nthArgument(i), straight, fixed);
  }
  if (ok) {
    result.push_back(straight);
  }
  if (base->isEquality()) {
    Bindings swapped = bindings;
    if (matchTerm(*base->nthArgument(0), *instance->nthArgument(1), swapped, fixed) &&
        matchTerm(*base->nthArgument(1), *instance->nthArgument(0), swapped, fixed)) {
      result.push_back(swapped);
    }
  }
  return result;
}

// Whether base maps onto instance: the same header, and the arguments in
// some order.
inline bool matches(Literal* base, Literal* instance, const VariableTest& fixed = nullptr) {
  return base->header() == instance->header() && !matchArguments(base, instance, Bindings(), fixed).empty();
}

// Whether one substitution maps every literal of `bases` onto a literal of
// `instance`. With `multiset` no two bases share a target (equal literals of
// the instance count as one). With `resolved`, a literal of the instance,
// the bases may also map onto its complement, must do so at least once, and
// may not map onto the literal itself.
class ReferenceSubsumption {
public:
  static bool holds(const Literals& bases, const Literals& instance, bool multiset, Literal* resolved) {
    ReferenceSubsumption search(bases, instance, multiset, resolved);
    return search.from(0, Bindings(), false);
  }

private:
  ReferenceSubsumption(const Literals& bases, const Literals& instance, bool multiset, Literal* resolved)
      : _bases(bases), _instance(instance), _multiset(multiset), _resolved(resolved) {}

  bool from(size_t k, const Bindings& bindings, bool complementUsed) {
    if (k == _bases.size()) {
      return !_resolved || complementUsed;
    }
    Literal* b = _bases[k];
    for (Literal* m : _instance) {
      if (m == _resolved || m->header() != b->header() || (_multiset && _used.count(m))) {
        continue;
      }
      for (const Bindings& extended : matchArguments(b, m, bindings)) {
        if (_multiset) {
          _used.insert(m);
        }
        bool found = from(k + 1, extended, complementUsed);
        _used.erase(m);
        if (found) {
          return true;
        }
      }
    }
    if (_resolved && _resolved->complementaryHeader() == b->header()) {
      for (const Bindings& extended : matchArguments(b, _resolved, bindings)) {
        if (from(k + 1, extended, true)) {
          return true;
        }
      }
    }
    return false;
  }

  const Literals& _bases;
  const Literals& _instance;
  bool _multiset;
  Literal* _resolved;
  // With the multiset restriction: the instance literals in use.
  std::set<Literal*> _used;
};

inline bool subsumes(const Literals& bases, const Literals& instance, bool multiset = false,
                     Literal* resolved = nullptr) {
  return ReferenceSubsumption::holds(bases, instance, multiset, resolved);
}

// ------------------------------------------------------------ random data

// xorshift32: the same sequence on every platform.
class Xorshift32 {
public:
  explicit Xorshift32(uint32_t seed) : _state(seed) {}

  unsigned below(unsigned n) {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state % n;
  }

  // Fisher-Yates, from the back.
  template <class T>
  void shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; i--) {
      std::swap(items[i - 1], items[below(static_cast<unsigned>(i))]);
    }
  }

private:
  uint32_t _state;
};

// `length` literals drawn from `draw`, each kept only the first time it
// comes.
template <class Draw>
Literals distinctLiterals(size_t length, Draw draw) {
  Literals result;
  std::set<Literal*> seen;
  while (result.size() < length) {
    Literal* l = draw();
    if (seen.insert(l).second) {
      result.push_back(l);
    }
  }
  return result;
}

} // namespace ClauseMatchingTestSupport

#endif
