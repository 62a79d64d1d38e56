#ifndef TESTS_KERNEL_PROOF_PRINTER_TEST_SUPPORT_HPP
#define TESTS_KERNEL_PROOF_PRINTER_TEST_SUPPORT_HPP

// Derivations built by hand through the inference store, for tests of the
// proof printers: units get the numbers the test asks for, BDD variables
// are fresh ones, and the options are the defaults until the test changes
// them.

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/List.hpp"
#include "Shell/TokenParser.hpp"

namespace ProofPrinterTestSupport {

using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::Formula;
using Kernel::FormulaUnit;
using Kernel::Inference;
using Kernel::Literal;
using Kernel::Unit;

class Derivation {
public:
  Derivation()
      : store(Kernel::InferenceStore::instance()),
        bdd(Kernel::BDDManager::instance()),
        T(bdd->trueNode()),
        F(bdd->falseNode()),
        _numbers(1000000) {
    TermTestSupport::ensureGlobals();
  }

  // The next unit made gets number n.
  void number(unsigned n) { _numbers.next(n); }

  Clause* input(unsigned n, std::initializer_list<Literal*> literals) {
    number(n);
    return ClauseTestSupport::clause(literals);
  }
  Clause* derived(unsigned n, std::initializer_list<Literal*> literals, Inference* inference) {
    number(n);
    return ClauseTestSupport::clause(literals, inference);
  }
  FormulaUnit* formula(unsigned n, Formula* f, Inference* inference) {
    number(n);
    return new FormulaUnit(f, inference, Unit::AXIOM);
  }

  // A fresh BDD variable and its positive or negative literal node.
  unsigned variable() { return bdd->freshVariable(); }
  BDDNode* literal(unsigned v, bool positive = true) {
    return bdd->atomic(static_cast<int>(v), positive);
  }

  std::string print(Unit* refutation) {
    std::ostringstream out;
    store->outputProof(out, refutation);
    return out.str();
  }

  Kernel::InferenceStore* store;
  Kernel::BDDManager* bdd;
  BDDNode* T;
  BDDNode* F;
  ClauseTestSupport::OptionsGuard options;

private:
  ClauseTestSupport::NumberGuard _numbers;
};

inline Lib::List<unsigned>* variables(std::initializer_list<unsigned> vs) {
  Lib::List<unsigned>* result = nullptr;
  for (auto it = vs.end(); it != vs.begin();) {
    Lib::List<unsigned>::push(*--it, result);
  }
  return result;
}

using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

inline Inference* by(Inference::Rule rule, Unit* premise) {
  return new Kernel::Inference1(rule, premise);
}
inline Inference* by(Inference::Rule rule, Unit* first, Unit* second) {
  return new Kernel::Inference2(rule, first, second);
}

// The derivations below are sound step by step, so an outside prover can
// confirm every step that their proof-check output states. Each gives its
// refutation and the BDD variables it used, in the order named.
struct Built {
  Unit* refutation;
  unsigned v[3];
};

// 10. p(X0) | ~q(X0), 11. q(X0), 12. p(X0) by resolution, 14. ~p(a),
// 15. $false by resolution of 12 and 14.
inline Built resolutionProof(Derivation& d) {
  Clause* c10 = d.input(10, {lit(true, "p", {var(0)}), lit(false, "q", {var(0)})});
  Clause* c11 = d.input(11, {lit(true, "q", {var(0)})});
  Clause* c12 = d.derived(12, {lit(true, "p", {var(0)})}, by(Inference::RESOLUTION, c10, c11));
  Clause* c14 = d.input(14, {lit(false, "p", {app("a")})});
  Clause* c15 = d.derived(15, {}, by(Inference::RESOLUTION, c12, c14));
  return {c15, {0, 0, 0}};
}

// Versions with parts: 9. r(X0) | A (input) weakened to 9_1. r(X0) | B |
// A by a prop reduce; 12. p(X0) {1, 2} of age 4 merged with 9_1 and with
// 7. s(X0) | $true (left out of the walk) into 12_1. p(X0) | C. The
// refutation is 12_1; v = {A, B, C}.
inline Built mergeProof(Derivation& d) {
  unsigned a = d.variable();
  unsigned b = d.variable();
  unsigned c = d.variable();
  Clause* c9 = d.input(9, {lit(true, "r", {var(0)})});
  c9->initProp(d.literal(a));
  BDDNode* weakened = d.bdd->disjunction(d.literal(a), d.literal(b));
  d.store->recordPropReduce(c9, d.literal(a), weakened);
  c9->initProp(weakened);
  Clause* c7 = d.input(7, {lit(true, "s", {var(0)})});
  Clause* c12 = d.input(12, {lit(true, "p", {var(0)})});
  c12->setAge(4);
  const uint32_t levels[] = {1, 2};
  c12->setSplits(Kernel::SplitSet::create(levels, 2));
  Kernel::InferenceStore::UnitSpec added[] = {d.store->getUnitSpec(c9), {c7, d.T}};
  d.store->recordMerge(c12, d.F, added, 2, d.literal(c));
  c12->initProp(d.literal(c));
  return {c12, {a, b, c}};
}

// 30. p(X0) | q(X1) | ~r split into the components 32. p(X0), named by
// v1, and 33. ~r, named by the negation of v2; the split clause's place is
// taken by 31. q(X1) | v1 | ~v2. v = {v1, v2}.
inline Built splitProof(Derivation& d) {
  unsigned v1 = d.variable();
  unsigned v2 = d.variable();
  Clause* c30 = d.input(30, {lit(true, "p", {var(0)}), lit(true, "q", {var(1)}), lit(false, "r")});
  Clause* c31 = d.derived(31, {lit(true, "q", {var(1)})},
                          new Inference(Inference::TAUTOLOGY_INTRODUCTION));
  Clause* c32 = d.derived(32, {lit(true, "p", {var(0)})},
                          new Inference(Inference::SPLITTING_COMPONENT_INTRODUCTION));
  Clause* c33 = d.derived(33, {lit(false, "r")},
                          new Inference(Inference::SPLITTING_COMPONENT_INTRODUCTION));
  c32->initProp(d.literal(v1, false));
  c33->initProp(d.literal(v2, true));
  BDDNode* result = d.bdd->disjunction(d.literal(v1), d.literal(v2, false));
  c31->initProp(result);

  auto* rec = new Kernel::InferenceStore::SplittingRecord(d.store->getUnitSpec(c30));
  rec->components.push({static_cast<int>(v1), c32});
  rec->components.push({-static_cast<int>(v2), c33});
  rec->result = d.store->getUnitSpec(c31);
  Kernel::InferenceStore::UnitSpec premises[] = {
      d.store->getUnitSpec(c30), d.store->getUnitSpec(c32), d.store->getUnitSpec(c33)};
  d.store->recordSplitting(rec, 3, premises);
  return {c31, {v1, v2, 0}};
}

// 40. p(X0) | s | t and 42. ~p(X0) | t, their propositional literals
// turned into the variables S (for s) and T (for t): 41. p(X0) | S | T and
// 43. ~p(X0) | T; 44. $false | S | T by resolution. v = {S, T}.
inline Built bddizationProof(Derivation& d) {
  unsigned vs = d.bdd->newVariable(TermTestSupport::predicate("s", 0));
  unsigned vt = d.bdd->newVariable(TermTestSupport::predicate("t", 0));
  BDDNode* S = d.literal(vs);
  BDDNode* T = d.literal(vt);
  Clause* c40 = d.input(40, {lit(true, "p", {var(0)}), lit(true, "s"), lit(true, "t")});
  Clause* c42 = d.input(42, {lit(false, "p", {var(0)}), lit(true, "t")});
  Clause* c41 = d.derived(41, {lit(true, "p", {var(0)})}, by(Inference::BDDZATION, c40));
  c41->initProp(d.bdd->disjunction(S, T));
  d.store->recordInference(c41);
  d.store->recordBddizeVariables(c41, variables({vs, vt}));
  Clause* c43 = d.derived(43, {lit(false, "p", {var(0)})}, by(Inference::BDDZATION, c42));
  c43->initProp(T);
  d.store->recordInference(c43);
  d.store->recordBddizeVariables(c43, variables({vt}));
  Clause* c44 = d.derived(44, {}, by(Inference::RESOLUTION, c41, c43));
  c44->initProp(d.bdd->disjunction(S, T));
  d.store->recordInference(c44);
  return {c44, {vs, vt, 0}};
}

// 1. q(a) & $true (input formula), 2. q(a) by true and false elimination,
// 3. the clause q(a), 5. ~q(a), 4. $false by resolution.
inline Built formulaProof(Derivation& d) {
  using namespace FormulaTestSupport;
  FormulaUnit* f1 = d.formula(1, conj({atom("q", {app("a")}), constant(true)}),
                              new Inference(Inference::INPUT));
  FormulaUnit* f2 = d.formula(2, atom("q", {app("a")}), by(Inference::TRUE_AND_FALSE_ELIMINATION, f1));
  Clause* c3 = d.derived(3, {lit(true, "q", {app("a")})}, by(Inference::CNF_TRANSFORMATION, f2));
  Clause* c5 = d.input(5, {lit(false, "q", {app("a")})});
  Clause* c4 = d.derived(4, {}, by(Inference::RESOLUTION, c3, c5));
  return {c4, {0, 0, 0}};
}

// Names TPTP must quote: 60. 'Big'('it\'s') named "Ax 1" in the input,
// 61. ~'Big'(X0) named ax_12, 62. $false.
inline Built quotedNamesProof(Derivation& d) {
  Clause* c60 = d.input(60, {lit(true, "Big", {app("it's")})});
  Clause* c61 = d.input(61, {lit(false, "Big", {var(0)})});
  Shell::TokenParser::recordAxiomName(c60, "Ax 1");
  Shell::TokenParser::recordAxiomName(c61, "ax_12");
  Clause* c62 = d.derived(62, {}, by(Inference::RESOLUTION, c60, c61));
  return {c62, {0, 0, 0}};
}

// Backtracking splitting: 90. p(X0) | q(a) split, its component 91.
// p(X0) assumed at level 3 (so 91 | level 3), 92. ~p(b), 93. $false {3}
// by resolution; the level refuted, 94. q(a) by a split refutation of 90,
// 91 and 93; 95. ~q(a), 96. $false.
inline Built backtrackingProof(Derivation& d) {
  Clause* c90 = d.input(90, {lit(true, "p", {var(0)}), lit(true, "q", {app("a")})});
  Clause* c91 = d.derived(91, {lit(true, "p", {var(0)})},
                          new Inference(Inference::BACKTRACKING_SPLITTING_COMPONENT));
  const uint32_t level[] = {3};
  c91->setSplits(Kernel::SplitSet::create(level, 1));
  Clause* c92 = d.input(92, {lit(false, "p", {app("b")})});
  Clause* c93 = d.derived(93, {}, by(Inference::RESOLUTION, c91, c92));
  c93->setSplits(c91->splits());
  Kernel::UnitList* premises = nullptr;
  Kernel::UnitList::push(c93, premises);
  Kernel::UnitList::push(c91, premises);
  Kernel::UnitList::push(c90, premises);
  Clause* c94 = d.derived(94, {lit(true, "q", {app("a")})},
                          new Kernel::InferenceMany(Inference::BACKTRACKING_SPLIT_REFUTATION, premises));
  Clause* c95 = d.input(95, {lit(false, "q", {app("a")})});
  Clause* c96 = d.derived(96, {}, by(Inference::RESOLUTION, c94, c95));
  return {c96, {0, 0, 0}};
}

// Splitting without BDDs: 100. p(X0) | q(X1) split into the component
// 101. p(X0) | sP0, named by sP0, and 102. q(X1) | ~sP0; 103. ~q(a) gives
// 104. ~sP0.
inline Built namedSplitProof(Derivation& d) {
  Clause* c100 = d.input(100, {lit(true, "p", {var(0)}), lit(true, "q", {var(1)})});
  Literal* name = lit(true, "sP0");
  Clause* c101 = d.derived(101, {lit(true, "p", {var(0)}), name},
                           new Inference(Inference::SPLITTING_COMPONENT_INTRODUCTION));
  d.store->recordIntroducedSymbol(c101, d.F, name);
  Clause* c102 = d.derived(102, {lit(true, "q", {var(1)}), lit(false, "sP0")},
                           by(Inference::SPLITTING, c100, c101));
  Clause* c103 = d.input(103, {lit(false, "q", {app("a")})});
  Clause* c104 = d.derived(104, {lit(false, "sP0")}, by(Inference::RESOLUTION, c102, c103));
  return {c104, {0, 0, 0}};
}

// General splitting: 110. p(X0,X1) | q(X1) split at X0 into the component
// 111. p(X0,X1) | n(X1) and 112. q(X1) | ~n(X1).
inline Built generalSplitProof(Derivation& d) {
  Clause* c110 = d.input(110, {lit(true, "p", {var(0), var(1)}), lit(true, "q", {var(1)})});
  Literal* name = lit(true, "n", {var(1)});
  Clause* c111 = d.derived(111, {lit(true, "p", {var(0), var(1)}), name},
                           new Inference(Inference::GENERAL_SPLITTING_COMPONENT_INTRODUCTION));
  d.store->recordIntroducedSymbol(c111, d.F, name);
  Clause* c112 = d.derived(112, {lit(true, "q", {var(1)}), lit(false, "n", {var(1)})},
                           by(Inference::GENERAL_SPLITTING, c110, c111));
  return {c112, {0, 0, 0}};
}

// Formula naming: 120. sP1 <=> r(a) introduced, 121. r(a) | s folded into
// 122. sP1 | s.
inline Built namingProof(Derivation& d) {
  using namespace FormulaTestSupport;
  FormulaUnit* f120 = d.formula(120, binary(Kernel::IFF, atom("sP1"), atom("r", {app("a")})),
                                new Inference(Inference::PREDICATE_DEFINITION_INTRODUCTION));
  FormulaUnit* f121 = d.formula(121, disj({atom("r", {app("a")}), atom("s")}), new Inference(Inference::INPUT));
  FormulaUnit* f122 = d.formula(122, disj({atom("sP1"), atom("s")}),
                                by(Inference::DEFINITION_FOLDING, f121, f120));
  return {f122, {0, 0, 0}};
}

// Every derivation above, by name, with the input file its proofs name.
struct NamedDerivation {
  const char* name;
  Built (*build)(Derivation&);
  const char* inputFile;
};
inline const std::vector<NamedDerivation>& allDerivations() {
  static const std::vector<NamedDerivation> all = {
      {"resolution", &resolutionProof, "problem.p"},
      {"merge", &mergeProof, ""},
      {"split", &splitProof, ""},
      {"bddization", &bddizationProof, ""},
      {"formula", &formulaProof, ""},
      {"quoted_names", &quotedNamesProof, "dir/pro'b.p"},
      {"backtracking", &backtrackingProof, ""},
      {"named_split", &namedSplitProof, ""},
      {"general_split", &generalSplitProof, ""},
      {"naming", &namingProof, ""},
  };
  return all;
}

} // namespace ProofPrinterTestSupport

#endif
