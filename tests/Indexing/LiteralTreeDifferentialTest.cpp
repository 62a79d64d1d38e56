// The literal substitution tree against brute force: random clauses enter
// and leave a container that a literal index follows, and random queries
// of every kind are answered by the tree and by direct unification and
// matching of the query with every stored literal. Each answer's
// substitution is applied to check that query and answer meet as the query
// kind says.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/ContainerDouble.hpp"
#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Indexing/SimplifyingLiteralIndex.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Stack.hpp"

using namespace TermTestSupport;
using Indexing::SLQueryResult;
using Indexing::SLQueryResultIterator;
using IndexTestSupport::ContainerDouble;
using Kernel::Clause;

namespace {

enum Kind { UNIFICATIONS, GENERALIZATIONS, INSTANCES, VARIANTS };
const char* const KIND_NAMES[] = {"unifications", "generalizations", "instances", "variants"};

// ---------------------------------------------------------------- brute force

// Robinson unification of a query side (0) and an entry side (1), whose
// variables are apart; bindings are triangular.
class SidedUnifier {
public:
  bool unify(TermList s, int ss, TermList t, int ts) {
    walk(s, ss);
    walk(t, ts);
    if (s.isVar() && t.isVar() && s.var() == t.var() && ss == ts) {
      return true;
    }
    if (s.isVar()) {
      return bind(s.var(), ss, t, ts);
    }
    if (t.isVar()) {
      return bind(t.var(), ts, s, ss);
    }
    if (s.term()->functor() != t.term()->functor()) {
      return false;
    }
    for (unsigned i = 0; i < s.term()->arity(); i++) {
      if (!unify(*s.term()->nthArgument(i), ss, *t.term()->nthArgument(i), ts)) {
        return false;
      }
    }
    return true;
  }

private:
  using Key = std::pair<int, unsigned>;

  void walk(TermList& t, int& side) {
    while (t.isVar()) {
      auto found = _bindings.find(Key(side, t.var()));
      if (found == _bindings.end()) {
        return;
      }
      t = found->second.first;
      side = found->second.second;
    }
  }

  bool occurs(unsigned v, int vs, TermList t, int ts) {
    walk(t, ts);
    if (t.isVar()) {
      return t.var() == v && ts == vs;
    }
    for (unsigned i = 0; i < t.term()->arity(); i++) {
      if (occurs(v, vs, *t.term()->nthArgument(i), ts)) {
        return true;
      }
    }
    return false;
  }

  bool bind(unsigned v, int vs, TermList t, int ts) {
    if (occurs(v, vs, t, ts)) {
      return false;
    }
    _bindings[Key(vs, v)] = {t, ts};
    return true;
  }

  std::map<Key, std::pair<TermList, int>> _bindings;
};

// Whether some substitution of base's variables turns it into instance,
// whose variables are constants here.
bool matches(TermList base, TermList instance, std::map<unsigned, TermList>& bindings) {
  if (base.isVar()) {
    auto found = bindings.find(base.var());
    if (found != bindings.end()) {
      return found->second == instance;
    }
    bindings[base.var()] = instance;
    return true;
  }
  if (instance.isVar() || base.term()->functor() != instance.term()->functor()) {
    return false;
  }
  for (unsigned i = 0; i < base.term()->arity(); i++) {
    if (!matches(*base.term()->nthArgument(i), *instance.term()->nthArgument(i), bindings)) {
      return false;
    }
  }
  return true;
}

// The arguments of l, swapped for the second orientation of an equality.
std::vector<TermList> arguments(Literal* l, bool swapped) {
  std::vector<TermList> args;
  for (unsigned i = 0; i < l->arity(); i++) {
    args.push_back(*l->nthArgument(i));
  }
  if (swapped) {
    std::swap(args[0], args[1]);
  }
  return args;
}

bool related(Kind kind, const std::vector<TermList>& q, const std::vector<TermList>& e) {
  switch (kind) {
    case UNIFICATIONS: {
      SidedUnifier u;
      for (size_t i = 0; i < q.size(); i++) {
        if (!u.unify(q[i], 0, e[i], 1)) {
          return false;
        }
      }
      return true;
    }
    case GENERALIZATIONS:
    case INSTANCES:
    case VARIANTS:
      break;
  }
  std::map<unsigned, TermList> up, down;
  bool entryGeneralises = true, queryGeneralises = true;
  for (size_t i = 0; i < q.size(); i++) {
    entryGeneralises = entryGeneralises && matches(e[i], q[i], up);
    queryGeneralises = queryGeneralises && matches(q[i], e[i], down);
  }
  switch (kind) {
    case GENERALIZATIONS:
      return entryGeneralises;
    case INSTANCES:
      return queryGeneralises;
    default:
      return entryGeneralises && queryGeneralises;
  }
}

// How often the tree answers entry e for query q: once per orientation of
// an equality query in which the two are related, but a variant only once.
int expectedCount(Kind kind, Literal* q, Literal* e) {
  int count = related(kind, arguments(q, false), arguments(e, false)) ? 1 : 0;
  if (q->commutative()) {
    int swapped = related(kind, arguments(q, true), arguments(e, false)) ? 1 : 0;
    count = kind == VARIANTS ? std::max(count, swapped) : count + swapped;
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
  switch (kind) {
    case GENERALIZATIONS: {
      if (!s.isIdentityOnQueryWhenResultBound()) {
        return "the query side would need instantiating";
      }
      Literal* instance = s.applyToBoundResult(e);
      return sameArguments(instance, q) ? "" : "the entry became " + instance->toString();
    }
    case UNIFICATIONS:
    case INSTANCES:
    case VARIANTS:
      break;
  }
  Literal* fromQuery = s.applyToQuery(q);
  Literal* fromEntry = s.applyToResult(e);
  if (!sameArguments(fromQuery, fromEntry)) {
    return "query and entry became " + fromQuery->toString() + " and " + fromEntry->toString();
  }
  if (kind == INSTANCES && !isRenaming(fromEntry, e)) {
    return "the entry was instantiated to " + fromEntry->toString();
  }
  if (kind == VARIANTS && !isRenaming(fromQuery, q)) {
    return "the query was instantiated to " + fromQuery->toString();
  }
  return "";
}

// ---------------------------------------------------------------- the run

using Entry = std::pair<Literal*, Clause*>;

class LiteralTreeDifferentialTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  void SetUp() override {
    FreshSignatureTest::SetUp();
    predicate("p", 1);
    predicate("q", 2);
    predicate("r", 0);
    function("f", 2);
    function("g", 1);
    function("a", 0);
    function("b", 0);
  }
  void TearDown() override {
    for (Clause* c : _clauses) {
      ClauseTestSupport::discard(c);
    }
    FreshSignatureTest::TearDown();
  }

  TermList randomTerm(unsigned depth) {
    unsigned pick = depth >= 3 ? _random() % 3 : _random() % 6;
    switch (pick) {
      case 0:
        return var(_random() % 4);
      case 1:
        return app("a");
      case 2:
        return depth >= 3 ? var(_random() % 4) : app("b");
      case 3:
        return app("b");
      case 4:
        return app("g", {randomTerm(depth + 1)});
      default:
        return app("f", {randomTerm(depth + 1), randomTerm(depth + 1)});
    }
  }

  // t[X0, X1] = t[X1, X2] for a random t: two sides alike in symbol,
  // weight and variable count, which sharing orders by their records, and
  // whose normalised forms differ with the order.
  Literal* shiftedEquality(bool polarity) {
    TermList t = app("f", {randomTerm(2), randomTerm(2)});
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
    bool polarity = _random() % 2;
    switch (_random() % 9) {
      case 8:
        return shiftedEquality(polarity);
      case 0:
        return lit(polarity, "r");
      case 1:
      case 2:
        return lit(polarity, "p", {randomTerm(1)});
      case 3:
      case 4:
        return lit(polarity, "q", {randomTerm(1), randomTerm(1)});
      default:
        break;
    }
    TermList left = randomTerm(1);
    TermList right = randomTerm(1);
    return Literal::createEquality(polarity, left, right);
  }

  Clause* randomClause() {
    Lib::Stack<Literal*> literals;
    literals.push(randomLiteral());
    if (_random() % 2) {
      Literal* second = randomLiteral();
      if (second != literals.top()) {
        literals.push(second);
      }
    }
    Clause* c = Clause::fromStack(literals, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
    _clauses.push_back(c);
    return c;
  }

  // l with its variables renamed by a random permutation onto X10..X13.
  Literal* renamed(Literal* l) {
    std::vector<unsigned> targets = {10, 11, 12, 13};
    std::shuffle(targets.begin(), targets.end(), _random);
    MapSubstitution renaming;
    for (unsigned v = 0; v < 4; v++) {
      renaming.bindings[static_cast<int>(v)] = var(targets[v]);
    }
    return l->apply(renaming);
  }

  // A random query: a new literal, or a variant or instance of a stored one.
  Literal* randomQuery(const std::vector<Entry>& stored) {
    if (stored.empty() || _random() % 2) {
      return randomLiteral();
    }
    Literal* l = stored[_random() % stored.size()].first;
    if (_random() % 3) {
      return renamed(l);
    }
    MapSubstitution instance;
    instance.bindings[static_cast<int>(_random() % 4)] = randomTerm(2);
    return l->apply(instance);
  }

  static std::vector<Entry> storedEntries(const ContainerDouble& container) {
    std::vector<Entry> entries;
    for (Clause* c : container.clauses()) {
      for (unsigned i = 0; i < c->length(); i++) {
        entries.push_back({(*c)[i], c});
      }
    }
    return entries;
  }

  static SLQueryResultIterator ask(Indexing::LiteralIndexingStructure& tree, Kind kind, Literal* q,
                                   bool complementary, bool withSubstitutions) {
    switch (kind) {
      case UNIFICATIONS:
        return tree.getUnifications(q, complementary, withSubstitutions);
      case GENERALIZATIONS:
        return tree.getGeneralizations(q, complementary, withSubstitutions);
      case INSTANCES:
        return tree.getInstances(q, complementary, withSubstitutions);
      default:
        return tree.getVariants(q, complementary, withSubstitutions);
    }
  }

  // Every query kind for q, both polarities and with and without
  // substitutions, against brute force over the stored entries.
  void check(Indexing::LiteralIndexingStructure& tree, Literal* q, const std::vector<Entry>& stored) {
    for (bool complementary : {false, true}) {
      bool polarity = complementary ? !q->polarity() : q->polarity();
      for (Kind kind : {UNIFICATIONS, GENERALIZATIONS, INSTANCES, VARIANTS}) {
        std::vector<Entry> expected;
        for (const Entry& e : stored) {
          if (e.first->predicate() == q->predicate() && e.first->polarity() == polarity) {
            expected.insert(expected.end(), expectedCount(kind, q, e.first), e);
          }
        }
        std::sort(expected.begin(), expected.end());
        for (bool withSubstitutions : {false, true}) {
          std::string what = std::string(KIND_NAMES[kind]) + " of " + q->toString() +
                             (complementary ? ", complementary" : "") +
                             (withSubstitutions ? ", with substitutions" : "");
          std::vector<Entry> found;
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

  std::mt19937 _random{20240611};
  int checked = 0;

private:
  std::vector<Clause*> _clauses;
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
      std::vector<Entry> stored = storedEntries(container);
      for (int i = 0; i < 30; i++) {
        check(*tree, randomQuery(stored), stored);
        if (HasFatalFailure() || ::testing::Test::HasFailure()) {
          return;
        }
      }
      // Then about half of the clauses leave.
      std::vector<Clause*> leaving;
      for (Clause* c : container.clauses()) {
        if (_random() % 2) {
          leaving.push_back(c);
        }
      }
      for (Clause* c : leaving) {
        container.remove(c);
      }
    }
  }
  container.clear();
  std::vector<Entry> none;
  check(*tree, lit(true, "q", {var(0), var(1)}), none);
  check(*tree, Literal::createEquality(true, var(0), var(1)), none);
  EXPECT_FALSE(index.getAll().hasNext());
  EXPECT_GT(checked, 3000);
}

} // namespace
