#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/List.hpp"

using namespace Kernel;
using ClauseTestSupport::clause;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

typedef InferenceStore::UnitSpec UnitSpec;

namespace {

// The store is process-wide and keeps what it records for good, so every
// test works on clauses and BDD variables of its own; nothing recorded is
// ever freed, which keeps stale addresses from meeting old records.
class InferenceStoreTest : public ::testing::Test {
protected:
  InferenceStoreTest()
      : store(InferenceStore::instance()),
        bdd(BDDManager::instance()),
        T(bdd->trueNode()),
        F(bdd->falseNode()) {
    _labels[T] = "T";
    _labels[F] = "F";
  }

  // A fresh propositional part, shown under its label in descriptions.
  BDDNode* part(const std::string& label) {
    BDDNode* node = bdd->atomic(static_cast<int>(bdd->freshVariable()), true);
    _labels[node] = label;
    return node;
  }

  Clause* input(BDDNode* prop = nullptr) {
    Clause* c = clause({lit(true, "p", {app("a")})});
    c->initProp(prop);
    _labels[c] = "c" + std::to_string(++_units);
    return c;
  }

  Clause* derived(Inference* inference, BDDNode* prop = nullptr) {
    Clause* c = clause({lit(false, "q")}, inference);
    c->initProp(prop);
    _labels[c] = "c" + std::to_string(++_units);
    return c;
  }

  FormulaUnit* formulaUnit(Inference* inference) {
    FormulaUnit* u = new FormulaUnit(FormulaTestSupport::atom("r"), inference, Unit::AXIOM);
    _labels[u] = "f" + std::to_string(++_units);
    return u;
  }

  std::string describe(const UnitSpec& version) {
    return label(version.unit) + "/" + label(version.prop);
  }

  // The step of a version as "rule: premise, premise".
  std::string step(Unit* u, BDDNode* prop) {
    Inference::Rule rule;
    Lib::VirtualIterator<UnitSpec> parents = store->parentsOf(u, prop, rule);
    std::string result = Inference::ruleName(rule) + ":";
    const char* separator = " ";
    while (parents.hasNext()) {
      result += separator + describe(parents.next());
      separator = ", ";
    }
    return result;
  }

  // Whether a record exists for the version: only recorded versions get
  // numeric suffixes.
  bool recorded(Unit* u, BDDNode* prop) {
    std::string suffix = store->getPropSuffix(u, prop);
    return !suffix.empty() && suffix != "T";
  }

  std::string number(Unit* u) { return std::to_string(u->number()); }

  // Units made from now on are labelled from c1 again.
  void restartLabels() { _units = 0; }

  InferenceStore* store;
  BDDManager* bdd;
  BDDNode* T;
  BDDNode* F;

private:
  std::string label(const void* p) {
    auto found = _labels.find(p);
    return found == _labels.end() ? "?" : found->second;
  }

  std::map<const void*, std::string> _labels;
  unsigned _units = 0;
};

TEST_F(InferenceStoreTest, CurrentVersionOfAUnit) {
  BDDNode* p = part("p");
  Clause* withPart = input(p);
  Clause* withoutPart = input();
  Clause* withFalse = input(F);
  FormulaUnit* formula = formulaUnit(new Inference(Inference::INPUT));

  EXPECT_EQ(UnitSpec(withPart, p), store->getUnitSpec(withPart));
  EXPECT_EQ(UnitSpec(withoutPart, F), store->getUnitSpec(withoutPart));
  EXPECT_EQ(UnitSpec(withFalse, F), store->getUnitSpec(withFalse));
  EXPECT_EQ(UnitSpec(formula, F), store->getUnitSpec(formula));
}

TEST_F(InferenceStoreTest, ParentsWithoutARecordComeFromTheUnitsOwnInference) {
  BDDNode* p = part("p");
  Clause* a = input(p);
  FormulaUnit* b = formulaUnit(new Inference(Inference::INPUT));
  Clause* c = derived(new Inference2(Inference::SUPERPOSITION, a, b), part("q"));

  // The premises' own parts are not consulted: they come without parts.
  EXPECT_EQ("superposition: c1/F, f2/F", step(c, F));
  EXPECT_EQ("superposition: c1/F, f2/F", step(c, c->prop()));
  EXPECT_EQ("input:", step(a, p));

  // The form without the rule yields the same premises, and an iterator
  // dropped half way gives its remaining cells back.
  Lib::VirtualIterator<UnitSpec> parents = store->parentsOf(UnitSpec(c, F));
  ASSERT_TRUE(parents.hasNext());
  EXPECT_EQ(UnitSpec(a, F), parents.next());
}

TEST_F(InferenceStoreTest, RedundantVersionIsATautologyEvenWhenRecorded) {
  Clause* c = input(part("p"));
  Clause* other = input();
  store->recordMerge(c, c->prop(), other, T);
  ASSERT_TRUE(recorded(c, T));

  Inference::Rule rule = Inference::INPUT;
  Lib::VirtualIterator<UnitSpec> parents = store->parentsOf(c, T, rule);
  EXPECT_EQ(Inference::TAUTOLOGY_INTRODUCTION, rule);
  EXPECT_FALSE(parents.hasNext());
  EXPECT_EQ(Lib::VirtualIterator<UnitSpec>::getEmpty().core(), parents.core());
  EXPECT_EQ("tautology introduction:", step(other, T));
}

TEST_F(InferenceStoreTest, FormulaUnitsNeverReadTheRecords) {
  Clause* a = input(part("p"));
  FormulaUnit* f = formulaUnit(new Inference1(Inference::CLAUSE_NAMING, a));

  // Force a record under the formula unit's version.
  UnitSpec premise(a, a->prop());
  InferenceStore::SplittingRecord* rec = new InferenceStore::SplittingRecord(premise);
  rec->result = UnitSpec(f, F);
  store->recordSplitting(rec, 1, &premise);

  EXPECT_EQ("clause naming: c1/F", step(f, F));
  EXPECT_EQ(number(f), store->getUnitIdStr(f, F));
  EXPECT_EQ(number(f), store->getUnitIdStr(f, T));
}

// Each recording operation, on a clause c (part p, made from c1 with part
// r and a formula unit), with the version it stores and the step it gives.
TEST_F(InferenceStoreTest, RecordingOperations) {
  struct Env {
    Clause* premise;
    FormulaUnit* formula;
    Clause* c;
    Clause* other;  // part s
    BDDNode* p;
    BDDNode* q;
    BDDNode* r;
  };
  struct Case {
    const char* name;
    std::function<void(InferenceStore*, Env&)> record;
    std::function<BDDNode*(Env&)> version;
    std::string expected;
  };
  auto atQ = [](Env& e) { return e.q; };
  const std::vector<Case> cases = {
      {"own inference with the premises' parts",
       [](InferenceStore* s, Env& e) { s->recordInference(e.c); },
       [](Env& e) { return e.p; }, "superposition: c1/r, f2/F"},
      {"full inference of another inference",
       [](InferenceStore* s, Env& e) {
         Inference1 inf(Inference::FORWARD_DEMODULATION, e.other);
         s->recordFullInference(e.c, &inf);
       },
       [](Env& e) { return e.p; }, "forward demodulation: c4/s"},
      {"merge of added versions, the old version last",
       [](InferenceStore* s, Env& e) {
         UnitSpec added[2] = {UnitSpec(e.other, e.r), UnitSpec(e.formula, nullptr)};
         s->recordMerge(e.c, e.p, added, 2, e.q);
       },
       atQ, "merge: c4/r, f2/F, c3/p"},
      {"merge of two parts",
       [](InferenceStore* s, Env& e) { s->recordMerge(e.c, e.p, e.r, e.q); }, atQ,
       "merge: c3/p, c3/r"},
      {"merge with a clause's current version",
       [](InferenceStore* s, Env& e) { s->recordMerge(e.c, e.p, e.other, e.q); }, atQ,
       "merge: c3/p, c4/s"},
      {"merge from a null part",
       [](InferenceStore* s, Env& e) { s->recordMerge(e.c, nullptr, e.other, e.q); }, atQ,
       "merge: c3/F, c4/s"},
      {"prop reduce",
       [](InferenceStore* s, Env& e) { s->recordPropReduce(e.c, e.p, e.q); }, atQ,
       "prop reduce: c3/p"},
      {"part changed by a given rule",
       [](InferenceStore* s, Env& e) {
         s->recordPropAlter(e.c, e.p, e.q, Inference::BDDZATION);
       },
       atQ, "bddzation: c3/p"},
      {"introduction",
       [](InferenceStore* s, Env& e) {
         s->recordIntroduction(e.c, e.q, Inference::SPLITTING_COMPONENT_INTRODUCTION);
       },
       atQ, "splitting component introduction:"},
      {"splitting",
       [](InferenceStore* s, Env& e) {
         InferenceStore::SplittingRecord* rec =
             new InferenceStore::SplittingRecord(UnitSpec(e.c, e.p));
         rec->result = UnitSpec(e.c, e.q);
         UnitSpec premises[2] = {UnitSpec(e.c, e.p), UnitSpec(e.other, e.r)};
         s->recordSplitting(rec, 2, premises);
       },
       atQ, "splitting: c3/p, c4/r"},
  };

  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    restartLabels();
    Env e;
    e.r = part("r");
    e.premise = input(e.r);
    e.formula = formulaUnit(new Inference(Inference::INPUT));
    e.p = part("p");
    e.c = derived(new Inference2(Inference::SUPERPOSITION, e.premise, e.formula), e.p);
    e.other = input(part("s"));
    e.q = part("q");

    k.record(store, e);
    EXPECT_EQ(k.expected, step(e.c, k.version(e)));
    EXPECT_EQ(number(e.c) + "_1", store->getUnitIdStr(e.c, k.version(e)));
  }
}

TEST_F(InferenceStoreTest, RecordInferenceSkipsVersionsWithoutParts) {
  enum ClausePart { NONE, REDUNDANT, NODE };
  struct Case {
    const char* name;
    ClausePart clausePart;
    bool premiseHasPart;  // else the premise's part is the constant false
    bool stored;
  };
  const std::vector<Case> cases = {
      {"no parts anywhere", NONE, false, false},
      {"redundant clause, premises without parts", REDUNDANT, false, false},
      {"no part, a premise with one", NONE, true, true},
      {"redundant clause, a premise with a part", REDUNDANT, true, true},
      {"a part of its own", NODE, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Clause* premise = input(k.premiseHasPart ? part("p") : F);
    Clause* other = input();
    BDDNode* prop = k.clausePart == NODE ? part("q") : (k.clausePart == REDUNDANT ? T : nullptr);
    Clause* c = derived(new Inference2(Inference::RESOLUTION, premise, other), prop);
    store->recordInference(c);
    EXPECT_EQ(k.stored, recorded(c, store->getUnitSpec(c).prop));
  }
}

TEST_F(InferenceStoreTest, PropReduceOfARetiredClauseStoresNothing) {
  BDDNode* p = part("p");
  BDDNode* q = part("q");
  Clause* retired = input(T);
  store->recordPropReduce(retired, p, q);
  EXPECT_FALSE(recorded(retired, q));

  Clause* live = input(p);
  store->recordPropReduce(live, p, q);
  EXPECT_TRUE(recorded(live, q));
}

TEST_F(InferenceStoreTest, StepNames) {
  BDDNode* q1 = part("q1");
  BDDNode* q2 = part("q2");
  BDDNode* q3 = part("q3");
  BDDNode* unrecorded = part("u");
  Clause* c = input(part("p"));
  Clause* d = input(q1);
  FormulaUnit* f = formulaUnit(new Inference(Inference::INPUT));
  for (BDDNode* q : {q1, q2, q3, T}) {
    store->recordPropReduce(c, c->prop(), q);
  }
  store->recordPropReduce(d, F, q1);

  // Ids follow the order in which names are first asked for, per clause.
  const std::vector<std::pair<Unit*, BDDNode*>> asked = {
      {c, q2}, {c, q1}, {d, q1}, {c, q3}, {c, q2}, {c, T},
      {c, F},  {c, unrecorded}, {d, T}, {f, F}, {f, T},
  };
  const std::vector<std::string> suffixes = {
      "_1", "_2", "_1", "_3", "_1", "_4", "", "", "_T", "", "",
  };
  for (size_t i = 0; i < asked.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(number(asked[i].first) + suffixes[i],
              store->getUnitIdStr(asked[i].first, asked[i].second));
  }
}

// A version keeps the first step recorded for it: a later record of the
// same version, which may rest on that very version, is dropped, whatever
// operation makes it, and the version keeps its name.
TEST_F(InferenceStoreTest, AVersionKeepsItsFirstStep) {
  struct Env {
    Clause* c;
    Clause* other;
    BDDNode* p;
    BDDNode* q;
    BDDNode* r;
  };
  struct Case {
    const char* name;
    std::function<void(InferenceStore*, Env&)> again;
  };
  const std::vector<Case> cases = {
      {"merge of two parts", [](InferenceStore* s, Env& e) { s->recordMerge(e.c, e.r, e.p, e.q); }},
      {"merge with a clause", [](InferenceStore* s, Env& e) { s->recordMerge(e.c, e.r, e.other, e.q); }},
      {"merge of added versions",
       [](InferenceStore* s, Env& e) {
         UnitSpec added[1] = {UnitSpec(e.other, e.other->prop())};
         s->recordMerge(e.c, e.r, added, 1, e.q);
       }},
      {"prop reduce", [](InferenceStore* s, Env& e) { s->recordPropReduce(e.c, e.r, e.q); }},
      {"part changed by a rule",
       [](InferenceStore* s, Env& e) { s->recordPropAlter(e.c, e.r, e.q, Inference::BDDZATION); }},
      {"introduction",
       [](InferenceStore* s, Env& e) {
         s->recordIntroduction(e.c, e.q, Inference::SPLITTING_COMPONENT_INTRODUCTION);
       }},
      {"splitting",
       [](InferenceStore* s, Env& e) {
         auto* rec = new InferenceStore::SplittingRecord(UnitSpec(e.other, e.other->prop()));
         rec->result = UnitSpec(e.c, e.q);
         UnitSpec premises[1] = {rec->premise};
         s->recordSplitting(rec, 1, premises);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    restartLabels();
    Env e;
    e.p = part("p");
    e.q = part("q");
    e.r = part("r");
    e.c = input(e.p);
    e.other = input(part("s"));
    store->recordMerge(e.c, e.p, e.other, e.q);
    EXPECT_EQ(number(e.c) + "_1", store->getUnitIdStr(e.c, e.q));

    k.again(store, e);
    EXPECT_EQ("merge: c1/p, c2/s", step(e.c, e.q));
    EXPECT_EQ(number(e.c) + "_1", store->getUnitIdStr(e.c, e.q));
    EXPECT_EQ(nullptr, store->getSplittingRecord(e.c, e.q));
  }
}

// A version that a record cites while it has no record of its own rests
// on its unit's own inference, for good: a later record of it would make
// the citing step one of its own premises.
TEST_F(InferenceStoreTest, ACitedVersionWithoutARecordKeepsTheUnitsOwnStep) {
  BDDNode* p = part("p");
  BDDNode* q = part("q");
  Clause* c = input(p);
  store->recordPropReduce(c, p, q);
  store->recordPropReduce(c, q, p);
  EXPECT_EQ("input:", step(c, p));
  EXPECT_EQ(number(c), store->getUnitIdStr(c, p));
  EXPECT_EQ("prop reduce: c1/p", step(c, q));

  // The same through a derived clause's record: c's version F is cited
  // by d's record, and a merge of c back to F that rests on d is dropped.
  restartLabels();
  Clause* c2 = input(F);
  Clause* d = derived(new Inference1(Inference::RESOLUTION, c2), part("d"));
  store->recordInference(d);
  store->recordMerge(c2, part("m"), d, F);
  EXPECT_EQ("input:", step(c2, F));

  // A step that would cite the very version it makes is not stored.
  BDDNode* r = part("r");
  Clause* c3 = input(part("s"));
  store->recordMerge(c3, r, q, r);
  EXPECT_EQ("input:", step(c3, r));
  EXPECT_EQ(number(c3), store->getUnitIdStr(c3, r));
}

// The walk over recorded steps from a version never comes back to it,
// in the shape of a split that gives a component a part it had before.
TEST_F(InferenceStoreTest, ARepeatedComponentVersionDoesNotCiteItself) {
  BDDNode* p = part("p");
  BDDNode* g = part("g");
  BDDNode* m = part("m");
  Clause* k = input(p);
  Clause* x = input(part("x"));
  store->recordMerge(k, p, x, m);
  k->setProp(m);
  // y rests on the version (k, m); a split of y names k again under g, and
  // the merge of p and g gives m once more.
  Clause* y = derived(new Inference1(Inference::SUPERPOSITION, k), part("y"));
  store->recordFullInference(y, y->inference());
  auto* rec = new InferenceStore::SplittingRecord(UnitSpec(y, y->prop()));
  rec->result = UnitSpec(k, g);
  UnitSpec premises[1] = {rec->premise};
  store->recordSplitting(rec, 1, premises);
  store->recordMerge(k, p, g, m);

  std::vector<UnitSpec> todo = {UnitSpec(k, m)};
  for (size_t steps = 0; !todo.empty() && steps < 100; steps++) {
    UnitSpec at = todo.back();
    todo.pop_back();
    Lib::VirtualIterator<UnitSpec> parents = store->parentsOf(at);
    while (parents.hasNext()) {
      UnitSpec premise = parents.next();
      ASSERT_FALSE(premise == UnitSpec(k, m)) << "the version cites itself";
      todo.push_back(premise);
    }
  }
  EXPECT_TRUE(todo.empty());
}

TEST_F(InferenceStoreTest, RecordedPremisesAreHeld) {
  Clause* c = input(part("p"));
  Clause* added = input(part("s"));
  int before = c->refCnt();
  int addedBefore = added->refCnt();

  store->recordMerge(c, c->prop(), added, part("q"));
  EXPECT_EQ(before + 1, c->refCnt());
  EXPECT_EQ(addedBefore + 1, added->refCnt());

  store->recordIntroduction(c, part("d"), Inference::SPLITTING_COMPONENT_INTRODUCTION);
  EXPECT_EQ(before + 1, c->refCnt());
}

TEST_F(InferenceStoreTest, NamesAndVariablesKeepTheFirstValue) {
  BDDNode* p = part("p");
  Clause* c = input(p);
  Literal* first = lit(true, "n1");
  Literal* second = lit(true, "n2");
  EXPECT_EQ(nullptr, store->getIntroducedName(c, p));
  store->recordIntroducedSymbol(c, p, first);
  store->recordIntroducedSymbol(c, p, second);
  EXPECT_EQ(first, store->getIntroducedName(c, p));
  EXPECT_EQ(nullptr, store->getIntroducedName(c, F));

  EXPECT_EQ(nullptr, store->getBddizedVariables(c));
  Lib::List<unsigned>* vars = Lib::List<unsigned>::cons(4, Lib::List<unsigned>::cons(7, nullptr));
  store->recordBddizeVariables(c, vars);
  store->recordBddizeVariables(c, Lib::List<unsigned>::cons(9, nullptr));
  EXPECT_EQ(vars, store->getBddizedVariables(c));
  EXPECT_EQ(2u, Lib::List<unsigned>::length(store->getBddizedVariables(c)));
}

TEST_F(InferenceStoreTest, SplittingRecordsAreKeptUnderTheirResult) {
  BDDNode* p = part("p");
  BDDNode* g = part("g");
  Clause* split = input(p);
  Clause* component = input(part("k"));
  InferenceStore::SplittingRecord* rec = new InferenceStore::SplittingRecord(UnitSpec(split, p));
  rec->components.push(std::make_pair(-3, component));
  rec->result = UnitSpec(split, g);
  UnitSpec premises[2] = {UnitSpec(split, p), UnitSpec(component, component->prop())};
  store->recordSplitting(rec, 2, premises);

  EXPECT_EQ(rec, store->getSplittingRecord(split, g));
  EXPECT_EQ(nullptr, store->getSplittingRecord(split, p));
  EXPECT_EQ("splitting: c1/p, c2/k", step(split, g));
}

// Clauses are freed during saturation and their blocks reused, so a new
// clause can sit where a recorded one was: it must not inherit the freed
// clause's step, name, splitting record or BDD variables. (Under the
// sanitizers blocks are not reused at once and the test has nothing to do.)
TEST_F(InferenceStoreTest, ANewClauseAtAFreedClausesAddressHasNoEntries) {
  Clause* other = input(F);
  // Clauses made from here on are freed when unused.
  ClauseTestSupport::MarkGuard mark(Unit::lastNumber);
  Clause* gone = input(F);
  void* address = gone;
  store->recordIntroduction(gone, F, Inference::BACKTRACKING_SPLIT_REFUTATION);
  store->recordIntroducedSymbol(gone, F, lit(true, "n1"));
  store->recordBddizeVariables(gone, Lib::List<unsigned>::cons(4, nullptr));
  InferenceStore::SplittingRecord* rec = new InferenceStore::SplittingRecord(UnitSpec(other, F));
  rec->result = UnitSpec(gone, F);
  store->recordSplitting(rec, 0, nullptr);
  ASSERT_TRUE(recorded(gone, F));
  gone->destroyIfUnused();

  std::vector<Clause*> misses;
  Clause* next = nullptr;
  while (misses.size() < 16) {
    next = input(F);
    if (static_cast<void*>(next) == address) {
      break;
    }
    misses.push_back(next);
    next = nullptr;
  }
  for (Clause* c : misses) {
    c->destroyIfUnused();
  }
  if (!next) {
    GTEST_SKIP() << "the allocator did not reuse the freed block";
  }

  EXPECT_EQ("input:", step(next, F));
  EXPECT_EQ(number(next), store->getUnitIdStr(next, F));
  EXPECT_EQ(nullptr, store->getFullInference(next, F));
  EXPECT_EQ(nullptr, store->getSplittingRecord(next, F));
  EXPECT_EQ(nullptr, store->getIntroducedName(next, F));
  EXPECT_EQ(nullptr, store->getBddizedVariables(next));

  // What is kept first is kept for the new clause, not for the freed one.
  Literal* name = lit(true, "n2");
  store->recordIntroducedSymbol(next, F, name);
  EXPECT_EQ(name, store->getIntroducedName(next, F));
  Lib::List<unsigned>* vars = Lib::List<unsigned>::cons(9, nullptr);
  store->recordBddizeVariables(next, vars);
  EXPECT_EQ(vars, store->getBddizedVariables(next));
}

TEST_F(InferenceStoreTest, QuantifiedText) {
  using FormulaTestSupport::atom;
  using FormulaTestSupport::conj;
  using FormulaTestSupport::forall;
  Lib::List<unsigned>* keepOne = Lib::List<unsigned>::cons(1, nullptr);
  Lib::List<unsigned>* keepAll =
      Lib::List<unsigned>::cons(0, Lib::List<unsigned>::cons(1, nullptr));
  struct Case {
    const char* name;
    Unit* unit;
    Lib::List<unsigned>* nonQuantified;
    std::string expected;
  };
  Clause* twoVars = clause({lit(true, "p", {var(0), var(1)})});
  const std::vector<Case> cases = {
      {"ground clause", clause({lit(true, "p", {app("a")}), lit(false, "q")}), nullptr,
       "p(a) | ~q"},
      {"empty clause", clause({}), nullptr, "$false"},
      {"two variables", twoVars, nullptr, "( ! [X0,X1] : (p(X0,X1)) )"},
      // The quantifier lists the variables in the order of the set's cells.
      {"repeated variables",
       clause({lit(true, "p", {var(1), var(2)}), lit(false, "p", {var(0), var(1)})}), nullptr,
       "( ! [X2,X0,X1] : (p(X1,X2) | ~p(X0,X1)) )"},
      {"a variable left out", twoVars, keepOne, "( ! [X0] : (p(X0,X1)) )"},
      {"every variable left out", twoVars, keepAll, "p(X0,X1)"},
      {"formula with a bound and a free variable",
       new FormulaUnit(conj({atom("p", {var(0), var(1)}), forall({1}, atom("q", {var(1)}))}),
                       new Inference(Inference::INPUT), Unit::AXIOM),
       nullptr, "( ! [X0,X1] : (p(X0,X1) & ! [X1] : q(X1)) )"},
      {"closed formula",
       new FormulaUnit(forall({0}, atom("q", {var(0)})), new Inference(Inference::INPUT),
                       Unit::AXIOM),
       nullptr, "! [X0] : q(X0)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.expected, store->getQuantifiedStr(k.unit, k.nonQuantified));
  }
  Lib::List<unsigned>::destroy(keepOne);
  Lib::List<unsigned>::destroy(keepAll);
}

}  // namespace
