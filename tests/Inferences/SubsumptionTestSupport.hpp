#ifndef TESTS_INFERENCES_SUBSUMPTION_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_SUBSUMPTION_TEST_SUPPORT_HPP

// Pieces shared by the tests of the subsumption and demodulation engines: a
// forward performer double that records what it is offered, helpers to put
// clauses into the indexes of an algorithm double through its container,
// an exhaustive matcher written independently of the engines' matchers
// (plain maps and backtracking over every choice), and random clauses.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Saturation/ClauseContainer.hpp"

namespace SubsumptionTestSupport {

using InferenceTestSupport::AlgorithmDouble;
using Kernel::Clause;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

// Announces clauses to the indexes that follow the algorithm's
// simplification container.
inline void addToIndexes(AlgorithmDouble& algorithm, Clause* c) {
  algorithm.getSimplificationClauseContainer()->addedEvent.fire(c);
}
inline void removeFromIndexes(AlgorithmDouble& algorithm, Clause* c) {
  algorithm.getSimplificationClauseContainer()->removedEvent.fire(c);
}

// The premises of a clause's inference, in order.
inline std::vector<Clause*> premisesOf(const Clause* c) {
  std::vector<Clause*> result;
  Kernel::Inference::Cursor cursor = c->inference()->premiseCursor();
  while (c->inference()->hasNextPremise(cursor)) {
    result.push_back(static_cast<Clause*>(c->inference()->nextPremise(cursor)));
  }
  return result;
}

// Records every question and report of a forward engine. The clause stays
// kept until `keptFor` reports have been made (forever when negative);
// premises in `refused` are declined.
class RecordingPerformer : public Inferences::ForwardSimplificationPerformer {
public:
  struct Report {
    std::vector<Clause*> premises;
    Clause* replacement;
  };

  explicit RecordingPerformer(int keptFor = 1) : _keptFor(keptFor) {}

  void perform(Kernel::ClauseIterator premises, Clause* replacement) override {
    EXPECT_TRUE(clauseKept()) << "a report after the clause was given up";
    Report report{InferenceTestSupport::drain(premises), replacement};
    reports.push_back(report);
  }
  bool willPerform(Clause* premise) override {
    EXPECT_TRUE(clauseKept()) << "a question after the clause was given up";
    asked.push_back(premise);
    return refused.count(premise) == 0;
  }
  bool clauseKept() override { return _keptFor < 0 || static_cast<int>(reports.size()) < _keptFor; }

  std::vector<Report> reports;
  std::vector<Clause*> asked;
  std::set<Clause*> refused;

private:
  int _keptFor;
};

// One-sided matching by plain recursion over a map of bindings.
class NaiveMatcher {
public:
  typedef std::map<unsigned, TermList> Bindings;

  static bool matchTerm(TermList base, TermList instance, Bindings& b) {
    if (base.isVar()) {
      auto found = b.find(base.var());
      if (found != b.end()) {
        return found->second == instance;
      }
      b[base.var()] = instance;
      return true;
    }
    if (!instance.isTerm() || base.term()->functor() != instance.term()->functor()) {
      return false;
    }
    for (unsigned i = 0; i < base.term()->arity(); i++) {
      if (!matchTerm(*base.term()->nthArgument(i), *instance.term()->nthArgument(i), b)) {
        return false;
      }
    }
    return true;
  }

  // Every extension of b under which base becomes instance (its complement
  // when complementary); an equality in both argument orders.
  static std::vector<Bindings> matchLiteral(Literal* base, Literal* instance, bool complementary, const Bindings& b) {
    std::vector<Bindings> result;
    if (base->predicate() != instance->predicate() ||
        (base->polarity() != instance->polarity()) != complementary) {
      return result;
    }
    Bindings straight = b;
    bool ok = true;
    for (unsigned i = 0; ok && i < base->arity(); i++) {
      ok = matchTerm(*base->nthArgument(i), *instance->nthArgument(i), straight);
    }
    if (ok) {
      result.push_back(straight);
    }
    if (base->isEquality()) {
      Bindings swapped = b;
      if (matchTerm(*base->nthArgument(0), *instance->nthArgument(1), swapped) &&
          matchTerm(*base->nthArgument(1), *instance->nthArgument(0), swapped)) {
        result.push_back(swapped);
      }
    }
    return result;
  }

  // Whether one substitution maps every literal of base onto a literal of
  // instance (onto distinct positions with multiset) or, when resolved is
  // given, onto the complement of resolved, which then must be used at
  // least once and is no ordinary target.
  static bool subsumes(const std::vector<Literal*>& base, const std::vector<Literal*>& instance, bool multiset,
                       Literal* resolved = nullptr) {
    std::vector<bool> used(instance.size(), false);
    return search(base, instance, multiset, resolved, 0, Bindings(), used, false);
  }

  static std::vector<Literal*> literals(const Clause* c) {
    return std::vector<Literal*>(c->literals(), c->literals() + c->length());
  }

private:
  static bool search(const std::vector<Literal*>& base, const std::vector<Literal*>& instance, bool multiset,
                     Literal* resolved, size_t k, const Bindings& b, std::vector<bool>& used, bool resolvedUsed) {
    if (k == base.size()) {
      return !resolved || resolvedUsed;
    }
    for (size_t j = 0; j < instance.size(); j++) {
      if ((multiset && used[j]) || instance[j] == resolved) {
        continue;
      }
      for (const Bindings& next : matchLiteral(base[k], instance[j], false, b)) {
        used[j] = true;
        bool found = search(base, instance, multiset, resolved, k + 1, next, used, resolvedUsed);
        used[j] = false;
        if (found) {
          return true;
        }
      }
    }
    if (resolved) {
      for (const Bindings& next : matchLiteral(base[k], resolved, true, b)) {
        if (search(base, instance, multiset, resolved, k + 1, next, used, true)) {
          return true;
        }
      }
    }
    return false;
  }
};

// Random terms and literals over a small fixed signature: constants a, b,
// unary f, binary g, unary predicate p, binary predicate q, nullary r and
// equality, variables X0 .. X2.
class RandomClauses {
public:
  explicit RandomClauses(unsigned seed) : _state(seed * 2654435761u + 1) {}

  // Registers every symbol, so that an ordering made afterwards knows them.
  static void declareSymbols() {
    TermTestSupport::app("a");
    TermTestSupport::app("b");
    TermTestSupport::function("f", 1);
    TermTestSupport::function("g", 2);
    TermTestSupport::predicate("p", 1);
    TermTestSupport::predicate("q", 2);
    TermTestSupport::predicate("r", 0);
  }

  unsigned below(unsigned n) {
    _state = _state * 1103515245u + 12345u;
    return (_state >> 8) % n;
  }

  TermList term(unsigned depth) {
    unsigned choice = below(depth == 0 ? 5 : 8);
    switch (choice) {
    case 0:
    case 1:
    case 2:
      return TermTestSupport::var(below(3));
    case 3:
      return TermTestSupport::app("a");
    case 4:
      return TermTestSupport::app("b");
    case 5:
    case 6:
      return TermTestSupport::app("f", {term(depth - 1)});
    default:
      return TermTestSupport::app("g", {term(depth - 1), term(depth - 1)});
    }
  }

  Literal* literal(bool withEquality) {
    bool polarity = below(2) == 0;
    switch (below(withEquality ? 4 : 3)) {
    case 0:
      return TermTestSupport::lit(polarity, "p", {term(2)});
    case 1:
      return TermTestSupport::lit(polarity, "q", {term(1), term(1)});
    case 2:
      return TermTestSupport::lit(polarity, "r");
    default:
      return InferenceTestSupport::eq(polarity, term(2), term(2));
    }
  }

  // A clause of 1 .. maxLength distinct literals.
  Clause* clause(unsigned maxLength, bool withEquality) {
    unsigned length = 1 + below(maxLength);
    std::vector<Literal*> lits;
    while (lits.size() < length) {
      Literal* l = literal(withEquality);
      bool repeated = false;
      for (Literal* m : lits) {
        repeated = repeated || m == l;
      }
      if (!repeated) {
        lits.push_back(l);
      }
    }
    return InferenceTestSupport::clause(lits, 0, static_cast<int>(below(5)));
  }

private:
  unsigned _state;
};

} // namespace SubsumptionTestSupport

#endif
