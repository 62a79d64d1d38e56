/*
 * Checks the exact text each exception type writes through report: a prefix of its own where it
 * has one, the message, and a newline. The text is the same whether the exception is used
 * directly, caught through the base class or copied.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "Lib/Exception.hpp"

using namespace Lib;

namespace {

// Takes the base reference, so the prefix in the result shows that the derived type's report was
// called.
std::string reportOf(const Exception& e) {
  std::ostringstream out;
  e.report(out);
  return out.str();
}

} // namespace

TEST(ExceptionTest, ReportTexts) {
  EXPECT_EQ(reportOf(Exception("plain")), "plain\n");
  EXPECT_EQ(reportOf(Exception("count", 7)), "count: 7\n");
  EXPECT_EQ(reportOf(Exception("negative", -12)), "negative: -12\n");
  EXPECT_EQ(reportOf(UserErrorException("Unsupported mode")), "User error: Unsupported mode\n");
  EXPECT_EQ(reportOf(InvalidOperationException(std::string("next() called on EmptyIterator object"))),
            "Invalid operation: next() called on EmptyIterator object\n");
  EXPECT_EQ(reportOf(NotImplementedException("Indexing/TermIndexingStructure", 22)),
            "Not implemented at Indexing/TermIndexingStructure:22\n");
  EXPECT_EQ(reportOf(MemoryLimitExceededException("bad_alloc received")), "bad_alloc received\n");
  EXPECT_EQ(reportOf(TimeLimitExceededException("The time limit exceeded")), "The time limit exceeded\n");
  // With no message, the newline is all that is written.
  EXPECT_EQ(reportOf(ValueNotFoundException()), "\n");
}

TEST(ExceptionTest, SystemFailComposesErrnoText) {
  SystemFailException e("Cannot create semaphore.", ENOSPC);
  // The first check takes the system's own wording from strerror; the second spells out the whole
  // line, with ENOSPC as 28 as on Linux.
  EXPECT_EQ(reportOf(e), std::string("System fail: Cannot create semaphore. error 28: ") + std::strerror(28) + "\n");
  EXPECT_EQ(reportOf(e), "System fail: Cannot create semaphore. error 28: No space left on device\n");
}

TEST(ExceptionTest, CaughtThroughBaseReportsOwnPrefix) {
  try {
    throw UserErrorException("t is not a valid option");
  } catch (const Exception& e) {
    // The static type here is Exception, yet the prefix of the thrown type must appear.
    EXPECT_EQ(reportOf(e), "User error: t is not a valid option\n");
  }
  // A copy is an independent object with the same message.
  UserErrorException original("copied");
  UserErrorException copy(original);
  EXPECT_EQ(reportOf(copy), "User error: copied\n");
}
