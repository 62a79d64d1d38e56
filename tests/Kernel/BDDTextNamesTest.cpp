#include "Kernel/BDDTextNames.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/BDDTestSupport.hpp"
#include "Lib/Stack.hpp"

using Kernel::BDDNode;
using Kernel::BDDTextNames;
using BDDTestSupport::BDDWithGlobals;
using BDDTestSupport::PropositionalText;

namespace {

const unsigned VARIABLES = 8;

// A reader that knows exactly the listed definitions of the table.
PropositionalText readerOf(const BDDTextNames& names, const Lib::Stack<unsigned>& listed) {
  PropositionalText reader("bddPred");
  for (unsigned k : listed) {
    reader.define(names.definitionName(k), names.definitionFormula(k));
  }
  return reader;
}

// Whether the text's value is the node's under every assignment of the
// variables 1 to VARIABLES.
void expectSameFunction(Kernel::BDDManager* m, BDDNode* node, const std::string& text,
                        PropositionalText& reader) {
  for (unsigned bits = 0; bits < (1u << VARIABLES); bits++) {
    auto value = [bits](unsigned v) { return ((bits >> (v - 1)) & 1) != 0; };
    ASSERT_EQ(reader.evaluate(text, value), BDDTestSupport::evaluateNode(m, node, value))
        << "assignment " << bits << " of " << text;
  }
}

// The numbers of the names "bddNode" + number in a text.
std::vector<unsigned> namesIn(const std::string& text) {
  std::vector<unsigned> numbers;
  const std::string prefix = "bddNode";
  for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
    numbers.push_back(static_cast<unsigned>(std::stoul(text.substr(at + prefix.size()))));
  }
  return numbers;
}

} // namespace

// Random parts over a few variables, written with one table as a proof
// printer does: each text with the definitions that definitionsOf lists
// for it (and only those) has the part's value under every assignment;
// definitions use only earlier names, and the list is increasing.
TEST_F(BDDWithGlobals, TextsWithTheirListedDefinitionsAreThePartsFunctions) {
  BDDTextNames names(m, "bddPred", "bddNode");
  uint32_t seed = 12345;
  auto random = [&seed](unsigned below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  // Three nodes per variable, each over two of the three nodes of the
  // variable below (now and then a constant): deep diagrams that share
  // much, of random functions.
  std::vector<BDDNode*> pool;
  std::vector<BDDNode*> level = {m->trueNode(), m->falseNode(), m->atomic(1, true)};
  for (unsigned v = 2; v <= VARIABLES; v++) {
    std::vector<BDDNode*> next;
    for (unsigned i = 0; i < 3; i++) {
      BDDNode* a = level[i];
      BDDNode* b = level[(i + 1) % 3];
      if (random(5) == 0) {
        b = random(2) ? m->trueNode() : m->falseNode();
      }
      if (random(2)) {
        std::swap(a, b);
      }
      next.push_back(a == b ? a : m->makeNode(v, a, b));
    }
    level = next;
    pool.insert(pool.end(), level.begin(), level.end());
  }
  unsigned large = 0;
  for (unsigned part = 0; part < 40; part++) {
    BDDNode* node = pool[random(static_cast<unsigned>(pool.size()))];
    if (random(2)) {
      BDDNode* other = pool[random(static_cast<unsigned>(pool.size()))];
      node = random(2) ? m->conjunction(node, other) : m->disjunction(node, other);
    }
    std::string text = names.text(node);
    EXPECT_EQ(names.text(node), text);
    Lib::Stack<unsigned> listed;
    names.definitionsOf(&node, 1, listed);
    for (size_t i = 1; i < listed.size(); i++) {
      EXPECT_LT(listed[i - 1], listed[i]);
    }
    if (listed.isNonEmpty()) {
      large++;
    }
    PropositionalText reader = readerOf(names, listed);
    expectSameFunction(m, node, text, reader);
  }
  // The table did name subdiagrams, and each definition rests on earlier
  // names only.
  EXPECT_GT(large, 0u);
  for (unsigned k = 0; k < names.definitionCount(); k++) {
    EXPECT_EQ(names.definitionName(k), "bddNode" + std::to_string(k));
    for (unsigned used : namesIn(names.definitionFormula(k))) {
      EXPECT_LT(used, k) << names.definitionFormula(k);
    }
  }
}

// The parity of all variables has 2n nodes and a tree text of 2^n leaves:
// its text and definitions stay linear, and definitionsOf of several parts
// lists the union of what each needs once.
TEST_F(BDDWithGlobals, ParityTextIsLinearInItsNodes) {
  BDDNode* even = BDDTestSupport::parity(m, VARIABLES);
  // The odd parity: the even one with its children swapped.
  BDDNode* odd = m->makeNode(VARIABLES, even->elseChild(), even->thenChild());
  BDDTextNames names(m, "bddPred", "bddNode");
  std::string text = names.text(even);
  size_t total = text.size();
  for (unsigned k = 0; k < names.definitionCount(); k++) {
    total += names.definitionName(k).size() + names.definitionFormula(k).size();
  }
  EXPECT_LT(total, 300u * 2 * VARIABLES);
  EXPECT_GT(names.definitionCount(), 0u);

  BDDNode* parts[] = {even, odd, even};
  Lib::Stack<unsigned> listed;
  names.definitionsOf(parts, 3, listed);
  EXPECT_LE(listed.size(), names.definitionCount());
  PropositionalText reader = readerOf(names, listed);
  expectSameFunction(m, even, text, reader);
  expectSameFunction(m, odd, names.text(odd), reader);
}

// A proof printer lists a premise's definitions when a step cites it and
// writes the premise's own step later, after other parts may have named
// the premise's root. The later text must be the one listed for: the
// definitions listed first are all it rests on. Here the premise is a
// parity part; a later part reaches its root from two places and so names
// it.
TEST_F(BDDWithGlobals, PartNamedAfterItsListingKeepsItsText) {
  const unsigned below = VARIABLES - 2;
  BDDNode* premise = BDDTestSupport::parity(m, below);
  BDDTextNames names(m, "bddPred", "bddNode");
  Lib::Stack<unsigned> cited;
  names.definitionsOf(&premise, 1, cited);
  unsigned before = names.definitionCount();

  BDDNode* left = m->makeNode(below + 1, premise, m->trueNode());
  BDDNode* right = m->makeNode(below + 1, m->falseNode(), premise);
  BDDNode* other = m->makeNode(below + 2, left, right);
  // The other part names the premise's root, a new name it uses twice.
  std::vector<unsigned> used = namesIn(names.text(other));
  ASSERT_EQ(used.size(), 2u);
  EXPECT_EQ(used[0], used[1]);
  EXPECT_GE(used[0], before);

  std::string text = names.text(premise);
  Lib::Stack<unsigned> again;
  names.definitionsOf(&premise, 1, again);
  EXPECT_EQ(std::vector<unsigned>(again.begin(), again.end()),
            std::vector<unsigned>(cited.begin(), cited.end()));
  PropositionalText reader = readerOf(names, cited);
  expectSameFunction(m, premise, text, reader);
}
