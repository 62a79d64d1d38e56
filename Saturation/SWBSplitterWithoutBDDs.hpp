#ifndef SATURATION_SWB_SPLITTER_WITHOUT_BDDS_HPP
#define SATURATION_SWB_SPLITTER_WITHOUT_BDDS_HPP

#include <utility>

#include "Lib/DHMap.hpp"
#include "Saturation/SWBSplitter.hpp"

namespace Saturation {

// Splitting without backtracking that names components by new 0-ary
// predicates. Component Ki becomes the clause Ki | s_i (s_i its name, new
// each time, except for ground unit components, which are remembered with
// their name and reused: the complement of a remembered ground unit gets
// the opposite literal of the same name); the split clause becomes its
// first component plus ~s_i for the others.
//
// A name is a signed predicate number; the component receives its name
// literal positive exactly when the name is positive, the split clause the
// opposite one. 0-ary literals never make a component of their own, and the
// grouping pass always runs.
class SWBSplitterWithoutBDDs : public SWBSplitter {
public:
  typedef std::pair<int, Kernel::Clause*> NamedComponent;

  // A new 0-ary split-name predicate, counted in "Introduced splitting
  // names"; its number.
  static int newSplitName();
  // The literal of predicate |name|: positive when `forComponent` equals
  // the test that the name is positive.
  static Kernel::Literal* nameLiteral(int name, bool forComponent);

  // Not while colours are in use either: a component's name is a symbol
  // that neither part has. Left transparent, an interpolant could name it;
  // given the side of the clause split, the component could no longer meet
  // the other side's clauses once the clause's coloured literals are
  // resolved away (its name literal is not selected), which loses the local
  // refutations an interpolant is read from.
  bool canSplit(Kernel::Clause* cl) override;

protected:
  void buildComponents(Kernel::Clause* cl, CompRec* components, unsigned count, bool firstIsPinned) override;
  bool componentAllowed(Kernel::Literal* l) override;
  bool splitPositiveComponents() override { return true; }

  NamedComponent getComponent(Kernel::Clause* cl, Kernel::Literal** literals, unsigned count);
  // Makes the component clause with its name literal (name 0: a new name)
  // and adds it to the algorithm.
  NamedComponent makeComponent(Kernel::Clause* cl, Kernel::Literal** literals, unsigned count, int name);

private:
  // The ground unit components by their literal; holds a reference on each,
  // never released.
  Lib::DHMap<Kernel::Literal*, NamedComponent> _groundComponents;
};

} // namespace Saturation

#endif
