// Retrieval from a substitution tree: all leaves, the backtracking
// unification, instance and generalisation iterators, and variant lookup.

#include <new>
#include <utility>

#include "Indexing/SubstitutionTree.hpp"
#include "Lib/CatIterator.hpp"
#include "Lib/ProxyIterator.hpp"
#include "Lib/SingletonIterator.hpp"

namespace Indexing {

using Kernel::RobSubstitution;
using Kernel::Term;
using Kernel::TermList;
using Kernel::VariableNumbering;
using Lib::Stack;
using Lib::UndoLog;

namespace {

// Banks of the tree's iterators: the query's and the entry's own variables,
// the normalised query and the normalised node terms.
constexpr int QUERY_BANK = 0;
constexpr int RESULT_BANK = 1;
// Separate banks keep variable 0 of the query apart from variable 0 of a node. The tree walk uses
// the two normalised banks; next ties the other two to them when substitutions are wanted.
constexpr int NORM_QUERY_BANK = 2;
constexpr int NORM_RESULT_BANK = 3;

} // namespace

// ---------------------------------------------------------------- leaves

SubstitutionTree::LeafIterator::LeafIterator(Node** firstRoot, Node** afterLastRoot)
    : _nextRoot(firstRoot), _afterLastRoot(afterLastRoot), _curr(nullptr), _ready(false), _nodeIterators(8) {}

SubstitutionTree::LeafIterator::LeafIterator(SubstitutionTree* tree) : LeafIterator(nullptr, nullptr) {
  size_t n = tree->_nodes.capacity();
  // An empty array has no first element to point at; both pointers then stay null and hasNext ends
  // at once.
  if (n) {
    _nextRoot = &tree->_nodes[0];
    _afterLastRoot = _nextRoot + n;
  }
}

// Walks depth first with a stack of child iterators and takes the next non-null root when the
// stack runs empty. A found leaf waits in _curr until next takes it, so repeated calls do not
// advance.
bool SubstitutionTree::LeafIterator::hasNext() {
  if (_ready) {
    return true;
  }
  for (;;) {
    while (_nodeIterators.isNonEmpty() && !_nodeIterators.top().hasNext()) {
      _nodeIterators.pop();
    }
    Node* candidate;
    if (_nodeIterators.isNonEmpty()) {
      candidate = *_nodeIterators.top().next();
    } else {
      while (_nextRoot != _afterLastRoot && !*_nextRoot) {
        _nextRoot++;
      }
      if (_nextRoot == _afterLastRoot) {
        return false;
      }
      candidate = *_nextRoot++;
    }
    if (candidate->isLeaf()) {
      _curr = static_cast<Leaf*>(candidate);
      _ready = true;
      return true;
    }
    _nodeIterators.push(static_cast<IntermediateNode*>(candidate)->allChildren());
  }
}

SubstitutionTree::Leaf* SubstitutionTree::LeafIterator::next() {
  if (!_ready) {
    hasNext();
  }
  _ready = false;
  return _curr;
}

// ---------------------------------------------------------------- unification

SubstitutionTree::UnificationsIterator::UnificationsIterator(int*, Node* root, Term* query,
                                                             bool retrieveSubstitutions, bool reversed)
    : _svStack(32),
      _ldIterator(LDIterator::getEmpty()),
      _literalRetrieval(query->isLiteral()),
      _retrieveSubstitutions(retrieveSubstitutions),
      _inLeaf(false),
      _nodeIterators(8),
      _bdStack(8),
      _clientBDRecording(false),
      _root(nullptr),
      _spareLogs(8) {
  if (!root) {
    return;
  }
  _queryNumbering.normalizeTerm(query);
  Term* normQuery = _queryNumbering.applyToTerm(query);
  // Binds the first two arguments crosswise: for arguments a and b, special variable 0 gets b and
  // 1 gets a, so the tree is searched for the swapped literal.
  if (reversed) {
    _subst.bindVar(RobSubstitution::BankVariable(1, RobSubstitution::SPECIAL_BANK),
                   RobSubstitution::BankTerm(*normQuery->nthArgument(0), NORM_QUERY_BANK));
    _subst.bindVar(RobSubstitution::BankVariable(0, RobSubstitution::SPECIAL_BANK),
                   RobSubstitution::BankTerm(*normQuery->nthArgument(1), NORM_QUERY_BANK));
  } else {
    for (unsigned i = 0; i < normQuery->arity(); i++) {
      _subst.bindVar(RobSubstitution::BankVariable(i, RobSubstitution::SPECIAL_BANK),
                     RobSubstitution::BankTerm(*normQuery->nthArgument(i), NORM_QUERY_BANK));
    }
  }
  _root = root;
}

SubstitutionTree::UnificationsIterator::~UnificationsIterator() {
  // The answer's bindings were made last, so they go first; the node logs then unwind from the
  // deepest node up.
  closeResultLog();
  while (_bdStack.isNonEmpty()) {
    UndoLog* log = _bdStack.pop();
    log->undo();
    giveBackLog(log);
  }
  while (_spareLogs.isNonEmpty()) {
    UndoLog* log = _spareLogs.pop();
    log->~UndoLog();
    Lib::PoolAllocator::releaseSized(log, sizeof(UndoLog));
  }
}

UndoLog* SubstitutionTree::UnificationsIterator::takeLog() {
  if (_spareLogs.isNonEmpty()) {
    return _spareLogs.pop();
  }
  return new (Lib::PoolAllocator::allocateSized(sizeof(UndoLog))) UndoLog();
}

void SubstitutionTree::UnificationsIterator::giveBackLog(UndoLog* log) {
  // Also called by the destructor, which cannot pass on memory refused to
  // the stack's growth: the log is freed instead of kept.
  try {
    _spareLogs.push(log);
  } catch (...) {
    log->~UndoLog();
    Lib::PoolAllocator::releaseSized(log, sizeof(UndoLog));
  }
}

void SubstitutionTree::UnificationsIterator::closeResultLog() {
  if (_clientBDRecording) {
    _subst.stopRecording();
    _clientBDRecording = false;
    _clientBacktrackData.undo();
  }
}

// The root's bindings and child iterator stay for the iterator's whole
// life, so its log is dropped rather than kept for undoing.
void SubstitutionTree::UnificationsIterator::enterRootIfPending() {
  if (!_root) {
    return;
  }
  Node* root = _root;
  // Reached from the first hasNext or next, not from the constructor, where a call to
  // childIterator would not yet reach a subclass's version. Clearing _root makes later calls do
  // nothing.
  _root = nullptr;
  UndoLog log;
  enter(root, log);
  log.drop();
}

// Ties n's term to the special variable its parent branches on, then opens n for the walk. On
// false nothing has been pushed, but log may hold partial bindings, which the caller must undo.
bool SubstitutionTree::UnificationsIterator::enter(Node* n, UndoLog& log) {
  if (n->term.isNonEmpty()) {
    _subst.startRecording(log);
    bool ok = associate(TermList(_svStack.top(), true), n->term);
    _subst.stopRecording();
    if (!ok) {
      return false;
    }
  }
  if (n->isLeaf()) {
    _ldIterator = static_cast<Leaf*>(n)->allEntries();
    _inLeaf = true;
    return true;
  }
  IntermediateNode* in = static_cast<IntermediateNode*>(n);
  _svStack.push(in->childVar);
  _nodeIterators.push(childIterator(in));
  // Undoing the log takes the child iterator off again along with the node's bindings. It does not
  // cover _svStack, which findNextLeaf pops itself.
  log.record(new Stack<NodeIterator>::PushBacktrackObject(&_nodeIterators));
  return true;
}

bool SubstitutionTree::UnificationsIterator::findNextLeaf() {
  // Holds for a null root and for a root that is itself a leaf. The test must come before the pop
  // below, since the root has no log on _bdStack.
  if (_nodeIterators.isEmpty()) {
    return false;
  }
  // The old leaf's bindings must go before a sibling is tried. A leaf pushed nothing on _svStack,
  // so only its log is popped.
  if (_inLeaf) {
    UndoLog* log = _bdStack.pop();
    log->undo();
    giveBackLog(log);
    _inLeaf = false;
  }
  for (;;) {
    // Leaving an exhausted node undoes its log, which uncovers its parent's iterator. Here
    // _nodeIterators holds one more iterator than _bdStack holds logs, so an empty _bdStack means
    // the root's children are used up.
    while (!_nodeIterators.top().hasNext()) {
      if (_bdStack.isEmpty()) {
        return false;
      }
      UndoLog* log = _bdStack.pop();
      log->undo();
      giveBackLog(log);
      _svStack.pop();
    }
    Node* n = *_nodeIterators.top().next();
    UndoLog* log = takeLog();
    if (enter(n, *log)) {
      _bdStack.push(log);
    } else {
      log->undo();
      giveBackLog(log);
    }
    if (_inLeaf) {
      return true;
    }
  }
}

// Asking for more ends the previous answer: its bindings lie on top of the walk's and must be
// undone before findNextLeaf unwinds a node. A substitution from next is therefore usable only
// until the following hasNext or next.
bool SubstitutionTree::UnificationsIterator::hasNext() {
  enterRootIfPending();
  closeResultLog();
  while (!_ldIterator.hasNext() && findNextLeaf()) {
  }
  return _ldIterator.hasNext();
}

SubstitutionTree::QueryResult SubstitutionTree::UnificationsIterator::next() {
  enterRootIfPending();
  // Callers ask hasNext first; should they not, the previous answer's
  // bindings still go before the next one is made.
  closeResultLog();
  while (!_ldIterator.hasNext() && findNextLeaf()) {
  }
  LeafData& ld = _ldIterator.next();
  if (!_retrieveSubstitutions) {
    return QueryResult(&ld, ResultSubstitutionSP());
  }
  // Tie the query's and the entry's own variables to the normalised ones
  // the tree works with.
  VariableNumbering normalizer;
  if (_literalRetrieval) {
    normalizer.normalizeTerm(ld.literal);
  } else {
    normalizer.normalizeTermList(ld.term);
  }
  // Both renamings go into one log, so closeResultLog removes them together and leaves the walk's
  // bindings in place.
  _subst.startRecording(_clientBacktrackData);
  _clientBDRecording = true;
  _subst.bindRenamedVariables(normalizer, NORM_RESULT_BANK, RESULT_BANK);
  _subst.bindRenamedVariables(_queryNumbering, NORM_QUERY_BANK, QUERY_BANK);
  return QueryResult(&ld, ResultSubstitution::wrapRobSubstitution(&_subst, QUERY_BANK, RESULT_BANK));
}

bool SubstitutionTree::UnificationsIterator::associate(TermList querySide, TermList nodeTerm) {
  return _subst.unify(querySide, NORM_QUERY_BANK, nodeTerm, NORM_RESULT_BANK);
}

// Preselects children by top symbol; associate still decides when a child is entered. If the
// special variable stands for a variable, every child is a candidate; if for f(a), only the f
// child and the variable children are.
SubstitutionTree::NodeIterator SubstitutionTree::UnificationsIterator::childIterator(IntermediateNode* n) {
  TermList top = _subst.specialVariableTop(n->childVar);
  if (top.isVar()) {
    return n->allChildren();
  }
  Node** match = n->findChild(top, false);
  if (!match) {
    return n->variableChildren();
  }
  return Lib::makeVirtual<Node**>(Lib::CatIterator<Lib::SingletonIterator<Node**>, NodeIterator>(
      Lib::SingletonIterator<Node**>(match), n->variableChildren()));
}

// One-way matching with the query as the pattern: its variables may be bound, those of the node
// term may not.
bool SubstitutionTree::InstancesIterator::associate(TermList querySide, TermList nodeTerm) {
  return _subst.match(querySide, NORM_QUERY_BANK, nodeTerm, NORM_RESULT_BANK);
}

SubstitutionTree::NodeIterator SubstitutionTree::InstancesIterator::childIterator(IntermediateNode* n) {
  TermList top = _subst.specialVariableTop(n->childVar);
  if (top.isVar()) {
    return n->allChildren();
  }
  Node** match = n->findChild(top, false);
  // A variable child or another top symbol cannot give an instance of f(a), so without an f child
  // this branch ends.
  if (!match) {
    return NodeIterator::getEmpty();
  }
  return Lib::makeVirtual<Node**>(Lib::SingletonIterator<Node**>(match));
}

// The node term is the pattern here, the reverse of InstancesIterator.
bool SubstitutionTree::GeneralizationsIterator::associate(TermList querySide, TermList nodeTerm) {
  return _subst.match(nodeTerm, NORM_RESULT_BANK, querySide, NORM_QUERY_BANK);
}

SubstitutionTree::NodeIterator SubstitutionTree::GeneralizationsIterator::childIterator(IntermediateNode* n) {
  TermList top = _subst.specialVariableTop(n->childVar);
  // Only a variable generalises a variable, so children that start with a function symbol are left
  // out.
  if (top.isVar()) {
    return n->variableChildren();
  }
  Node** match = n->findChild(top, false);
  if (!match) {
    return n->variableChildren();
  }
  return Lib::makeVirtual<Node**>(Lib::CatIterator<Lib::SingletonIterator<Node**>, NodeIterator>(
      Lib::SingletonIterator<Node**>(match), n->variableChildren()));
}

// ---------------------------------------------------------------- variants

SubstitutionTree::Leaf* SubstitutionTree::findVariantLeaf(Node* root, SpecialBindings& b) {
  // Follows a single path without backtracking, since each step admits just the child findChild
  // gives for the bound term. The root must not be null.
  Node* n = root;
  while (!n->isLeaf()) {
    IntermediateNode* in = static_cast<IntermediateNode*>(n);
    TermList t;
    if (!b.find(in->childVar, t)) {
      return nullptr;
    }
    Node** slot = in->findChild(t, false);
    if (!slot || !bindNodeTerm((*slot)->term, t, b)) {
      return nullptr;
    }
    n = *slot;
  }
  return static_cast<Leaf*>(n);
}

} // namespace Indexing
