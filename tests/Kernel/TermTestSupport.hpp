#ifndef TESTS_KERNEL_TERM_TEST_SUPPORT_HPP
#define TESTS_KERNEL_TERM_TEST_SUPPORT_HPP

// Small builders for tests over terms and literals: symbols are registered
// in the global signature by name and arity, terms are shared through the
// global sharing store (both made on first use).

#include <initializer_list>
#include <map>
#include <string>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"

namespace TermTestSupport {

using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

inline void ensureGlobals() {
  if (!Lib::globalContext.signature) {
    Lib::globalContext.signature = new Kernel::Signature();
  }
  if (!Lib::globalContext.sharing) {
    Lib::globalContext.sharing = new Indexing::TermSharing();
  }
}

inline unsigned function(const std::string& name, unsigned arity) {
  ensureGlobals();
  return Lib::globalContext.signature->addFunction(name, arity);
}

inline unsigned predicate(const std::string& name, unsigned arity) {
  ensureGlobals();
  return Lib::globalContext.signature->addPredicate(name, arity);
}

inline TermList var(unsigned n) { return TermList(n, false); }
inline TermList special(unsigned n) { return TermList(n, true); }

// The shared term name(args...).
inline TermList app(const std::string& name, std::initializer_list<TermList> args = {}) {
  unsigned arity = static_cast<unsigned>(args.size());
  return TermList(Term::create(function(name, arity), arity, args.begin()));
}

// The shared literal [~]name(args...).
inline Literal* lit(bool polarity, const std::string& name, std::initializer_list<TermList> args = {}) {
  unsigned arity = static_cast<unsigned>(args.size());
  return Literal::create(predicate(name, arity), arity, polarity, false, args.begin());
}

// A non-shared record name(args...) whose arguments are the given words.
inline Term* nonShared(const std::string& name, std::initializer_list<TermList> args = {}) {
  unsigned arity = static_cast<unsigned>(args.size());
  Term* t = new (arity) Term();
  t->setFunctor(function(name, arity));
  t->setArity(arity);
  unsigned i = 0;
  for (TermList arg : args) {
    *t->nthArgument(i++) = arg;
  }
  return t;
}

// A non-shared literal of the predicate number whose arguments are the
// given words.
inline Literal* nonSharedLiteral(unsigned predicate, bool polarity, std::initializer_list<TermList> args,
                                 bool commutative = false) {
  unsigned arity = static_cast<unsigned>(args.size());
  Literal* l = new (arity) Literal();
  l->setFunctor(predicate);
  l->setArity(arity);
  l->setPolarity(polarity);
  l->setCommutative(commutative);
  unsigned i = 0;
  for (TermList arg : args) {
    *l->nthArgument(i++) = arg;
  }
  return l;
}

// A substitution double: variable number -> binding.
struct MapSubstitution {
  std::map<int, TermList> bindings;
  TermList* findBinding(int var) {
    auto found = bindings.find(var);
    return found == bindings.end() ? nullptr : &found->second;
  }
};

} // namespace TermTestSupport

#endif
