#include "Inferences/InferenceEngine.hpp"

namespace Inferences {

void InferenceEngine::attach(Saturation::SaturationAlgorithm* salg) { _salg = salg; }

void InferenceEngine::detach() { _salg = nullptr; }

} // namespace Inferences
