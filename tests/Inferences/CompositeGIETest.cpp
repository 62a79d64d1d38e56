/*
 * Checks how a composite generating engine strings its members' conclusions into one iterator, and
 * how it passes on attaching, detaching and release. Fake members hand out preset clauses and
 * write each call with their own name into a log kept by the fixture. The tests draw clauses step
 * by step and compare the log in between, so they pin down when a member is asked as well as in
 * which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inferences/CompositeGIE.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/PointerIterator.hpp"

using namespace InferenceTestSupport;
using Inferences::CompositeGIE;
using Inferences::GeneratingInferenceEngine;

namespace {

// A member that yields fixed clauses and logs the calls made on it.
class LoggingGenerator : public LoggingEngine<GeneratingInferenceEngine> {
public:
  LoggingGenerator(const std::string& name, std::vector<std::string>* log, std::vector<Clause*> conclusions)
      : LoggingEngine(name, log), _conclusions(std::move(conclusions)) {}

  ClauseIterator generate(Clause*) override {
    note("generate");
    // The iterator points straight into _conclusions, so it is usable only while this member lives
    // and the vector stays unchanged.
    return Lib::makeVirtual(
        Lib::PointerIterator<Clause*>(_conclusions.data(), _conclusions.data() + _conclusions.size()));
  }

private:
  std::vector<Clause*> _conclusions;
};

class CompositeGIETest : public EngineTest {
protected:
  CompositeGIE::EngineHandle member(const std::string& name, std::vector<Clause*> conclusions) {
    return CompositeGIE::EngineHandle(new LoggingGenerator(name, &log, std::move(conclusions)));
  }

  // Members keep a pointer to this vector and write to it even while being destroyed. It outlives
  // them because the composites are locals of the test bodies.
  std::vector<std::string> log;
};

TEST_F(CompositeGIETest, MembersRunNewestFirstAndLazily) {
  Clause* premise = clause({lit(true, "p")}, 1);
  Clause* c1 = clause({lit(true, "q")}, 0);
  Clause* c2 = clause({lit(true, "r")}, 0);
  Clause* c3 = clause({lit(false, "r")}, 0);
  {
    CompositeGIE composite;
    composite.addFront(member("last", {c3}));
    composite.addFront(member("empty", {}));
    composite.addFront(member("first", {c1, c2}));

    ClauseIterator it = composite.generate(premise);
    // Building the iterator already asks the head member, before any clause is drawn.
    EXPECT_EQ((std::vector<std::string>{"generate first"}), log);
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(c1, it.next());
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(c2, it.next());
    // "first" is used up here, yet nobody else has been asked. The next hasNext() passes over
    // "empty" and stops at "last".
    EXPECT_EQ(1u, log.size());
    ASSERT_TRUE(it.hasNext());
    EXPECT_EQ(c3, it.next());
    EXPECT_FALSE(it.hasNext());
    EXPECT_EQ((std::vector<std::string>{"generate first", "generate empty", "generate last"}), log);
  }
  // The composite releases its members head first.
  EXPECT_EQ("delete first", log[3]);
  // Entries 0 to 2 are the generate calls, so the releases start at index 3.
  EXPECT_EQ("delete empty", log[4]);
  EXPECT_EQ("delete last", log[5]);
}

TEST_F(CompositeGIETest, AttachAndDetachReachEveryMemberHeadFirst) {
  AlgorithmDouble algorithm;
  CompositeGIE composite;
  composite.addFront(member("b", {}));
  composite.addFront(member("a", {}));
  composite.attach(&algorithm);
  EXPECT_EQ(&algorithm, composite.salg());
  composite.detach();
  EXPECT_EQ(nullptr, composite.salg());
  EXPECT_EQ((std::vector<std::string>{"attach a", "attach b", "detach a", "detach b"}), log);
}

TEST_F(CompositeGIETest, WithoutMembersNothingIsGenerated) {
  CompositeGIE composite;
  EXPECT_FALSE(composite.generate(clause({lit(true, "p")}, 1)).hasNext());
}

} // namespace
