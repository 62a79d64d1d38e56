#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Indexing/IndexingTestSupport.hpp"
#include "Indexing/SubstitutionTree.hpp"
#include "Indexing/SubstitutionTreeTestSupport.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/RefusedMemory.hpp"

using namespace TermTestSupport;
using namespace IndexingTestSupport;
using Indexing::SubstitutionTree;
using SubstitutionTreeTestSupport::shape;
using SubstitutionTreeTestSupport::TestTree;

namespace {

using LeafData = SubstitutionTree::LeafData;
using Node = SubstitutionTree::Node;

unsigned key(TermList t) {
  return t.term()->functor();
}

} // namespace

// ---------------------------------------------------------------- shapes

TEST(SubstitutionTreeTest, InsertionShapes) {
  struct Case {
    const char* name;
    Terms inserted;
    std::string shape;
  };
  std::vector<Case> cases = {
      {"two constants", {f(a(), b())}, "_:0[a:1[b{1}]]"},
      // The second term postpones at the root and at g, generalises g(c)
      // to g(S2) and puts (S2 = c) back where the leaf was.
      {"generalised below a shared prefix",
       {f(g(c()), b()), f(g(a()), b())},
       "_:0[g(S2):1[b:2[c{1}, a{1}]]]"},
      // The root's single child X0 disagrees with a: the root leaves the
      // path and the child, now with the empty term, becomes the root.
      {"root taken out of the path", {f(var(0), var(0)), f(a(), var(0))}, "_:1[X0:0[X0{1}, a{1}]]"},
      {"variants share a leaf", {f(var(3), var(5)), f(var(1), var(2))}, "_:0[X0:1[X1{2}]]"},
  };
  for (const Case& k : cases) {
    TestTree tree;
    for (TermList t : k.inserted) {
      tree.insertTerm(t);
    }
    EXPECT_EQ(k.shape, shape(tree.root(key(k.inserted[0])))) << k.name;
  }
}

TEST(SubstitutionTreeTest, SplittingTakesNewSpecialVariables) {
  TestTree tree;
  tree.insertTerm(f(g(c()), b()));
  EXPECT_EQ(2, tree.nextVar());
  tree.insertTerm(f(g(a()), b()));
  EXPECT_EQ(3, tree.nextVar());
  // The shared g(c) became a non-shared copy owned by its node.
  Node* gNode = *static_cast<SubstitutionTree::IntermediateNode*>(tree.root(key(f(a(), a()))))
                     ->findChild(g(a()), false);
  EXPECT_FALSE(gNode->term.term()->shared());
}

TEST(SubstitutionTreeTest, ConstantKeyHoldsARootLeaf) {
  TestTree tree;
  tree.insertTerm(c());
  tree.insertTerm(c());
  Node* root = tree.root(key(c()));
  ASSERT_TRUE(root->isLeaf());
  EXPECT_TRUE(root->term.isEmpty());
  EXPECT_EQ(2, root->size());
  // Retrieval against a leaf root hands out its entries and stops.
  EXPECT_EQ((Terms{c(), c()}), tree.retrieve<SubstitutionTree::UnificationsIterator>(c()));
  tree.removeTerm(c());
  tree.removeTerm(c());
  EXPECT_TRUE(tree.isEmpty());
}

TEST(SubstitutionTreeTest, RemovalPrunesOnlyEmptyNodes) {
  TestTree tree;
  TermList first = f(g(c()), b());
  TermList second = f(g(a()), b());
  tree.insertTerm(first);
  tree.insertTerm(second);
  tree.insertTerm(second);

  tree.removeTerm(second);
  EXPECT_EQ("_:0[g(S2):1[b:2[c{1}, a{1}]]]", shape(tree.root(key(first))));
  tree.removeTerm(second);
  // The branching node keeps its generalised term.
  EXPECT_EQ("_:0[g(S2):1[b:2[c{1}]]]", shape(tree.root(key(first))));
  tree.removeTerm(first);
  EXPECT_TRUE(tree.isEmpty());
}

TEST(SubstitutionTreeTest, RemovingAnEntryThatIsNotStoredFails) {
  TestTree tree;
  tree.insertTerm(f(a(), b()));
  EXPECT_THROW(tree.removeTerm(f(b(), b())), Lib::InvalidOperationException);
  EXPECT_EQ("_:0[a:1[b{1}]]", shape(tree.root(key(f(a(), b())))));
}

// ---------------------------------------------------------------- node kinds

TEST(SubstitutionTreeTest, SeventhEntryTurnsTheLeafIntoASkipList) {
  TestTree tree;
  TermList t = f(a(), b());
  for (int i = 0; i < 6; i++) {
    tree.insertTerm(t);
  }
  EXPECT_EQ("_:0[a:1[b{6}]]", shape(tree.root(key(t))));
  tree.insertTerm(t);
  EXPECT_EQ("_:0[a:1[*b{7}]]", shape(tree.root(key(t))));
  // Down to one entry it stays a skip-list leaf.
  for (int i = 0; i < 6; i++) {
    tree.removeTerm(t);
  }
  EXPECT_EQ("_:0[a:1[*b{1}]]", shape(tree.root(key(t))));
  tree.removeTerm(t);
  EXPECT_TRUE(tree.isEmpty());
}

TEST(SubstitutionTreeTest, FourthChildTurnsTheNodeIntoASkipList) {
  TestTree tree;
  TermList d = app("d");
  tree.insertTerm(g(a()));
  tree.insertTerm(g(b()));
  tree.insertTerm(g(var(0)));
  EXPECT_EQ("_:0[a{1}, b{1}, X0{1}]", shape(tree.root(key(g(a())))));
  tree.insertTerm(g(d));
  // Variables first, then compound terms by functor.
  std::string expected = "*_:0[X0{1}";
  Terms constants = sorted({a(), b(), d});
  std::sort(constants.begin(), constants.end(),
            [](TermList x, TermList y) { return x.term()->functor() < y.term()->functor(); });
  for (TermList k : constants) {
    expected += ", " + k.toString() + "{1}";
  }
  EXPECT_EQ(expected + "]", shape(tree.root(key(g(a())))));
  EXPECT_EQ(4, tree.root(key(g(a())))->size());
  // Every child is still found, and removals keep the skip-list kind.
  EXPECT_EQ((Terms{g(b())}), tree.retrieve<SubstitutionTree::InstancesIterator>(g(b())));
  tree.removeTerm(g(a()));
  tree.removeTerm(g(b()));
  tree.removeTerm(g(d));
  EXPECT_EQ("*_:0[X0{1}]", shape(tree.root(key(g(a())))));
}

TEST(SubstitutionTreeTest, ListLeafEntries) {
  SubstitutionTree::UListLeaf leaf;
  LeafData one(nullptr, nullptr, a());
  LeafData two(nullptr, nullptr, b());
  leaf.insert(one);
  leaf.insert(two);
  leaf.insert(one);
  EXPECT_EQ(3, leaf.size());
  // Newest first.
  SubstitutionTree::LDIterator entries = leaf.allEntries();
  EXPECT_EQ(one, entries.next());
  EXPECT_EQ(two, entries.next());
  EXPECT_EQ(one, entries.next());
  EXPECT_FALSE(entries.hasNext());

  leaf.remove(LeafData(nullptr, nullptr, c()));
  EXPECT_EQ(3, leaf.size());
  leaf.remove(two);
  leaf.remove(one);
  EXPECT_EQ(1, leaf.size());
  EXPECT_FALSE(leaf.isEmpty());
  leaf.remove(one);
  EXPECT_TRUE(leaf.isEmpty());
}

TEST(SubstitutionTreeTest, SkipListLeafOrdersByClauseThenHeavierLiteral) {
  using namespace ClauseTestSupport;
  Clause* first = clause({});
  Clause* second = clause({});
  Literal* light = lit(true, "stp", {a()});
  Literal* heavy = lit(true, "stp", {g(g(a()))});
  LeafData secondLight(second, light);
  LeafData firstLight(first, light);
  LeafData firstHeavy(first, heavy);

  SubstitutionTree::SListLeaf leaf;
  leaf.insert(secondLight);
  leaf.insert(firstLight);
  leaf.insert(firstHeavy);
  leaf.insert(firstLight);
  std::vector<LeafData> order;
  SubstitutionTree::LDIterator entries = leaf.allEntries();
  while (entries.hasNext()) {
    order.push_back(entries.next());
  }
  EXPECT_EQ((std::vector<LeafData>{firstHeavy, firstLight, firstLight, secondLight}), order);
  EXPECT_THROW(leaf.size(), Lib::NotImplementedException);

  // Equal entries both stay; removing one leaves the other.
  leaf.remove(firstLight);
  leaf.remove(firstHeavy);
  leaf.remove(secondLight);
  EXPECT_FALSE(leaf.isEmpty());
  leaf.remove(firstLight);
  EXPECT_TRUE(leaf.isEmpty());
  discard(first);
  discard(second);
}

TEST(SubstitutionTreeTest, SkipListNodeOrderOfTops) {
  using Cmp = SubstitutionTree::SListIntermediateNode::NodePtrComparator;
  TermList fa = f(a(), a());
  EXPECT_EQ(Lib::EQUAL, Cmp::compareTops(var(3), special(3)));
  EXPECT_EQ(Lib::LESS, Cmp::compareTops(var(2), var(3)));
  EXPECT_EQ(Lib::LESS, Cmp::compareTops(var(70), fa));
  EXPECT_EQ(Lib::GREATER, Cmp::compareTops(fa, special(0)));
  EXPECT_EQ(Lib::EQUAL, Cmp::compareTops(fa, f(b(), var(1))));
  Lib::Comparison byFunctor = key(fa) < key(g(a())) ? Lib::LESS : Lib::GREATER;
  EXPECT_EQ(byFunctor, Cmp::compareTops(fa, g(a())));
}

TEST(SubstitutionTreeTest, NodeSizeDefaultNamesItsSource) {
  SubstitutionTree::SListLeaf leaf;
  try {
    leaf.size();
    FAIL();
  } catch (const Lib::NotImplementedException& e) {
    EXPECT_STREQ("Indexing/SubstitutionTree", e.file());
    EXPECT_EQ(137, e.line());
  }
}

// ---------------------------------------------------------------- retrieval

namespace {

// f(a, b), f(a, X0), f(X0, X0) and g(a).
struct SubstitutionTreeSmallIndex : ::testing::Test {
  void SetUp() override {
    for (TermList t : {f(a(), b()), f(a(), var(0)), f(var(0), var(0)), g(a())}) {
      tree.insertTerm(t);
    }
  }
  TestTree tree;
};

} // namespace

TEST_F(SubstitutionTreeSmallIndex, InstancesOfAQuery) {
  using It = SubstitutionTree::InstancesIterator;
  EXPECT_EQ((Terms{f(a(), b())}), tree.retrieve<It>(f(var(7), b())));
  EXPECT_EQ(sorted({f(a(), b()), f(a(), var(0)), f(var(0), var(0))}),
            sorted(tree.retrieve<It>(f(var(7), var(8)))));
  EXPECT_EQ((Terms{f(var(0), var(0))}), tree.retrieve<It>(f(var(7), var(7))));
  EXPECT_EQ((Terms{g(a())}), tree.retrieve<It>(g(var(4))));
  EXPECT_EQ(Terms{}, tree.retrieve<It>(g(b())));
}

TEST_F(SubstitutionTreeSmallIndex, UnificationsOfAQuery) {
  using It = SubstitutionTree::UnificationsIterator;
  EXPECT_EQ(sorted({f(a(), b()), f(a(), var(0)), f(var(0), var(0))}),
            sorted(tree.retrieve<It>(f(var(1), b()))));
  EXPECT_EQ((Terms{f(var(0), var(0))}), tree.retrieve<It>(f(b(), var(2))));
  EXPECT_EQ(Terms{}, tree.retrieve<It>(f(b(), a())));
  EXPECT_EQ((Terms{g(a())}), tree.retrieve<It>(g(var(3))));
}

TEST(SubstitutionTreeTest, GeneralizationsComeFunctorChildFirst) {
  TestTree tree;
  for (TermList t : {f(var(0), var(1)), f(var(0), var(0)), f(a(), var(0)), f(b(), var(0))}) {
    tree.insertTerm(t);
  }
  EXPECT_EQ((Terms{f(a(), var(0)), f(var(0), var(1))}),
            tree.retrieve<SubstitutionTree::GeneralizationsIterator>(f(a(), b())));
  // Below the variable child X0 the children keep their array order.
  EXPECT_EQ((Terms{f(a(), var(0)), f(var(0), var(1)), f(var(0), var(0))}),
            tree.retrieve<SubstitutionTree::GeneralizationsIterator>(f(a(), a())));
}

TEST(SubstitutionTreeTest, UnificationTriesTheSymbolChildBeforeVariableChildren) {
  TestTree tree;
  // Inserted so that the root's variable child comes before the g child
  // in the array.
  for (TermList t : {g(var(0)), g(a()), g(b())}) {
    tree.insertTerm(t);
  }
  EXPECT_EQ((Terms{g(a()), g(var(0))}), tree.retrieve<SubstitutionTree::UnificationsIterator>(g(a())));
  EXPECT_EQ((Terms{g(var(0)), g(a()), g(b())}),
            tree.retrieve<SubstitutionTree::UnificationsIterator>(g(var(5))));
}

TEST(SubstitutionTreeTest, ReversedQuerySwapsTheArguments) {
  TestTree tree;
  tree.insertTerm(f(b(), a()));
  tree.insertTerm(f(a(), b()));
  using It = SubstitutionTree::UnificationsIterator;
  EXPECT_EQ((Terms{f(a(), b())}), tree.retrieve<It>(f(a(), var(0))));
  EXPECT_EQ((Terms{f(b(), a())}), tree.retrieve<It>(f(a(), var(0)), true));
}

TEST(SubstitutionTreeTest, DeliveredSubstitutionLastsUntilTheNextHasNext) {
  TestTree tree;
  TermList entry = f(var(4), g(var(9)));
  tree.insertTerm(entry);
  tree.insertTerm(f(a(), a()));
  TermList query = f(g(var(2)), var(3));
  SubstitutionTree::QueryResultIterator it(
      new SubstitutionTree::UnificationsIterator(nullptr, tree.root(key(query)), query.term(), true));
  ASSERT_TRUE(it.hasNext());
  SubstitutionTree::QueryResult r = it.next();
  EXPECT_EQ(entry, r.first->term);
  Indexing::ResultSubstitution* s = r.second.ptr();
  TermList applied = s->applyToQuery(query);
  EXPECT_EQ(applied, s->applyToResult(entry));
  EXPECT_EQ(Kernel::VariableNumbering::normalize(applied.term()), f(g(var(0)), g(var(1))).term());
  Kernel::RobSubstitution* rob = s->getRobSubstitution();
  EXPECT_FALSE(rob->isUnbound(Kernel::RobSubstitution::BankVariable(4, 1)));
  EXPECT_FALSE(it.hasNext());
  // The renaming bindings of the answer are gone.
  EXPECT_TRUE(rob->isUnbound(Kernel::RobSubstitution::BankVariable(4, 1)));
  EXPECT_TRUE(rob->isUnbound(Kernel::RobSubstitution::BankVariable(2, 0)));
}

TEST(SubstitutionTreeTest, VariantLeafNeedsTheSameNormalisedTerm) {
  TestTree tree;
  tree.insertTerm(f(var(1), var(2)));
  tree.insertTerm(f(var(0), var(0)));
  tree.insertTerm(f(g(var(3)), var(3)));
  SubstitutionTree::Leaf* leaf = tree.variantLeaf(f(var(0), var(1)).term());
  ASSERT_NE(nullptr, leaf);
  EXPECT_EQ(f(var(1), var(2)), leaf->allEntries().next().term);
  EXPECT_EQ(f(var(0), var(0)), tree.variantLeaf(f(var(5), var(5)).term())->allEntries().next().term);
  EXPECT_EQ(f(g(var(3)), var(3)), tree.variantLeaf(f(g(var(1)), var(1)).term())->allEntries().next().term);
  EXPECT_EQ(nullptr, tree.variantLeaf(f(g(var(1)), var(2)).term()));
  EXPECT_EQ(nullptr, tree.variantLeaf(f(a(), var(2)).term()));
}

TEST(SubstitutionTreeTest, LeafIteratorVisitsEveryLeafRootByRoot) {
  TestTree tree;
  for (TermList t : {g(a()), f(a(), b()), f(b(), b()), c(), g(b())}) {
    tree.insertTerm(t);
  }
  SubstitutionTree::LeafIterator it(&tree);
  std::vector<unsigned> keys;
  int leaves = 0;
  while (it.hasNext()) {
    EXPECT_TRUE(it.hasNext());
    SubstitutionTree::Leaf* leaf = it.next();
    keys.push_back(key(leaf->allEntries().next().term));
    leaves++;
  }
  EXPECT_EQ(5, leaves);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// ------------------------------------------------- memory the system refuses

TEST(SubstitutionTreeTest, TreeOfARefusedInsertIsReleasedAsTheRefusalUnwinds) {
#if TALVORO_SYSTEM_ALLOC
  GTEST_SKIP() << "blocks come from the system allocator in this build";
#endif
  // Entries f(ci, cj) over 300 constants: intermediate nodes with hundreds
  // of children, so that releasing them walks far. The system refuses
  // memory inside an insert; the tree goes while that exception unwinds,
  // and the pool serves distinct blocks afterwards.
  Terms entries;
  std::vector<TermList> constants;
  for (int i = 0; i < 300; i++) {
    constants.push_back(app("c" + std::to_string(i)));
  }
  for (TermList x : constants) {
    for (TermList y : constants) {
      entries.push_back(f(x, y));
    }
  }
  TestSupport::ChildProcess child([&entries] {
    if (!TestSupport::refuseMemoryBeyond(size_t(1) << 20)) {
      return TestSupport::MEMORY_NOT_REFUSED;
    }
    try {
      TestTree tree;
      for (TermList t : entries) {
        tree.insertTerm(t);
      }
      return 2;
    } catch (const Lib::MemoryLimitExceededException&) {
    }
    std::vector<void*> blocks;
    for (size_t size = 8; size <= 256; size += 8) {
      blocks.push_back(Lib::PoolAllocator::allocateSized(size));
      blocks.push_back(Lib::PoolAllocator::allocateSized(size));
    }
    std::sort(blocks.begin(), blocks.end());
    return std::adjacent_find(blocks.begin(), blocks.end()) == blocks.end() ? 0 : 3;
  });
  TestSupport::ChildProcess::Result result = child.finish();
  if (result.exited && result.code == TestSupport::MEMORY_NOT_REFUSED) {
    GTEST_SKIP() << "the system cannot be made to refuse memory here";
  }
  EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.output;
  EXPECT_EQ(result.code, 0) << result.output;
}
