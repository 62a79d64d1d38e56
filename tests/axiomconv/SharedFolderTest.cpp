#include <gtest/gtest.h>

#include "axiomconv/SharedFolderChecks.hpp"

namespace {

// Run b has a's names with other formulas, so a theorem's copies made from
// b's file of the theorem would show.
const tool_test::SharedFolderCase kCase{
    "axiomconv",
    [](const std::string& input) {
      return tool_test::program_command(AXIOMCONV_PROGRAM, TOOL_EMULATOR, {"-u", input});
    },
    "fof(ax1,axiom,![X]:p(X)).\n",
    "fof(th1,axiom,![X]:q(X)).\n",
    "axioms/ax1.txt",
    "fof(ax1,axiom,![X]:q(X)).\nfof(th1,axiom,![X]:p(X)).\n",
};

}  // namespace

TEST(AxiomConvSharedFolderTest, SecondRunIsRefused) {
  tool_test::expect_second_run_refused(kCase);
}

TEST(AxiomConvSharedFolderTest, KilledRunHoldsNothing) {
  tool_test::expect_killed_run_holds_nothing(kCase);
}
