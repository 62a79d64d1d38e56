/*
 * Stores and clears the algorithm pointer and passes index requests and releases on to that
 * algorithm's index manager, so both work only while the engine is attached.
 */
#include "Inferences/InferenceEngine.hpp"

#include "Indexing/IndexManager.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

namespace Inferences {

void InferenceEngine::attach(Saturation::SaturationAlgorithm* salg) { _salg = salg; }

void InferenceEngine::detach() { _salg = nullptr; }

Indexing::Index* InferenceEngine::requestFromManager(Indexing::IndexType t) {
  return _salg->getIndexManager()->request(t);
}

void InferenceEngine::releaseToManager(Indexing::IndexType t) { _salg->getIndexManager()->release(t); }

} // namespace Inferences
