#ifndef SHELL_PREDICATE_DEFINITION_REMOVER_HPP
#define SHELL_PREDICATE_DEFINITION_REMOVER_HPP

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"
#include "Lib/Set.hpp"
#include "Lib/Stack.hpp"
#include "Shell/FormulaRebuilder.hpp"

namespace Kernel {
class Literal;
} // namespace Kernel

namespace Shell {

// Removes predicates that cannot matter for a refutation:
// - an unused definition, the equivalence defining p where p occurs
//   elsewhere in one polarity only (or not at all), is weakened to the one
//   implication those occurrences need, or deleted;
// - a pure predicate, occurring in one polarity only and never below an
//   equivalence or exclusive or, is fixed to true or false: every clause
//   holding it goes and every formula holding it is simplified. The pure
//   predicates queued together are fixed together, one rewrite per unit.
// Counts of polarity +1, -1 and 0 per predicate are kept over the live
// units (those not replaced yet); every removal lowers the counts of the
// unit it takes away and re-examines the predicates touched, so the step
// runs until no predicate is unused or pure. The unit list is rewritten
// once at the end by following the replacement chains.
//
// One object per run: the records cover the predicates of the signature
// at construction.
class PredicateDefinitionRemover {
public:
  typedef Lib::List<Kernel::Unit*> UnitList;

  struct PredicateRecord {
    // Every unit counted with +1 while holding the predicate.
    Lib::Set<Kernel::Unit*> occurrences;
    bool interpreted = false;
    unsigned predicate = 0;
    int positiveCount = 0;
    int negativeCount = 0;
    int neutralCount = 0;
    bool queuedUnused = false;
    bool queuedPure = false;
    Kernel::Unit* definition = nullptr;
    Kernel::Unit* replacement = nullptr;
  };

  PredicateDefinitionRemover();
  ~PredicateDefinitionRemover();
  PredicateDefinitionRemover(const PredicateDefinitionRemover&) = delete;
  PredicateDefinitionRemover& operator=(const PredicateDefinitionRemover&) = delete;

  void removeUnusedAndPure(UnitList*& units);

  // The walk's step for simplifyPure (see FormulaRebuilder).
  struct PureStep {
    PredicateDefinitionRemover* remover;
    FormulaRebuilder::Action enter(Kernel::Formula*& f, int& context, Kernel::Formula*& result);
    int childContext(Kernel::Formula*, int context, unsigned) { return context; }
    Kernel::Formula* leave(Kernel::Formula* f, int context, Kernel::Formula** args, unsigned n);
  };

private:
  void countFormula(Kernel::Formula* f, int polarity, int delta, Kernel::Unit* unit);
  void countClause(Kernel::Clause* c, int delta);
  void countUnit(Kernel::Unit* u, int delta);
  void countAtom(unsigned predicate, int polarity, int delta, Kernel::Unit* unit);
  void reexamine(PredicateRecord& record);

  void scanUnit(Kernel::Unit* u);
  void scanFormulaUnit(Kernel::FormulaUnit* u);
  void scanClause(Kernel::Clause* c);
  bool tryRecordDefinition(Kernel::Literal* head, Kernel::Formula* body, Kernel::Unit* unit);

  void handleUnused(unsigned p);
  // Fixes every predicate on the pure queue and rewrites each live unit
  // holding any of them once, with all of them fixed: a unit with k pure
  // predicates is rebuilt and recounted once, not k times. Predicates
  // that become pure meanwhile wait on the queue for the next round.
  void handlePureRound();
  Kernel::Unit* makeOneSidedDefinition(unsigned p, bool occursPositively);

  Kernel::Formula* simplifyPure(Kernel::Formula* f);
  Kernel::Unit* pureFormulaUnitReplacement(Kernel::FormulaUnit* u);
  Kernel::Clause* pureClauseReplacement(Kernel::Clause* c);
  Kernel::Unit* pureUnitReplacement(Kernel::Unit* u);

  // The end of u's replacement chain: null when it was deleted.
  Kernel::Unit* finalReplacement(Kernel::Unit* u);
  void rewriteList(UnitList*& units);

  unsigned _predicateCount;
  PredicateRecord* _records;
  Lib::DHMap<Kernel::Unit*, Kernel::Unit*> _replacements;
  Lib::DHMap<unsigned, bool> _purePolarity;
  Lib::Stack<unsigned> _unusedQueue;
  Lib::Stack<unsigned> _pureQueue;
};

} // namespace Shell

#endif
