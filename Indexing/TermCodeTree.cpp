#include "Indexing/TermCodeTree.hpp"

#include "Kernel/FlatTermArray.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Exception.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::FlatTermArray;
using Kernel::Literal;
using Kernel::TermList;
using Lib::Stack;

namespace {

// Queries that found nothing: one per slot, chosen by the query term's
// address. An entry holds while its tree has its stamp. Only shared terms
// are remembered: they are never freed, so their address names one term.
//
// Leaving a walk out must not change what the pool hands out later. A walk
// allocates only when its backtrack stack grows; the one that found
// nothing ended with a stack of backtrackCapacity, which it did not
// outgrow, and the same walk again reaches the same depth. So a walk is
// left out only for a matcher whose stack is at least as large.
struct FailedQuery {
  const TermCodeTree* tree;
  const Kernel::Term* term;
  unsigned stamp;
  size_t backtrackCapacity;
};

constexpr size_t FAILED_QUERY_SLOTS = 1024;
FailedQuery failedQueries[FAILED_QUERY_SLOTS];

FailedQuery& slotOf(const Kernel::Term* t) {
  uintptr_t a = reinterpret_cast<uintptr_t>(t) >> 3;
  return failedQueries[(a ^ (a >> 12)) % FAILED_QUERY_SLOTS];
}

// The shared term a flat query stands for, or null.
const Kernel::Term* sharedQueryTerm(const FlatTermArray& ft) {
  if (ft[0].kind() == FlatTermArray::VARIABLE) {
    return nullptr;
  }
  const Kernel::Term* t = ft[1].term();
  return t->shared() ? t : nullptr;
}

} // namespace

TermCodeTree::TermCodeTree() : CodeTree(false) {}

TermCodeTree::~TermCodeTree() {
  // A later tree at the same address starts again from stamp 0.
  for (FailedQuery& q : failedQueries) {
    if (q.tree == this) {
      q.tree = nullptr;
    }
  }
  destroyCode(&releaseEntry);
}

void TermCodeTree::releaseEntry(void* entry) { delete static_cast<TermEntry*>(entry); }

void TermCodeTree::insert(TermEntry* entry) {
  static Stack<Instruction> code(8);
  static CompileContext context;
  nextQueryStamp();
  code.reset();
  if (entry->term.isVar()) {
    // Register 0 is covered by the initial register count.
    code.push(Instruction::registerBind(0));
  } else {
    context.reset();
    compileTerm(entry->term.term(), code, context, false);
    noteRegisterCount(context, false);
  }
  code.push(Instruction::leaf(entry));
  mergeCode(code);
}

void TermCodeTree::remove(TermList t, Literal* literal, Clause* clause) {
  static RemovalMatcher matcher;
  static Stack<Instruction*> blockEntries(8);

  nextQueryStamp();
  if (!isEmpty()) {
    FlatTermArray* ft = FlatTermArray::create(t);
    blockEntries.reset();
    blockEntries.push(root());
    matcher.init(root(), nullptr, 0, this, &blockEntries);
    matcher.startOn(ft);
    while (matcher.next()) {
      Instruction* leaf = matcher.instruction();
      TermEntry* entry = static_cast<TermEntry*>(leaf->leafData());
      if (entry->term == t && entry->literal == literal && entry->clause == clause) {
        leaf->info = 0;
        delete entry;
        ft->destroy();
        removeLeaf(blockEntries, leaf);
        return;
      }
    }
    ft->destroy();
  }
  throw Lib::InvalidOperationException("term being removed was not found");
}

void TermCodeTree::startMatching(Matcher& matcher, TermList query) {
  matcher.init(this, root());
  FlatTermArray* ft = FlatTermArray::create(query);
  matcher.startOn(ft);
  if (const Kernel::Term* t = sharedQueryTerm(*ft)) {
    const FailedQuery& q = slotOf(t);
    if (q.tree == this && q.term == t && q.stamp == matchStamp() &&
        q.backtrackCapacity <= matcher.backtrackCapacity()) {
      matcher.finish();
    }
  }
}

TermCodeTree::TermEntry* TermCodeTree::nextMatch(Matcher& matcher) {
  bool first = !matcher.begun();
  if (!matcher.next()) {
    if (first) {
      noteFailure(matcher);
    }
    return nullptr;
  }
  return static_cast<TermEntry*>(matcher.instruction()->leafData());
}

void TermCodeTree::noteFailure(const Matcher& matcher) {
  const FlatTermArray* ft = matcher.flatTerm();
  const Kernel::Term* t = ft ? sharedQueryTerm(*ft) : nullptr;
  if (t) {
    const TermCodeTree* tree = static_cast<const TermCodeTree*>(matcher.tree());
    slotOf(t) = FailedQuery{tree, t, tree->matchStamp(), matcher.backtrackCapacity()};
  }
}

void TermCodeTree::stopMatching(Matcher& matcher) { matcher.flatTerm()->destroy(); }

} // namespace Indexing
