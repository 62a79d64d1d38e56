#ifndef SATURATION_SWB_SPLITTER_HPP
#define SATURATION_SWB_SPLITTER_HPP

#include "Saturation/Splitter.hpp"

namespace Kernel {
class Literal;
}

namespace Saturation {

// Splitting without backtracking: a clause whose literals fall into groups
// sharing no variable (its components) is handed, component by component,
// to buildComponents, which names the components and adds the clauses that
// replace it. Pinned literals (coloured, claims, and with
// show_symbol_elimination non-skip symbols) all go into one component,
// which is passed first.
//
// Components come in the order of the union-find root stack from the top:
// the component whose smallest literal index is largest first; the
// literals of each in member order. With splitPositiveComponents a
// grouping pass first joins every component without an allowed literal,
// and the first one with one, to the component visited first.
//
// The scratch storage (variable map, literal buffer, component array) is
// static and reused: doSplitting is not re-entrant, and the component
// array handed to buildComponents is valid only until the next call.
class SWBSplitter : public Splitter {
public:
  // One component: its literals in the shared buffer.
  struct CompRec {
    Kernel::Literal** literals;
    unsigned length;
  };

  bool doSplitting(Kernel::Clause* cl) override;

  // Whether a literal stays out of components of its own.
  static bool isPinned(Kernel::Literal* l);
  static bool isSplittableLiteral(Kernel::Literal* l) { return !isPinned(l); }

protected:
  virtual void buildComponents(Kernel::Clause* cl, CompRec* components, unsigned count, bool firstIsPinned) = 0;
  // Whether cl, which is not split, merges into an indexed variant (which
  // makes the caller drop it); here: false.
  virtual bool mergeIntoVariant(Kernel::Clause* cl);
  // A positive literal; a negative one only without split_positive.
  virtual bool componentAllowed(Kernel::Literal* l);
  virtual bool splitPositiveComponents();
};

} // namespace Saturation

#endif
