/*
 * Works in two passes: the first counts the literals that qualify, the second copies the others
 * into a shorter clause and gathers the qualifying ones in a disjunction. The map from predicates
 * to variables outlives each call, so clauses simplified at different times share their BDD
 * variables.
 */
#include "Inferences/PropositionalToBDDISE.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/List.hpp"
#include "Shell/Options.hpp"

namespace Inferences {

using Kernel::BDDManager;
using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::Literal;

bool PropositionalToBDDISE::canBddize(Literal* l) {
  return l->arity() == 0 && l->color() == Kernel::COLOR_TRANSPARENT &&
         (!Lib::globalContext.options->showSymbolElimination() || l->skip()) &&
         !Lib::globalContext.signature->getPredicate(l->functor())->claim();
}

// The key is the predicate without the polarity, so p and ~p get one variable and their
// disjunction is the constant true.
int PropositionalToBDDISE::bddVariableFor(Literal* l) {
  int variable;
  if (!_variables.find(l->functor(), variable)) {
    variable = static_cast<int>(BDDManager::instance()->newVariable(l->functor()));
    _variables.insert(l->functor(), variable);
  }
  return variable;
}

Clause* PropositionalToBDDISE::simplify(Clause* cl) {
  unsigned n = cl->length();
  unsigned moved = 0;
  for (unsigned i = 0; i < n; i++) {
    if (canBddize((*cl)[i])) {
      moved++;
    }
  }
  if (moved == 0) {
    return cl;
  }

  BDDManager* bdd = BDDManager::instance();
  Kernel::Inference* inference = new Kernel::Inference1(Kernel::Inference::BDDZATION, cl);
  Clause* result = new (n - moved) Clause(n - moved, cl->inputType(), inference);
  result->setAge(cl->age());
  // False is the neutral start of a disjunction: p | q(x) | ~r leaves q(x) in a clause of length 1
  // and builds p or not r here.
  BDDNode* prop = bdd->falseNode();
  Lib::List<unsigned>* variables = nullptr;
  unsigned next = 0;
  for (unsigned i = 0; i < n; i++) {
    Literal* l = (*cl)[i];
    if (!canBddize(l)) {
      (*result)[next++] = l;
      continue;
    }
    int v = bddVariableFor(l);
    Lib::List<unsigned>::push(static_cast<unsigned>(v), variables);
    prop = bdd->disjunction(prop, bdd->atomic(v, l->polarity()));
  }
  result->initProp(prop);
  // This comes before anything is recorded, so the variable list has not gone to the store and is
  // freed here.
  if (bdd->isTrue(prop)) {
    Lib::List<unsigned>::destroy(variables);
    result->destroyIfUnused();
    return nullptr;
  }
  Kernel::InferenceStore::instance()->recordInference(result);
  Kernel::InferenceStore::instance()->recordBddizeVariables(result, variables);
  return result;
}

} // namespace Inferences
