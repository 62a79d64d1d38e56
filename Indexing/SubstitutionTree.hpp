#ifndef INDEXING_SUBSTITUTION_TREE_HPP
#define INDEXING_SUBSTITUTION_TREE_HPP

#include <utility>

#include "Indexing/ResultSubstitution.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/Comparison.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/Hash.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/SkipList.hpp"
#include "Lib/SmartPtr.hpp"
#include "Lib/Stack.hpp"
#include "Lib/UndoLog.hpp"
#include "Lib/VirtualIterator.hpp"
#include "Lib/ZIArray.hpp"

namespace Kernel {
class Clause;
}

namespace Indexing {

// A substitution tree: indexed terms (or literals) stored so that many of
// them are compared with a query at once. It is the common base of the
// literal and the term substitution trees, which choose a root per key and
// normalise what they store.
//
// Every node carries a term. An intermediate node names one special
// variable, its child variable; its children's terms are the values that
// this special variable takes on the different branches below it. Special
// variables inside a node term are bound further down the same path.
// Composing the node terms along a root-to-leaf path, starting from the
// root's special variables 0 .. n-1 (the arguments of the indexed term),
// gives back the normalised indexed term; the leaf holds the entries
// (LeafData) with that normalised term.
//
// Invariants: a node's term is never a bare special variable; node terms
// that contain special variables are non-shared records owned by their
// node; a container never holds a null child; the children of one
// intermediate node have pairwise different tops; every special variable
// that is the child variable of a node on a path is introduced higher up
// the same path (or is an argument variable of the root); every non-empty
// path ends in a leaf, and no leaf stays empty after a removal.
//
// Nothing here recurses on the depth of terms or of paths: walks, updates
// and destruction all use explicit stacks. The update operations and the
// destruction of subtrees use function-local static scratch and are not
// re-entrant; the tree must not change while an iterator over it is alive.
class SubstitutionTree {
public:
  class Node;
  class IntermediateNode;
  class Leaf;
  class UArrIntermediateNode;
  class SListIntermediateNode;
  class UListLeaf;
  class SListLeaf;

  class LeafIterator;
  class UnificationsIterator;
  class InstancesIterator;
  class GeneralizationsIterator;

  // Fast one-way retrieval, defined in their own files.
  class FastGeneralizationsIterator;
  class GenMatcher;
  class FastInstancesIterator;
  class InstMatcher;

  // One stored entry. The term is the one the owner gave, not normalised.
  struct LeafData {
    LeafData() : clause(nullptr), literal(nullptr), term(Kernel::TermList::empty()) {}
    LeafData(Kernel::Clause* cls, Kernel::Literal* lit, Kernel::TermList t)
        : clause(cls), literal(lit), term(t) {}
    LeafData(Kernel::Clause* cls, Kernel::Literal* lit)
        : clause(cls), literal(lit), term(Kernel::TermList::empty()) {}

    bool operator==(const LeafData& o) const {
      return clause == o.clause && literal == o.literal && term == o.term;
    }
    bool operator!=(const LeafData& o) const { return !(*this == o); }

    Kernel::Clause* clause;
    Kernel::Literal* literal;
    Kernel::TermList term;
  };

  // The order of entries in skip-list leaves: by clause number; within a
  // clause, heavier literals first, then by literal address; then by the
  // term word.
  struct LDComparator {
    static Lib::Comparison compare(const LeafData& a, const LeafData& b);
  };

  enum NodeAlgorithm : unsigned { LIST_NODE = 1, SKIPLIST_NODE = 2 };

  // Special variable number -> the term it stands for.
  using SpecialBindings = Lib::DHMap<unsigned, Kernel::TermList, Lib::IdentityHash, Lib::Hash>;

  using LDIterator = Lib::VirtualIterator<LeafData&>;
  using NodeIterator = Lib::VirtualIterator<Node**>;
  // What the retrieval iterators answer: an entry and, when asked for, the
  // substitution that relates it to the query.
  using QueryResult = std::pair<LeafData*, ResultSubstitutionSP>;
  using QueryResultIterator = Lib::VirtualIterator<QueryResult>;

  // A node of the tree; every node comes from the pool allocator and owns
  // the non-shared term it carries (an empty term in roots and in nodes
  // whose term has moved elsewhere).
  class Node {
  public:
    USE_POOL_ALLOCATOR(Node)

    Node() : term(Kernel::TermList::empty()) {}
    explicit Node(Kernel::TermList t) : term(t) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Frees a non-shared term; a shared one stays.
    virtual ~Node();

    virtual bool isLeaf() const = 0;
    virtual bool isEmpty() const = 0;
    // Number of children or entries; the skip-list leaf does not know it.
    virtual int size() const;
    virtual NodeAlgorithm algorithm() const = 0;
    // Forgets the term (and, in intermediate nodes, the children) without
    // freeing them, so that deleting the node frees nothing another node
    // now holds.
    virtual void makeEmpty() { term = Kernel::TermList::empty(); }

    Kernel::TermList term;
  };

  class IntermediateNode : public Node {
  public:
    explicit IntermediateNode(unsigned childVar) : childVar(childVar) {}
    IntermediateNode(Kernel::TermList t, unsigned childVar) : Node(t), childVar(childVar) {}

    bool isLeaf() const final { return false; }
    void makeEmpty() override {
      Node::makeEmpty();
      removeAllChildren();
    }

    // Every child slot.
    virtual NodeIterator allChildren() = 0;
    // The slots of the children whose term is a variable.
    virtual NodeIterator variableChildren() = 0;
    // The slot of the child whose term has t's top; when there is none,
    // null, or with create a new null slot that the caller fills at once.
    virtual Node** findChild(Kernel::TermList t, bool create) = 0;
    // Takes the child with t's top out of the container without deleting it.
    virtual void removeChild(Kernel::TermList t) = 0;
    // Empties the container without deleting the children.
    virtual void removeAllChildren() = 0;

    // Deletes every node below this one without taking memory; this
    // node's container is left empty.
    void destroyChildren();

    unsigned childVar;
  };

  // Up to 4 children in an inline array, in the order they came, followed
  // by a null slot (the node is converted once it has more than 3).
  class UArrIntermediateNode : public IntermediateNode {
  public:
    static constexpr int CAPACITY = 5;

    explicit UArrIntermediateNode(unsigned childVar) : IntermediateNode(childVar), _size(0) {
      _nodes[0] = nullptr;
    }
    UArrIntermediateNode(Kernel::TermList t, unsigned childVar) : IntermediateNode(t, childVar), _size(0) {
      _nodes[0] = nullptr;
    }
    ~UArrIntermediateNode() override;

    bool isEmpty() const override { return _size == 0; }
    int size() const override { return _size; }
    NodeAlgorithm algorithm() const override { return LIST_NODE; }

    NodeIterator allChildren() override;
    NodeIterator variableChildren() override;
    Node** findChild(Kernel::TermList t, bool create) override;
    void removeChild(Kernel::TermList t) override;
    void removeAllChildren() override {
      _size = 0;
      _nodes[0] = nullptr;
    }

    // The child slots, ended by a null slot, for walking them by hand.
    Node** childArray() { return _nodes; }
    int childCount() const { return _size; }

  private:
    int _size;
    Node* _nodes[CAPACITY];
  };

  // Children in a skip list ordered by the tops of their terms, variable
  // children first.
  class SListIntermediateNode : public IntermediateNode {
  public:
    // Variables before compound terms; two variables by number only (so
    // Xn and Sn are equal); compound terms by functor.
    struct NodePtrComparator {
      static Lib::Comparison compare(Node* a, Node* b) { return compareTops(a->term, b->term); }
      static Lib::Comparison compare(Node* a, Kernel::TermList key) { return compareTops(a->term, key); }
      // Inline: every step of a child look-up compares one pair.
      static Lib::Comparison compareTops(Kernel::TermList a, Kernel::TermList b) {
        if (a.isVar()) {
          return b.isVar() ? compareNumbers(a.var(), b.var()) : Lib::LESS;
        }
        if (b.isVar()) {
          return Lib::GREATER;
        }
        return compareNumbers(a.term()->functor(), b.term()->functor());
      }
      static Lib::Comparison compareNumbers(unsigned x, unsigned y) {
        return x < y ? Lib::LESS : (x > y ? Lib::GREATER : Lib::EQUAL);
      }
    };
    using ChildList = Lib::SkipList<Node*, NodePtrComparator>;
    // A place in the child list (ChildList::first, ChildList::Node::next).
    using ChildPlace = ChildList::Node;

    explicit SListIntermediateNode(unsigned childVar) : IntermediateNode(childVar) {}
    SListIntermediateNode(Kernel::TermList t, unsigned childVar) : IntermediateNode(t, childVar) {}
    ~SListIntermediateNode() override;

    bool isEmpty() const override { return _nodes.isEmpty(); }
    int size() const override;
    NodeAlgorithm algorithm() const override { return SKIPLIST_NODE; }

    NodeIterator allChildren() override;
    NodeIterator variableChildren() override;
    Node** findChild(Kernel::TermList t, bool create) override;
    void removeChild(Kernel::TermList t) override { _nodes.remove(t); }
    void removeAllChildren() override { _nodes.makeEmpty(); }

    ChildList& childList() { return _nodes; }

  private:
    ChildList _nodes;
  };

  class Leaf : public Node {
  public:
    Leaf() {}
    explicit Leaf(Kernel::TermList t) : Node(t) {}

    bool isLeaf() const final { return true; }

    virtual LDIterator allEntries() = 0;
    virtual void insert(LeafData ld) = 0;
    virtual void remove(LeafData ld) = 0;
  };

  // Entries in a plain list, newest first; duplicates allowed.
  class UListLeaf : public Leaf {
  public:
    UListLeaf() : _children(nullptr), _size(0) {}
    explicit UListLeaf(Kernel::TermList t) : Leaf(t), _children(nullptr), _size(0) {}
    ~UListLeaf() override;

    bool isEmpty() const override { return _children == nullptr; }
    int size() const override { return _size; }
    NodeAlgorithm algorithm() const override { return LIST_NODE; }

    LDIterator allEntries() override;
    void insert(LeafData ld) override;
    // Unlinks the first entry equal to ld in all three words; an absent
    // entry changes nothing.
    void remove(LeafData ld) override;

  private:
    Lib::List<LeafData>* _children;
    int _size;
  };

  // Entries in a skip list in LDComparator order.
  class SListLeaf : public Leaf {
  public:
    using EntryList = Lib::SkipList<LeafData, LDComparator>;

    SListLeaf() {}
    explicit SListLeaf(Kernel::TermList t) : Leaf(t) {}

    bool isEmpty() const override { return _children.isEmpty(); }
    NodeAlgorithm algorithm() const override { return SKIPLIST_NODE; }

    LDIterator allEntries() override;
    void insert(LeafData ld) override { _children.insert(ld); }
    void remove(LeafData ld) override { _children.remove(ld); }

  private:
    EntryList _children;
  };

  // Whether a child slot holds a node whose term is a variable.
  struct IsPtrToVarNodeFn {
    bool operator()(Node** n) const { return (*n)->term.isVar(); }
  };

  explicit SubstitutionTree(unsigned nodes);
  SubstitutionTree(const SubstitutionTree&) = delete;
  SubstitutionTree& operator=(const SubstitutionTree&) = delete;
  // Deletes every root (and so every node) and frees the root array.
  ~SubstitutionTree();

  static IntermediateNode* makeIntermediateNode(unsigned childVar) {
    return new UArrIntermediateNode(childVar);
  }
  static IntermediateNode* makeIntermediateNode(Kernel::TermList term, unsigned childVar) {
    return new UArrIntermediateNode(term, childVar);
  }
  static Leaf* makeLeaf() { return new UListLeaf(); }
  static Leaf* makeLeaf(Kernel::TermList term) { return new UListLeaf(term); }

  // Replace the node in the slot by its skip-list kind once a list leaf
  // has more than 5 entries, or an array node more than 3 children.
  static void upgradeLeaf(Node** slot);
  static void upgradeIntermediateNode(Node** slot);

  // Binds special variable i to argument i of t unless i is bound already,
  // and raises the next special variable to at least t's arity.
  static void bindArguments(int* nextSpecialVariable, Kernel::Term* t, SpecialBindings& b);
  // Adds ld below the root slot (which may hold null); b describes the
  // normalised term to store and is used up.
  static void insertEntry(int* nextSpecialVariable, Node** rootSlot, SpecialBindings& b, LeafData ld);
  // Removes one entry equal to ld, which must be stored below the root
  // slot under the bindings b, and deletes the nodes that become empty.
  static void removeEntry(int* nextSpecialVariable, Node** rootSlot, SpecialBindings& b, LeafData ld);
  // The leaf whose normalised term is exactly the one b describes, or null.
  static Leaf* findVariantLeaf(Node* root, SpecialBindings& b);

protected:
  // The first number not yet used for a special variable.
  int _nextVar;
  // The roots, indexed by the owner's key.
  Lib::ZIArray<Node*> _nodes;

private:
  // Binds in b the special variables of nodeTerm (a child's term) to the
  // parts of query at their places; false when nodeTerm's functors do not
  // fit query there (bindings made up to that point stay). Not re-entrant.
  static bool bindNodeTerm(Kernel::TermList nodeTerm, Kernel::TermList query, SpecialBindings& b);

  struct PendingSplit;
  class SplitHeap;
};

// Every leaf below the non-null roots of a range of root slots, root by
// root, depth first, children in their container's order.
class SubstitutionTree::LeafIterator : public Lib::IteratorCore<Leaf*> {
public:
  LeafIterator(Node** firstRoot, Node** afterLastRoot);
  // All roots of the tree.
  explicit LeafIterator(SubstitutionTree* tree);

  bool hasNext() override;
  Leaf* next() override;

private:
  Node** _nextRoot;
  Node** _afterLastRoot;
  Leaf* _curr;
  bool _ready;
  Lib::Stack<NodeIterator> _nodeIterators;
};

// Backtracking retrieval of the entries that unify with a query, term or
// literal (its arguments against the root's special variables). The query
// is read in bank 2 normalised; node terms in bank 3. Each node's bindings
// are made once, in an undo log, when it is entered, and taken back when
// its alternatives are exhausted. The subclasses retrieve instances and
// generalisations by replacing associate and childIterator.
//
// With retrieveSubstitutions each answer carries an RSProxy over the
// iterator's own substitution, with the query's own variables in bank 0
// and the entry's in bank 1; it is valid until the next hasNext.
class SubstitutionTree::UnificationsIterator : public Lib::IteratorCore<QueryResult> {
public:
  // The first argument is not read; it keeps the shape of the fast
  // iterators' constructors. `reversed` swaps the two arguments of a
  // binary query.
  UnificationsIterator(int* nextSpecialVariable, Node* root, Kernel::Term* query, bool retrieveSubstitutions,
                       bool reversed = false);
  ~UnificationsIterator() override;

  bool hasNext() override;
  QueryResult next() override;

protected:
  // The query side q (a special variable) against a node term t.
  virtual bool associate(Kernel::TermList querySide, Kernel::TermList nodeTerm);
  // The children of n worth entering, given what n's child variable stands for.
  virtual NodeIterator childIterator(IntermediateNode* n);

  Kernel::RobSubstitution _subst;

private:
  void enterRootIfPending();
  bool enter(Node* n, Lib::UndoLog& log);
  bool findNextLeaf();
  void closeResultLog();
  Lib::UndoLog* takeLog();
  void giveBackLog(Lib::UndoLog* log);

  Lib::Stack<unsigned> _svStack;
  LDIterator _ldIterator;
  bool _literalRetrieval;
  bool _retrieveSubstitutions;
  bool _inLeaf;
  Lib::Stack<NodeIterator> _nodeIterators;
  // One log per entered node below the root, innermost on top.
  Lib::Stack<Lib::UndoLog*> _bdStack;
  bool _clientBDRecording;
  Lib::UndoLog _clientBacktrackData;
  Kernel::VariableNumbering _queryNumbering;
  // The root until the first advance enters it (virtual calls are not
  // possible while the subclasses are still being built).
  Node* _root;
  // Emptied logs kept for reuse.
  Lib::Stack<Lib::UndoLog*> _spareLogs;
};

// The entries that are instances of the query.
class SubstitutionTree::InstancesIterator : public SubstitutionTree::UnificationsIterator {
public:
  using UnificationsIterator::UnificationsIterator;

protected:
  bool associate(Kernel::TermList querySide, Kernel::TermList nodeTerm) override;
  NodeIterator childIterator(IntermediateNode* n) override;
};

// The entries that generalise the query.
class SubstitutionTree::GeneralizationsIterator : public SubstitutionTree::UnificationsIterator {
public:
  using UnificationsIterator::UnificationsIterator;

protected:
  bool associate(Kernel::TermList querySide, Kernel::TermList nodeTerm) override;
  NodeIterator childIterator(IntermediateNode* n) override;
};

} // namespace Indexing

#endif
