#include "Indexing/CodeTreeTIS.hpp"

#include "Indexing/CodeTree.hpp"
#include "Indexing/CodeTreeSubstitution.hpp"
#include "Kernel/VariableNumbering.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Recycler.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::Literal;
using Kernel::TermList;
using Kernel::VariableNumbering;

// The generalisations of one query, drawn from the tree one at a time. The
// matcher (and, with substitutions, the numbering) come from process-wide
// spare lists and go back there when the iterator goes.
//
// Invariant: entry is the match found by hasNext and not yet delivered, or
// null; once finished, no match is looked for again.
class CodeTreeTIS::ResultIterator : public Lib::IteratorCore<TermQueryResult> {
public:
  ResultIterator(CodeTreeTIS* tis, TermList query, bool retrieveSubstitutions)
      : _substitution(nullptr), _numbering(nullptr), _retrieveSubstitutions(retrieveSubstitutions),
        _entry(nullptr), _finished(false), _tis(tis), _matcher(Lib::Recycler<CodeTree::Matcher>::take()) {
    _tis->_tree.startMatching(*_matcher, query);
    if (retrieveSubstitutions) {
      _numbering = Lib::Recycler<VariableNumbering>::take();
      // The registers stay where they are until the matcher is started
      // again.
      _substitution = new CodeTreeSubstitution(_matcher->registers(), _numbering);
      _substitutionHandle = ResultSubstitutionSP(_substitution);
    }
  }

  ~ResultIterator() override {
    TermCodeTree::stopMatching(*_matcher);
    Lib::Recycler<CodeTree::Matcher>::giveBack(_matcher);
    if (_numbering) {
      // Results kept beyond the iterator must not read the spare matcher
      // and numbering.
      _substitution->detach();
      _numbering->reset();
      Lib::Recycler<VariableNumbering>::giveBack(_numbering);
    }
  }

  bool hasNext() override {
    if (_entry) {
      return true;
    }
    if (_finished) {
      return false;
    }
    _entry = TermCodeTree::nextMatch(*_matcher);
    _finished = _entry == nullptr;
    return !_finished;
  }

  TermQueryResult next() override {
    TermCodeTree::TermEntry* entry = _entry;
    _entry = nullptr;
    if (!_retrieveSubstitutions) {
      return TermQueryResult(entry->term, entry->literal, entry->clause);
    }
    // Variable k of the stored term in order of first occurrence is the
    // one held in register k.
    _numbering->reset();
    _numbering->normalizeTermList(entry->term);
    return TermQueryResult(entry->term, entry->literal, entry->clause, _substitutionHandle);
  }

private:
  // Shared with the results handed out; it reads the numbering and the
  // matcher's registers, so it is meaningful only for the last result.
  CodeTreeSubstitution* _substitution;
  ResultSubstitutionSP _substitutionHandle;
  VariableNumbering* _numbering;
  bool _retrieveSubstitutions;
  TermCodeTree::TermEntry* _entry;
  bool _finished;
  CodeTreeTIS* _tis;
  CodeTree::Matcher* _matcher;
};

void CodeTreeTIS::insert(TermList t, Literal* lit, Clause* cl) { _tree.insert(new TermCodeTree::TermEntry(t, lit, cl)); }

void CodeTreeTIS::remove(TermList t, Literal* lit, Clause* cl) { _tree.remove(t, lit, cl); }

TermQueryResultIterator CodeTreeTIS::getGeneralizations(TermList t, bool retrieveSubstitutions) {
  if (_tree.isEmpty()) {
    return TermQueryResultIterator::getEmpty();
  }
  return TermQueryResultIterator(new ResultIterator(this, t, retrieveSubstitutions));
}

bool CodeTreeTIS::generalizationExists(TermList t) {
  if (_tree.isEmpty()) {
    return false;
  }
  static CodeTree::Matcher matcher;
  _tree.startMatching(matcher, t);
  bool found = TermCodeTree::nextMatch(matcher) != nullptr;
  TermCodeTree::stopMatching(matcher);
  return found;
}

} // namespace Indexing
