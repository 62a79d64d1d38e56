#ifndef KERNEL_TPTP_PROOF_PRINTER_HPP
#define KERNEL_TPTP_PROOF_PRINTER_HPP

#include <string>

#include "Kernel/BDDTextNames.hpp"
#include "Kernel/ProofPrinter.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/List.hpp"

namespace Kernel {

class Literal;
class SplitSet;

// A proof as TPTP "fof" annotated formulas, one per step (two for steps
// that rest on a definition), the derivation in the source field. Steps are
// named "f" + step name, definitions of split components "f" + unit number
// + "_D", definitions of BDD variables "fbd" + variable; propositional parts
// are written over "$bdd" + variable, split levels as "$spl" + level.
//
// No step is hidden and none goes through a splitting record: steps that
// split, introduce components or turn literals into BDD variables are
// written together with the definitions they use, so the proof stays
// self-contained. Each BDD variable is defined once per proof
// (`_definedBddVariables`). A large propositional part names its shared
// subdiagrams "$bddn" + number (BDDTextNames); each name is defined once,
// by "fbdn" + number before the first step that uses it, and a step cites
// the definitions that its part and its premises' parts rest on.
// A step without premises that the store records as introducing a symbol
// (a definition) names that symbol in its source:
// introduced(rule,[new_symbols(definition,[symbol])]).
class InferenceStore::TPTPProofPrinter : public InferenceStore::ProofPrinter {
public:
  using ProofPrinter::ProofPrinter;

  // "fof(" name "," role ",(" newline "  " formula ")," newline "  " source
  // ")."; the role is axiom for input, negated_conjecture for a negated
  // conjecture and plain otherwise.
  static std::string formatFofLine(const std::string& name, const std::string& formula,
                                   const std::string& source, Inference::Rule rule);
  // "$spl" + level for one level, else the levels as a bracketed
  // disjunction ("()" for none).
  static std::string splitSetText(const SplitSet* splits);
  // The name as TPTP text (Shell::TptpNames).
  static std::string quoteIfNeeded(const std::string& name);
  // The text under "! [" variables "]" (bracketed: "( ! [..] : (text) )",
  // else "( ! [..] : text )"); unchanged for no variables.
  static std::string closeUniversally(const Lib::List<unsigned>* variables,
                                      const std::string& text, bool bracket);

  // The definition of the name of a component named by a literal: the
  // name's complement defined by the other literals, closed over the
  // body's own variables inside and the name's outside.
  static std::string namedComponentDefinition(Clause* component, Literal* name);

  // The step's formula: the unit's closure, then " | " and its part over
  // "$bdd" variables when it has one, then " | " and its split levels.
  std::string formulaOfStep(Unit* u, BDDNode* prop);

protected:
  void handleSplitting(SplittingRecord* rec) override;
  bool trySplittingStep(Unit* u, BDDNode* prop, Inference::Rule rule) override;
  void writeStep(Unit* u, BDDNode* prop) override;

private:
  static std::string ruleText(Inference::Rule rule);
  static std::string definitionName(Unit* u);
  std::string stepName(Unit* u, BDDNode* prop) { return "f" + _store->getUnitIdStr(u, prop); }
  std::string stepName(UnitSpec version) { return stepName(version.unit, version.prop); }
  // Writes the line after the definitions of the names made for it.
  void writeLine(const std::string& line);
  // Adds to a premise list the definitions that the parts of the step and
  // of its premises rest on.
  void citeBddDefinitions(Unit* u, BDDNode* prop, std::string& names);

  // Ordinary steps; the writers below fall back to it when a step lacks
  // what they need.
  void writePlainStep(Unit* u, BDDNode* prop, Inference::Rule rule);
  void writeSplitting(Unit* u, BDDNode* prop, Inference::Rule rule);
  void writeComponentIntroduction(Unit* u, BDDNode* prop, Inference::Rule rule);
  void writeBacktrackingComponent(Unit* u, BDDNode* prop, Inference::Rule rule);
  void writeBacktrackingSplitRefutation(Unit* u, BDDNode* prop, Inference::Rule rule);
  // A component named by a literal (general splitting, or splitting
  // without BDDs): the step, and its name defined by the other literals.
  void writeNamedComponent(Unit* u, BDDNode* prop, Inference::Rule rule, Literal* name);
  void writeBddization(Unit* u, BDDNode* prop, Inference::Rule rule);
  // The first line of a component step: its formula, derived from its
  // definition.
  void writeFromDefinition(Unit* u, BDDNode* prop, Inference::Rule rule);

  Lib::DHMap<unsigned, bool> _definedBddVariables;
  BDDTextNames _bddNames{_bdd, "$bdd", "$bddn"};
  // How many of the names' definitions are written.
  unsigned _writtenBddDefinitions = 0;
};

} // namespace Kernel

#endif
