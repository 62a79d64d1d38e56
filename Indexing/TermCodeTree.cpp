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

TermCodeTree::TermCodeTree() : CodeTree(false) {}

TermCodeTree::~TermCodeTree() { destroyCode(&releaseEntry); }

void TermCodeTree::releaseEntry(void* entry) { delete static_cast<TermEntry*>(entry); }

void TermCodeTree::insert(TermEntry* entry) {
  static Stack<Instruction> code(8);
  static CompileContext context;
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
  matcher.startOn(FlatTermArray::create(query));
}

TermCodeTree::TermEntry* TermCodeTree::nextMatch(Matcher& matcher) {
  if (!matcher.next()) {
    return nullptr;
  }
  return static_cast<TermEntry*>(matcher.instruction()->leafData());
}

void TermCodeTree::stopMatching(Matcher& matcher) { matcher.flatTerm()->destroy(); }

} // namespace Indexing
