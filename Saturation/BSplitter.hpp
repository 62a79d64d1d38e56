#ifndef SATURATION_B_SPLITTER_HPP
#define SATURATION_B_SPLITTER_HPP

#include "Kernel/Unit.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/ZIArray.hpp"
#include "Saturation/Splitter.hpp"

namespace Kernel {
class BDDNode;
class Inference;
class Literal;
class SplitSet;
} // namespace Kernel

namespace Saturation {

// Splitting with backtracking. A clause B whose literals fall into groups
// that share no variable is replaced by one of its groups, the component K,
// given a new split level: K enters the search alone, as an assumption, and
// depends on that level. Every clause carries the split set of the levels
// it depends on (the union of its premises' sets). An empty clause with a
// non-empty set refutes the latest of its levels: at the next
// onAllProcessed that level and every level made under it are undone, the
// clauses depending on them leave the search, the rest of B (the
// remainder) comes in, and clauses that were simplified away by means of
// undone levels are given back.
//
// Invariants: splitRecords[l] is non-null exactly for the live levels;
// every clause whose split set contains a live level l is on l's
// `dependent` stack (one reference each); a booking (t, c, part) on level l
// is valid while c's reduction timestamp is still t, and gives c back with
// the part it had when it was simplified away. Levels are never reused.
//
// Propositional parts: K is an assumption and has none; the remainder gets
// B's part or the empty clause's part, each ground negation the empty
// clause's part, so the parts that BDD names put into clauses are never
// lost by backtracking.
class BSplitter : public Splitter {
public:
  // A clause simplified away under levels it does not depend on itself.
  struct Booking {
    unsigned timestamp;
    Kernel::Clause* clause;
    Kernel::BDDNode* prop;
  };

  // One live level. References: one on base, component and each clause of
  // the stacks.
  struct SplitRecord {
    USE_POOL_ALLOCATOR(SplitRecord)
    SplitRecord(Kernel::Clause* base, Kernel::Clause* component);
    SplitRecord(const SplitRecord&) = delete;
    SplitRecord& operator=(const SplitRecord&) = delete;

    Kernel::Clause* base;
    Kernel::Clause* component;
    // Levels made by splitting a clause that depends on this one.
    Lib::Stack<unsigned> children;
    Lib::Stack<Kernel::Clause*> dependent;
    Lib::Stack<Booking> reduced;
  };

  BSplitter();
  // Frees the pending stack and the record array, not the records.
  ~BSplitter() override;

  bool doSplitting(Kernel::Clause* cl) override;
  // Not while colours are in use: a component enters the search as an
  // assumption, and the interpolant walk reads it as a unit that holds
  // outright, so what is derived under its level would reach an
  // interpolant as if it followed from the parts.
  bool canSplit(Kernel::Clause* cl) override;
  bool handleEmptyClause(Kernel::Clause* cl) override;
  using Splitter::onClauseReduction;
  void onClauseReduction(Kernel::Clause* cl, Kernel::ClauseIterator premises, Kernel::Clause* replacement) override;
  void onNewClause(Kernel::Clause* cl) override;
  void onAllProcessed() override;

  // The component to split off (a new clause), or null.
  Kernel::Clause* chooseComponent(Kernel::Clause* cl);
  // Sets cl's split set and puts cl on the dependent stack of each level.
  void assignSplitSet(Kernel::Clause* cl, Kernel::SplitSet* splits);
  // The union of the split sets of cl's clause premises.
  static Kernel::SplitSet* premiseSplits(Kernel::Clause* cl);
  // A unit clause of the literal, or the empty clause when `empty` is set.
  static Kernel::Clause* clauseFromLiteral(bool empty, Kernel::Literal* literal, Kernel::Unit::InputType inputType,
                                           Kernel::Inference* inference);
  // Books c, simplified away, on the record's level with its current part
  // and reduction timestamp.
  static void bookReduced(SplitRecord* record, Kernel::Clause* c);

  // Undoes the levels that the empty clauses refute.
  void backtrack(Kernel::ClauseIterator emptyClauses);
  // The level and every live level made under it, transitively.
  Kernel::SplitSet* levelsToBacktrack(unsigned level);
  // Adds the remainder of base without component (and the negations of a
  // ground component) to the give-back stack; returns the remainder's set.
  Kernel::SplitSet* refuteSplit(Kernel::Clause* base, Kernel::Clause* component, Kernel::Clause* empty,
                                unsigned level);

  unsigned nextLevel() const { return _nextLevel; }
  // The record of a level, null when it is not live.
  SplitRecord* record(unsigned level) { return _splitRecords[level]; }

private:
  // A clause to give back, with the part it comes back with.
  struct GiveBack {
    Kernel::Clause* clause;
    Kernel::BDDNode* prop;
  };
  static Lib::Stack<GiveBack>& giveBackStack();

  // Books cl on every level of `levels`, raising its timestamp once.
  void bookOnLevels(Kernel::Clause* cl, Kernel::SplitSet* levels);
  // A clause of rule 43 over base, component and empty clause, with the
  // given split set and part, put on the give-back stack.
  Kernel::Clause* addRefutationConclusion(const Lib::Stack<Kernel::Literal*>& literals, Kernel::Clause* base,
                                          Kernel::Clause* component, Kernel::Clause* empty,
                                          Kernel::SplitSet* splits, Kernel::BDDNode* prop);
  // Takes the dependent clauses of the undone levels out of the search and
  // frees the records, giving back what they booked.
  void removeLevels(Kernel::SplitSet* levels, unsigned refuted, Kernel::SplitSet* remainderSplits);

  bool _addGroundNegation;
  unsigned _nextLevel;
  Lib::ZIArray<SplitRecord*> _splitRecords;
  Lib::Stack<Kernel::Clause*> _pendingEmptyClauses;
};

} // namespace Saturation

#endif
