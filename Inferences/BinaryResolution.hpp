#ifndef INFERENCES_BINARY_RESOLUTION_HPP
#define INFERENCES_BINARY_RESOLUTION_HPP

#include <utility>

#include "Indexing/QueryResults.hpp"
#include "Inferences/InferenceEngine.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Indexing {
class GeneratingLiteralIndex;
}
namespace Kernel {
class Literal;
}
namespace Saturation {
class Limits;
}

namespace Inferences {

// Binary resolution: from L | C and M | D, where L and M are selected and L
// and the complement of M have a most general unifier theta, derive
// C theta | D theta. The partners M | D are found in the generating literal
// index, which holds the selected literals of the active clauses, the
// premise itself included once it is active; the two premises keep their
// variables apart (query and result side of the unifier). No ordering test.
//
// Each resolvent has the larger input type of its premises, the age of the
// older one plus 1, no propositional part, and is counted in "Binary
// resolution". Pairs of clauses coloured left and right are skipped
// ("Inferences skipped due to colors"). Once the age limit is passed, a
// resolvent whose literals already weigh more than the weight limit is
// abandoned as early as that shows ("Discarded non-redundant clauses").
class BinaryResolution : public GeneratingInferenceEngine {
public:
  BinaryResolution() : _index(nullptr) {}

  // Requests the generating literal index.
  void attach(Saturation::SaturationAlgorithm* salg) override;
  // Releases it.
  void detach() override;

  // The resolvents of the premise's selected literals in clause order, for
  // each in the order the index yields the partners; built as the caller
  // draws them, with the time charged to "resolution".
  Kernel::ClauseIterator generate(Kernel::Clause* premise) override;

  // A selected literal of the premise with one of its partners.
  typedef std::pair<Kernel::Literal*, Indexing::SLQueryResult> Partner;

  struct UnificationsFn {
    Indexing::GeneratingLiteralIndex* index;
    Lib::VirtualIterator<Partner> operator()(Kernel::Literal* lit) const;
  };

  // The resolvent of one pair, or null when it is skipped or discarded.
  struct ResultFn {
    Kernel::Clause* premise;
    Saturation::Limits* limits;
    Kernel::Clause* operator()(const Partner& partner) const;
  };

private:
  Indexing::GeneratingLiteralIndex* _index;
};

} // namespace Inferences

#endif
