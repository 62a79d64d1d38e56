/*
 * Checks binary decision diagram nodes and their manager: memory layout, node sharing, table
 * growth, depth, variable numbering, and the texts, constants and formulas made from nodes. A test
 * builds nodes bottom-up through atomic and makeNode, then compares pointers, table counters or
 * text. Tests that need names use a fixture that installs its own options, signature and term
 * sharing in the global context, and they hold an OutputCapture where printed definitions matter.
 * Names are given on first use and kept by the manager, so the order of toString, getName and
 * constantFor calls decides the numbers expected. The larger text tests read the output back and
 * evaluate it against the diagram itself.
 */
#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/BDDTextNames.hpp"
#include "Kernel/BDDTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel/Formula.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"

using Kernel::BDDManager;
using Kernel::BDDManagerTestAccess;
using Kernel::BDDNode;
using BDDTestSupport::BDDWithGlobals;
using BDDTestSupport::OutputCapture;

namespace {

// Copies the bytes out rather than casting the pointer, so the raw word can be read without going
// through the node's accessors or breaking aliasing rules.
uint32_t firstWord(const BDDNode* node) {
  uint32_t word;
  std::memcpy(&word, node, sizeof(word));
  return word;
}

// Reads a T at a byte offset from the start of the node. The caller must choose T and the offset
// to match the real layout, since nothing here checks them.
template <typename T>
T fieldAt(const BDDNode* node, size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const char*>(node) + offset, sizeof(value));
  return value;
}

} // namespace

TEST(BDDNodeTest, LayoutIsFlagWordDepthAndTwoChildPointers) {
  // The sum holds only if there is no padding: with 8-byte pointers it is 2 * 4 + 2 * 8 = 24
  // bytes.
  EXPECT_EQ(sizeof(BDDNode), 2 * sizeof(uint32_t) + 2 * sizeof(void*));

  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* leaf = m->atomic(5, false);
  // The largest 31-bit variable fills bits 1-31 of the first word.
  BDDNode* top = m->makeNode(0x7fffffffu, leaf, m->trueNode());
  ASSERT_EQ(top->variable(), 0x7fffffffu);

  // Bit 0 of the first word is the mark and the variable sits above it, so an unmarked node of
  // variable 5 reads 5 << 1 = 10.
  EXPECT_EQ(firstWord(leaf), 5u << 1);
  EXPECT_EQ(firstWord(top), 0xfffffffeu);
  top->setMark();
  // Setting the mark turns 0xfffffffe into 0xffffffff and must leave the 31 variable bits alone,
  // which the next check confirms through the accessor.
  EXPECT_EQ(firstWord(top), 0xffffffffu);
  EXPECT_EQ(top->variable(), 0x7fffffffu);

  // The depth follows the flag word at offset 4, then the then-child at 8 and the else-child one
  // pointer later. The depth is 2 because the leaf has depth 1 and the constant 0.
  EXPECT_EQ(fieldAt<uint32_t>(top, 4), 2u);
  EXPECT_EQ(fieldAt<BDDNode*>(top, 8), leaf);
  EXPECT_EQ(fieldAt<BDDNode*>(top, 8 + sizeof(void*)), m->trueNode());
  // A negative atomic node has false as its then-child and true as its else-child: when the
  // variable holds, the literal does not.
  EXPECT_EQ(fieldAt<BDDNode*>(leaf, 8), m->falseNode());
  EXPECT_EQ(fieldAt<BDDNode*>(leaf, 8 + sizeof(void*)), m->trueNode());
}

TEST(BDDManagerTest, ConstantsAreTheFirstTwoMembers) {
  BDDManager* m = BDDManager::instance();
  EXPECT_EQ(BDDManager::instance(), m);
  // The true node lies at the manager's own address and the false node directly after it, so
  // adding a member ahead of them breaks these checks.
  EXPECT_EQ(static_cast<void*>(m->trueNode()), static_cast<void*>(m));
  EXPECT_EQ(m->falseNode(), m->trueNode() + 1);

  for (BDDNode* constant : {m->trueNode(), m->falseNode()}) {
    // The mask drops bit 0, so this requires variable 0 but accepts a constant whether or not its
    // mark is set.
    EXPECT_EQ(firstWord(constant) & ~1u, 0u);
    EXPECT_EQ(constant->depth(), 0u);
    EXPECT_EQ(constant->thenChild(), nullptr);
    EXPECT_EQ(constant->elseChild(), nullptr);
    EXPECT_TRUE(m->isConstant(constant));
  }
  EXPECT_TRUE(m->isTrue(m->trueNode()));
  EXPECT_FALSE(m->isTrue(m->falseNode()));
  EXPECT_TRUE(m->isFalse(m->falseNode()));
  EXPECT_FALSE(m->isFalse(m->trueNode()));
  EXPECT_FALSE(m->isConstant(m->atomic(1, true)));
}

TEST(BDDManagerTest, NodesAreUniquePerTripleAndIgnoreTheMark) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();

  BDDNode* p = m->atomic(5, true);
  EXPECT_EQ(m->atomic(5, true), p);
  // atomic(5, true) and an explicit node of variable 5 over true and false are the same triple, so
  // both calls must return one pointer. Equality of nodes can then be tested by comparing
  // addresses.
  EXPECT_EQ(m->makeNode(5, t, f), p);
  EXPECT_FALSE(p->isMarked());

  BDDNode* notP = m->atomic(5, false);
  EXPECT_NE(notP, p);
  EXPECT_EQ(notP->thenChild(), f);
  EXPECT_EQ(notP->elseChild(), t);

  // Same children under another variable, and the same variable over other
  // children, are other nodes.
  BDDNode* q = m->makeNode(6, t, f);
  // r and s have the same variable and the same two children in opposite order, so the lookup must
  // tell then from else.
  BDDNode* r = m->makeNode(6, p, f);
  BDDNode* s = m->makeNode(6, f, p);
  EXPECT_NE(q, p);
  EXPECT_NE(r, q);
  EXPECT_NE(s, r);

  r->setMark();
  // The mark shares a word with the variable, so a lookup that compared the whole word would miss
  // the marked r and create a duplicate. The mark must also survive the lookup.
  EXPECT_EQ(m->makeNode(6, p, f), r);
  EXPECT_TRUE(r->isMarked());
  // The five nodes are p, notP, q, r and s; the constants are not counted, and repeated requests
  // added nothing.
  EXPECT_EQ(BDDManagerTestAccess::count(m), 5u);

  // Another manager has its own table.
  BDDManager* other = BDDManagerTestAccess::fresh();
  EXPECT_NE(other->atomic(5, true), p);
}

TEST(BDDManagerTest, TableGrowsBeforeTheSearchAndKeepsEveryNode) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  std::vector<BDDNode*> made;
  // Maps an index to a distinct literal node: even indices are positive, odd ones negative, two
  // per variable. For example 0 and 1 give variable 1, and 499 gives the negative node of variable
  // 250. Calling it again with the same index repeats the request.
  auto node = [&](size_t i) {
    unsigned variable = static_cast<unsigned>(i / 2 + 1);
    return i % 2 ? m->makeNode(variable, f, t) : m->makeNode(variable, t, f);
  };

  for (size_t i = 0; i < 24; i++) {
    made.push_back(node(i));
  }
  // The count has reached the threshold of 24 but the table still has 31 slots, because growth
  // happens at the start of the next request and not after an insertion.
  EXPECT_EQ(BDDManagerTestAccess::capacity(m), 31u);
  EXPECT_EQ(BDDManagerTestAccess::threshold(m), 24u);
  EXPECT_EQ(BDDManagerTestAccess::count(m), 24u);

  // A search that finds an existing node grows the table first, too.
  EXPECT_EQ(node(0), made[0]);
  EXPECT_EQ(BDDManagerTestAccess::capacity(m), 62u);
  EXPECT_EQ(BDDManagerTestAccess::threshold(m), 49u);
  EXPECT_EQ(BDDManagerTestAccess::count(m), 24u);

  for (size_t i = 24; i < 500; i++) {
    made.push_back(node(i));
  }
  // The 500 nodes pass the thresholds 49, 99, 198 and 396 on the way, while 793 is still ahead, so
  // the table stops at 992 slots.
  EXPECT_EQ(BDDManagerTestAccess::count(m), 500u);
  // 31 -> 62 (49) -> 124 (99) -> 248 (198) -> 496 (396) -> 992 (793).
  EXPECT_EQ(BDDManagerTestAccess::capacity(m), 992u);
  EXPECT_EQ(BDDManagerTestAccess::threshold(m), 793u);

  // Requests each node again after five growths. A node lost or misplaced while the table was
  // rebuilt would come back as a new pointer and raise the count.
  for (size_t i = 0; i < made.size(); i++) {
    ASSERT_EQ(node(i), made[i]) << "node " << i;
  }
  EXPECT_EQ(BDDManagerTestAccess::count(m), 500u);
}

TEST(BDDManagerTest, OnlyANewNodeUsesUpTheSpareRecord) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* p = m->atomic(3, true);
  // The spare is a static of the manager class, not part of one manager, so it may be left over
  // from an earlier test. Creating p has to use it up, which gives this test a known start.
  EXPECT_EQ(BDDManagerTestAccess::spare(), nullptr);

  // The request finds p, so the record prepared for a new node is not needed and is held as the
  // spare. The second repeat below must reuse that record instead of allocating another.
  EXPECT_EQ(m->atomic(3, true), p);
  const BDDNode* spare = BDDManagerTestAccess::spare();
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(m->atomic(3, true), p);
  EXPECT_EQ(BDDManagerTestAccess::spare(), spare);

  // The held record becomes the next new node, unmarked and with its depth.
  BDDNode* q = m->atomic(3, false);
  EXPECT_EQ(q, spare);
  EXPECT_FALSE(q->isMarked());
  EXPECT_EQ(q->depth(), 1u);
  EXPECT_EQ(BDDManagerTestAccess::spare(), nullptr);
}

TEST(BDDManagerTest, DepthIsOneAboveTheDeeperChild) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* a = m->atomic(1, true);        // depth 1
  BDDNode* b = m->makeNode(2, a, f);      // then deeper: 2
  BDDNode* c = m->makeNode(3, t, b);      // else deeper: 3
  BDDNode* d = m->makeNode(4, c, a);      // 3 against 1: 4
  BDDNode* e = m->makeNode(5, b, m->atomic(1, false));  // 2 against 1: 3

  EXPECT_EQ(a->depth(), 1u);
  EXPECT_EQ(b->depth(), 2u);
  EXPECT_EQ(c->depth(), 3u);
  EXPECT_EQ(d->depth(), 4u);
  EXPECT_EQ(e->depth(), 3u);
}

// Besides the answer, this checks the two output arguments: they are filled in for a literal and
// left as they were otherwise.
TEST(BDDManagerTest, IsLiteralNodeOnlyForOneVariableOverTheConstants) {
  BDDManager* m = BDDManagerTestAccess::fresh();
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* p = m->atomic(3, true);
  BDDNode* notP = m->atomic(3, false);

  struct Case {
    const char* what;
    BDDNode* node;
    bool literal;
    bool positive;
  };
  const Case cases[] = {
      {"true", t, false, false},
      {"false", f, false, false},
      {"positive", p, true, true},
      {"negative", notP, true, false},
      {"else-child not constant", m->makeNode(4, t, p), false, false},
      {"then-child not constant", m->makeNode(4, notP, f), false, false},
  };
  for (const Case& c : cases) {
    unsigned variable = 99;
    // Starts from the opposite of the expected sign, and 99 is a variable no case uses, so a
    // missing write for a literal and a stray write for other nodes both show up.
    bool positive = !c.positive;
    ASSERT_EQ(m->isLiteralNode(c.node, variable, positive), c.literal) << c.what;
    if (c.literal) {
      EXPECT_EQ(variable, 3u) << c.what;
      EXPECT_EQ(positive, c.positive) << c.what;
    } else {
      EXPECT_EQ(variable, 99u) << c.what;
      EXPECT_EQ(positive, !c.positive) << c.what;
    }
  }
}

// One counter serves freshVariable and newVariable, and atomic pushes it past a larger variable:
// after atomic(9) the next number is 10. This keeps new variables from clashing with ones a caller
// chose directly.
TEST_F(BDDWithGlobals, VariablesAreNumberedFromOneAndPastAtomicOnes) {
  EXPECT_EQ(m->freshVariable(), 1u);
  EXPECT_EQ(m->freshVariable(), 2u);
  m->atomic(9, true);
  EXPECT_EQ(m->newVariable(signature->addPredicate("p", 0)), 10u);
  // A variable below the counter leaves it alone.
  m->atomic(4, false);
  EXPECT_EQ(m->freshVariable(), 11u);
  // 11 has just been handed out, so using it in a node does not move the counter and the next
  // number is 12.
  m->atomic(11, true);
  EXPECT_EQ(m->freshVariable(), 12u);
}

TEST_F(BDDWithGlobals, VariableNamesComeFromBoundPredicatesOrThePrefix) {
  unsigned p = signature->addPredicate("Big", 0);
  unsigned q = signature->addPredicate("q", 0);
  EXPECT_EQ(m->newVariable(p), 1u);
  // Variable 2 is taken without a predicate, which makes it the unbound case between the bound
  // variables 1 and 3.
  EXPECT_EQ(m->freshVariable(), 2u);
  EXPECT_EQ(m->newVariable(q), 3u);

  std::string out = "untouched";
  EXPECT_TRUE(m->getVariableName(1, out));
  EXPECT_EQ(out, signature->predicateName(p));
  EXPECT_TRUE(m->getVariableName(3, out));
  EXPECT_EQ(out, "q");
  // Resets the string to show that a failed lookup leaves it unchanged, both for unbound variable
  // 2 and for 7, which was never handed out.
  out = "untouched";
  EXPECT_FALSE(m->getVariableName(2, out));
  EXPECT_FALSE(m->getVariableName(7, out));
  EXPECT_EQ(out, "untouched");

  EXPECT_EQ(m->variableName(1), signature->predicateName(p));
  EXPECT_EQ(m->variableName(7), "$bdd7");
  EXPECT_EQ(m->variableName(2147483647u), "$bdd2147483647");
  // The prefix option is read when a name is asked for, so setting it now changes the fallback
  // from "$bdd2" to "$bddx2". A variable bound to a predicate keeps the predicate's name.
  options.setByLongName("name_prefix", "x");
  EXPECT_EQ(m->variableName(2), "$bddx2");
  EXPECT_EQ(m->variableName(3), "q");
}

// ------------------------------------------------------------------ texts

TEST_F(BDDWithGlobals, CompactTextsOfNodesWithAConstantChild) {
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* p2 = m->atomic(2, true);
  BDDNode* notP2 = m->atomic(2, false);
  unsigned q = m->newVariable(signature->addPredicate("q", 0));
  // atomic(2) moved the counter to 3, so q is bound to variable 3. The last case below relies on
  // this number when it expects "~q".
  ASSERT_EQ(q, 3u);

  struct Case {
    BDDNode* node;
    const char* text;
  };
  // A constant child reduces the choice to one connective: then true gives "v | else", then false
  // "~v & else", else false "v & then", else true "~v | then". Such texts need no name of their
  // own.
  const Case cases[] = {
      {t, "$true"},
      {f, "$false"},
      {p2, "$bdd2"},
      {notP2, "~$bdd2"},
      {m->makeNode(4, t, notP2), "($bdd4 | ~$bdd2)"},
      {m->makeNode(4, p2, f), "($bdd4 & $bdd2)"},
      {m->makeNode(4, f, p2), "(~$bdd4 & $bdd2)"},
      {m->makeNode(4, p2, t), "(~$bdd4 | $bdd2)"},
      {m->makeNode(5, m->makeNode(4, p2, f), t), "(~$bdd5 | ($bdd4 & $bdd2))"},
      {m->atomic(3, false), "~q"},
  };
  OutputCapture output;
  for (const Case& c : cases) {
    EXPECT_EQ(m->toString(c.node), c.text);
  }
  // Plain texts like these must not print any definition.
  EXPECT_EQ(output.text(), "");
}

// A node whose children are both non-constant is written as a choice and gets a name. Its children
// are named first, then-child before else-child, so a definition refers only to names already
// printed.
TEST_F(BDDWithGlobals, NodesOverTwoCompositeChildrenAreNamedBottomUp) {
  BDDNode* p1 = m->atomic(1, true);
  BDDNode* p2 = m->atomic(2, true);
  BDDNode* notP2 = m->atomic(2, false);
  BDDNode* a = m->makeNode(3, p2, p1);
  BDDNode* b = m->makeNode(3, p1, notP2);
  BDDNode* top = m->makeNode(4, a, b);

  OutputCapture output;
  EXPECT_EQ(m->toString(top), "$bddnode3");
  EXPECT_EQ(output.text(),
            "BDD definition: $bddnode1 = ($bdd3 ? $bdd2 : $bdd1)\n"
            "BDD definition: $bddnode2 = ($bdd3 ? $bdd1 : ~$bdd2)\n"
            "BDD definition: $bddnode3 = ($bdd4 ? $bddnode1 : $bddnode2)\n");
  // Each line whole inside an output section and flushed.
  EXPECT_EQ(output.lineLog(), "LLL");

  // Names stay with their nodes, so asking again for top prints nothing and only the new parent
  // adds a line.
  output.clear();
  EXPECT_EQ(m->toString(top), "$bddnode3");
  EXPECT_EQ(m->getName(top), "$bddnode3");
  // A parent shows its named children by name.
  EXPECT_EQ(m->toString(m->makeNode(5, top, p1)), "$bddnode4");
  EXPECT_EQ(m->getName(a), "$bddnode1");
  EXPECT_EQ(output.text(), "BDD definition: $bddnode4 = ($bdd5 ? $bddnode3 : $bdd1)\n");
}

TEST_F(BDDWithGlobals, GetNameNamesEvenALiteralNode) {
  BDDNode* x = m->atomic(2, false);
  OutputCapture output;
  EXPECT_EQ(m->toString(x), "~$bdd2");
  EXPECT_EQ(output.text(), "");
  // toString spells a literal out, but getName must return a name, so it defines one and prints
  // the definition on the spot.
  EXPECT_EQ(m->getName(x), "$bddnode1");
  EXPECT_EQ(output.text(), "BDD definition: $bddnode1 = ~$bdd2\n");
  // From now on every text shows the name.
  EXPECT_EQ(m->toString(x), "$bddnode1");
  EXPECT_EQ(m->toString(m->makeNode(3, m->trueNode(), x)), "($bdd3 | $bddnode1)");
  EXPECT_EQ(m->getName(x), "$bddnode1");
  EXPECT_EQ(output.text(), "BDD definition: $bddnode1 = ~$bdd2\n");
}

// While printing is off, names are still given and numbered, and their definitions wait. Turning
// printing on writes them in the order they were made, once.
TEST_F(BDDWithGlobals, DefinitionsHeldWhilePrintingIsOff) {
  BDDNode* p1 = m->atomic(1, true);
  BDDNode* p2 = m->atomic(2, true);
  BDDNode* a = m->makeNode(3, p2, p1);
  BDDNode* top = m->makeNode(4, a, m->makeNode(3, p1, p2));

  OutputCapture output;
  m->setPrintDefinitions(false);
  EXPECT_EQ(m->toString(top), "$bddnode3");
  EXPECT_EQ(m->getName(p1), "$bddnode4");
  EXPECT_EQ(output.text(), "");
  // A repeated switch-off must neither print the waiting definitions nor drop them; the output
  // after switching on still has all four.
  m->setPrintDefinitions(false);
  EXPECT_EQ(output.text(), "");

  m->setPrintDefinitions(true);
  EXPECT_EQ(output.text(),
            "BDD definition: $bddnode1 = ($bdd3 ? $bdd2 : $bdd1)\n"
            "BDD definition: $bddnode2 = ($bdd3 ? $bdd1 : $bdd2)\n"
            "BDD definition: $bddnode3 = ($bdd4 ? $bddnode1 : $bddnode2)\n"
            "BDD definition: $bddnode4 = $bdd1\n");
  EXPECT_EQ(output.lineLog(), "LLLL");
  output.clear();
  m->setPrintDefinitions(true);
  EXPECT_EQ(output.text(), "");
  // Printing is on again: new definitions go out at once.
  EXPECT_EQ(m->getName(p2), "$bddnode5");
  EXPECT_EQ(output.text(), "BDD definition: $bddnode5 = $bdd2\n");
}

TEST_F(BDDWithGlobals, TPTPTexts) {
  BDDNode* t = m->trueNode();
  BDDNode* f = m->falseNode();
  BDDNode* p3 = m->atomic(3, true);
  BDDNode* notP3 = m->atomic(3, false);
  // atomic(3) moved the counter to 4, so r is bound to variable 4. The manager's own text shows it
  // as "r", while the prefixed names below ignore the predicate and show "bddPred4".
  unsigned bound = m->newVariable(signature->addPredicate("r", 0));
  BDDNode* nested = m->makeNode(bound, p3, f);

  EXPECT_EQ(m->toTPTPString(t), "$true");
  EXPECT_EQ(m->toTPTPString(f), "$false");
  EXPECT_EQ(m->toTPTPString(p3), "( ( $bdd3 => $true) & ( ~$bdd3 => $false ) )");
  EXPECT_EQ(m->toTPTPString(nested),
            "( ( r => ( ( $bdd3 => $true) & ( ~$bdd3 => $false ) )) & ( ~r => $false ) )");

  // Over a variable prefix, literal nodes are atoms.
  Kernel::BDDTextNames prefixed(m, "bddPred", "bddNode");
  EXPECT_EQ(prefixed.text(t), "$true");
  EXPECT_EQ(prefixed.text(f), "$false");
  EXPECT_EQ(prefixed.text(p3), "bddPred3");
  EXPECT_EQ(prefixed.text(notP3), "~bddPred3");
  EXPECT_EQ(prefixed.text(nested), "( ( bddPred4 => bddPred3) & ( ~bddPred4 => $false ) )");
  EXPECT_EQ(prefixed.text(m->makeNode(5, t, notP3)),
            "( ( bddPred5 => $true) & ( ~bddPred5 => ~bddPred3 ) )");

  // Small texts name nothing: no definitions, no compact names.
  OutputCapture output;
  // Both children are composite, which would earn a name in compact text, but the TPTP text is
  // short enough to be written in full.
  BDDNode* composite = m->makeNode(5, p3, m->makeNode(4, notP3, p3));
  m->toTPTPString(composite);
  prefixed.text(composite);
  EXPECT_EQ(output.text(), "");
  EXPECT_EQ(prefixed.definitionCount(), 0u);
  // Getting number 1 here proves that the TPTP texts above used up no compact name.
  EXPECT_EQ(m->getName(p3), "$bddnode1");
}

namespace {

// The definition lines "fof(bddnK,definition,( NAME <=> FORMULA ))." in the
// output, read into text; the count of lines that are not such lines.
size_t readTPTPDefinitions(const std::string& output, BDDTestSupport::PropositionalText& text) {
  std::istringstream lines(output);
  size_t others = 0;
  const std::string open = ",definition,( ";
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(open);
    // The first " <=> " ends the name, so a later one inside the formula does no harm. In
    // "fof(bddn1,definition,( a <=> b ))." the name starts at 9 + 14 = 23, the separator is at 24,
    // and the formula is the 34 - 4 - 24 - 5 = 1 character from 29.
    size_t iff = line.find(" <=> ");
    if (line.compare(0, 8, "fof(bddn") != 0 || at == std::string::npos || iff == std::string::npos ||
        line.size() < 4 || line.compare(line.size() - 4, 4, " )).") != 0) {
      others++;
      continue;
    }
    std::string name = line.substr(at + open.size(), iff - at - open.size());
    // Must come before define, which would silently replace an earlier definition of the same
    // name.
    EXPECT_FALSE(text.isDefined(name)) << name << " is defined twice";
    // The formula is parsed now, but its atoms are looked up during evaluation, so definitions may
    // arrive in any order.
    text.define(name, line.substr(iff + 5, line.size() - 4 - iff - 5));
  }
  return others;
}

} // namespace

// The TPTP text of a diagram with shared nodes: linear in the nodes, with
// definitions of the names it uses written once, and under every
// assignment the value of the diagram.
TEST_F(BDDWithGlobals, TPTPTextOfASharedDiagramGrowsWithItsNodes) {
  const unsigned n = 14;
  BDDNode* root = BDDTestSupport::parity(m, n);
  OutputCapture output;
  std::string text = m->toTPTPString(root);
  const size_t nodes = 2 * n;
  // The bound is 400 * 28 = 11200 characters. Written out as a tree, the diagram would have 2^14 =
  // 16384 leaves and could not fit, so shared nodes must be named.
  ASSERT_LT(text.size() + output.text().size(), 400 * nodes);

  BDDTestSupport::PropositionalText reader("$bdd");
  EXPECT_EQ(readTPTPDefinitions(output.text(), reader), 0u) << output.text();
  // Tries all 16384 assignments, with variable v taken from bit v - 1. The reader fails on an atom
  // that is neither defined nor "$bdd" with digits, so a name used without a definition is caught
  // as well.
  for (unsigned bits = 0; bits < (1u << n); bits++) {
    auto value = [bits](unsigned v) { return ((bits >> (v - 1)) & 1) != 0; };
    ASSERT_EQ(reader.evaluate(text, value), BDDTestSupport::evaluateNode(m, root, value)) << bits;
  }

  // The same part again: the same text, nothing defined again.
  output.clear();
  EXPECT_EQ(m->toTPTPString(root), text);
  EXPECT_EQ(output.text(), "");
  // A part below it uses the names given already.
  BDDNode* lower = root->thenChild()->elseChild();
  std::string lowerText = m->toTPTPString(lower);
  EXPECT_EQ(readTPTPDefinitions(output.text(), reader), 0u);
  for (unsigned bits = 0; bits < (1u << n); bits++) {
    auto value = [bits](unsigned v) { return ((bits >> (v - 1)) & 1) != 0; };
    ASSERT_EQ(reader.evaluate(lowerText, value), BDDTestSupport::evaluateNode(m, lower, value)) << bits;
  }
}

// A long chain of nodes with one constant child, below many nodes that
// are named: its text is named in pieces instead of being repeated in
// every definition, so the output stays linear in the nodes. A short
// chain is still written into its parents' texts.
TEST_F(BDDWithGlobals, CompactTextsNameLongChainsInsteadOfRepeatingThem) {
  const unsigned chainLength = 60;
  const unsigned parents = 40;
  BDDNode* chain = m->atomic(1, true);
  for (unsigned v = 2; v <= chainLength; v++) {
    // Each node has true as its then-child, so its compact text is "($bddN | rest)" and would nest
    // 60 levels deep if nothing were named.
    chain = m->makeNode(v, m->trueNode(), chain);
  }
  OutputCapture output;
  for (unsigned j = 0; j < parents; j++) {
    BDDNode* other = m->atomic(static_cast<int>(chainLength + 1 + j), true);
    // Both children are non-constant, so each of the 40 parents is named and its definition has to
    // mention the chain.
    m->toString(m->makeNode(chainLength + parents + 1 + j, chain, other));
  }
  // The bound is 100 * 140 = 14000. Spelled out, the chain takes about 650 characters, and
  // repeating it in 40 definitions would come to roughly 26000.
  EXPECT_LT(output.text().size(), 100u * (chainLength + 2 * parents));

  output.clear();
  BDDNode* shortChain = m->makeNode(3, m->trueNode(), m->atomic(2, false));
  EXPECT_EQ(m->toString(shortChain), "($bdd3 | ~$bdd2)");
  EXPECT_EQ(output.text(), "");
}

// ---------------------------------------------------------------- formulas

namespace {

// The number of a symbol that must exist already.
unsigned existingFunction(const std::string& name) {
  bool added;
  // Adding a symbol that is already there returns its number and clears the flag, so the call
  // serves as a lookup. If the symbol is missing, the check fails but the symbol has been added.
  unsigned number = Lib::globalContext.signature->addFunction(name, 0, added);
  EXPECT_FALSE(added) << name;
  return number;
}

unsigned existingPredicate(const std::string& name, unsigned arity) {
  bool added;
  unsigned number = Lib::globalContext.signature->addPredicate(name, arity, added);
  EXPECT_FALSE(added) << name;
  return number;
}

} // namespace

TEST_F(BDDWithGlobals, ConstantsStandForNodesAndAvoidTakenNames) {
  BDDNode* x = m->atomic(2, false);
  BDDNode* y = m->atomic(2, true);
  // Takes these names before any node is named, so the constants for x and y run into them, y
  // twice in a row.
  signature->addFunction("$bddnode1", 0);
  signature->addFunction("$bddnode2", 0);
  signature->addFunction("$bddnode2_1", 0);

  OutputCapture output;
  Kernel::Term* cx = m->constantFor(x);
  EXPECT_EQ(cx->functor(), existingFunction("$bddnode1_1"));
  EXPECT_EQ(cx->arity(), 0u);
  // The constant is made once per node, and the name changed by the collision becomes the node's
  // name in later texts too.
  EXPECT_EQ(m->constantFor(x), cx);
  EXPECT_EQ(m->toString(x), "$bddnode1_1");
  EXPECT_EQ(m->getName(x), "$bddnode1_1");

  Kernel::Term* cy = m->constantFor(y);
  // A collision appends "_1" to the name just tried instead of counting up: "$bddnode2", then
  // "$bddnode2_1", then "$bddnode2_1_1". Only the name finally chosen is reported.
  EXPECT_EQ(cy->functor(), existingFunction("$bddnode2_1_1"));
  EXPECT_EQ(output.text(),
            "BDD definition: $bddnode1 = ~$bdd2\n"
            "Name collision, BDD node now uses name $bddnode1_1\n"
            "BDD definition: $bddnode2 = $bdd2\n"
            "Name collision, BDD node now uses name $bddnode2_1_1\n");

  // A free name is taken as it is, and the constant is the shared one.
  output.clear();
  BDDNode* z = m->atomic(3, true);
  Kernel::Term* cz = m->constantFor(z);
  EXPECT_EQ(cz->functor(), existingFunction("$bddnode3"));
  // Creating the same constant by hand must return the same pointer, which shows that constantFor
  // goes through term sharing.
  EXPECT_EQ(Kernel::Term::create(cz->functor(), 0, nullptr), cz);
  EXPECT_EQ(output.text(), "BDD definition: $bddnode3 = $bdd3\n");
}

TEST_F(BDDWithGlobals, FormulasOfNodes) {
  Kernel::Formula* t = m->toFormula(m->trueNode());
  Kernel::Formula* f = m->toFormula(m->falseNode());
  EXPECT_EQ(t->connective(), Kernel::TRUE);
  EXPECT_EQ(f->connective(), Kernel::FALSE);
  EXPECT_EQ(m->toFormula(m->trueNode()), t);
  EXPECT_EQ(m->toFormula(m->falseNode()), f);
  // The constants need no predicate.
  bool added;
  // Serves two purposes: a true flag shows that the constants' formulas did not create the
  // predicate, and the name is now taken, which forces the suffixed "$bddEval_1" further down.
  signature->addPredicate("$bddEval", 1, added);
  EXPECT_TRUE(added);

  OutputCapture output;
  BDDNode* x = m->atomic(4, true);
  Kernel::Formula* first = m->toFormula(x);
  Kernel::Formula* second = m->toFormula(x);
  ASSERT_EQ(first->connective(), Kernel::LITERAL);
  // Each call builds a new formula object for a non-constant node, but both wrap the same shared
  // literal; formulas of the two constants are reused as they are.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->literal(), second->literal());
  EXPECT_EQ(first->literal()->functor(), existingPredicate("$bddEval_1", 1));
  EXPECT_TRUE(first->literal()->polarity());
  EXPECT_EQ(first->literal()->nthArgument(0)->term(), m->constantFor(x));
  // Another node uses the same predicate; its own constant as the argument is what tells the two
  // apart.
  EXPECT_EQ(m->toFormula(m->atomic(4, false))->literal()->functor(), first->literal()->functor());
}

TEST_F(BDDWithGlobals, TheEvaluationPredicateIsNamedPlainlyWhenFree) {
  OutputCapture output;
  Kernel::Formula* formula = m->toFormula(m->atomic(1, true));
  EXPECT_EQ(formula->literal()->functor(), existingPredicate("$bddEval", 1));
  // Making the formula needs a constant for the node, so the node is named and its definition
  // printed as a side effect.
  EXPECT_EQ(output.text(), "BDD definition: $bddnode1 = $bdd1\n");
}
