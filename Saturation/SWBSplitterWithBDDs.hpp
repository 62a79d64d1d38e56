#ifndef SATURATION_SWB_SPLITTER_WITH_BDDS_HPP
#define SATURATION_SWB_SPLITTER_WITH_BDDS_HPP

#include "Lib/DHMap.hpp"
#include "Saturation/SWBSplitter.hpp"

namespace Kernel {
class BDDNode;
}

namespace Saturation {

// Splitting without backtracking that names components by BDD variables.
// A component exists once, up to variable renaming, as a clause in the
// algorithm's variant index; once named it carries the literal of its name
// in its propositional part. The split clause cl | P becomes its reserved
// component with the part P | l1 | ... | lm, the li the split-side literals
// of the other components' names; each other component holds the opposite
// literal of its name. Every split carried out is recorded for proofs.
//
// A name is a signed BDD variable number: the component receives the
// variable positive exactly when the name is negative, the split side the
// opposite. Ground unit components share one variable with their
// complement (the second one gets the negated name).
class SWBSplitterWithBDDs : public SWBSplitter {
public:
  // The BDD literal of variable |name|, positive for a positive name.
  static Kernel::BDDNode* nameBddLiteral(int name);

  // The indexed component clause of literals[0 .. count): the known
  // variant with its name (0 when unnamed), or a new clause of part true,
  // indexed now (isNew set).
  Kernel::Clause* getComponent(Kernel::Clause* cl, Kernel::Literal** literals, unsigned count, int& name,
                               bool& isNew);
  // Names a component clause and puts its name literal into its part; 0
  // when it was named already.
  int nameComponent(Kernel::Clause* component);

protected:
  void buildComponents(Kernel::Clause* cl, CompRec* components, unsigned count, bool firstIsPinned) override;
  bool mergeIntoVariant(Kernel::Clause* cl) override;

private:
  Lib::DHMap<Kernel::Clause*, int> _componentNames;
  Lib::DHMap<Kernel::Literal*, int> _groundLiteralNames;
};

} // namespace Saturation

#endif
