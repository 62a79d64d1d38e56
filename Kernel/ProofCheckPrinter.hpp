#ifndef KERNEL_PROOF_CHECK_PRINTER_HPP
#define KERNEL_PROOF_CHECK_PRINTER_HPP

#include <string>

#include "Kernel/BDDTextNames.hpp"
#include "Kernel/ProofPrinter.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// A proof as a series of small TPTP problems, one per step, for an outside
// prover to check each step on its own: the step's conclusion is the
// conjecture, its premises the axioms. Every problem ends with a line "%#",
// and the whole output with one more, so splitting at "%#" lines gives one
// problem with one conjecture per chunk.
//
// Invariant: a problem is a theorem exactly when its step is sound. A
// clause is written with all it stands for: its propositional part over
// atoms "bddPred" + variable number, and the split levels it depends on as
// disjuncts "splLevel" + level. A step that rests on the definition of a
// split component (splitting, general splitting, split refutation) has that
// definition among its axioms instead of the component clause, and the
// introduction of a component is checked against its definition. Steps
// whose rules only restate the input or introduce names without a clause
// to check (input, negated conjecture, skolemisation, equality proxy steps,
// inequality splitting, formula definitions, clause naming, bddzation) give
// no problem; their premises are still walked.
//
// A large propositional part names its shared subdiagrams "bddNode" +
// number (BDDTextNames); each problem states the definitions its parts rest
// on as axioms "bddDef" + number.
class InferenceStore::ProofCheckPrinter : public InferenceStore::ProofPrinter {
public:
  using ProofPrinter::ProofPrinter;

  void writeProof() override;

  // " | splLevel" + level for each split level of the unit, "" for none.
  static std::string levelsText(Unit* u);

protected:
  void handleSplitting(SplittingRecord* rec) override;
  bool isHiddenStep(Inference::Rule rule) override;
  void writeStep(Unit* u, BDDNode* prop) override;

private:
  // The part's text; the part is noted for the definitions of the problem.
  std::string bddText(BDDNode* prop);
  // The version as a formula: its closure, " | " and its part (when it is
  // not the constant false, or always when asked), then its levels.
  std::string versionText(UnitSpec version, bool writeFalsePart);
  // The definition that an introduced split component stands for: its
  // name literal defined by the other literals, its BDD name, or the
  // negation of its split level. False when the version is no component.
  bool componentDefinition(UnitSpec version, std::string& definition);
  void writeDefinition(Unit* component, const std::string& definition);
  // The definitions that the parts of the problem rest on, as axioms.
  void writeBddDefinitions();

  BDDTextNames _bddNames{_bdd, "bddPred", "bddNode"};
  Lib::Stack<BDDNode*> _problemParts;
};

} // namespace Kernel

#endif
