#ifndef SATURATION_SATURATION_ALGORITHM_HPP
#define SATURATION_SATURATION_ALGORITHM_HPP

namespace Saturation {

class PassiveClauseContainer;

// The saturation loop. `currentInstance` points to the algorithm that exists
// at the moment (null before the first one is built and after it is
// destroyed); while it exists its passive container is the registered one
// whose queues the clause record keeps in order.
class SaturationAlgorithm {
public:
  // Becomes the current instance and registers the passive container.
  explicit SaturationAlgorithm(PassiveClauseContainer* passive);
  SaturationAlgorithm(const SaturationAlgorithm&) = delete;
  SaturationAlgorithm& operator=(const SaturationAlgorithm&) = delete;
  // Resets the current instance and clears the registration.
  virtual ~SaturationAlgorithm();

  PassiveClauseContainer* passive() const { return _passive; }

  static SaturationAlgorithm* currentInstance;

private:
  PassiveClauseContainer* _passive;
};

} // namespace Saturation

#endif
