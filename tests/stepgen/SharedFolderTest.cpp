#include <gtest/gtest.h>

#include "axiomconv/SharedFolderChecks.hpp"

namespace {

// Run b's axioms are run a's goals, under the names of a's axioms and
// steps: a problem copied from the other run's context file would hold its
// goal among its axioms.
const tool_test::SharedFolderCase kCase{
    "stepgen",
    [](const std::string& input) {
      return tool_test::program_command(STEPGEN_PROGRAM, TOOL_EMULATOR, {"-a", "-n", input});
    },
    "fof(ax1,axiom,p(a)).\n",
    "fof(ax2,axiom,p(b)).\nfof(t1,theorem,q(a)).\nfof(t2,theorem,q(b)).\n",
    "tptp_axioms/ax1.txt",
    "fof(ax1,axiom,q(a)).\nfof(ax2,axiom,q(b)).\nfof(t1,theorem,p(a)).\nfof(t2,theorem,p(b)).\n",
};

}  // namespace

TEST(StepGenSharedFolderTest, SecondRunIsRefused) {
  tool_test::expect_second_run_refused(kCase);
}

TEST(StepGenSharedFolderTest, KilledRunHoldsNothing) {
  tool_test::expect_killed_run_holds_nothing(kCase);
}
