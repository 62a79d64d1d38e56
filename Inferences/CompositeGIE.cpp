/*
 * Chains the conclusion iterators of several generating engines into one lazy iterator, with
 * attach and detach passed on to the members.
 */
#include "Inferences/CompositeGIE.hpp"

#include "Lib/CatIterator.hpp"
#include "Lib/FlatteningIterator.hpp"
#include "Lib/MappingIterator.hpp"
#include "Lib/ProxyIterator.hpp"

namespace Inferences {

using Kernel::Clause;
using Kernel::ClauseIterator;

namespace {

typedef EngineMembers<GeneratingInferenceEngine>::List MemberList;

// A member engine's conclusions for the premise.
struct GeneratingFunctor {
  // Held as a plain pointer and read when a later member is reached, so the premise must stay
  // alive until the iterator is used up.
  Clause* premise;
  ClauseIterator operator()(const CompositeGIE::EngineHandle& engine) const {
    return engine->generate(premise);
  }
};

} // namespace

void CompositeGIE::attach(Saturation::SaturationAlgorithm* salg) {
  GeneratingInferenceEngine::attach(salg);
  _members.attachAll(salg);
}

void CompositeGIE::detach() {
  _members.detachAll();
  GeneratingInferenceEngine::detach();
}

ClauseIterator CompositeGIE::generate(Clause* premise) {
  MemberList* members = _members.list();
  if (!members) {
    return ClauseIterator::getEmpty();
  }
  ClauseIterator first = members->head()->generate(premise);
  if (!members->tail()) {
    return first;
  }
  // With members A, B and C, first holds A's conclusions, and the flattening iterator calls
  // generate on B and then C as it advances.
  typedef Lib::MappingIterator<MemberList::Iterator, GeneratingFunctor> LaterMembers;
  typedef Lib::FlatteningIterator<LaterMembers> LaterConclusions;
  return Lib::makeVirtual(Lib::CatIterator<ClauseIterator, LaterConclusions>(
      first, LaterConclusions(LaterMembers(MemberList::Iterator(members->tail()), GeneratingFunctor{premise}))));
}

} // namespace Inferences
