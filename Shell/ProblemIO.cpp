#include "Shell/ProblemIO.hpp"

namespace Shell {

bool ProblemIO::szsOutput = false;

} // namespace Shell
