// The term indexes: which (term, literal, clause) triples each one takes
// from a clause entering or leaving the followed container, and the
// queries forwarded to a real term substitution tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "Indexing/ContainerDouble.hpp"
#include "Indexing/DemodulationSubtermIndex.hpp"
#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/SuperpositionLHSIndex.hpp"
#include "Indexing/SuperpositionSubtermIndex.hpp"
#include "Indexing/TermIndexingStructure.hpp"
#include "Indexing/TermSubstitutionTree.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/EqHelper.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using IndexTestSupport::ContainerDouble;
using Indexing::TermIndexingStructure;
using Indexing::TermQueryResult;
using Indexing::TermQueryResultIterator;
using Kernel::Clause;
using Kernel::EqHelper;

namespace {

struct Triple {
  TermList term;
  Literal* literal;
  Clause* clause;
  bool operator==(const Triple& o) const { return term == o.term && literal == o.literal && clause == o.clause; }
};

using Triples = std::vector<Triple>;

std::ostream& operator<<(std::ostream& out, const Triple& t) {
  return out << t.term.toString() << "@" << t.literal->toString();
}

// Records what the index stores and takes out, and that it was deleted.
struct Recording {
  Triples inserted;
  Triples removed;
  bool deleted = false;
};

class RecordingStructure : public TermIndexingStructure {
public:
  explicit RecordingStructure(Recording& log) : _log(log) {}
  ~RecordingStructure() override { _log.deleted = true; }

  void insert(TermList t, Literal* lit, Clause* cl) override { _log.inserted.push_back({t, lit, cl}); }
  void remove(TermList t, Literal* lit, Clause* cl) override { _log.removed.push_back({t, lit, cl}); }

private:
  Recording& _log;
};

// Each test has its own signature, so that the equality sides are ordered
// by a global ordering over the symbols it declares.
class TermIndexTest : public ClauseOwningTest {
protected:
  void SetUp() override {
    ClauseOwningTest::SetUp();
    function("f", 1);
    function("g", 1);
    function("a", 0);
    function("b", 0);
    Kernel::Ordering::createGlobal(false);
  }

  // What an index of kind Index takes from c when c enters the container
  // and what it takes out when c leaves.
  template <class Index>
  Recording follow(Clause* c) {
    Recording log;
    {
      ContainerDouble container;
      Index index(new RecordingStructure(log));
      index.attachContainer(&container);
      container.add(c);
      container.remove(c);
    }
    EXPECT_TRUE(log.deleted) << "the index did not delete its structure";
    EXPECT_EQ(log.inserted, log.removed) << "removal does not mirror insertion";
    return log;
  }

  // The positive equality lhs = rhs with lhs cached as the greater side.
  static Literal* orientedEquality(TermList lhs, TermList rhs) {
    Literal* eq = Literal::createEquality(true, lhs, rhs);
    eq->setArgumentOrder(*eq->nthArgument(0) == lhs ? Literal::ArgumentOrder::GREATER
                                                    : Literal::ArgumentOrder::LESS);
    return eq;
  }

  // The triples (t, l, c) for every t of terms.
  static Triples triplesOf(Lib::VirtualIterator<TermList> terms, Literal* l, Clause* c) {
    Triples out;
    while (terms.hasNext()) {
      out.push_back({terms.next(), l, c});
    }
    return out;
  }
};

} // namespace

TEST_F(TermIndexTest, DemodulationSubtermIndexTakesEachDistinctSubtermOncePerLiteral) {
  Literal* twice = lit(true, "p", {f(a()), f(a())});
  Literal* nested = lit(true, "p", {f(g(a())), g(a())});
  Literal* withVariable = lit(true, "p", {var(0), g(var(0))});
  Literal* pa = lit(true, "p1", {a()});
  Literal* qa = lit(true, "q1", {a()});
  Literal* onlyVariables = lit(false, "q1", {var(3)});
  Clause* c1 = clause({twice}, 0);
  Clause* c2 = clause({nested}, 0);
  Clause* c3 = clause({withVariable}, 0);
  Clause* c4 = clause({pa, qa}, 0);
  Clause* c5 = clause({onlyVariables}, 0);
  struct Case {
    const char* name;
    Clause* c;
    Triples expected;
  };
  std::vector<Case> cases = {
      {"p(f(a),f(a))", c1, {{f(a()), twice, c1}, {a(), twice, c1}}},
      // The second g(a) is not entered again.
      {"p(f(g(a)),g(a))", c2, {{f(g(a())), nested, c2}, {g(a()), nested, c2}, {a(), nested, c2}}},
      {"p(X,g(X))", c3, {{g(var(0)), withVariable, c3}}},
      {"p1(a) | q1(a)", c4, {{a(), pa, c4}, {a(), qa, c4}}},
      {"~q1(X)", c5, {}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.expected, follow<Indexing::DemodulationSubtermIndex>(k.c).inserted) << k.name;
  }
}

TEST_F(TermIndexTest, SuperpositionIndexesTakeOnlySelectedLiterals) {
  Literal* eq = orientedEquality(f(a()), b());
  Literal* atom = lit(true, "p", {g(a())});
  for (unsigned selected : {0u, 1u, 2u}) {
    Clause* c = clause({eq, atom}, selected);
    Triples subterms;
    Triples sides;
    for (unsigned i = 0; i < selected; i++) {
      Literal* l = (*c)[i];
      for (const Triple& t : triplesOf(EqHelper::rewritableSubterms(l), l, c)) {
        subterms.push_back(t);
      }
      for (const Triple& t : triplesOf(EqHelper::superpositionLhsSides(l), l, c)) {
        sides.push_back(t);
      }
    }
    EXPECT_EQ(subterms, follow<Indexing::SuperpositionSubtermIndex>(c).inserted) << selected << " selected";
    EXPECT_EQ(sides, follow<Indexing::SuperpositionLHSIndex>(c).inserted) << selected << " selected";
  }
  // The rules themselves, on this clause: the greater side and its
  // subterms of the equality, its greater side as the only left-hand side.
  Clause* both = clause({eq, atom}, 2);
  EXPECT_EQ((Triples{{a(), eq, both}, {f(a()), eq, both}, {a(), atom, both}, {g(a()), atom, both}}),
            follow<Indexing::SuperpositionSubtermIndex>(both).inserted);
  EXPECT_EQ((Triples{{f(a()), eq, both}}), follow<Indexing::SuperpositionLHSIndex>(both).inserted);
  // A selected literal that is not a positive equality has no sides.
  Clause* atomFirst = clause({atom, eq}, 1);
  EXPECT_TRUE(follow<Indexing::SuperpositionLHSIndex>(atomFirst).inserted.empty());
}

TEST_F(TermIndexTest, QueriesReachTheTreeAndRemovalRestoresIt) {
  ContainerDouble container;
  Indexing::DemodulationSubtermIndex index(new Indexing::TermSubstitutionTree());
  index.attachContainer(&container);

  Literal* l1 = lit(true, "p", {f(a()), g(var(0))});
  Literal* l2 = lit(false, "q", {f(b())});
  Clause* c1 = clause({l1}, 0);
  Clause* c2 = clause({l2}, 0);
  container.add(c1);
  container.add(c2);

  auto answers = [](TermQueryResultIterator it) {
    Triples out;
    while (it.hasNext()) {
      TermQueryResult r = it.next();
      out.push_back({r.term, r.literal, r.clause});
    }
    return out;
  };
  auto contains = [](const Triples& ts, const Triple& t) {
    return std::find(ts.begin(), ts.end(), t) != ts.end();
  };

  Triples instances = answers(index.getInstances(f(var(5)), false));
  EXPECT_EQ(2u, instances.size());
  EXPECT_TRUE(contains(instances, {f(a()), l1, c1}));
  EXPECT_TRUE(contains(instances, {f(b()), l2, c2}));
  EXPECT_EQ((Triples{{g(var(0)), l1, c1}}), answers(index.getGeneralizations(g(b()), true)));
  EXPECT_EQ((Triples{{a(), l1, c1}}), answers(index.getUnifications(a(), true)));
  EXPECT_EQ(5u, answers(index.getInstances(var(0), false)).size());

  container.remove(c1);
  EXPECT_EQ((Triples{{f(b()), l2, c2}, {b(), l2, c2}}), answers(index.getUnifications(var(0), false)));
  container.remove(c2);
  EXPECT_TRUE(answers(index.getUnifications(var(0), false)).empty());

  // The emptied tree takes the clauses again.
  container.add(c2);
  EXPECT_EQ((Triples{{f(b()), l2, c2}}), answers(index.getInstances(f(var(1)), true)));
  container.remove(c2);
}
