#ifndef TESTS_KERNEL_UNIT_TEST_DOUBLES_HPP
#define TESTS_KERNEL_UNIT_TEST_DOUBLES_HPP

#include <string>
#include <vector>

#include "Kernel/Inference.hpp"
#include "Kernel/Unit.hpp"

namespace UnitTestDoubles {

// A unit that logs the reference-count calls made on it ("+" and "-" with
// its number) into a shared log, so that tests see their order.
class LoggingUnit : public Kernel::Unit {
public:
  LoggingUnit(std::vector<std::string>* log, Kernel::Inference* inference,
              Kind kind = FORMULA, InputType inputType = AXIOM)
      : Unit(kind, inference, inputType), _log(log) {}
  ~LoggingUnit() override { delete _inference; }

  void destroy() override { delete this; }
  std::string toString() const override { return "unit " + std::to_string(number()); }
  void incRefCnt() override { _log->push_back("+" + std::to_string(number())); }
  void decRefCnt() override { _log->push_back("-" + std::to_string(number())); }

private:
  std::vector<std::string>* _log;
};

} // namespace UnitTestDoubles

#endif
