// The literal substitution tree: roots by header, complementary lookups,
// propositional roots, the two orientations of equality queries, variant
// lookup with and without substitutions, and insertion and removal.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/LiteralSubstitutionTree.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/LiteralVariantTest.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::LiteralSubstitutionTree;
using Indexing::SLQueryResult;
using Indexing::SLQueryResultIterator;
using Kernel::Clause;

namespace {

Literal* eq(bool polarity, TermList l, TermList r) { return Literal::createEquality(polarity, l, r); }

class LiteralSubstitutionTreeTest : public ClauseOwningTest {
protected:
  void SetUp() override {
    ClauseOwningTest::SetUp();
    // Declared before any tree is built, so that they have root slots.
    predicate("p", 1);
    predicate("p", 2);
    predicate("q", 1);
  }

  Clause* unit(Literal* l) { return clause({l}); }
};

TEST_F(LiteralSubstitutionTreeTest, VariantsShareOneLeafAndIgnoreVariableNames) {
  LiteralSubstitutionTree tree;
  Literal* first = lit(true, "p", {var(0), var(1)});
  Literal* second = lit(true, "p", {var(2), var(3)});
  Clause* c1 = unit(first);
  Clause* c2 = unit(second);
  tree.insert(first, c1);
  tree.insert(second, c2);

  LiteralEntries both = sorted({{first, c1}, {second, c2}});
  EXPECT_EQ(both, sorted(drain(tree.getVariants(lit(true, "p", {var(5), var(6)}), false, false))));
  EXPECT_EQ(both, sorted(drain(tree.getVariants(lit(false, "p", {var(5), var(6)}), true, false))));
  EXPECT_TRUE(drain(tree.getVariants(lit(true, "p", {var(5), var(5)}), false, false)).empty());
  EXPECT_TRUE(drain(tree.getVariants(lit(true, "p", {var(5), var(6)}), true, false)).empty());
  EXPECT_TRUE(drain(tree.getVariants(lit(true, "p", {var(5), a()}), false, false)).empty());
}

// Each query kind against the single entry p(a), with the query's own
// polarity or the opposite one.
TEST_F(LiteralSubstitutionTreeTest, ComplementaryQueriesLookUnderTheOppositeHeader) {
  LiteralSubstitutionTree tree;
  Literal* pa = lit(true, "p", {a()});
  Clause* c = unit(pa);
  tree.insert(pa, c);

  using Kind = QueryKind;
  struct Case {
    Kind kind;
    Literal* query;
    bool complementary;
    bool found;
  };
  Literal* notPX = lit(false, "p", {var(0)});
  Literal* notPA = lit(false, "p", {a()});
  const Case cases[] = {
      {Kind::UNIFICATIONS, notPX, true, true},     {Kind::UNIFICATIONS, notPX, false, false},
      {Kind::UNIFICATIONS, pa, false, true},       {Kind::INSTANCES, notPX, true, true},
      {Kind::GENERALIZATIONS, notPX, true, false}, {Kind::GENERALIZATIONS, notPA, true, true},
      {Kind::VARIANTS, notPA, true, true},         {Kind::VARIANTS, notPA, false, false},
  };
  for (const Case& k : cases) {
    for (bool withSubstitutions : {false, true}) {
      LiteralEntries expected;
      if (k.found) {
        expected.push_back({pa, c});
      }
      EXPECT_EQ(expected, drain(ask(tree, k.kind, k.query, k.complementary, withSubstitutions)))
          << kindName(k.kind) << " of " << k.query->toString() << " complementary " << k.complementary
          << " substitutions " << withSubstitutions;
    }
  }
}

TEST_F(LiteralSubstitutionTreeTest, PredicateDeclaredAfterConstructionGrowsTheRoots) {
  LiteralSubstitutionTree tree;
  Literal* query = lit(true, "late", {var(0)});
  EXPECT_TRUE(drain(tree.getUnifications(query, false, false)).empty());
  EXPECT_TRUE(drain(tree.getVariants(query, true, true)).empty());

  Literal* entry = lit(true, "later", {a()});
  Clause* c = unit(entry);
  tree.insert(entry, c);
  EXPECT_EQ((LiteralEntries{{entry, c}}), drain(tree.getInstances(lit(true, "later", {var(0)}), false, false)));
  EXPECT_EQ((LiteralEntries{{entry, c}}), drain(tree.getAll()));
}

TEST_F(LiteralSubstitutionTreeTest, EqualityQueryAnswersOncePerOrientation) {
  LiteralSubstitutionTree tree;
  Literal* ab = eq(true, a(), b());
  Clause* c = unit(ab);
  tree.insert(ab, c);

  Literal* query = eq(true, var(0), var(1));
  std::multiset<std::pair<std::string, std::string>> images;
  SLQueryResultIterator it = tree.getUnifications(query, false, true);
  while (it.hasNext()) {
    SLQueryResult r = it.next();
    EXPECT_EQ(ab, r.literal);
    images.insert({r.substitution->applyToQuery(var(0)).toString(), r.substitution->applyToQuery(var(1)).toString()});
  }
  std::multiset<std::pair<std::string, std::string>> expected = {{a().toString(), b().toString()},
                                                                  {b().toString(), a().toString()}};
  EXPECT_EQ(expected, images);

  // One-way retrievals pair the sides both ways as well.
  Literal* xy = eq(true, var(0), var(1));
  Clause* general = unit(xy);
  tree.insert(xy, general);
  // X = Y both ways, a = b only straight.
  EXPECT_EQ(3u, drain(tree.getGeneralizations(ab, false, false)).size());
  EXPECT_EQ(4u, drain(tree.getInstances(query, false, false)).size());
  EXPECT_EQ(4u, drain(tree.getInstances(query, false, true)).size());
}

TEST_F(LiteralSubstitutionTreeTest, PropositionalEntriesAnswerEveryQueryWithOneIdentity) {
  predicate("r", 0);
  LiteralSubstitutionTree tree;
  Literal* r = lit(true, "r");
  Clause* c1 = unit(r);
  Clause* c2 = unit(r);
  tree.insert(r, c1);
  tree.insert(r, c2);

  SLQueryResultIterator it = tree.getGeneralizations(r, false, true);
  std::vector<Indexing::ResultSubstitution*> substitutions;
  LiteralEntries found;
  while (it.hasNext()) {
    SLQueryResult result = it.next();
    found.push_back({result.literal, result.clause});
    substitutions.push_back(result.substitution.ptr());
    EXPECT_EQ(r, result.substitution->applyToQuery(r));
    EXPECT_EQ(r, result.substitution->applyToResult(r));
  }
  LiteralEntries both = sorted({{r, c1}, {r, c2}});
  EXPECT_EQ(both, sorted(found));
  ASSERT_EQ(2u, substitutions.size());
  EXPECT_EQ(substitutions[0], substitutions[1]);

  EXPECT_EQ(both, sorted(drain(tree.getVariants(r, false, false))));
  EXPECT_EQ(both, sorted(drain(tree.getUnifications(lit(false, "r"), true, false))));
  EXPECT_TRUE(drain(tree.getInstances(r, true, false)).empty());
}

TEST_F(LiteralSubstitutionTreeTest, VariantSubstitutionRenamesBothSidesAlikeUntilTheIteratorMovesOn) {
  LiteralSubstitutionTree tree;
  Literal* first = lit(true, "p", {var(0), f(var(1))});
  Literal* second = lit(true, "p", {var(4), f(var(3))});
  Clause* c1 = unit(first);
  Clause* c2 = unit(second);
  tree.insert(first, c1);
  tree.insert(second, c2);

  Literal* query = lit(true, "p", {var(7), f(var(8))});
  SLQueryResultIterator it = tree.getVariants(query, false, true);
  Kernel::RobSubstitution* subst = nullptr;
  int answers = 0;
  while (it.hasNext()) {
    SLQueryResult r = it.next();
    answers++;
    subst = r.substitution->getRobSubstitution();
    ASSERT_NE(nullptr, subst);
    Literal* instance = r.substitution->applyToQuery(query);
    EXPECT_EQ(instance, r.substitution->applyToResult(r.literal));
    // A renaming: the common instance is a variant of the query.
    EXPECT_TRUE(instance->nthArgument(0)->isVar());
    EXPECT_NE(*instance->nthArgument(0), *instance->nthArgument(1)->term()->nthArgument(0));
  }
  EXPECT_EQ(2, answers);
  ASSERT_NE(nullptr, subst);
  EXPECT_EQ(0u, subst->size());
}

// The second occurrence of a query variable must meet what the first was
// matched to, also where the tree holds that only in pieces.
TEST_F(LiteralSubstitutionTreeTest, InstanceQueryWithARepeatedVariable) {
  LiteralSubstitutionTree tree;
  TermList gx = app("g", {var(0)});
  TermList gy = app("g", {var(1)});
  Literal* apart = lit(true, "p", {f(gx, var(0)), f(gy, var(1))});
  Literal* alike = lit(true, "p", {f(b(), b()), f(b(), b())});
  Clause* c1 = unit(apart);
  Clause* c2 = unit(alike);
  tree.insert(apart, c1);
  tree.insert(alike, c2);

  Literal* query = lit(true, "p", {var(5), var(5)});
  EXPECT_EQ((LiteralEntries{{alike, c2}}), drain(tree.getInstances(query, false, false)));
  SLQueryResultIterator it = tree.getInstances(query, false, true);
  ASSERT_TRUE(it.hasNext());
  SLQueryResult r = it.next();
  EXPECT_EQ(alike, r.literal);
  EXPECT_EQ(f(b(), b()), r.substitution->applyToQuery(var(5)));
  EXPECT_EQ(alike, r.substitution->applyToResult(alike));
  EXPECT_FALSE(it.hasNext());
}

// Sharing orders the sides of an equality by their records, so variants
// of an equality normalise to one of two forms, depending on which side
// their literal has first. The variant query finds both.
TEST_F(LiteralSubstitutionTreeTest, EqualityVariantsAreFoundWhicheverSideComesFirst) {
  LiteralSubstitutionTree tree;
  // f(X, Y) = f(Y, Z) with its sides made in both orders, over fresh
  // variables each time so that the side records are new. Which side
  // comes first follows where the allocator put the records, so variants
  // are made until both forms are there (making a side first usually
  // puts it first).
  std::vector<Literal*> variants;
  std::set<bool> firstSideShapes;
  for (unsigned k = 0; k < 64 && (k < 4 || firstSideShapes.size() < 2); k++) {
    unsigned x = 10 * k + 1, y = 10 * k + 2, z = 10 * k + 3;
    TermList left, right;
    if (k % 2 == 0) {
      left = f(var(x), var(y));
      right = f(var(y), var(z));
    } else {
      right = f(var(y), var(z));
      left = f(var(x), var(y));
    }
    Literal* l = eq(true, left, right);
    variants.push_back(l);
    // Whether the side f(X, Y) stands first.
    firstSideShapes.insert(*l->nthArgument(0) == left);
  }
  Clause* c = unit(variants[0]);
  tree.insert(variants[0], c);
  for (Literal* query : variants) {
    EXPECT_EQ((LiteralEntries{{variants[0], c}}), drain(tree.getVariants(query, false, false))) << query->toString();
    SLQueryResultIterator it = tree.getVariants(query, false, true);
    ASSERT_TRUE(it.hasNext()) << query->toString();
    SLQueryResult r = it.next();
    Literal* instance = r.substitution->applyToQuery(query);
    EXPECT_EQ(instance, r.substitution->applyToResult(r.literal)) << query->toString();
    // The unifier renames, whichever way round the sides stand.
    EXPECT_TRUE(Kernel::LiteralVariantTest::isVariant(instance, query) ||
                Kernel::LiteralVariantTest::isSwappedVariant(instance, query))
        << query->toString() << " became " << instance->toString();
  }
  // Otherwise the case above did not test the two forms.
  EXPECT_EQ(2u, firstSideShapes.size());
}

TEST_F(LiteralSubstitutionTreeTest, GetAllGoesRootByRootInHeaderOrder) {
  LiteralSubstitutionTree tree;
  Literal* qa = lit(true, "q", {a()});
  Literal* pa = lit(true, "p", {a()});
  Literal* notPb = lit(false, "p", {b()});
  Clause* c1 = unit(qa);
  Clause* c2 = unit(pa);
  Clause* c3 = unit(notPb);
  tree.insert(qa, c1);
  tree.insert(pa, c2);
  tree.insert(notPb, c3);
  // p has the smaller number; its negative header comes first.
  EXPECT_EQ((LiteralEntries{{notPb, c3}, {pa, c2}, {qa, c1}}), drain(tree.getAll()));
}

TEST_F(LiteralSubstitutionTreeTest, RemovingEveryEntryEmptiesTheTree) {
  LiteralSubstitutionTree tree;
  std::vector<Literal*> literals = {lit(true, "p", {var(0), var(1)}), lit(true, "p", {var(1), var(0)}),
                                    lit(true, "p", {a(), f(var(0))}), lit(false, "p", {f(a(), b()), var(2)}),
                                    lit(true, "q", {a()}), eq(false, var(0), f(var(1)))};
  std::vector<Clause*> clauses;
  for (Literal* l : literals) {
    clauses.push_back(unit(l));
    tree.insert(l, clauses.back());
  }
  ASSERT_EQ(literals.size(), drain(tree.getAll()).size());
  for (size_t i = 0; i < literals.size(); i++) {
    tree.remove(literals[i], clauses[i]);
  }
  EXPECT_TRUE(drain(tree.getAll()).empty());
  EXPECT_TRUE(drain(tree.getUnifications(lit(true, "p", {var(0), var(1)}), false, false)).empty());
  EXPECT_TRUE(drain(tree.getUnifications(eq(false, var(0), var(1)), false, false)).empty());

  tree.insert(literals[2], clauses[2]);
  EXPECT_EQ((LiteralEntries{{literals[2], clauses[2]}}),
            drain(tree.getGeneralizations(lit(true, "p", {a(), f(b())}), false, true)));
}

// The tree keeps an entry under its normalised copy, and sharing may give
// that copy's sides the other order than the entry's own. An instance
// query with substitutions must find the entry all the same. Which order
// sharing picks depends on the terms' records, so fresh symbols are tried
// until the entry and its normalised copy disagree.
TEST_F(LiteralSubstitutionTreeTest, InstanceOfAnEqualityWhoseNormalisedCopyIsSwapped) {
  for (unsigned k = 0; k < 64; k++) {
    std::string fk = "swapped_f" + std::to_string(k);
    TermList bk = app("swapped_b" + std::to_string(k));
    auto t = [&](TermList x, TermList y) { return app(fk, {app(fk, {x, bk}), y}); };
    // Normalising renames X1, X0, X2 to X0, X1, X2.
    TermList normalisedRight = t(var(2), var(0));
    TermList normalisedLeft = t(var(0), var(1));
    TermList left = t(var(1), var(0));
    TermList right = t(var(2), var(1));
    Literal* entry = eq(false, left, right);
    if (*entry->nthArgument(0) != left ||
        *eq(false, normalisedLeft, normalisedRight)->nthArgument(0) != normalisedRight) {
      continue;
    }
    LiteralSubstitutionTree tree;
    Clause* c = unit(entry);
    tree.insert(entry, c);
    Literal* query = eq(false, t(var(12), var(10)), t(var(13), var(12)));
    EXPECT_EQ((LiteralEntries{{entry, c}}), drain(tree.getInstances(query, false, false)));
    EXPECT_EQ((LiteralEntries{{entry, c}}), drain(tree.getInstances(query, false, true)));
    return;
  }
  GTEST_SKIP() << "sharing never gave the entry and its normalised copy different side orders";
}

} // namespace
