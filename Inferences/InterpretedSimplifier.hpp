#ifndef INFERENCES_INTERPRETED_SIMPLIFIER_HPP
#define INFERENCES_INTERPRETED_SIMPLIFIER_HPP

#include "Indexing/ConstraintDatabase.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Kernel/Algebra/ArithmeticKB.hpp"
#include "Kernel/Interpretation.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/Stack.hpp"

namespace Indexing {
class ArithmeticIndex;
}
namespace Kernel {
class Clause;
class Inference;
class Literal;
class Ordering;
class Signature;
} // namespace Kernel

namespace Inferences {

// Simplifies the integer arithmetic of a clause from what is known about
// its terms: the values of numerals, the other literals of the clause
// (each later literal may assume the earlier ones false) and the unit
// comparison clauses of the arithmetic index. It drops comparison
// literals known to be false, deletes a clause with a literal known to be
// true, rewrites arithmetic and normalises comparisons where the result is
// smaller in the term ordering, eliminates a variable bounded only by two
// $greater literals, and drops equality and $greater literals over a
// variable that occurs nowhere else (a positive equality only when the
// domain is known to have a second element, see domainHasTwoElements). The result goes to the performer with
// the clauses used, in rule "interpreted simplification", counted in
// "Interpreted simplifications". The new clause has age 0.
//
// Input axioms (numbered before the end-of-preprocessing mark) are left
// alone. Not re-entrant: the per-clause work keeps static storage.
class InterpretedSimplifier : public ForwardSimplificationEngine {
public:
  InterpretedSimplifier() : _simplifier(nullptr), _index(nullptr) {}
  ~InterpretedSimplifier() override;

  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) override;

  // The work on one clause. Its own knowledge-base queries look at
  // numerals, then the clause's earlier literals, then the index, with $s
  // stripped from the term first (s(t) > v asked as t > v - 1).
  class ClauseSimplifier final : public Kernel::Algebra::ArithmeticKB {
  public:
    ClauseSimplifier(Indexing::ArithmeticIndex* index, Kernel::Ordering* ordering);

    // Whether cl changed; the working list, the premises and the
    // redundant flag are left for the caller.
    bool simplify(Kernel::Clause* cl, ForwardSimplificationPerformer* performer);

    bool isNonEqual(Kernel::TermList t, int v, Kernel::Clause*& premise) override;
    bool isGreater(Kernel::TermList t, int v, Kernel::Clause*& premise) override;
    bool isLess(Kernel::TermList t, int v, Kernel::Clause*& premise) override;

    void addPremise(Kernel::Clause* p) {
      if (p) {
        _premises.push(p);
      }
    }

    // Interpreted literals first, among them those with a numeral side
    // first, then by weight.
    static int compareForProcessing(Kernel::Literal* a, Kernel::Literal* b);

    // The literal with its arithmetic rewritten bottom-up, then decided or
    // normalised. decided: value is its truth. Changed and not decided:
    // result is the rewritten literal; not changed: result is l.
    bool simplifyLiteral(Kernel::Literal* l, bool& decided, Kernel::Literal*& result, bool& value);
    // One rewrite of f(args); args are not changed. Arithmetic is over the
    // integers, where an inexact $div is an unknown integer: its rules (and
    // those of clearFactor) fire only where the divisor divides exactly.
    bool simplifyFunction(Kernel::Interpretation f, const Kernel::TermList* args, Kernel::TermList& result);
    bool decidePredicate(Kernel::Interpretation p, const Kernel::TermList* args, Kernel::Literal* l, bool& decided,
                         Kernel::Literal*& result, bool& value);
    // Rewrites the two sides of an equality (equality) or $greater
    // comparison in place; the pair is left alone when false.
    bool normalizeComparison(Kernel::TermList& s, Kernel::TermList& o, bool equality);
    bool clearFactor(Kernel::TermList& s, Kernel::TermList& o, bool equality);

    bool removeLoneVariableLiterals();
    // Whether the signature shows that every model has two elements at
    // least: it has a symbol of integer arithmetic (an interpreted function
    // or comparison predicate) or two numerals, which denote distinct
    // integers. Symbols are never removed, so the scan goes on from where
    // it stopped and a true answer stays true. The prover makes such
    // symbols only beside arithmetic the problem has (the theory axioms
    // make numerals only for their $plus and $mul groups; evaluation and
    // rewriting start from arithmetic terms), so what the signature shows
    // is the problem's own.
    bool domainHasTwoElements();
    bool eliminateVariables();
    static Kernel::Clause* buildClause(const Lib::Stack<Kernel::Literal*>& literals, Kernel::Unit::InputType inputType,
                                       Kernel::Inference* inference);

    const Lib::Stack<Kernel::Literal*>& literals() const { return _literals; }
    const Lib::Stack<Kernel::Clause*>& premises() const { return _premises; }
    bool redundant() const { return _redundant; }

  private:
    enum class Query { NON_EQUAL, GREATER, LESS };
    bool ask(Query q, Kernel::TermList t, int v, Kernel::Clause*& premise);
    // A query whose true answer records its premise.
    bool known(Query q, Kernel::TermList t, int v);
    bool idivShiftAllowed(Kernel::TermList m, int n, Kernel::TermList b);
    // Takes literal i (or l) out of the working list; the last literal
    // moves into its place.
    void removeAt(size_t i);
    void removeLiteral(Kernel::Literal* l);

    Indexing::ArithmeticIndex* _index;
    Kernel::Ordering* _ordering;
    Kernel::Clause* _clause;
    ForwardSimplificationPerformer* _performer;
    bool _changed;
    Lib::Stack<Kernel::Literal*> _literals;
    Indexing::ConstraintDatabase _localDatabase;
    bool _redundant;
    Lib::Stack<Kernel::Clause*> _premises;
    // The part of the signature domainHasTwoElements has looked at.
    const Kernel::Signature* _scannedSignature;
    unsigned _scannedFunctions;
    unsigned _scannedPredicates;
    unsigned _numeralsSeen;
    bool _twoElements;
  };

private:
  ClauseSimplifier* _simplifier;
  Indexing::ArithmeticIndex* _index;
};

} // namespace Inferences

#endif
