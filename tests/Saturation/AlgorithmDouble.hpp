#ifndef TESTS_SATURATION_ALGORITHM_DOUBLE_HPP
#define TESTS_SATURATION_ALGORITHM_DOUBLE_HPP

// The one concrete saturation algorithm of the tests that need an algorithm
// without a particular loop variant: engines attach to it, indexes follow
// the containers it names. Without containers of the test's choosing the
// generating indexes follow its active container and the simplifying ones
// an event-only container of its own; given containers are not owned.

#include "Saturation/ClauseContainer.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

namespace SaturationTestSupport {

class AlgorithmDouble : public Saturation::SaturationAlgorithm {
public:
  // The passive container (null: an age-weight one with the options'
  // ratios) and the selector are taken over.
  explicit AlgorithmDouble(Saturation::PassiveClauseContainer* passive = nullptr,
                           Kernel::LiteralSelector* selector = nullptr,
                           Saturation::ClauseContainer* generation = nullptr,
                           Saturation::ClauseContainer* simplification = nullptr)
      : SaturationAlgorithm(passive, selector), _generation(generation), _simplification(simplification) {}

  Saturation::ClauseContainer* getGenerationClauseContainer() override {
    return _generation ? _generation : getActiveClauseContainer();
  }
  Saturation::ClauseContainer* getSimplificationClauseContainer() override {
    return _simplification ? _simplification : &_ownSimplification;
  }

private:
  Saturation::ClauseContainer* _generation;
  Saturation::ClauseContainer* _simplification;
  Saturation::ClauseContainer _ownSimplification;
};

} // namespace SaturationTestSupport

#endif
