#ifndef KERNEL_PROOF_CHECK_PRINTER_HPP
#define KERNEL_PROOF_CHECK_PRINTER_HPP

#include <string>

#include "Kernel/BDDTextNames.hpp"
#include "Kernel/ProofPrinter.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// A proof as a series of small TPTP problems, one per step, for an outside
// prover to check each step on its own: the step's conclusion is the
// conjecture, its premises the axioms. Propositional parts become atoms
// "bddPred" + variable number. Every problem ends with a line "%#", and the
// whole output with one more, so splitting at "%#" lines gives one problem
// with one conjecture per chunk.
//
// Steps whose rules only restate the input or introduce names (input,
// negated conjecture, skolemisation, equality proxy steps, inequality
// splitting, component introduction, clause naming, bddzation) give no
// problem; their premises are still walked.
//
// A large propositional part names its shared subdiagrams "bddNode" +
// number (BDDTextNames); each problem states the definitions its parts rest
// on as axioms "bddDef" + number.
class InferenceStore::ProofCheckPrinter : public InferenceStore::ProofPrinter {
public:
  using ProofPrinter::ProofPrinter;

  void writeProof() override;

protected:
  void handleSplitting(SplittingRecord* rec) override;
  bool isHiddenStep(Inference::Rule rule) override;
  void writeStep(Unit* u, BDDNode* prop) override;

private:
  // The part's text; the part is noted for the definitions of the problem.
  std::string bddText(BDDNode* prop);
  // The definitions that the parts of the problem rest on, as axioms.
  void writeBddDefinitions();

  BDDTextNames _bddNames{_bdd, "bddPred", "bddNode"};
  Lib::Stack<BDDNode*> _problemParts;
};

} // namespace Kernel

#endif
