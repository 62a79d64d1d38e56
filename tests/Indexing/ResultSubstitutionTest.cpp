#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Indexing/QueryResults.hpp"
#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"

using namespace TermTestSupport;
using Indexing::ResultSubstitution;
using Indexing::ResultSubstitutionSP;

namespace {

// Only the base behaviour.
struct BareSubstitution : ResultSubstitution {};

// Counts its own destruction.
struct CountedSubstitution : ResultSubstitution {
  explicit CountedSubstitution(int& deleted) : deleted(&deleted) {}
  ~CountedSubstitution() override { ++*deleted; }
  int* deleted;
};

template <class Call>
int notImplementedLine(Call call) {
  try {
    call();
  } catch (const Lib::NotImplementedException& e) {
    EXPECT_STREQ("Indexing/ResultSubstitution", e.file());
    return e.line();
  }
  return 0;
}

} // namespace

TEST(ResultSubstitutionTest, BaseRaisesWhereItHasNoAnswer) {
  BareSubstitution s;
  TermList t = app("a");
  Literal* l = lit(true, "rsp", {t});
  EXPECT_EQ(35, notImplementedLine([&] { s.applyToQuery(t); }));
  EXPECT_EQ(36, notImplementedLine([&] { s.applyToQuery(l); }));
  EXPECT_EQ(37, notImplementedLine([&] { s.applyToResult(t); }));
  EXPECT_EQ(38, notImplementedLine([&] { s.applyToResult(l); }));
  // The bound forms go to the plain ones.
  EXPECT_EQ(37, notImplementedLine([&] { s.applyToBoundResult(t); }));
  EXPECT_EQ(38, notImplementedLine([&] { s.applyToBoundResult(l); }));
  EXPECT_EQ(35, notImplementedLine([&] { s.applyToBoundQuery(t); }));
  EXPECT_FALSE(s.isIdentityOnQueryWhenResultBound());
  EXPECT_FALSE(s.isIdentityOnResultWhenQueryBound());
  EXPECT_EQ(nullptr, s.getRobSubstitution());
}

TEST(ResultSubstitutionTest, IdentityGivesBackItsArgument) {
  ResultSubstitutionSP id = ResultSubstitution::makeIdentity();
  TermList t = app("rsf", {var(3)});
  Literal* l = lit(false, "rsp", {var(1)});
  EXPECT_EQ(t, id->applyToQuery(t));
  EXPECT_EQ(t, id->applyToResult(t));
  EXPECT_EQ(t, id->applyToBoundResult(t));
  EXPECT_EQ(t, id->applyToBoundQuery(t));
  EXPECT_EQ(l, id->applyToQuery(l));
  EXPECT_EQ(l, id->applyToResult(l));
  EXPECT_EQ(l, id->applyToBoundResult(l));
  EXPECT_TRUE(id->isIdentityOnQueryWhenResultBound());
  EXPECT_FALSE(id->isIdentityOnResultWhenQueryBound());
  EXPECT_EQ(nullptr, id->getRobSubstitution());
}

TEST(ResultSubstitutionTest, ProxyReadsItsBanks) {
  Kernel::RobSubstitution rob;
  TermList x = var(0);
  TermList query = app("rsf", {x, app("a")});
  TermList entry = app("rsf", {app("b"), x});
  ASSERT_TRUE(rob.unify(query, 0, entry, 1));
  ResultSubstitutionSP s = ResultSubstitution::wrapRobSubstitution(&rob, 0, 1);
  TermList instance = app("rsf", {app("b"), app("a")});
  EXPECT_EQ(instance, s->applyToQuery(query));
  EXPECT_EQ(instance, s->applyToResult(entry));
  EXPECT_EQ(app("b"), s->applyToQuery(x));
  EXPECT_EQ(app("a"), s->applyToResult(x));
  EXPECT_EQ(s->applyToResult(x), s->applyToBoundResult(x));
  EXPECT_EQ(s->applyToQuery(x), s->applyToBoundQuery(x));
  Literal* l = lit(true, "rsp", {x});
  EXPECT_EQ(lit(true, "rsp", {app("a")}), s->applyToResult(l));
  EXPECT_EQ(s->applyToResult(l), s->applyToBoundResult(l));
  EXPECT_EQ(lit(true, "rsp", {app("b")}), s->applyToQuery(l));
  EXPECT_FALSE(s->isIdentityOnQueryWhenResultBound());
  EXPECT_FALSE(s->isIdentityOnResultWhenQueryBound());
  EXPECT_EQ(&rob, s->getRobSubstitution());
  // Swapped banks read the other side.
  EXPECT_EQ(app("a"), ResultSubstitution::wrapRobSubstitution(&rob, 1, 0)->applyToQuery(x));
}

TEST(ResultSubstitutionTest, RecordsShareTheirSubstitution) {
  int deleted = 0;
  {
    Indexing::SLQueryResult first(nullptr, nullptr, ResultSubstitutionSP(new CountedSubstitution(deleted)));
    {
      Indexing::SLQueryResult copy = first;
      Indexing::TermQueryResult other(TermList(0, false), nullptr, nullptr, copy.substitution);
      EXPECT_EQ(first.substitution.ptr(), other.substitution.ptr());
    }
    EXPECT_EQ(0, deleted);
  }
  EXPECT_EQ(1, deleted);
  Indexing::SLQueryResult none;
  Indexing::SLQueryResult noneCopy = none;
  EXPECT_TRUE(noneCopy.substitution.isEmpty());
  Indexing::ClauseSResQueryResult subsumes(nullptr);
  Indexing::ClauseSResQueryResult resolves(nullptr, 2);
  EXPECT_FALSE(subsumes.resolved);
  EXPECT_TRUE(resolves.resolved);
  EXPECT_EQ(2u, resolves.resolvedQueryLiteral);
}
