#ifndef KERNEL_PROOF_PRINTER_HPP
#define KERNEL_PROOF_PRINTER_HPP

#include <iosfwd>
#include <string>

#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Lib/Set.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

class BDDManager;
class BDDNode;
class Clause;
class Unit;

// The human-readable proof of a refutation, and the walk that the other
// proof formats share.
//
// The walk starts at the refutation's current version and visits every
// version reachable through InferenceStore::parentsOf: a version is pushed
// on `outstanding` at most once (`handled` holds every version ever
// pushed), premises are pushed in premise order so the last premise is
// printed next, and premises whose part is the constant true are neither
// pushed nor named. Step names are asked for in printing order, which is
// what gives recorded versions their ids. BDD definition lines that come
// up while a step is written are held back and written after the step.
// Every line is built whole before it is written: memory that runs out
// while a step is made leaves no line half written.
//
// A printer is built for one proof, runs writeProof once and is dropped.
// Subclasses replace the per-step output.
class InferenceStore::ProofPrinter {
public:
  ProofPrinter(Unit* refutation, std::ostream& out, InferenceStore* store);
  virtual ~ProofPrinter() {}
  ProofPrinter(const ProofPrinter&) = delete;
  ProofPrinter& operator=(const ProofPrinter&) = delete;

  // Prints every step reachable from the refutation.
  virtual void writeProof();

protected:
  // A splitting step from its record: the split clause's step is walked,
  // the components are written as definition lines.
  virtual void handleSplitting(SplittingRecord* rec);
  // Whether steps of the rule are left out (their premises are still
  // walked).
  virtual bool isHiddenStep(Inference::Rule rule);
  virtual void writeStep(Unit* u, BDDNode* prop);
  // Whether the step was written as a splitting step with a record.
  virtual bool trySplittingStep(Unit* u, BDDNode* prop, Inference::Rule rule);

  // Pushes the version unless it was pushed before.
  void requestStep(UnitSpec version);
  // The unit's input name, when input names are asked for and the input
  // gave one.
  bool inputName(Unit* u, std::string& name) const;
  // A split component as a formula: its universal closure, which for a
  // one-atom component is the atom with its sign; in TPTP form (a ground
  // disjunction in parentheses) when asked.
  std::string componentText(Clause* component, bool tptp) const;
  // " {levels}" for a clause that depends on split levels, else "".
  static std::string splitLevelsText(Clause* c);

  Lib::Stack<UnitSpec> _outstanding;
  Lib::Set<UnitSpec, InferenceStore::UnitSpecBytesHash> _handled;
  InferenceStore* _store;
  std::ostream& _out;
  BDDManager* _bdd;
  bool _outputAxiomNames;
};

} // namespace Kernel

#endif
