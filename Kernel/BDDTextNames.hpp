#ifndef KERNEL_BDDTEXTNAMES_HPP
#define KERNEL_BDDTEXTNAMES_HPP

#include <string>

#include "Lib/DHMap.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

class BDDManager;
class BDDNode;

// The TPTP texts of the propositional parts written in one output, with
// names for the subdiagrams that would otherwise be written many times.
//
// A node is written "( ( v => T) & ( ~v => E ) )" over the texts T and E
// of its children, the constants as "$true" and "$false". Written out in
// full that is the node's tree text, which doubles with every level of
// sharing. So: a node whose tree text has at most TREE_TEXT_LIMIT
// characters is always written out in full, and a part whose tree text is
// that small has exactly its tree text. A larger node stands for a name
// (the name prefix and a number) when it was named before, or when the
// part being written reaches it from two places; the name is defined once
// by "name <=> text" and every later text of the output uses it. Any other
// node is written out where it is reached. The text of a part and the
// definitions it brings therefore grow with the part's number of nodes.
// A part is its name when its root was named before the part was first
// written; a part once written keeps its text when its root is named
// later, so that a text made for one step (a premise cited ahead of its
// own step) is the text that step is written with.
//
// Variables are written as the variable prefix and the number, a node
// testing one variable over the two constants as that atom or its
// negation; with an empty variable prefix as the manager's variable names,
// with no atom shortcut.
//
// Invariants: every named node has a tree text above the limit; the
// definition of name k uses only names below k; a part written once is
// written the same way (and rests on the same definitions) every later
// time; _treeLengths holds, for each node it has, the tree text length
// capped at TREE_TEXT_LIMIT + 1, and holds every non-constant node below
// a node it has.
class BDDTextNames {
public:
  static constexpr size_t TREE_TEXT_LIMIT = 256;

  // A table for the nodes of the given manager.
  BDDTextNames(BDDManager* manager, const std::string& variablePrefix, const std::string& namePrefix);
  ~BDDTextNames();
  BDDTextNames(const BDDTextNames&) = delete;
  BDDTextNames& operator=(const BDDTextNames&) = delete;

  // The text of the node; may add definitions.
  std::string text(BDDNode* node);

  // Definitions made so far, numbered from 0 in the order made.
  unsigned definitionCount() const { return static_cast<unsigned>(_definitions.size()); }
  const std::string& definitionName(unsigned k) const { return _definitions[k]->name; }
  const std::string& definitionFormula(unsigned k) const { return _definitions[k]->formula; }

  // Adds to out, in increasing order, the numbers of the definitions that
  // the texts of the given nodes rest on, directly or through other
  // definitions, each once. The nodes' texts are made when they were not
  // yet.
  void definitionsOf(BDDNode* const* nodes, size_t count, Lib::Stack<unsigned>& out);

private:
  // A name and its definition, with the names the definition uses.
  struct Definition {
    USE_POOL_ALLOCATOR(Definition)
    std::string name;
    std::string formula;
    Lib::Stack<unsigned> uses;
  };
  // The text of a part above the limit, with the names it uses.
  struct PartText {
    USE_POOL_ALLOCATOR(PartText)
    std::string text;
    Lib::Stack<unsigned> uses;
  };

  std::string variableText(unsigned variable) const;
  // Whether the node is written as an atom of its variable or its negation.
  bool isAtomNode(const BDDNode* node) const;
  size_t treeLength(BDDNode* node);
  // Names the nodes that the part reaches from two places.
  void nameSharedNodes(BDDNode* root);
  // Appends the node's text to out, written out at the top even when
  // named, and the numbers of the names it uses to uses.
  void write(BDDNode* node, std::string& out, Lib::Stack<unsigned>& uses);
  // Appends the text of a node below the top: "$true", "$false", a name,
  // or an atom; false when the node is to be written out.
  bool writeLeaf(BDDNode* node, std::string& out, Lib::Stack<unsigned>& uses);
  const PartText& partText(BDDNode* root);
  // Whether a part above the limit is written as its name k: its root was
  // named before the part was written out.
  bool writtenAsName(BDDNode* root, unsigned& k) { return !_parts.find(root) && _names.find(root, k); }

  BDDManager* _manager;
  std::string _variablePrefix;
  std::string _namePrefix;
  Lib::DHMap<BDDNode*, size_t> _treeLengths;
  Lib::DHMap<BDDNode*, unsigned> _names;
  Lib::DHMap<BDDNode*, PartText*> _parts;
  Lib::Stack<Definition*> _definitions;
  // Per definition, the last definitionsOf call that listed it.
  Lib::Stack<unsigned> _listedIn;
  unsigned _listing;
};

} // namespace Kernel

#endif
