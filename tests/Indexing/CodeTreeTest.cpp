/*
 * Checks code trees from single instruction words up to whole trees. Terms and literals are
 * compiled into instruction sequences, which are compared with expected code or merged into a
 * tree, where entries that differ at the same position form a chain of alternatives. When such a
 * chain grows long enough it becomes a search node with sorted keys, and the tests look at that
 * structure directly. Matching and removal then have to work through chains and nodes alike, until
 * removing the last entry leaves the tree empty.
 */
#include "Indexing/CodeTree.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/CodeTreeTestSupport.hpp"
#include "Indexing/TermCodeTree.hpp"
#include "Kernel/FlatTermArray.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Stack.hpp"

using namespace Indexing;
using namespace Kernel;
using namespace TermTestSupport;

namespace {

using Instruction = CodeTree::Instruction;
using Kind = CodeTree::InstructionKind;
using Code = std::vector<std::pair<Kind, unsigned>>;

class CodeTreeTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

// Kind and argument of tag-3 instructions, the record's register count for
// literal ends.
Code decode(const Lib::Stack<Instruction>& code) {
  Code result;
  for (const Instruction& i : code) {
    // A literal end carries a pointer to its record instead of a number, so its argument cannot be
    // read like that of the other kinds.
    unsigned argument = i.kind() == CodeTree::LITERAL_END ? i.literalEndRecord()->registerCount : i.argument();
    result.emplace_back(i.kind(), argument);
  }
  return result;
}

// For compiled code that was not merged into a tree, so that its literal end records still belong
// to the caller. Each record first releases what it holds and is then deleted itself; resetting
// the stack drops the pointers left dangling.
void destroyRecords(Lib::Stack<Instruction>& code) {
  for (Instruction& i : code) {
    if (i.isLiteralEnd()) {
      i.literalEndRecord()->destroy();
      delete i.literalEndRecord();
    }
  }
  code.reset();
}

// A bare code tree for hand-made code.
class BareTree : public CodeTree {
public:
  BareTree() : CodeTree(false) {}
};

// Opaque pointers, one for each number. The tests compare them and do not dereference them, also
// where they are cast to Clause.
void* leafData(unsigned i) { return CodeTreeTestSupport::numbered<void>(i); }

} // namespace

TEST_F(CodeTreeTest, InstructionWords) {
  // The low two bits are the tag 3, the next two select the kind, and the argument starts at bit
  // 4. So functorTest(5) is 83, registerBind(2) is 39 and registerTest(7) is 123.
  EXPECT_EQ(Instruction::functorTest(5).info, uintptr_t(5 << 4 | 3));
  EXPECT_EQ(Instruction::registerBind(2).info, uintptr_t(2 << 4 | 1 << 2 | 3));
  EXPECT_EQ(Instruction::registerTest(7).info, uintptr_t(7 << 4 | 2 << 2 | 3));
  EXPECT_EQ(Instruction::searchNodeHead().kind(), CodeTree::SEARCH_NODE);
  Term* a = app("a").term();
  Instruction ground = Instruction::groundTermTest(a);
  EXPECT_EQ(ground.kind(), CodeTree::GROUND_TERM_TEST);
  // The word holds both the kind and the term's address, so the address has to come back
  // unaltered.
  EXPECT_EQ(ground.groundTerm(), a);
  EXPECT_EQ(Instruction::leaf(a).kind(), CodeTree::LEAF);
  // An info word of zero reads as a dead instruction, which is how a leaf is marked before its
  // removal.
  EXPECT_EQ((Instruction{0, nullptr}.kind()), CodeTree::DEAD);
  EXPECT_EQ(sizeof(Instruction), 2 * sizeof(void*));
}

TEST_F(CodeTreeTest, CompilesTermsAndLiterals) {
  TermList x = var(0), y = var(1), a = app("a");
  unsigned f = function("f", 3), g = function("g", 1), c = function("a", 0);
  Lib::Stack<Instruction> code;
  CodeTree::CompileContext context;

  CodeTree::compileTerm(a.term(), code, context, false);
  EXPECT_EQ(decode(code), (Code{{CodeTree::FUNCTOR_TEST, c}}));
  code.reset();

  // Code follows the term in preorder. The first X binds register 0, the X inside g is tested
  // against it, and Y binds register 1. The constant compiled before used no register, so the
  // context needed no reset.
  CodeTree::compileTerm(app("f", {x, app("g", {x}), y}).term(), code, context, false);
  EXPECT_EQ(decode(code), (Code{{CodeTree::FUNCTOR_TEST, f},
                                {CodeTree::REGISTER_BIND, 0},
                                {CodeTree::FUNCTOR_TEST, g},
                                {CodeTree::REGISTER_TEST, 0},
                                {CodeTree::REGISTER_BIND, 1}}));
  code.reset();

  // Two literals of one clause: registers per literal, global numbers
  // across the clause.
  context.reset();
  Literal* first = lit(false, "p", {x, a});
  Literal* second = lit(true, "q", {y, x});
  // In the second literal X is bound again, not tested, because registers restart with each
  // literal: Y takes register 0 and X register 1. Their global numbers are 1 and 0, as X was
  // already met in the first literal.
  CodeTree::compileTerm(first, code, context, true);
  CodeTree::compileTerm(second, code, context, true);
  EXPECT_EQ(decode(code), (Code{{CodeTree::FUNCTOR_TEST, first->header()},
                                {CodeTree::REGISTER_BIND, 0},
                                {CodeTree::FUNCTOR_TEST, c},
                                {CodeTree::LITERAL_END, 1},
                                {CodeTree::FUNCTOR_TEST, second->header()},
                                {CodeTree::REGISTER_BIND, 0},
                                {CodeTree::REGISTER_BIND, 1},
                                {CodeTree::LITERAL_END, 2}}));
  CodeTree::LiteralEndRecord* r = code[7].literalEndRecord();
  EXPECT_EQ(code[3].literalEndRecord()->globalNumbers[0], 0u);
  EXPECT_EQ(r->globalNumbers[0], 1u);
  EXPECT_EQ(r->globalNumbers[1], 0u);
  // Finalizing needs the record of the preceding literal and places this one at depth 1. The
  // global numbers {1, 0} are sorted to {0, 1}, and the permutation {1, 0} links them back to
  // their registers.
  r->finalize(code[3].literalEndRecord());
  EXPECT_EQ(r->depth, 1u);
  EXPECT_EQ(r->sortedNumbers[0], 0u);
  EXPECT_EQ(r->sortedNumbers[1], 1u);
  EXPECT_EQ(r->permutation[0], 1u);
  EXPECT_EQ(r->permutation[1], 0u);

  TermCodeTree tree;
  EXPECT_EQ(tree.maxRegisterCount(), 1u);
  tree.noteRegisterCount(context, true);
  EXPECT_EQ(tree.maxRegisterCount(), 1u);
  tree.noteRegisterCount(context, false);
  EXPECT_EQ(tree.maxRegisterCount(), 2u);
  destroyRecords(code);
}

TEST_F(CodeTreeTest, FindSlotLandsOnFixedSlots) {
  // Keys must be in ascending order for the search. An absent key lands on the next greater one, 6
  // on the slot of 9, and a key beyond the last, such as 30, on the last slot. The result is thus
  // a valid index but no proof that the key is present.
  CodeTree::SearchNode* node = CodeTree::SearchNode::create(CodeTree::FUNCTOR_KEYS, 5);
  const uint32_t keys[] = {2, 5, 9, 14, 20};
  std::copy(keys, keys + 5, node->functorKeys());
  struct Case {
    uintptr_t key;
    size_t slot;
  };
  // Present keys find themselves; absent ones land where the search stops.
  const Case cases[] = {{2, 0}, {5, 1}, {9, 2}, {14, 3}, {20, 4}, {1, 0},
                        {3, 1}, {6, 2}, {10, 3}, {15, 4}, {30, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(node->findSlot(c.key), c.slot) << "key " << c.key;
  }
  node->destroy();

  CodeTree::SearchNode* single = CodeTree::SearchNode::create(CodeTree::GROUND_TERM_KEYS, 1);
  single->termKeys()[0] = 100;
  EXPECT_EQ(single->findSlot(1), 0u);
  EXPECT_EQ(single->findSlot(1000), 0u);
  single->destroy();
}

// Seven terms differing in their top functor share the root position; the
// eighth turns the six alternatives into a search node.
TEST_F(CodeTreeTest, SearchNodeForManyTopFunctors) {
  TermCodeTree tree;
  std::vector<TermList> terms;
  auto insert = [&](unsigned i) {
    TermList t = app("k" + std::to_string(i), {var(0)});
    terms.push_back(t);
    tree.insert(new TermCodeTree::TermEntry(t, nullptr, reinterpret_cast<Clause*>(leafData(i))));
  };
  auto found = [&](unsigned i) {
    return CodeTreeTestSupport::generalisationNumbers(tree, app("k" + std::to_string(i), {app("a")}));
  };

  for (unsigned i = 0; i < 7; i++) {
    insert(i);
  }
  unsigned chain = 0;
  // The first term's code is the root itself, so seven terms give six alternatives.
  for (Instruction* i = tree.root()->alternative; i; i = i->alternative) {
    EXPECT_TRUE(i->isFunctorTest());
    chain++;
  }
  EXPECT_EQ(chain, 6u);

  insert(7);
  Instruction* first = tree.root();
  EXPECT_EQ(first->argument(), function("k0", 1));
  ASSERT_TRUE(first->alternative && first->alternative->isSearchNode());
  CodeTree::SearchNode* node = first->alternative->searchNode();
  EXPECT_EQ(node->length, 6u);
  EXPECT_EQ(node->head.alternative, nullptr);
  std::vector<unsigned> expectedKeys;
  for (unsigned i = 1; i < 7; i++) {
    expectedKeys.push_back(function("k" + std::to_string(i), 1));
  }
  // Keys are ordered by functor number, so the expectation is sorted too and does not depend on
  // how numbers were handed out.
  std::sort(expectedKeys.begin(), expectedKeys.end());
  for (unsigned s = 0; s < 6; s++) {
    EXPECT_EQ(node->functorKeys()[s], expectedKeys[s]);
    EXPECT_EQ(node->targets()[s]->argument(), expectedKeys[s]);
  }
  // The new functor is absent from the keys and hangs behind the target of
  // the slot where it lands.
  unsigned k7 = function("k7", 1);
  Instruction* target = node->targets()[node->findSlot(k7)];
  ASSERT_NE(target->alternative, nullptr);
  EXPECT_EQ(target->alternative->argument(), k7);

  for (unsigned i = 8; i < 40; i++) {
    insert(i);
  }
  for (unsigned i = 0; i < 40; i++) {
    EXPECT_EQ(found(i), (std::vector<unsigned>{i})) << "k" << i;
  }
  // The lookup of an unknown functor still lands on some slot, whose target must then reject it.
  EXPECT_TRUE(found(99).empty());

  // Removal in random order keeps the others findable and frees the nodes.
  std::vector<unsigned> order(40);
  for (unsigned i = 0; i < 40; i++) {
    order[i] = i;
  }
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  for (unsigned k = 0; k < order.size(); k++) {
    unsigned i = order[k];
    tree.remove(terms[i], nullptr, reinterpret_cast<Clause*>(leafData(i)));
    // Every remaining entry is looked up after each removal, since taking out the root or a node's
    // target could cut off the code hanging behind it.
    for (unsigned j = k + 1; j < order.size(); j++) {
      ASSERT_EQ(found(order[j]), (std::vector<unsigned>{order[j]})) << "after removing k" << i;
    }
    EXPECT_TRUE(found(i).empty());
  }
  EXPECT_TRUE(tree.isEmpty());
}

// Hand-made ground-term tests get a search node at the fourth ground
// alternative; matching and removal go through it.
TEST_F(CodeTreeTest, GroundTermSearchNode) {
  BareTree tree;
  std::vector<Term*> terms;
  for (unsigned i = 0; i < 12; i++) {
    terms.push_back(app("g", {app("c" + std::to_string(i)), app("a")}).term());
  }
  auto merge = [&](unsigned i) {
    Lib::Stack<Instruction> code;
    code.push(Instruction::groundTermTest(terms[i]));
    code.push(Instruction::leaf(leafData(i)));
    // mergeCode takes the instructions over and leaves the stack empty.
    tree.mergeCode(code);
    EXPECT_TRUE(code.isEmpty());
  };
  auto found = [&](Term* t) {
    std::vector<void*> result;
    FlatTermArray* ft = FlatTermArray::create(t);
    CodeTree::Matcher m;
    m.init(&tree, tree.root());
    m.startOn(ft);
    while (m.next()) {
      result.push_back(m.instruction()->leafData());
    }
    ft->destroy();
    return result;
  };
  auto remove = [&](unsigned i) {
    FlatTermArray* ft = FlatTermArray::create(terms[i]);
    // The stack starts with the root and is shared with the matcher; removeLeaf then uses it to
    // get from the leaf back to the code that can go.
    Lib::Stack<Instruction*> entries;
    entries.push(tree.root());
    CodeTree::RemovalMatcher m;
    m.init(tree.root(), nullptr, 0, &tree, &entries);
    m.startOn(ft);
    bool removed = false;
    // The flag is tested first so that the matcher does not advance once removeLeaf may have freed
    // the code it stands on.
    while (!removed && m.next()) {
      Instruction* leaf = m.instruction();
      if (leaf->leafData() == leafData(i)) {
        leaf->info = 0;
        tree.removeLeaf(entries, leaf);
        removed = true;
      }
    }
    ft->destroy();
    return removed;
  };

  // Five terms make a root and four alternatives, still a plain chain. The sixth finds four ground
  // alternatives and turns them into a node of length 4.
  for (unsigned i = 0; i < 5; i++) {
    merge(i);
  }
  EXPECT_FALSE(tree.root()->alternative->isSearchNode());
  merge(5);
  ASSERT_TRUE(tree.root()->alternative->isSearchNode());
  EXPECT_EQ(tree.root()->alternative->searchNode()->kind, unsigned(CodeTree::GROUND_TERM_KEYS));
  EXPECT_EQ(tree.root()->alternative->searchNode()->length, 4u);
  for (unsigned i = 6; i < 12; i++) {
    merge(i);
  }
  for (unsigned i = 0; i < 12; i++) {
    EXPECT_EQ(found(terms[i]), (std::vector<void*>{leafData(i)}));
  }
  EXPECT_TRUE(found(app("g", {app("a"), app("a")}).term()).empty());
  // The order takes a term from the node first, then the root's, then the last one merged. Each
  // later removal must still reach its leaf, so it also checks that the earlier ones broke no
  // path.
  for (unsigned i : {3u, 0u, 11u, 7u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u}) {
    ASSERT_TRUE(remove(i));
    EXPECT_TRUE(found(terms[i]).empty());
  }
  EXPECT_TRUE(tree.isEmpty());
}

// Building a node over a chain that holds one already folds the old node's
// targets into the new one.
TEST_F(CodeTreeTest, RebuildDissolvesTheOldNode) {
  TermCodeTree tree;
  std::vector<TermList> terms;
  for (unsigned i = 0; i < 12; i++) {
    terms.push_back(app("m" + std::to_string(i), {var(0)}));
    tree.insert(new TermCodeTree::TermEntry(terms[i], nullptr, reinterpret_cast<Clause*>(leafData(i))));
  }
  // Inserting the eighth term already built a node of six, with later terms chained behind its
  // targets. The explicit rebuild must gather all eleven alternatives of the root, leaving nothing
  // behind a target.
  tree.buildSearchNode(tree.root(), CodeTree::FUNCTOR_KEYS);
  ASSERT_TRUE(tree.root()->alternative->isSearchNode());
  CodeTree::SearchNode* node = tree.root()->alternative->searchNode();
  EXPECT_EQ(node->length, 11u);
  EXPECT_EQ(node->head.alternative, nullptr);
  for (unsigned s = 0; s < node->length; s++) {
    EXPECT_EQ(node->targets()[s]->alternative, nullptr);
    if (s > 0) {
      // Strictly ascending keys mean that no functor got two slots, and are what the slot search
      // depends on.
      EXPECT_LT(node->functorKeys()[s - 1], node->functorKeys()[s]);
    }
  }
  for (unsigned i = 0; i < 12; i++) {
    CodeTree::Matcher m;
    tree.startMatching(m, app("m" + std::to_string(i), {app("a")}));
    TermCodeTree::TermEntry* e = TermCodeTree::nextMatch(m);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->clause, reinterpret_cast<Clause*>(leafData(i)));
    // A second call must find nothing, so each query has exactly one answer. stopMatching closes
    // what startMatching opened before the matcher goes out of scope.
    EXPECT_EQ(TermCodeTree::nextMatch(m), nullptr);
    TermCodeTree::stopMatching(m);
  }
  for (unsigned i = 0; i < 12; i++) {
    tree.remove(terms[i], nullptr, reinterpret_cast<Clause*>(leafData(i)));
  }
  EXPECT_TRUE(tree.isEmpty());
}

TEST_F(CodeTreeTest, RemovingTheOnlyEntryEmptiesTheTree) {
  TermCodeTree tree;
  // The repeated variable gives the entry both register binds and a register test, and all of that
  // code must go with its single leaf.
  TermList t = app("f", {var(0), app("g", {var(0)}), var(1)});
  tree.insert(new TermCodeTree::TermEntry(t, nullptr, nullptr));
  EXPECT_FALSE(tree.isEmpty());
  tree.remove(t, nullptr, nullptr);
  EXPECT_TRUE(tree.isEmpty());
}
