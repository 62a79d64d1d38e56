// The literal substitution tree against brute force: random clauses enter
// and leave a container that a literal index follows, and random queries
// of every kind are answered by the tree and by direct unification and
// matching of the query with every stored literal. Each answer's
// substitution is applied to check that query and answer meet as the query
// kind says.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/ContainerDouble.hpp"
#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Stack.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::SLQueryResult;
using Indexing::SLQueryResultIterator;
using IndexTestSupport::ContainerDouble;
using Kernel::Clause;

namespace {

using Kind = QueryKind;

// f/2, g/1, a, b and the variables X0..X3; a variable (any of the four)
// as likely as a, g or f, and b twice as likely.
const TermMix MIX{4, 1, 4, 8, 4, 4};

// ---------------------------------------------------------------- brute force

// The arguments of l, swapped for the second orientation of an equality.
Terms arguments(Literal* l, bool swapped) {
  Terms args;
  for (unsigned i = 0; i < l->arity(); i++) {
    args.push_back(*l->nthArgument(i));
  }
  if (swapped) {
    std::swap(args[0], args[1]);
  }
  return args;
}

// How often the tree answers entry e for query q: once per orientation of
// an equality query in which the two are related, but a variant only once.
int expectedCount(Kind kind, Literal* q, Literal* e) {
  int count = related(kind, arguments(q, false), arguments(e, false)) ? 1 : 0;
  if (q->commutative()) {
    int swapped = related(kind, arguments(q, true), arguments(e, false)) ? 1 : 0;
    count = kind == Kind::VARIANTS ? std::max(count, swapped) : count + swapped;
  }
  return count;
}

// Two argument lists equal as they stand, or for an equality swapped.
bool sameArguments(Literal* a, Literal* b) {
  return arguments(a, false) == arguments(b, false) || (a->commutative() && arguments(a, true) == arguments(b, false));
}

bool isRenaming(Literal* a, Literal* b) {
  return Kernel::LiteralVariantTest::isVariant(a, b) ||
         (a->commutative() && Kernel::LiteralVariantTest::isSwappedVariant(a, b));
}

// What the substitution of an answer must do; empty when it does.
std::string substitutionFault(Kind kind, Literal* q, const SLQueryResult& r) {
  Indexing::ResultSubstitution& s = *r.substitution.ptr();
  Literal* e = r.literal;
  if (kind == Kind::GENERALIZATIONS) {
    if (!s.isIdentityOnQueryWhenResultBound()) {
      return "the query side would need instantiating";
    }
    Literal* instance = s.applyToBoundResult(e);
    return sameArguments(instance, q) ? "" : "the entry became " + instance->toString();
  }
  Literal* fromQuery = s.applyToQuery(q);
  Literal* fromEntry = s.applyToResult(e);
  if (!sameArguments(fromQuery, fromEntry)) {
    return "query and entry became " + fromQuery->toString() + " and " + fromEntry->toString();
  }
  if (kind == Kind::INSTANCES && !isRenaming(fromEntry, e)) {
    return "the entry was instantiated to " + fromEntry->toString();
  }
  if (kind == Kind::VARIANTS && !isRenaming(fromQuery, q)) {
    return "the query was instantiated to " + fromQuery->toString();
  }
  return "";
}

// ---------------------------------------------------------------- the run

class LiteralTreeDifferentialTest : public ClauseOwningTest {
protected:
  void SetUp() override {
    ClauseOwningTest::SetUp();
    predicate("p", 1);
    predicate("q", 2);
    predicate("r", 0);
    function("f", 2);
    function("g", 1);
    function("a", 0);
    function("b", 0);
  }

  // t[X0, X1] = t[X1, X2] for a random t: two sides alike in symbol,
  // weight and variable count, which sharing orders by their records, and
  // whose normalised forms differ with the order.
  Literal* shiftedEquality(bool polarity) {
    TermList t = app("f", {_random.term(MIX, 1), _random.term(MIX, 1)});
    MapSubstitution first, second;
    for (int v = 0; v < 4; v++) {
      first.bindings[v] = var(v % 2);
      second.bindings[v] = var(v % 2 + 1);
    }
    TermList left(t.term()->apply(first));
    TermList right(t.term()->apply(second));
    return Literal::createEquality(polarity, left, right);
  }

  Literal* randomLiteral() {
    bool polarity = _random.below(2);
    switch (_random.below(9)) {
      case 8:
        return shiftedEquality(polarity);
      case 0:
        return lit(polarity, "r");
      case 1:
      case 2:
        return lit(polarity, "p", {_random.term(MIX, 2)});
      case 3:
      case 4:
        return lit(polarity, "q", {_random.term(MIX, 2), _random.term(MIX, 2)});
      default:
        break;
    }
    TermList left = _random.term(MIX, 2);
    TermList right = _random.term(MIX, 2);
    return Literal::createEquality(polarity, left, right);
  }

  Clause* randomClause() {
    Lib::Stack<Literal*> literals;
    literals.push(randomLiteral());
    if (_random.below(2)) {
      Literal* second = randomLiteral();
      if (second != literals.top()) {
        literals.push(second);
      }
    }
    return own(Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT)));
  }

  // l with its variables renamed by a random permutation onto X10..X13.
  Literal* renamed(Literal* l) {
    std::vector<unsigned> targets = {10, 11, 12, 13};
    std::shuffle(targets.begin(), targets.end(), _random.engine());
    MapSubstitution renaming;
    for (unsigned v = 0; v < 4; v++) {
      renaming.bindings[static_cast<int>(v)] = var(targets[v]);
    }
    return l->apply(renaming);
  }

  // A random query: a new literal, or a variant or instance of a stored one.
  Literal* randomQuery(const LiteralEntries& stored) {
    if (stored.empty() || _random.below(2)) {
      return randomLiteral();
    }
    Literal* l = stored[_random.below(static_cast<unsigned>(stored.size()))].first;
    if (_random.below(3)) {
      return renamed(l);
    }
    MapSubstitution instance;
    instance.bindings[static_cast<int>(_random.below(4))] = _random.term(MIX, 1);
    return l->apply(instance);
  }

  static LiteralEntries storedEntries(const ContainerDouble& container) {
    LiteralEntries entries;
    for (Clause* c : container.clauses()) {
      for (unsigned i = 0; i < c->length(); i++) {
        entries.push_back({(*c)[i], c});
      }
    }
    return entries;
  }

  // Every query kind for q, both polarities and with and without
  // substitutions, against brute force over the stored entries.
  void check(Indexing::LiteralIndexingStructure& tree, Literal* q, const LiteralEntries& stored) {
    for (bool complementary : {false, true}) {
      bool polarity = complementary ? !q->polarity() : q->polarity();
      for (Kind kind : {Kind::UNIFICATIONS, Kind::GENERALIZATIONS, Kind::INSTANCES, Kind::VARIANTS}) {
        LiteralEntries expected;
        for (const LiteralEntry& e : stored) {
          if (e.first->predicate() == q->predicate() && e.first->polarity() == polarity) {
            expected.insert(expected.end(), expectedCount(kind, q, e.first), e);
          }
        }
        std::sort(expected.begin(), expected.end());
        for (bool withSubstitutions : {false, true}) {
          std::string what = std::string(kindName(kind)) + " of " + q->toString() +
                             (complementary ? ", complementary" : "") +
                             (withSubstitutions ? ", with substitutions" : "");
          LiteralEntries found;
          SLQueryResultIterator it = ask(tree, kind, q, complementary, withSubstitutions);
          while (it.hasNext()) {
            SLQueryResult r = it.next();
            found.push_back({r.literal, r.clause});
            if (!withSubstitutions) {
              EXPECT_TRUE(r.substitution.isEmpty()) << what;
              continue;
            }
            ASSERT_FALSE(r.substitution.isEmpty()) << what;
            std::string fault = substitutionFault(kind, q, r);
            EXPECT_EQ("", fault) << what << ", answer " << r.literal->toString();
          }
          std::sort(found.begin(), found.end());
          EXPECT_EQ(expected, found) << what;
          checked++;
        }
      }
    }
  }

  RandomTerms _random{20240611};
  int checked = 0;
};

TEST_F(LiteralTreeDifferentialTest, AgreesWithBruteForceWhileClausesComeAndGo) {
  Indexing::LiteralSubstitutionTree* tree = new Indexing::LiteralSubstitutionTree();
  Indexing::SimplifyingLiteralIndex index(tree);
  ContainerDouble container;
  index.attachContainer(&container);

  for (int round = 0; round < 8; round++) {
    for (int i = 0; i < 30; i++) {
      container.add(randomClause());
    }
    for (int phase = 0; phase < 2; phase++) {
      LiteralEntries stored = storedEntries(container);
      for (int i = 0; i < 30; i++) {
        check(*tree, randomQuery(stored), stored);
        if (HasFatalFailure() || ::testing::Test::HasFailure()) {
          return;
        }
      }
      // Then about half of the clauses leave.
      std::vector<Clause*> leaving;
      for (Clause* c : container.clauses()) {
        if (_random.below(2)) {
          leaving.push_back(c);
        }
      }
      for (Clause* c : leaving) {
        container.remove(c);
      }
    }
  }
  container.clear();
  LiteralEntries none;
  check(*tree, lit(true, "q", {var(0), var(1)}), none);
  check(*tree, Literal::createEquality(true, var(0), var(1)), none);
  EXPECT_FALSE(index.getAll().hasNext());
  EXPECT_GT(checked, 3000);
}

} // namespace
