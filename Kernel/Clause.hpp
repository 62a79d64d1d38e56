#ifndef KERNEL_CLAUSE_HPP
#define KERNEL_CLAUSE_HPP

#include <cstddef>
#include <cstdint>
#include <string>

#include "Kernel/Color.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {

class BDDNode;
class Formula;
class Literal;
class SplitSet;

// A disjunction of shared literals, the unit that saturation works on.
//
// One pool block holds the fixed part and, right after it, `length` literal
// pointers; the block size is always derived from the length, which never
// changes. The selected literals stand first (`selected` of them).
//
// Caches: `weight` 0 and `color` COLOR_INVALID mean "not computed yet"; the
// literal position map is built on first use for clauses of more than three
// literals and owned by the clause.
//
// Lifetime: every inference holds a reference on each premise and every
// container or stack keeping a clause holds one. A clause is freeable when
// its store is NONE or BACKTRACKED, its reference count is 0, and it was made
// after preprocessing (Unit::madeAfterPreprocessing): input and preprocessing
// clauses are never freed, and nothing is freed before saturation starts.
// Freeing a clause drops one reference on each clause premise, which may
// free those in turn. `delete` on a clause frees nothing; only destroy()
// and releaseStorage() give its block back.
//
// The propositional part and the split set are not owned: BDD nodes are never
// freed, split sets belong to the splitter. A null part or the constant false
// node means there is none; a null or empty split set means no splits.
//
// The auxiliary value is valid for one pass: raiseAuxPassStamp() starts a
// pass and thereby drops every clause's value at once.
class Clause : public Unit {
public:
  // Which saturation container holds the clause; the clause only stores it.
  enum Store : unsigned {
    PASSIVE = 0,
    ACTIVE = 1,
    UNPROCESSED = 2,
    NONE = 3,
    BACKTRACKED = 4,
    REACTIVATED = 5,
    SELECTED = 6,
    SELECTED_REACTIVATED = 7
  };

  // The block of a clause of `length` literals. There is no matching
  // placement delete: the constructor cannot throw, and on 32-bit targets
  // (void*, unsigned) would be the sized usual deallocation function.
  static void* operator new(size_t size, unsigned length);
  // Deleting a clause frees nothing; see destroy().
  static void operator delete(void*) {}

  // The caller writes the literals afterwards.
  Clause(unsigned length, InputType inputType, Inference* inference);
  Clause(const Clause&) = delete;
  Clause& operator=(const Clause&) = delete;

  // The stack's literals, bottom first.
  static Clause* fromStack(const Lib::Stack<Literal*>& literals, InputType inputType,
                           Inference* inference);

  // Lifetime (see the class comment).
  void setStore(Store store);
  void incRefCnt() override { _refCount++; }
  void decRefCnt() override;
  void destroyIfUnused();
  bool freeable() const {
    return isFreeStore(store()) && _refCount == 0 && madeAfterPreprocessing();
  }
  // Frees this clause and, through an explicit work list, every premise
  // clause that becomes freeable; the caller has checked freeable().
  void destroy() override;
  // Gives back the position map and the block, leaving the inference and the
  // premises alone.
  void releaseStorage();

  unsigned length() const { return _length; }
  Literal*& operator[](unsigned i) { return literals()[i]; }
  Literal* operator[](unsigned i) const { return literals()[i]; }
  Literal** literals() { return reinterpret_cast<Literal**>(this + 1); }
  Literal* const* literals() const { return reinterpret_cast<Literal* const*>(this + 1); }
  bool isEmpty() const { return _length == 0; }

  unsigned selected() const { return _selected; }
  void setSelected(unsigned selected) { _selected = selected; }
  int age() const { return _age; }
  void setAge(int age) { _age = age; }
  Store store() const { return static_cast<Store>(_store); }
  int refCnt() const { return _refCount; }
  bool isInput() const { return _isInput; }
  void markInput() { _isInput = 1; }

  unsigned reductionTimestamp() const { return _reductionTimestamp; }
  // Raises the timestamp; fails at its largest value.
  void incReductionTimestamp();

  // Propositional part and splits.
  BDDNode* prop() const { return _prop; }
  // For clauses in no container yet.
  void initProp(BDDNode* prop) { _prop = prop; }
  // Replaces the part, keeping the registered passive queues in order when
  // the effective weight depends on it; a part replaced by the constant true
  // is told to the registered variant merger.
  void setProp(BDDNode* prop);
  // The depth of the part, which must be set.
  unsigned propDepth() const;
  SplitSet* splits() const { return _splits; }
  void setSplits(SplitSet* splits) { _splits = splits; }
  unsigned splitCount() const;
  bool noSplits() const { return splitCount() == 0; }

  // Weights and colour.
  // The cached weight, computed first when not known yet.
  unsigned weight() {
    if (_weight == 0) {
      computeWeight();
    }
    return static_cast<unsigned>(_weight);
  }
  void computeWeight();
  float effectiveWeight();
  unsigned numeralWeightExtra() const;
  Color color() const { return static_cast<Color>(_color); }
  void computeColor();

  // Queries on the literals.
  bool isGround() const;
  bool isPropositional() const;
  bool isHorn() const;
  bool onlySkipSymbols() const;
  Lib::VirtualIterator<unsigned> distinctVariables() const;
  // The index of one of the clause's literals (its first occurrence).
  unsigned literalPosition(Literal* literal);
  // Re-reads the positions after the literals were reordered in place.
  void updateLiteralPositions();

  // Auxiliary per-pass value.
  static void raiseAuxPassStamp();
  void setAux(void* value) {
    _auxTimestamp = s_auxPassStamp;
    _auxValue = value;
  }
  bool hasAux() const { return _auxTimestamp == s_auxPassStamp; }
  void* getAux() const { return _auxValue; }

  // Texts.
  // The literals joined by " | ", "$false" without literals.
  std::string literalsToString() const;
  // One text per clause of the CNF of the propositional part (which must be
  // set): the literals, then the SAT clause over the BDD variables' names.
  Lib::VirtualIterator<std::string> propositionalTexts() const;
  // Number, ". ", literals, the propositional and split parts, age and
  // weight, and the inference.
  static std::string textOf(Clause* c, BDDNode* prop);
  std::string toString() const override;
  // textOf without the number and the age, weight and inference.
  std::string contentToString() const;
  std::string toTPTPString() const;
  static std::string splitsToString(SplitSet* splits);

  // The clause as a new closed formula with the given propositional part, or
  // with its own.
  Formula* asClosedFormula(BDDNode* prop);
  Formula* asClosedFormula();

  static size_t blockSize(unsigned length) { return sizeof(Clause) + length * sizeof(Literal*); }

private:
  friend class ClauseTestAccess;
  typedef Lib::DHMap<Literal*, unsigned> PositionMap;

  ~Clause() override {}

  static bool isFreeStore(Store s) { return s == NONE || s == BACKTRACKED; }
  // The literal texts, the propositional part and the split part.
  std::string partsToString(BDDNode* prop) const;
  // Frees the position map and the block of this clause.
  void freeBlock();

  // The coefficient of AXIOM clauses' effective weight; negative until it is
  // read from the options, once per process.
  static float s_nongoalWeightCoefficient;
  static size_t s_auxPassStamp;

  unsigned _length : 29;
  unsigned _color : 2;
  unsigned _isInput : 1;
  unsigned _selected;
  int _age;
  int _weight;
  unsigned _store;
  int _refCount;
  unsigned _reductionTimestamp;
  PositionMap* _literalPositions;
  BDDNode* _prop;
  SplitSet* _splits;
  size_t _auxTimestamp;
  void* _auxValue;
};

static_assert(sizeof(Clause) % sizeof(void*) == 0, "the literals follow the fixed part aligned");

} // namespace Kernel

#endif
