#ifndef SHELL_LATEX_PROOF_PRINTER_HPP
#define SHELL_LATEX_PROOF_PRINTER_HPP

#include <string>
#include <utility>
#include <vector>

#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {
class BDDNode;
class Clause;
class Formula;
class Literal;
class TermList;
class Unit;
} // namespace Kernel

namespace Shell {

// Texts of a LaTeX proof document. One printer serves one document: BDD
// nodes that need a name get \mathit{n_{k}}, numbered from 0 in the order
// they are first printed, each with one definition line in definitions.
// Names from the signature and the BDD manager are escaped for math mode,
// so any byte of a quoted TPTP name prints as text and never as a command.
class LatexProofPrinter {
public:
  LatexProofPrinter() : definitions(8), nodeCounter(0) {}

  // The 25 lines that open every document.
  static std::string preamble();

  static std::string varToString(unsigned var);
  static std::string symbolToString(unsigned number, bool function);
  static std::string termListToString(const Kernel::TermList* args);
  static std::string literalToString(Kernel::Literal* literal);
  static std::string bddVariableToString(unsigned var);
  std::string bddToString(Kernel::BDDNode* node);
  // The literals joined by " \Qor " (or "\QEmptyClause"), then the part
  // when one is given and is not false.
  std::string clauseBodyToString(Kernel::Clause* clause, Kernel::BDDNode* prop);
  static std::string formulaToString(Kernel::Formula* f);
  static std::string bracketedFormulaToString(Kernel::Formula* f);
  static std::string unitLabel(Kernel::Unit* unit, Kernel::BDDNode* prop);

  // The whole document of the refutation: the steps from the refutation
  // towards the axioms, each once, the versions of clauses recorded in the
  // inference store before the units printed by their own inference.
  std::string refutationToString(Kernel::Unit* refutation);

  // A version with a record in the inference store, by that record.
  std::string storedStepToString(Kernel::Unit* unit, Kernel::BDDNode* prop,
                                 const Kernel::InferenceStore::FullInference* inference);
  // A split with named components.
  std::string splittingStepToString(const Kernel::InferenceStore::SplittingRecord* record);
  // A unit by its own inference. With premisesAsVersions, the premises are
  // labelled as the versions without part that the document schedules for
  // clauses with a part (the record's label when the version has one).
  std::string ownStepToString(Kernel::Unit* unit, bool premisesAsVersions = false);

  // Bodies of units: a formula unit's formula, otherwise the clause with
  // the given part, with its own part, or (for a clause) with its own part.
  std::string unitBodyToString(Kernel::Unit* unit, Kernel::BDDNode* prop);
  std::string unitBodyToString(Kernel::Unit* unit);
  std::string clauseBodyToString(Kernel::Clause* clause);

  // A name escaped for math mode.
  static std::string escapeName(const std::string& name);

  Lib::Stack<std::string> definitions;
  int nodeCounter;
  Lib::DHMap<Kernel::BDDNode*, std::string, Lib::PtrIdentityHash, Lib::Hash> nodeNames;

private:
  // (label, body) of a premise.
  typedef std::vector<std::pair<std::string, std::string>> Premises;

  static std::string termToString(Kernel::TermList t);
  // The formula writer of formulaToString.
  class FormulaText;
  // The frame every step shares: the header line and the displayed
  // inference from the premises to the conclusion.
  static std::string stepText(const Premises& premises, const std::string& conclusionLabel,
                              const std::string& conclusionBody, Kernel::Inference::Rule rule);
};

} // namespace Shell

#endif
