#ifndef KERNEL_INFERENCESTORE_HPP
#define KERNEL_INFERENCESTORE_HPP

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

#include "Kernel/Inference.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/DHMultiset.hpp"
#include "Lib/Hash.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {

class BDDManager;
class BDDNode;
class Clause;
class Literal;
class Unit;

// The steps that a clause cannot hold itself.
//
// A clause carries one inference and one propositional part at a time, but
// saturation replaces the part several times (merging variants, reducing
// the part, naming split components), so one clause object stands for
// several proof steps. Each such version is a UnitSpec, the pair (unit,
// propositional part); the store maps versions to the steps that made them
// and keeps what the proof printers need besides: the records of splits
// with named components, the literals that name components introduced as
// predicates, and the BDD variables that a clause's propositional literals
// became.
//
// Conventions for a version's part: the constant false means "none" (every
// formula unit and every clause without a part; a null part is read as
// false everywhere); the constant true marks a redundant version, which has
// no premises; any other node is the propositional part of the clause.
//
// Invariants: no stored version has a null part; a version's step is the
// first one recorded for it, and a version cited as a premise before it had
// a record keeps its unit's own inference as its step: a later record of
// the same version (a component derived again, a part that comes back to a
// value it had) is dropped, as it may rest on that very version, so every
// step rests on steps recorded before it and no proof cites itself; records
// and splitting records only grow and are never freed; every entry
// carries the number of the unit it was stored for, and an entry whose
// number is not that of the unit now at its address belongs to a freed
// unit and is never read (clauses are freed and their addresses reused,
// unit numbers never); every unit
// named as a premise of a record holds one reference taken when the record
// was made and never released; a record's id is 0 until the version is
// first named and then the count of named versions of its unit at that
// moment, so the ids of one unit's versions are 1, 2, 3, ... in naming
// order.
//
// One process-wide instance, made on first use and never destroyed.
// Single-threaded; recordFullInference is not re-entrant.
class InferenceStore {
public:
  // A version of a unit: the unit with one propositional part.
  struct UnitSpec {
    UnitSpec() : unit(nullptr), prop(nullptr) {}
    UnitSpec(Unit* u, BDDNode* p) : unit(u), prop(p) {}

    bool operator==(const UnitSpec& other) const {
      return unit == other.unit && prop == other.prop;
    }
    bool operator!=(const UnitSpec& other) const { return !(*this == other); }

    Unit* unit;
    BDDNode* prop;
  };

  // First hash of the maps keyed by versions: a cheap mix of the two
  // addresses, whose low bits are mostly zero because of alignment.
  struct UnitSpecHash {
    static unsigned hash(const UnitSpec& version) {
      uintptr_t u = reinterpret_cast<uintptr_t>(version.unit);
      uintptr_t p = reinterpret_cast<uintptr_t>(version.prop);
      return static_cast<unsigned>(u ^ (u >> 3) ^ p ^ (p >> 4));
    }
  };

  // FNV-1a over the bytes of the pair of pointers.
  struct UnitSpecBytesHash {
    static unsigned hash(const UnitSpec& version) {
      return Lib::Hash::fnvBytes(&version, static_cast<int>(sizeof(UnitSpec)));
    }
  };

  // One recorded step: the rule and the premise versions, in one pool block
  // that holds this header and, right after it, premCnt UnitSpecs. id is
  // the version's number in step names, 0 until first asked for.
  struct alignas(UnitSpec) FullInference {
    // A record of id 0 over a copy of the premises (a null part copied as
    // the constant false); takes one reference on the unit of every premise.
    static FullInference* create(Inference::Rule rule, unsigned premCnt, const UnitSpec* premises);

    UnitSpec* premises() { return reinterpret_cast<UnitSpec*>(this + 1); }
    const UnitSpec* premises() const { return reinterpret_cast<const UnitSpec*>(this + 1); }
    Inference::Rule rule() const { return static_cast<Inference::Rule>(ruleNumber); }

    static size_t blockSize(unsigned premCnt) {
      return sizeof(FullInference) + premCnt * sizeof(UnitSpec);
    }

    unsigned id;
    unsigned premCnt;
    unsigned ruleNumber;
  };

  // A split with named components, built by the splitter and owned by the
  // store once recorded. A component's name is a BDD variable; a negative
  // name -v stands for the negation of variable v. premise is the split
  // clause with its part before the split, result the clause that takes its
  // place, with its new part.
  class SplittingRecord {
  public:
    USE_POOL_ALLOCATOR(SplittingRecord)

    explicit SplittingRecord(UnitSpec splitClause) : premise(splitClause) {}
    SplittingRecord(const SplittingRecord&) = delete;
    SplittingRecord& operator=(const SplittingRecord&) = delete;

    Lib::Stack<std::pair<int, Clause*>> components;
    UnitSpec premise;
    UnitSpec result;
  };

  // The printers walk proofs through this store (their classes are defined
  // with them).
  class ProofPrinter;
  class ProofCheckPrinter;
  class TPTPProofPrinter;

  static InferenceStore* instance();

  InferenceStore(const InferenceStore&) = delete;
  InferenceStore& operator=(const InferenceStore&) = delete;

  // The unit's current version: a clause with its part, anything else (and
  // a clause without a part) with the constant false.
  UnitSpec getUnitSpec(Unit* u);

  // Recording. A version that has a step already (a record, or its unit's
  // own inference once a record cited it without one) keeps it: a later
  // record of it is not stored.

  // Records c's own inference with the current versions of its premises,
  // unless the version is plain: c's part is a constant and no premise has
  // a part.
  void recordInference(Clause* c);
  // The same with the given premise versions (those of c's inference, in
  // its order), for a step that rests on a premise's earlier version, such
  // as the introduced version of a split component that has been
  // simplified away since.
  void recordInference(Clause* c, unsigned n, const UnitSpec* premises);
  // Records inf's rule with its premises' current versions under c's.
  void recordFullInference(Clause* c, Inference* inf);
  // Merges into (c, newProp): the n added versions in order, then (c,
  // oldProp).
  void recordMerge(Clause* c, BDDNode* oldProp, UnitSpec* added, unsigned n, BDDNode* newProp);
  // Merges (c, prop1) and (c, prop2) into (c, newProp).
  void recordMerge(Clause* c, BDDNode* prop1, BDDNode* prop2, BDDNode* newProp);
  // Merges (c, oldProp) and added's current version into (c, newProp).
  void recordMerge(Clause* c, BDDNode* oldProp, Clause* added, BDDNode* newProp);
  // (c, oldProp) reduced to (c, newProp); nothing once c's part is the
  // constant true, as a redundant clause needs no further steps.
  void recordPropReduce(Clause* c, BDDNode* oldProp, BDDNode* newProp);
  // (c, oldProp) changed to (c, newProp) by the given rule.
  void recordPropAlter(Clause* c, BDDNode* oldProp, BDDNode* newProp, Inference::Rule rule);
  // A step without premises made (c, prop), such as the definition of a
  // split component.
  void recordIntroduction(Clause* c, BDDNode* prop, Inference::Rule rule);
  // A splitting step over the given premises under rec's result, and rec
  // itself under the same version; the store takes rec over, and frees it
  // when the version has a step already.
  void recordSplitting(SplittingRecord* rec, unsigned n, UnitSpec* premises);
  // The literal that names the component (u, prop); the first one stored
  // for a version stays.
  void recordIntroducedSymbol(Unit* u, BDDNode* prop, Literal* name);
  // The BDD variables that c's propositional literals became. The store
  // takes the list over; the first list stored for a clause stays, a later
  // one is freed.
  void recordBddizeVariables(Clause* c, Lib::List<unsigned>* vars);

  // Reading.

  // The premises of the step that made (u, prop), in premise order, and its
  // rule: none and TAUTOLOGY_INTRODUCTION for the constant true; the record
  // of a clause version when there is one; otherwise u's own inference, its
  // premises without parts.
  Lib::VirtualIterator<UnitSpec> parentsOf(Unit* u, BDDNode* prop, Inference::Rule& rule);
  Lib::VirtualIterator<UnitSpec> parentsOf(Unit* u, BDDNode* prop) {
    Inference::Rule rule;
    return parentsOf(u, prop, rule);
  }
  Lib::VirtualIterator<UnitSpec> parentsOf(UnitSpec version, Inference::Rule& rule) {
    return parentsOf(version.unit, version.prop, rule);
  }
  Lib::VirtualIterator<UnitSpec> parentsOf(UnitSpec version) {
    return parentsOf(version.unit, version.prop);
  }

  // What tells the version apart in step names: a recorded version's id
  // (given on the first call), "T" for an unrecorded redundant version,
  // otherwise "".
  std::string getPropSuffix(Unit* u, BDDNode* prop);
  // The name of a proof step: a formula unit's number; a clause's number,
  // then "_" and the suffix when there is one (17, 17_2, 17_T).
  std::string getUnitIdStr(Unit* u, BDDNode* prop);
  // The unit's text under the universal closure of its variables, leaving
  // out the variables of the given list: "( ! [X0,X1] : (text) )", or the
  // plain text when no variable is left.
  std::string getQuantifiedStr(Unit* u, Lib::List<unsigned>* nonQuantified = nullptr);
  // The same closure over the unit's TPTP text (symbols quoted as TPTP
  // reads them back, "$true" and "$false" for the formula constants). A
  // closed formula whose top connective is binary comes in parentheses, so
  // the text can stand as a disjunct.
  std::string getQuantifiedTptpStr(Unit* u);

  // The step recorded for a clause version, null when the version has no
  // record of its own (parentsOf then falls back to the unit's inference).
  const FullInference* getFullInference(Unit* u, BDDNode* prop) const;
  // The splitting record of a version, null when there is none.
  SplittingRecord* getSplittingRecord(Unit* u, BDDNode* prop) const;
  // The literal naming the component (u, prop), null when there is none.
  Literal* getIntroducedName(Unit* u, BDDNode* prop) const;
  // The BDD variables of c's propositional literals, null when none were
  // recorded.
  Lib::List<unsigned>* getBddizedVariables(Clause* c) const;

  // Prints the proof of a refutation in the format the options choose
  // (defined with the proof printers).
  void outputProof(std::ostream& out, Unit* refutation);

private:
  // A stored value with the number of the unit it was stored for.
  template <typename T>
  struct Stamped {
    unsigned unitNumber;
    T value;
  };

  typedef Lib::DHMap<UnitSpec, Stamped<FullInference*>, UnitSpecHash, UnitSpecBytesHash> RecordMap;
  typedef Lib::DHMap<UnitSpec, Stamped<SplittingRecord*>, UnitSpecHash, UnitSpecBytesHash> SplittingMap;
  typedef Lib::DHMap<UnitSpec, Stamped<Literal*>, UnitSpecBytesHash, UnitSpecBytesHash> NameMap;
  typedef Lib::DHMap<Clause*, Stamped<Lib::List<unsigned>*>, Lib::PtrIdentityHash, Lib::Hash> VariableMap;

  InferenceStore();

  // The value stored under key for the unit u, null when there is none or
  // when it was stored for a freed unit at u's address.
  template <typename T, class Map, typename Key>
  static T liveValue(const Map& map, const Key& key, const Unit* u);
  // Stores value under key for u and returns true, unless keepFirst is set
  // and the key already holds a value of u itself. earlier is the value
  // replaced (null when there was none): u's own earlier value, or that of
  // a freed unit at u's address.
  template <typename T, class Map, typename Key>
  static bool storeValue(Map& map, const Key& key, const Unit* u, T value, bool keepFirst, T& earlier);

  // The unit's distinct variables less the excluded ones, as "X0,X1" in
  // the order of a set over their numbers; "" when none is left.
  static std::string quantifiedVariables(Unit* u, Lib::List<unsigned>* nonQuantified);

  // A null part read as the constant false.
  BDDNode* normalised(BDDNode* prop) const;
  // The current versions of inf's premises, in premise order, on a scratch
  // stack that the next call reuses.
  const Lib::Stack<UnitSpec>& currentVersions(Inference* inf);
  // Whether the version has a step already: a record, or its unit's own
  // inference fixed by a citation.
  bool taken(UnitSpec version) const;
  // Stores a step of the rule over the premises under the version and
  // returns true, unless the version is taken or is one of the premises.
  // Premises without a step of their own are fixed to their unit's own
  // inference.
  bool store(UnitSpec version, Inference::Rule rule, unsigned n, const UnitSpec* premises);

  RecordMap _records;
  // Versions that a record cites while they have no record: their step is
  // their unit's own inference for good. Stamped like the other maps.
  Lib::DHMap<UnitSpec, unsigned, UnitSpecHash, UnitSpecBytesHash> _ownSteps;
  Lib::DHMultiset<Unit*, Lib::PtrIdentityHash, Lib::Hash> _nameCounters;
  SplittingMap _splittingRecords;
  NameMap _introducedNames;
  VariableMap _bddizedVariables;
  BDDManager* _bdd;
};

} // namespace Kernel

#endif
