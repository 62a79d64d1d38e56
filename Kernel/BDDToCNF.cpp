#include "Kernel/BDDToCNF.hpp"

#include <algorithm>

#include "Kernel/BDDManager.hpp"
#include "Lib/List.hpp"

namespace Kernel {

using Lib::Stack;
using SAT::SATClause;
using SAT::SATLiteral;

BDDToCNF::BDDToCNF(bool subsumptionResolution, bool naming)
    : nextSatVariable(1), maxBddVariable(1), withSubsumptionResolution(subsumptionResolution), withNaming(naming) {}

void BDDToCNF::clausify(BDDNode* node, Stack<SATClause*>& out) {
  if (withNaming) {
    nameSharedNodes(node, out);
  }
  clausifyNode(node, out, 0);
}

void BDDToCNF::clausifyNode(BDDNode* node, Stack<SATClause*>& out, unsigned definedName) {
  if (withSubsumptionResolution) {
    clausifyResolving(node, out, definedName);
  } else {
    clausifyPlain(node, out, definedName);
  }
}

unsigned BDDToCNF::nameOf(BDDNode* node) const {
  unsigned name = 0;
  if (withNaming) {
    nodeNameMap.find(node, name);
  }
  return name;
}

unsigned BDDToCNF::satVariable(unsigned bddVariable) {
  if (bddVariable > maxBddVariable) {
    maxBddVariable = bddVariable;
  }
  if (!withNaming) {
    return bddVariable;
  }
  unsigned var;
  if (!satVariableOf.find(bddVariable, var)) {
    var = nextSatVariable++;
    satVariableOf.insert(bddVariable, var);
  }
  return var;
}

SATClause* BDDToCNF::makeClause(unsigned definedName, const Path& path, size_t droppedCount, unsigned reachedName) {
  size_t length = path.size() - droppedCount + (reachedName ? 1 : 0) + (definedName ? 1 : 0);
  SATClause* clause = SATClause::create(static_cast<unsigned>(length));
  unsigned next = 0;
  for (size_t i = path.size(); i-- > 0;) {
    const PathEntry& entry = path[i];
    if (entry.dropped) {
      continue;
    }
    unsigned var = satVariable(entry.node->variable());
    (*clause)[next++] = SATLiteral(var, entry.secondDone == entry.firstIsThen ? 1 : 0);
  }
  if (reachedName) {
    (*clause)[next++] = SATLiteral(reachedName, 1);
  }
  if (definedName) {
    (*clause)[next++] = SATLiteral(definedName, 0);
  }
  return clause;
}

void BDDToCNF::clausifyPlain(BDDNode* node, Stack<SATClause*>& out, unsigned definedName) {
  static Path path(8);
  BDDManager* manager = BDDManager::instance();
  path.reset();

  BDDNode* current = node;
  for (;;) {
    // Descend along else-children until a constant or a name ends the path.
    for (;;) {
      if (manager->isFalse(current)) {
        out.push(makeClause(definedName, path, 0, 0));
        break;
      }
      if (manager->isTrue(current)) {
        break;
      }
      unsigned reached = nameOf(current);
      if (reached) {
        out.push(makeClause(definedName, path, 0, reached));
        break;
      }
      path.push(PathEntry{current, false, false, false});
      current = current->elseChild();
    }
    while (!path.isEmpty() && path.top().secondDone) {
      path.pop();
    }
    if (path.isEmpty()) {
      return;
    }
    path.top().secondDone = true;
    current = path.top().node->thenChild();
  }
}

void BDDToCNF::clausifyResolving(BDDNode* node, Stack<SATClause*>& out, unsigned definedName) {
  static Path path(8);
  BDDManager* manager = BDDManager::instance();
  path.reset();
  size_t dropped = 0;

  BDDNode* current = node;
  for (;;) {
    for (;;) {
      if (manager->isFalse(current)) {
        out.push(makeClause(definedName, path, dropped, 0));
        // A false first branch: its one-literal-shorter clause resolves the
        // node's literal away from every clause of the other branch.
        if (!path.isEmpty() && !path.top().secondDone) {
          path.top().dropped = true;
          dropped++;
        }
        break;
      }
      if (manager->isTrue(current)) {
        break;
      }
      unsigned reached = nameOf(current);
      if (reached) {
        out.push(makeClause(definedName, path, dropped, reached));
        break;
      }
      // Branches into the true node are never walked; a false child goes first.
      BDDNode* thenChild = current->thenChild();
      BDDNode* elseChild = current->elseChild();
      if (manager->isTrue(thenChild)) {
        path.push(PathEntry{current, true, true, false});
        current = elseChild;
      } else if (manager->isTrue(elseChild)) {
        path.push(PathEntry{current, false, true, false});
        current = thenChild;
      } else if (manager->isFalse(thenChild)) {
        path.push(PathEntry{current, true, false, false});
        current = thenChild;
      } else {
        path.push(PathEntry{current, false, false, false});
        current = elseChild;
      }
    }
    while (!path.isEmpty() && path.top().secondDone) {
      if (path.top().dropped) {
        dropped--;
      }
      path.pop();
    }
    if (path.isEmpty()) {
      return;
    }
    PathEntry& top = path.top();
    top.secondDone = true;
    current = top.firstIsThen ? top.node->elseChild() : top.node->thenChild();
  }
}

void BDDToCNF::nameSharedNodes(BDDNode* node, Stack<SATClause*>& out) {
  typedef Lib::List<BDDNode*> NodeList;
  BDDManager* manager = BDDManager::instance();
  if (manager->isConstant(node) || nameOf(node)) {
    return;
  }

  // A max-heap of the variables that have nodes waiting, the waiting nodes
  // of each variable (last queued first), the parent counts of counted
  // nodes, and the nodes to be named in processing order.
  static Stack<unsigned> heap(4);
  static Lib::DHMap<unsigned, NodeList*> waiting;
  static Lib::DHMap<BDDNode*, unsigned> parentCount;
  static Stack<BDDNode*> toName(8);
  heap.reset();
  waiting.reset();
  parentCount.reset();
  toName.reset();

  auto enqueue = [&](BDDNode* n) {
    NodeList** list;
    if (waiting.getValuePtr(n->variable(), list)) {
      *list = NodeList::empty();
      heap.push(n->variable());
      std::push_heap(heap.begin(), heap.end());
    }
    NodeList::push(n, *list);
  };

  enqueue(node);
  while (!heap.isEmpty()) {
    std::pop_heap(heap.begin(), heap.end());
    unsigned var = heap.pop();
    // Queuing children may grow the map, so the list is looked up afresh
    // each time; its entry goes when it empties, and children never join it
    // (their variables are smaller).
    while (NodeList** list = waiting.findPtr(var)) {
      BDDNode* l = NodeList::pop(*list);
      if (NodeList::isEmpty(*list)) {
        waiting.remove(var);
      }
      unsigned count = 0;
      if (parentCount.find(l, count) && count > 1) {
        toName.push(l);
      }
      BDDNode* children[2] = {l->thenChild(), l->elseChild()};
      for (BDDNode* c : children) {
        if (manager->isConstant(c) || nameOf(c)) {
          continue;
        }
        // Nodes with a true child or an odd variable are not counted: they
        // are queued each time they are reached and never named.
        bool counted = !manager->isTrue(c->thenChild()) && !manager->isTrue(c->elseChild()) && c->variable() % 2 == 0;
        if (counted) {
          unsigned* seen;
          if (!parentCount.getValuePtr(c, seen)) {
            (*seen)++;
            continue;
          }
          *seen = 1;
        }
        enqueue(c);
      }
    }
  }

  // Smallest variables first, so each definition stops at the names below it.
  while (!toName.isEmpty()) {
    BDDNode* m = toName.pop();
    unsigned name = nextSatVariable++;
    clausifyNode(m, out, name);
    nodeNameMap.insert(m, name);
  }
}

} // namespace Kernel
