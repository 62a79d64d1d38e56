#ifndef TESTS_SHELL_PREPROCESSING_TEST_SUPPORT_HPP
#define TESTS_SHELL_PREPROCESSING_TEST_SUPPORT_HPP

// Builders and readers for tests of the preprocessing steps: formula units,
// unit lists, and a look at a unit's inference.

#include <initializer_list>
#include <vector>

#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"

namespace PreprocessingTestSupport {

using Kernel::Formula;
using Kernel::FormulaUnit;
using Kernel::Inference;
using Kernel::Unit;
typedef Lib::List<Unit*> UnitList;

inline FormulaUnit* formulaUnit(Formula* f, Unit::InputType type = Unit::AXIOM) {
  return new FormulaUnit(f, new Inference(Inference::INPUT), type);
}

inline UnitList* units(std::initializer_list<Unit*> us) {
  UnitList* result = nullptr;
  for (auto it = us.end(); it != us.begin();) {
    UnitList::push(*--it, result);
  }
  return result;
}

inline std::vector<Unit*> premises(const Unit* u) {
  std::vector<Unit*> result;
  Inference::Cursor c = u->inference()->premiseCursor();
  while (u->inference()->hasNextPremise(c)) {
    result.push_back(u->inference()->nextPremise(c));
  }
  return result;
}

// u was made by `rule` from the single premise `premise`, with its type.
inline bool derivedBy(const Unit* u, Inference::Rule rule, Unit* premise) {
  std::vector<Unit*> ps = premises(u);
  return u->inference()->rule() == rule && ps.size() == 1 && ps[0] == premise &&
         u->inputType() == premise->inputType();
}

} // namespace PreprocessingTestSupport

#endif
