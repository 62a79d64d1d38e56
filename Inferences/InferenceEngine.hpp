#ifndef INFERENCES_INFERENCE_ENGINE_HPP
#define INFERENCES_INFERENCE_ENGINE_HPP

#include "Indexing/IndexType.hpp"
#include "Inferences/BwSimplificationRecord.hpp"
#include "Kernel/ClauseIterator.hpp"

namespace Kernel {
class Clause;
}
namespace Indexing {
class Index;
}
namespace Saturation {
class SaturationAlgorithm;
}

namespace Inferences {

class ForwardSimplificationPerformer;

// An object that computes the inferences of one rule (or a chain of them)
// for the saturation algorithm.
//
// Lifecycle: an engine is made detached (salg null, no index), attached
// once to the algorithm that installs it, used, detached by the algorithm's
// destructor and then destroyed when its last Lib::SmartPtr goes. Engines
// that work on an index request it from the algorithm's index manager in
// attach and release it in detach, so that engines needing the same index
// type share one index. An attach that an exception cut short leaves the
// engine holding the indexes it got so far, and detach gives back exactly
// those: an index field is non-null just while its kind is requested.
// Engines are made with plain new and own nothing.
class InferenceEngine {
public:
  InferenceEngine() : _salg(nullptr) {}
  InferenceEngine(const InferenceEngine&) = delete;
  InferenceEngine& operator=(const InferenceEngine&) = delete;
  virtual ~InferenceEngine() {}

  // Stores the algorithm; engines with an index then request it.
  virtual void attach(Saturation::SaturationAlgorithm* salg);
  // Engines with an index clear their index field and release the index
  // first; the base only forgets the algorithm.
  virtual void detach();

  Saturation::SaturationAlgorithm* salg() const { return _salg; }

protected:
  // Requests kind t for `held`, which stays null when the request throws.
  template <class IndexClass>
  void requestIndex(IndexClass*& held, Indexing::IndexType t) {
    held = static_cast<IndexClass*>(requestFromManager(t));
  }
  // Clears `held` and gives kind t back, when `held` holds it.
  template <class IndexClass>
  void releaseIndex(IndexClass*& held, Indexing::IndexType t) {
    if (held) {
      held = nullptr;
      releaseToManager(t);
    }
  }

  Saturation::SaturationAlgorithm* _salg;

private:
  Indexing::Index* requestFromManager(Indexing::IndexType t);
  void releaseToManager(Indexing::IndexType t);
};

// Derives new clauses from a premise: generate returns the conclusions of
// every inference of the engine in which the premise takes part, computed
// lazily as the caller draws them. The premise must stay alive and keep its
// literal selection while the iterator is in use.
class GeneratingInferenceEngine : public InferenceEngine {
public:
  virtual Kernel::ClauseIterator generate(Kernel::Clause* premise) = 0;
};

// Simplifies a clause on its own: simplify returns cl when nothing applies,
// a new clause that replaces cl, or null when cl is to be deleted.
class ImmediateSimplificationEngine : public InferenceEngine {
public:
  virtual Kernel::Clause* simplify(Kernel::Clause* cl) = 0;
};

// Simplifies a new clause by kept ones: perform offers each simplification
// to the performer and stops as soon as the performer no longer keeps cl.
class ForwardSimplificationEngine : public InferenceEngine {
public:
  virtual void perform(Kernel::Clause* cl, ForwardSimplificationPerformer* performer) = 0;
};

// Simplifies kept clauses by a new one: perform sets simplifications to an
// iterator over one record per kept clause that the premise simplifies.
class BackwardSimplificationEngine : public InferenceEngine {
public:
  virtual void perform(Kernel::Clause* premise, BwSimplificationRecordIterator& simplifications) = 0;
};

} // namespace Inferences

#endif
