#ifndef TESTS_INFERENCES_SMALL_MODELS_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_SMALL_MODELS_TEST_SUPPORT_HPP

// A semantic check of inference steps: a conclusion must be true in every
// interpretation with one or two elements in which all its premises are
// true. Every interpretation of the symbols that occur in the clauses is
// enumerated (equality is identity), and a clause is true in one when it
// is true under every assignment of its variables. Meant for small
// signatures: the number of interpretations grows as 2^(2^arity) per
// symbol.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"

namespace SmallModelsTestSupport {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

class SmallModels {
public:
  // Whether conclusion holds in every interpretation of size 1 or 2 where
  // all premises hold.
  static bool entails(const std::vector<Clause*>& premises, const Clause* conclusion) {
    return counterModel(premises, conclusion).empty();
  }

  // A description of an interpretation where the premises hold and the
  // conclusion does not, or "" when there is none.
  static std::string counterModel(const std::vector<Clause*>& premises, const Clause* conclusion) {
    SmallModels m;
    m.collect(conclusion);
    for (const Clause* p : premises) {
      m.collect(p);
    }
    for (unsigned size = 1; size <= 2; size++) {
      std::string found = m.search(size, premises, conclusion);
      if (!found.empty()) {
        return found;
      }
    }
    return "";
  }

private:
  // One symbol's table: the value for each argument tuple, the tuple read
  // as a number in base `size` (first argument most significant).
  struct Symbol {
    unsigned arity;
    std::vector<unsigned> table;
  };
  // Functions by functor, predicates by predicate number; equality is not
  // among them.
  std::map<unsigned, Symbol> _functions;
  std::map<unsigned, Symbol> _predicates;
  unsigned _size = 1;

  void collectTerm(TermList t) {
    if (t.isVar()) {
      return;
    }
    Term* term = t.term();
    _functions[term->functor()].arity = term->arity();
    for (unsigned i = 0; i < term->arity(); i++) {
      collectTerm(*term->nthArgument(i));
    }
  }

  void collect(const Clause* c) {
    for (unsigned i = 0; i < c->length(); i++) {
      Literal* l = (*c)[i];
      if (!l->isEquality()) {
        _predicates[l->predicate()].arity = l->arity();
      }
      for (unsigned k = 0; k < l->arity(); k++) {
        collectTerm(*l->nthArgument(k));
      }
    }
  }

  static unsigned power(unsigned base, unsigned exponent) {
    unsigned result = 1;
    for (unsigned k = 0; k < exponent; k++) {
      result *= base;
    }
    return result;
  }

  // Enumerates all tables of the given size as one mixed-radix counter.
  std::string search(unsigned size, const std::vector<Clause*>& premises, const Clause* conclusion) {
    _size = size;
    std::vector<std::pair<unsigned*, unsigned>> digits;  // cell and its radix
    for (auto* symbols : {&_functions, &_predicates}) {
      unsigned radix = symbols == &_functions ? size : 2;
      for (auto& entry : *symbols) {
        entry.second.table.assign(power(size, entry.second.arity), 0);
        for (unsigned& cell : entry.second.table) {
          digits.push_back(std::make_pair(&cell, radix));
        }
      }
    }
    for (;;) {
      // The conclusion is false in few interpretations: test it first.
      if (!holds(conclusion)) {
        bool premisesHold = true;
        for (const Clause* p : premises) {
          premisesHold = premisesHold && holds(p);
        }
        if (premisesHold) {
          return describe();
        }
      }
      size_t k = 0;
      while (k < digits.size() && ++*digits[k].first == digits[k].second) {
        *digits[k].first = 0;
        k++;
      }
      if (k == digits.size()) {
        return "";
      }
    }
  }

  std::string describe() const {
    std::string text = "size " + std::to_string(_size) + ":";
    for (const auto* symbols : {&_functions, &_predicates}) {
      for (const auto& entry : *symbols) {
        text += (symbols == &_functions ? " f" : " p") + std::to_string(entry.first) + "=[";
        for (unsigned v : entry.second.table) {
          text += std::to_string(v);
        }
        text += "]";
      }
    }
    return text;
  }

  typedef std::map<unsigned, unsigned> Assignment;

  unsigned value(TermList t, const Assignment& a) const {
    if (t.isVar()) {
      return a.at(t.var());
    }
    Term* term = t.term();
    unsigned index = 0;
    for (unsigned i = 0; i < term->arity(); i++) {
      index = index * _size + value(*term->nthArgument(i), a);
    }
    return _functions.at(term->functor()).table[index];
  }

  bool literalTrue(Literal* l, const Assignment& a) const {
    bool atom;
    if (l->isEquality()) {
      atom = value(*l->nthArgument(0), a) == value(*l->nthArgument(1), a);
    } else {
      unsigned index = 0;
      for (unsigned i = 0; i < l->arity(); i++) {
        index = index * _size + value(*l->nthArgument(i), a);
      }
      atom = _predicates.at(l->predicate()).table[index] != 0;
    }
    return atom == l->polarity();
  }

  static void variablesOf(TermList t, Assignment& a) {
    if (t.isVar()) {
      a[t.var()] = 0;
      return;
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      variablesOf(*t.term()->nthArgument(i), a);
    }
  }

  // True under every assignment of the clause's variables.
  bool holds(const Clause* c) const {
    Assignment a;
    for (unsigned i = 0; i < c->length(); i++) {
      for (unsigned k = 0; k < (*c)[i]->arity(); k++) {
        variablesOf(*(*c)[i]->nthArgument(k), a);
      }
    }
    for (;;) {
      bool some = false;
      for (unsigned i = 0; i < c->length() && !some; i++) {
        some = literalTrue((*c)[i], a);
      }
      if (!some) {
        return false;
      }
      auto it = a.begin();
      while (it != a.end() && ++it->second == _size) {
        it->second = 0;
        ++it;
      }
      if (it == a.end()) {
        return true;
      }
    }
  }
};

} // namespace SmallModelsTestSupport

#endif
