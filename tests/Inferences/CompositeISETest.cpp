/*
 * Checks that a composite simplifier offers a clause to its members from the head on and stops at
 * the first one that returns something else, be it another clause or null. Fake members each carry
 * one replacement rule and log their calls. The returned clause shows whose answer won, and the
 * log shows which members were consulted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inferences/CompositeISE.hpp"
#include "Inferences/InferenceTestSupport.hpp"

using namespace InferenceTestSupport;
using Inferences::CompositeISE;
using Inferences::ImmediateSimplificationEngine;

namespace {

// A member that maps one clause to a fixed result (anything else to
// itself) and logs the calls made on it.
class LoggingSimplifier : public LoggingEngine<ImmediateSimplificationEngine> {
public:
  LoggingSimplifier(const std::string& name, std::vector<std::string>* log, Clause* from, Clause* to)
      : LoggingEngine(name, log), _from(from), _to(to) {}

  Clause* simplify(Clause* cl) override {
    note("simplify");
    // With _from and _to both null the member returns whatever it is given, which makes it a pure
    // observer.
    return cl == _from ? _to : cl;
  }

private:
  Clause* _from;
  Clause* _to;
};

class CompositeISETest : public EngineTest {
protected:
  CompositeISE::EngineHandle member(const std::string& name, Clause* from, Clause* to) {
    return CompositeISE::EngineHandle(new LoggingSimplifier(name, &log, from, to));
  }

  std::vector<std::string> log;
};

TEST_F(CompositeISETest, FirstChangeEndsTheCall) {
  Clause* c = clause({lit(true, "p")}, 0);
  Clause* d = clause({lit(true, "q")}, 0);
  Clause* e = clause({lit(true, "r")}, 0);
  CompositeISE composite;
  composite.addFront(member("third", c, e));
  composite.addFront(member("second", c, d));
  composite.addFront(member("first", d, e));

  // "first" leaves c alone, "second" replaces it; "third" is not asked, and
  // d is not offered to "first" again.
  EXPECT_EQ(d, composite.simplify(c));
  EXPECT_EQ((std::vector<std::string>{"simplify first", "simplify second"}), log);
}

TEST_F(CompositeISETest, DeletionHidesTheClauseFromLaterMembers) {
  Clause* c = clause({lit(true, "p")}, 0);
  CompositeISE composite;
  // addFront puts "deleting" ahead of this member. Were "later" still offered c, it would answer
  // with the empty clause.
  composite.addFront(member("later", c, clause({}, 0)));
  composite.addFront(member("deleting", c, nullptr));
  EXPECT_EQ(nullptr, composite.simplify(c));
  // The null result alone would not prove that the call stopped, because "later" would hand a null
  // back unchanged. The log settles it.
  EXPECT_EQ((std::vector<std::string>{"simplify deleting"}), log);
}

TEST_F(CompositeISETest, UnchangedNullAndEmpty) {
  Clause* c = clause({lit(true, "p")}, 0);
  {
    CompositeISE composite;
    composite.addFront(member("b", nullptr, nullptr));
    composite.addFront(member("a", nullptr, nullptr));
    EXPECT_EQ(c, composite.simplify(c));
    // A null clause reaches no member: the log below holds just one "simplify a", "simplify b"
    // pair, which comes from the call with c.
    EXPECT_EQ(nullptr, composite.simplify(nullptr));
    AlgorithmDouble algorithm;
    composite.attach(&algorithm);
    composite.detach();
  }
  // Compared after the block so that the entries written during destruction are included.
  EXPECT_EQ((std::vector<std::string>{"simplify a", "simplify b", "attach a", "attach b", "detach a", "detach b",
                                      "delete a", "delete b"}),
            log);
  CompositeISE empty;
  EXPECT_EQ(c, empty.simplify(c));
}

} // namespace
