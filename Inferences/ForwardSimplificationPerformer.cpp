/*
 * Turns two premises, one or none into the iterator that the virtual perform takes, so that
 * engines can report a step without building iterators themselves.
 */
#include "Inferences/ForwardSimplificationPerformer.hpp"

#include "Lib/CatIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::ClauseIterator;

// Default for performers that accept every premise; an override can refuse one, and the engine
// then skips that step.
bool ForwardSimplificationPerformer::willPerform(Clause*) { return true; }

void ForwardSimplificationPerformer::performWithPremises(Clause* premise, Clause* replacement,
                                                         Clause* secondPremise) {
  ClauseIterator premises;
  if (secondPremise) {
    premises = Lib::makeVirtual(Lib::CatIterator<Lib::SingletonIterator<Clause*>, Lib::SingletonIterator<Clause*>>(
        Lib::SingletonIterator<Clause*>(premise), Lib::SingletonIterator<Clause*>(secondPremise)));
  } else if (premise) {
    premises = Lib::makeVirtual(Lib::SingletonIterator<Clause*>(premise));
  } else {
    premises = ClauseIterator::getEmpty();
  }
  perform(premises, replacement);
}

} // namespace Inferences
