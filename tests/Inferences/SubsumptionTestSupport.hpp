#ifndef TESTS_INFERENCES_SUBSUMPTION_TEST_SUPPORT_HPP
#define TESTS_INFERENCES_SUBSUMPTION_TEST_SUPPORT_HPP

// Pieces shared by the tests of the subsumption and demodulation engines: a
// forward performer double that records what it is offered, helpers to put
// clauses into the indexes of an algorithm double through its container,
// to collect a backward engine's records and to find the literal a
// resolvent left out, and random clauses. The exhaustive reference matcher
// they check against is in Kernel/ClauseMatchingTestSupport.hpp.

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <set>
#include <vector>

#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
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

// A kept clause of the given literals, in the indexes.
inline Clause* keptClause(AlgorithmDouble& algorithm, std::initializer_list<Literal*> literals, int age = 0) {
  Clause* c = InferenceTestSupport::clause(literals, 0, age);
  addToIndexes(algorithm, c);
  return c;
}

// Every record a backward engine makes for the premise, in order.
inline std::vector<Inferences::BwSimplificationRecord> records(Inferences::BackwardSimplificationEngine& engine,
                                                               Clause* premise) {
  Inferences::BwSimplificationRecordIterator it;
  engine.perform(premise, it);
  std::vector<Inferences::BwSimplificationRecord> result;
  while (it.hasNext()) {
    result.push_back(it.next());
  }
  return result;
}

// The literal of `full` that `shortened`, one literal shorter, leaves out:
// the first position where the two differ. The other literals must stand
// in `shortened` in the same order.
inline Literal* leftOut(const std::vector<Literal*>& full, const std::vector<Literal*>& shortened) {
  size_t k = 0;
  while (k < shortened.size() && shortened[k] == full[k]) {
    k++;
  }
  std::vector<Literal*> restored = shortened;
  restored.insert(restored.begin() + static_cast<std::ptrdiff_t>(k), full[k]);
  EXPECT_EQ(full, restored) << "not the clause without one literal";
  return full[k];
}

// An independent account of one rewriting step: the substitution, the
// replacement and the trivial-equation test, by plain recursion.
struct Rewriting {
  static TermList apply(TermList t, const ClauseMatchingTestSupport::Bindings& b, bool& complete) {
    if (t.isVar()) {
      auto found = b.find(t.var());
      if (found == b.end()) {
        complete = false;
        return t;
      }
      return found->second;
    }
    std::vector<TermList> args;
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      args.push_back(apply(*t.term()->nthArgument(i), b, complete));
    }
    return TermList(Term::create(t.term()->functor(), t.term()->arity(), args.data()));
  }

  static TermList replace(TermList t, TermList from, TermList to) {
    if (t == from) {
      return to;
    }
    if (t.isVar()) {
      return t;
    }
    std::vector<TermList> args;
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      args.push_back(replace(*t.term()->nthArgument(i), from, to));
    }
    return TermList(Term::create(t.term()->functor(), t.term()->arity(), args.data()));
  }

  static Literal* replace(Literal* l, TermList from, TermList to) {
    std::vector<TermList> args;
    for (unsigned i = 0; i < l->arity(); i++) {
      args.push_back(replace(*l->nthArgument(i), from, to));
    }
    if (l->isEquality()) {
      return Literal::createEquality(l->polarity(), args[0], args[1]);
    }
    return Literal::create(l, args.data());
  }

  static void subterms(TermList t, std::vector<TermList>& out) {
    if (t.isVar()) {
      return;
    }
    out.push_back(t);
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      subterms(*t.term()->nthArgument(i), out);
    }
  }

  // The literals that rewriting l with lhs -> rhs may give, one per
  // non-variable subterm that is an instance of lhs greater than its
  // rewrite.
  static std::vector<Literal*> rewrites(Literal* l, TermList lhs, TermList rhs) {
    std::vector<TermList> candidates;
    for (unsigned i = 0; i < l->arity(); i++) {
      subterms(*l->nthArgument(i), candidates);
    }
    std::vector<Literal*> result;
    for (TermList t : candidates) {
      ClauseMatchingTestSupport::Bindings b;
      if (!ClauseMatchingTestSupport::matchTerm(lhs, t, b)) {
        continue;
      }
      bool complete = true;
      TermList to = apply(rhs, b, complete);
      if (complete && Kernel::Ordering::globalInstance()->compareTerms(t, to) == Kernel::Ordering::GREATER) {
        result.push_back(replace(l, t, to));
      }
    }
    return result;
  }
};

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

// Random terms and literals over a small fixed signature: constants a, b,
// unary f, binary g, unary predicate p, binary predicate q, nullary r and
// equality, variables X0 .. X2.
class RandomClauses {
public:
  explicit RandomClauses(unsigned seed) : _state(seed * 2654435761u + 1) {}

  // Registers every symbol, so that an ordering made afterwards knows them.
  static void declareSymbols() { InferenceTestSupport::declareRandomSymbols(); }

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
    std::vector<Literal*> lits = ClauseMatchingTestSupport::distinctLiterals(
        1 + below(maxLength), [this, withEquality] { return literal(withEquality); });
    return InferenceTestSupport::clause(lits, 0, static_cast<int>(below(5)));
  }

  // `count` clauses of up to `maxLength` literals with equality, kept in
  // the indexes.
  std::vector<Clause*> kept(AlgorithmDouble& algorithm, unsigned count, unsigned maxLength) {
    std::vector<Clause*> result;
    for (unsigned i = 0; i < count; i++) {
      result.push_back(clause(maxLength, true));
      addToIndexes(algorithm, result.back());
    }
    return result;
  }

private:
  unsigned _state;
};

} // namespace SubsumptionTestSupport

#endif
