#ifndef INDEXING_QUERY_RESULTS_HPP
#define INDEXING_QUERY_RESULTS_HPP

#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel

namespace Indexing {

// The answers of the indexes' queries, plain values copied freely (a copy
// shares the substitution). The substitution is null when the query did
// not ask for substitutions.

// One indexed literal and the clause it was indexed with.
struct SLQueryResult {
  SLQueryResult() : literal(nullptr), clause(nullptr) {}
  SLQueryResult(Kernel::Literal* l, Kernel::Clause* c, ResultSubstitutionSP s = ResultSubstitutionSP())
      : literal(l), clause(c), substitution(s) {}

  Kernel::Literal* literal;
  Kernel::Clause* clause;
  ResultSubstitutionSP substitution;
};

// One indexed term with the literal and clause it was indexed with.
struct TermQueryResult {
  TermQueryResult() : term(Kernel::TermList::empty()), literal(nullptr), clause(nullptr) {}
  TermQueryResult(Kernel::TermList t, Kernel::Literal* l, Kernel::Clause* c,
                  ResultSubstitutionSP s = ResultSubstitutionSP())
      : term(t), literal(l), clause(c), substitution(s) {}

  Kernel::TermList term;
  Kernel::Literal* literal;
  Kernel::Clause* clause;
  ResultSubstitutionSP substitution;
};

// An indexed clause that subsumes the query clause (resolved false) or
// that removes the query's literal at resolvedQueryLiteral by subsumption
// resolution (resolved true; the position means nothing otherwise).
struct ClauseSResQueryResult {
  ClauseSResQueryResult() : clause(nullptr), resolved(false), resolvedQueryLiteral(0) {}
  explicit ClauseSResQueryResult(Kernel::Clause* c) : clause(c), resolved(false), resolvedQueryLiteral(0) {}
  ClauseSResQueryResult(Kernel::Clause* c, unsigned resolvedLiteral)
      : clause(c), resolved(true), resolvedQueryLiteral(resolvedLiteral) {}

  Kernel::Clause* clause;
  bool resolved;
  unsigned resolvedQueryLiteral;
};

using SLQueryResultIterator = Lib::VirtualIterator<SLQueryResult>;
using TermQueryResultIterator = Lib::VirtualIterator<TermQueryResult>;
using ClauseSResResultIterator = Lib::VirtualIterator<ClauseSResQueryResult>;

} // namespace Indexing

#endif
