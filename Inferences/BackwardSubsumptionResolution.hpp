#ifndef INFERENCES_BACKWARD_SUBSUMPTION_RESOLUTION_HPP
#define INFERENCES_BACKWARD_SUBSUMPTION_RESOLUTION_HPP

#include "Inferences/BwSimplificationRecord.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Lib/List.hpp"

namespace Kernel {
class Clause;
class Literal;
} // namespace Kernel
namespace Indexing {
class SimplifyingLiteralIndex;
}

namespace Inferences {

// Backward subsumption resolution: a new simplifier C shortens a kept
// clause D by a literal R of D when one substitution maps every literal of
// C onto a literal of D or onto the complement of R, the complement being
// used at least once; D is replaced by D without R.
//
// Candidates D come from the simplifying literal index: instances of the
// complement of C's heaviest literal (that literal resolved against R), or,
// in a second pass, instances of the literal itself (another literal of C
// resolved). Cheap counts of the literal headers of D reject most
// candidates before any matching. Each D is looked at once per call.
//
// With byUnitsOnly, premises of two or more literals simplify nothing.
// perform uses static scratch storage and is not re-entrant.
class BackwardSubsumptionResolution : public BackwardSimplificationEngine {
public:
  explicit BackwardSubsumptionResolution(bool byUnitsOnly) : _byUnitsOnly(byUnitsOnly), _index(nullptr) {}

  void attach(Saturation::SaturationAlgorithm* salg) override;
  void detach() override;
  // The records come out newest first.
  void perform(Kernel::Clause* premise, BwSimplificationRecordIterator& simplifications) override;
  // Whether only unit premises are used.
  bool byUnitsOnly() const { return _byUnitsOnly; }

private:
  typedef Lib::List<BwSimplificationRecord> RecordList;

  // The records of a unit premise: every clause with an instance of the
  // complement of its literal loses that instance.
  void performByUnit(Kernel::Clause* premise, RecordList*& records);
  // The two passes for a premise of two or more literals.
  void performByClause(Kernel::Clause* premise, RecordList*& records);
  // Adds the record of D resolved at r by C.
  static void addRecord(Kernel::Clause* d, Kernel::Literal* r, Kernel::Clause* c, RecordList*& records);

  bool _byUnitsOnly;
  Indexing::SimplifyingLiteralIndex* _index;
};

} // namespace Inferences

#endif
