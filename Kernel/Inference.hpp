#ifndef KERNEL_INFERENCE_HPP
#define KERNEL_INFERENCE_HPP

#include <cstdint>
#include <string>

#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

class Unit;

typedef Lib::List<Unit*> UnitList;

// How a unit was made: the rule and the premises. Inference holds no
// premises, Inference1 one, Inference2 two, InferenceMany a list of them.
//
// Holding a premise holds a reference on it: the constructors call incRefCnt
// on every premise (in premise order) and destroy() calls decRefCnt on each
// before freeing the record. The deleting destructor frees the record alone,
// without touching the premises; a clause that releases its premises itself
// uses it.
//
// The premises are walked with a pointer-sized cursor owned by the caller:
//   Cursor c = inf->premiseCursor();
//   while (inf->hasNextPremise(c)) { Unit* u = inf->nextPremise(c); ... }
// which yields them in the order they were given.
class Inference {
public:
  USE_POOL_ALLOCATOR(Inference)

  // The numbers are fixed: they are stored and compared by number (a rule of
  // at most NEGATED_CONJECTURE marks an input unit).
  enum Rule : unsigned {
    INPUT = 0,
    NEGATED_CONJECTURE = 1,
    RECTIFY = 2,
    CLOSURE = 3,
    FLATTENING = 4,
    LITERAL_REORDERING = 5,
    ENNF_TRANSFORMATION = 6,
    NNF_TRANSFORMATION = 7,
    SKOLEMISATION = 8,
    CNF_TRANSFORMATION = 9,
    DUPLICATE_LITERAL_REMOVAL = 10,
    RESOLUTION = 11,
    EQUALITY_PROXY_REPLACEMENT = 12,
    EQUALITY_PROXY_REFLEXIVITY_AXIOM = 13,
    EQUALITY_PROXY_AXIOM = 14,
    DEFINITION_UNFOLDING = 15,
    DEFINITION_FOLDING = 16,
    PREDICATE_DEFINITION_INTRODUCTION = 17,
    TRUE_AND_FALSE_ELIMINATION = 18,
    TRIVIAL_INEQUALITY_REMOVAL = 19,
    FACTORING = 20,
    SUBSUMPTION_RESOLUTION = 21,
    SUPERPOSITION = 22,
    EQUALITY_FACTORING = 23,
    EQUALITY_RESOLUTION = 24,
    FORWARD_DEMODULATION = 25,
    BACKWARD_DEMODULATION = 26,
    FORWARD_LITERAL_REWRITING = 27,
    CONDENSATION = 28,
    EVALUATION = 29,
    INTERPRETED_SIMPLIFICATION = 30,
    UNUSED_PREDICATE_DEFINITION_REMOVAL = 31,
    PURE_PREDICATE_REMOVAL = 32,
    INEQUALITY_SPLITTING = 33,
    INEQUALITY_SPLITTING_NAME_INTRODUCTION = 34,
    GROUNDING = 35,
    EQUALITY_AXIOM = 36,
    THEORY_AXIOM = 37,
    BOOLEAN_TERM_ENCODING = 38,
    TERM_IF_THEN_ELSE_DEFINITION = 39,
    SPLITTING = 40,
    SPLITTING_COMPONENT_INTRODUCTION = 41,
    BACKTRACKING_SPLITTING_COMPONENT = 42,
    BACKTRACKING_SPLIT_REFUTATION = 43,
    GENERAL_SPLITTING = 44,
    GENERAL_SPLITTING_COMPONENT_INTRODUCTION = 45,
    MERGE = 46,
    PROP_REDUCE = 47,
    CLAUSE_NAMING = 48,
    BDDZATION = 49,
    TAUTOLOGY_INTRODUCTION = 50
  };

  // The caller's position in the premise walk.
  typedef uintptr_t Cursor;

  explicit Inference(Rule rule) : _rule(rule) {}
  Inference(const Inference&) = delete;
  Inference& operator=(const Inference&) = delete;

  // Releases the premises, then frees the record.
  virtual void destroy();
  virtual ~Inference() {}

  virtual Cursor premiseCursor() const { return 0; }
  virtual bool hasNextPremise(Cursor&) const { return false; }
  virtual Unit* nextPremise(Cursor&) const { return nullptr; }

  Rule rule() const { return static_cast<Rule>(_rule); }

  // The printed name of a rule; "!UNKNOWN INFERENCE RULE!" above the last.
  static std::string ruleName(Rule rule);

protected:
  unsigned _rule;
};

class Inference1 : public Inference {
public:
  USE_POOL_ALLOCATOR(Inference1)

  Inference1(Rule rule, Unit* premise);

  void destroy() override;

  Cursor premiseCursor() const override { return 1; }
  bool hasNextPremise(Cursor& cursor) const override { return cursor != 0; }
  Unit* nextPremise(Cursor& cursor) const override {
    cursor = 0;
    return _premise;
  }

private:
  Unit* _premise;
};

class Inference2 : public Inference {
public:
  USE_POOL_ALLOCATOR(Inference2)

  Inference2(Rule rule, Unit* first, Unit* second);

  void destroy() override;

  Cursor premiseCursor() const override { return 0; }
  bool hasNextPremise(Cursor& cursor) const override { return cursor < 2; }
  Unit* nextPremise(Cursor& cursor) const override {
    Unit* result = cursor == 0 ? _first : _second;
    cursor++;
    return result;
  }

private:
  Unit* _first;
  Unit* _second;
};

// Owns the cells of its premise list (null for no premises).
class InferenceMany : public Inference {
public:
  USE_POOL_ALLOCATOR(InferenceMany)

  // Takes the list's cells over.
  InferenceMany(Rule rule, UnitList* premises);
  ~InferenceMany() override;

  // Puts a premise after the others, for a step whose premises are made
  // after its conclusion.
  void appendPremise(Unit* premise);

  void destroy() override;

  Cursor premiseCursor() const override { return reinterpret_cast<Cursor>(_premises); }
  bool hasNextPremise(Cursor& cursor) const override { return cursor != 0; }
  Unit* nextPremise(Cursor& cursor) const override {
    UnitList* cell = reinterpret_cast<UnitList*>(cursor);
    cursor = reinterpret_cast<Cursor>(cell->tail());
    return cell->head();
  }

private:
  UnitList* _premises;
};

} // namespace Kernel

#endif
