/*
 * Writes decision diagram nodes as formula text, giving names to large subdiagrams that one part
 * reaches from several places. treeLength picks the route: a small node is spelled out afresh on
 * each call, while a large one goes through partText, where nameSharedNodes makes the definitions
 * before write produces the text to be cached. Names, definitions and cached parts are shared by
 * all calls, so call order decides which part introduces a name. definitionsOf then follows the
 * recorded uses to collect what a set of texts depends on.
 */
#include "Kernel/BDDTextNames.hpp"

#include <algorithm>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"

namespace Kernel {

namespace {

constexpr size_t TRUE_LENGTH = 5;  // "$true"
constexpr size_t FALSE_LENGTH = 6; // "$false"
// "( ( " v " => " T ") & ( ~" v " => " E " ) )" without v, T and E.
constexpr size_t NODE_FRAME_LENGTH = 23;

} // namespace

BDDTextNames::BDDTextNames(BDDManager* manager, const std::string& variablePrefix,
                           const std::string& namePrefix)
    : _manager(manager), _variablePrefix(variablePrefix), _namePrefix(namePrefix),
      _listing(0) {}

BDDTextNames::~BDDTextNames() {
  for (Definition* d : _definitions) {
    delete d;
  }
  for (Lib::DHMap<BDDNode*, PartText*>::ItemIterator it(_parts); it.hasNext();) {
    delete it.next().second;
  }
}

std::string BDDTextNames::variableText(unsigned variable) const {
  if (_variablePrefix.empty()) {
    return _manager->variableName(variable);
  }
  return _variablePrefix + std::to_string(variable);
}

// Callers rule out the constants first, since those have no children to test. Two constant
// children of one node differ, so the then-child alone tells the atom (true) from its negation
// (false).
bool BDDTextNames::isAtomNode(const BDDNode* node) const {
  return !_variablePrefix.empty() && _manager->isConstant(node->thenChild()) &&
         _manager->isConstant(node->elseChild());
}

// Fills _treeLengths bottom-up: a node stays on the stack until both child lengths are known, then
// gets its own. With prefix "p", variable 3 over the atoms p1 and ~p2 takes 23 + 2 * 2 + 2 + 3 =
// 32 characters.
size_t BDDTextNames::treeLength(BDDNode* root) {
  if (_manager->isConstant(root)) {
    return _manager->isTrue(root) ? TRUE_LENGTH : FALSE_LENGTH;
  }
  const size_t cap = TREE_TEXT_LIMIT + 1;
  Lib::Stack<BDDNode*> todo;
  todo.push(root);
  while (todo.isNonEmpty()) {
    BDDNode* node = todo.top();
    if (_treeLengths.find(node)) {
      todo.pop();
      continue;
    }
    BDDNode* children[2] = {node->thenChild(), node->elseChild()};
    size_t childLengths[2];
    bool pending = false;
    for (unsigned i = 0; i < 2; i++) {
      BDDNode* c = children[i];
      if (_manager->isConstant(c)) {
        childLengths[i] = _manager->isTrue(c) ? TRUE_LENGTH : FALSE_LENGTH;
      } else if (!_treeLengths.find(c, childLengths[i])) {
        todo.push(c);
        pending = true;
      }
    }
    if (pending) {
      continue;
    }
    size_t v = variableText(node->variable()).size();
    size_t length;
    if (isAtomNode(node)) {
      length = v + (_manager->isFalse(node->thenChild()) ? 1 : 0);
    } else {
      // Each summand is capped, so the sum cannot wrap.
      length = NODE_FRAME_LENGTH + 2 * v + childLengths[0] + childLengths[1];
    }
    _treeLengths.insert(node, std::min(length, cap));
    todo.pop();
  }
  return _treeLengths.get(root);
}

void BDDTextNames::nameSharedNodes(BDDNode* root) {
  // A node of the part's expanded region: above the limit and not named;
  // only such nodes are written out at more than one place.
  auto inRegion = [this](BDDNode* c) {
    return !_manager->isConstant(c) && treeLength(c) > TREE_TEXT_LIMIT && !_names.find(c);
  };
  // How many places of the region reach each region node.
  Lib::DHMap<BDDNode*, unsigned> references;
  Lib::Stack<BDDNode*> todo;
  // The diagram has no cycles, so the root keeps this count of 1 and is never named by its own
  // part.
  references.insert(root, 1);
  todo.push(root);
  while (todo.isNonEmpty()) {
    BDDNode* node = todo.pop();
    BDDNode* children[2] = {node->thenChild(), node->elseChild()};
    for (BDDNode* c : children) {
      if (!inRegion(c)) {
        continue;
      }
      unsigned* count = references.findPtr(c);
      if (count) {
        (*count)++;
      } else {
        references.insert(c, 1);
        // Queued at its first sighting only, so its children are counted once per parent node, not
        // once per path.
        todo.push(c);
      }
    }
  }
  // Children before parents, so that a definition uses earlier names only.
  struct Frame {
    BDDNode* node;
    unsigned nextChild;
  };
  Lib::DHMap<BDDNode*, bool> done;
  Lib::Stack<Frame> path;
  path.push(Frame{root, 0});
  while (path.isNonEmpty()) {
    Frame& top = path.top();
    if (top.nextChild < 2) {
      // The index moves on before the push, which may relocate the frames and leave top dangling;
      // nothing after the push uses it.
      BDDNode* c = top.nextChild++ == 0 ? top.node->thenChild() : top.node->elseChild();
      if (references.find(c) && !done.find(c)) {
        done.insert(c, true);
        path.push(Frame{c, 0});
      }
      continue;
    }
    BDDNode* node = top.node;
    path.pop();
    // If two large nodes X and Y under the root both lead to a large Z, then Z has count 2 and
    // gets the next number, while X and Y have count 1 and are written out around its name.
    if (references.get(node) < 2) {
      continue;
    }
    unsigned k = definitionCount();
    Definition* d = new Definition();
    d->name = _namePrefix + std::to_string(k);
    write(node, d->formula, d->uses);
    _definitions.push(d);
    _listedIn.push(0);
    _names.insert(node, k);
  }
}

bool BDDTextNames::writeLeaf(BDDNode* node, std::string& out, Lib::Stack<unsigned>& uses) {
  if (_manager->isTrue(node)) {
    out += "$true";
    return true;
  }
  if (_manager->isFalse(node)) {
    out += "$false";
    return true;
  }
  unsigned k;
  if (_names.find(node, k)) {
    out += _definitions[k]->name;
    uses.push(k);
    return true;
  }
  if (isAtomNode(node)) {
    if (_manager->isFalse(node->thenChild())) {
      out += '~';
    }
    out += variableText(node->variable());
    return true;
  }
  return false;
}

void BDDTextNames::write(BDDNode* node, std::string& out, Lib::Stack<unsigned>& uses) {
  if (_manager->isConstant(node) || isAtomNode(node)) {
    writeLeaf(node, out, uses);
    return;
  }
  // Each open node: 0 before its then-text, 1 before its else-text, 2
  // when both are written.
  struct Frame {
    BDDNode* node;
    unsigned stage;
  };
  Lib::Stack<Frame> open;
  // The top node is not looked up in _names; otherwise a node that already has a name would be
  // written as just that name.
  out += "( ( " + variableText(node->variable()) + " => ";
  open.push(Frame{node, 0});
  while (open.isNonEmpty()) {
    Frame& top = open.top();
    BDDNode* current = top.node;
    unsigned stage = top.stage++;
    if (stage == 2) {
      out += " ) )";
      open.pop();
      continue;
    }
    if (stage == 1) {
      out += ") & ( ~" + variableText(current->variable()) + " => ";
    }
    BDDNode* c = stage == 0 ? current->thenChild() : current->elseChild();
    if (!writeLeaf(c, out, uses)) {
      out += "( ( " + variableText(c->variable()) + " => ";
      open.push(Frame{c, 0});
    }
  }
}

const BDDTextNames::PartText& BDDTextNames::partText(BDDNode* root) {
  PartText* part;
  if (_parts.find(root, part)) {
    return *part;
  }
  // Naming has to come before writing: without the names, a shared node would be spelled out at
  // each place that reaches it and the text could grow exponentially.
  nameSharedNodes(root);
  part = new PartText();
  write(root, part->text, part->uses);
  _parts.insert(root, part);
  return *part;
}

std::string BDDTextNames::text(BDDNode* node) {
  if (_manager->isConstant(node) || treeLength(node) <= TREE_TEXT_LIMIT) {
    // Nothing at or below the node is named: its tree text.
    std::string out;
    Lib::Stack<unsigned> uses;
    write(node, out, uses);
    return out;
  }
  unsigned k;
  if (writtenAsName(node, k)) {
    return _definitions[k]->name;
  }
  return partText(node).text;
}

void BDDTextNames::definitionsOf(BDDNode* const* nodes, size_t count, Lib::Stack<unsigned>& out) {
  // Raising the stamp clears all marks at once. When the counter wraps to 0, the marks are reset
  // one by one and counting restarts at 1, so an old mark cannot match.
  if (++_listing == 0) {
    for (unsigned& listed : _listedIn) {
      listed = 0;
    }
    _listing = 1;
  }
  size_t first = out.size();
  Lib::Stack<unsigned> todo;
  auto list = [&](unsigned k) {
    if (_listedIn[k] != _listing) {
      _listedIn[k] = _listing;
      out.push(k);
      todo.push(k);
    }
  };
  for (size_t i = 0; i < count; i++) {
    BDDNode* node = nodes[i];
    if (_manager->isConstant(node) || treeLength(node) <= TREE_TEXT_LIMIT) {
      continue;
    }
    unsigned k;
    if (writtenAsName(node, k)) {
      list(k);
      continue;
    }
    for (unsigned used : partText(node).uses) {
      list(used);
    }
  }
  while (todo.isNonEmpty()) {
    unsigned k = todo.pop();
    for (unsigned used : _definitions[k]->uses) {
      list(used);
    }
  }
  std::sort(out.begin() + first, out.end());
}

} // namespace Kernel
