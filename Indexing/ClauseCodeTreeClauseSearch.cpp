/*
 * Answers a subsumption query by a depth-first search with a stack of literal matchers. init turns
 * the query's literals into items and starts the first matcher; next then moves the top one,
 * descending behind a literal end whose matches fit the depths below and testing full combinations
 * at a leaf. Matches are written to the literal-end records inside the tree under the tree's
 * current stamp, so two searches on one tree must not overlap. deinit returns the matchers and
 * flat terms.
 */
#include "Indexing/ClauseCodeTree.hpp"

#include <utility>

#include "Kernel/Clause.hpp"
#include "Kernel/FlatTermArray.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/DArray.hpp"
#include "Lib/Recycler.hpp"

namespace Indexing {

using Kernel::Clause;
using Kernel::FlatTermArray;
using Kernel::Literal;
using Lib::Stack;

ClauseCodeTree::LiteralMatcher* ClauseCodeTree::LiteralMatcher::take() { return Lib::Recycler<LiteralMatcher>::take(); }

void ClauseCodeTree::LiteralMatcher::giveBack(LiteralMatcher* m) { Lib::Recycler<LiteralMatcher>::giveBack(m); }

// --------------------------------------------------------------- query set-up

void ClauseCodeTree::ClauseSearch::addItem(unsigned literalIndex, FlatTermArray* ft, bool complementary) {
  // The position is also the index in both stacks; a recorded match stores it to find its item
  // again.
  unsigned position = static_cast<unsigned>(_items.size());
  _items.push(QueryItem{position, literalIndex, ft, complementary});
  _itemTerms.push(ft);
}

void ClauseCodeTree::ClauseSearch::init(ClauseCodeTree* tree, Clause* query, bool resolution) {
  _tree = tree;
  _query = query;
  _resolution = resolution;
  _complementaryDepth = -1;
  deinit();

  // Ground literals first, then the others, each group in clause order; an
  // equality also with its sides exchanged.
  unsigned n = query->length();
  for (int ground = 1; ground >= 0; ground--) {
    for (unsigned i = 0; i < n; i++) {
      Literal* l = (*query)[i];
      if (l->ground() != (ground == 1)) {
        continue;
      }
      FlatTermArray* ft = FlatTermArray::create(l);
      addItem(i, ft, false);
      if (l->isEquality()) {
        FlatTermArray* swapped = ft->copy();
        swapped->swapCommutativeArguments();
        addItem(i, swapped, false);
      }
    }
  }
  if (resolution) {
    // The count is taken before the loop because addItem lengthens the stack. Item k and its
    // complement end up m places apart: three plain items give six, with the complementary ones at
    // 3 to 5.
    size_t m = _items.size();
    for (size_t k = 0; k < m; k++) {
      FlatTermArray* flipped = _items[k].flatTerm->copy();
      (*flipped)[0] = FlatTermArray::Entry(FlatTermArray::FUNCTOR, (*flipped)[0].value() ^ 1u);
      addItem(_items[k].literalIndex, flipped, true);
    }
  }

  tree->nextQueryStamp();
  if (!tree->isEmpty()) {
    pushLiteralMatcher(tree->root());
  }
}

void ClauseCodeTree::ClauseSearch::deinit() {
  for (QueryItem& item : _items) {
    item.flatTerm->destroy();
  }
  _items.reset();
  _itemTerms.reset();
  while (_matchers.isNonEmpty()) {
    LiteralMatcher::giveBack(_matchers.pop());
  }
}

// ------------------------------------------------------------ literal matchers

void ClauseCodeTree::ClauseSearch::pushLiteralMatcher(Instruction* entry) {
  // Each depth must use a different query literal, so with as many matchers as literals no further
  // literal can be matched.
  bool allLiteralsUsed = _matchers.size() == _query->length();
  if (_matchers.isNonEmpty()) {
    // Keeps next from descending behind the same literal end again when another item stops there.
    _matchers.top()->record()->visited = true;
  }
  LiteralMatcher* m = LiteralMatcher::take();
  // A combination may hold one complementary literal. Once a depth is marked for it, deeper
  // matchers see only the first half of the items, which are the plain ones.
  size_t itemCount = _resolution && _complementaryDepth != -1 ? _items.size() / 2 : _items.size();
  m->init(_tree, entry, _itemTerms.begin(), itemCount);
  if (allLiteralsUsed) {
    // Only clauses that end here can still subsume the query.
    m->listMode = true;
    for (Instruction* i = entry; i; i = i->alternative) {
      if (i->isLeaf()) {
        m->list.push(i);
      }
    }
  } else {
    m->start();
  }
  _matchers.push(m);
}

bool ClauseCodeTree::ClauseSearch::advance(LiteralMatcher* m) {
  // A listed literal end already had its match recorded by drain, so it is not recorded a second
  // time.
  if (m->listMode) {
    return m->popList();
  }
  if (!m->next()) {
    return false;
  }
  if (m->instruction()->isLiteralEnd()) {
    recordMatch(m);
  }
  return true;
}

void ClauseCodeTree::ClauseSearch::recordMatch(LiteralMatcher* m) {
  LiteralEndRecord* r = m->record();
  const QueryItem& q = _items[m->itemIndex()];
  r->prepare(_tree->matchStamp());
  if (r->finished) {
    return;
  }
  if (r->matchCount == 0 && q.complementary) {
    r->firstMatchComplementary = true;
  }
  uintptr_t* match = r->addMatch();
  // Bindings are stored by ascending global number, not by register: with global numbers 3 and 1,
  // register 0 goes to match[2] and register 1 to match[1].
  match[0] = q.position;
  for (unsigned reg = 0; reg < r->registerCount; reg++) {
    match[1 + r->permutation[reg]] = m->reg(reg).content();
  }
}

bool ClauseCodeTree::ClauseSearch::drain(LiteralMatcher* m) {
  static Stack<Instruction*> literalEnds(8);
  static Stack<Instruction*> leaves(8);
  literalEnds.reset();
  leaves.reset();

  // The caller is still working at this stop, and record() reads the current instruction, so it is
  // saved here and put back after the run.
  Instruction* current = m->instruction();
  while (m->next()) {
    Instruction* stop = m->instruction();
    if (stop->isLiteralEnd()) {
      recordMatch(m);
      literalEnds.push(stop);
    } else {
      leaves.push(stop);
    }
  }
  // Popped from the top: the leaves in the order found, then the literal
  // ends in the order found.
  m->list.reset();
  for (size_t k = literalEnds.size(); k-- > 0;) {
    m->list.push(literalEnds[k]);
  }
  for (size_t k = leaves.size(); k-- > 0;) {
    m->list.push(leaves[k]);
  }
  m->listMode = true;
  m->setInstruction(current);
  return m->list.isNonEmpty();
}

// -------------------------------------------------------------- compatibility

bool ClauseCodeTree::ClauseSearch::compatible(const uintptr_t* u, const LiteralEndRecord* r, const uintptr_t* v,
                                              const LiteralEndRecord* l) const {
  // Two matches go together when they use different query literals, at most one is complementary,
  // and the global variables they share have the same bindings.
  const QueryItem& iu = _items[static_cast<unsigned>(u[0])];
  const QueryItem& iv = _items[static_cast<unsigned>(v[0])];
  if (iu.literalIndex == iv.literalIndex || (iu.complementary && iv.complementary)) {
    return false;
  }
  unsigned a = 0;
  unsigned b = 0;
  // Merges the two ascending number lists. With 0, 2 in r and 1, 2 in l, only number 2 is shared,
  // and u[2] is compared with v[2].
  while (a < r->registerCount && b < l->registerCount) {
    unsigned ga = r->sortedNumbers[a];
    unsigned gb = l->sortedNumbers[b];
    if (ga < gb) {
      a++;
    } else if (gb < ga) {
      b++;
    } else {
      if (u[1 + a] != v[1 + b]) {
        return false;
      }
      a++;
      b++;
    }
  }
  return true;
}

bool ClauseCodeTree::ClauseSearch::hasCompatibleMatch(const uintptr_t* u, const LiteralEndRecord* r,
                                                      const LiteralEndRecord* l) const {
  for (unsigned k = 0; k < l->matchCount; k++) {
    if (compatible(u, r, l->matches[k], l)) {
      return true;
    }
  }
  return false;
}

void ClauseCodeTree::ClauseSearch::pruneMatches(LiteralEndRecord* r, const LiteralEndRecord* l) {
  for (size_t k = r->matchCount; k-- > 0;) {
    if (!hasCompatibleMatch(r->matches[k], r, l)) {
      r->removeMatch(k);
    }
  }
}

bool ClauseCodeTree::ClauseSearch::findCompatibleMatches(unsigned s, int& resolvedLiteral) {
  // counts[row(f) + j - f] is T[f][j], f <= j < s: how many of the first
  // candidates of depth j are compatible with the choices at depths < f.
  static Lib::DArray<size_t> counts(55);
  static Lib::DArray<size_t> choice(10);
  // One row per depth, each a cell shorter than the last: s = 3 needs 3 + 2 + 1 = 6 cells, with
  // rows starting at 0, 3 and 5.
  size_t cells = static_cast<size_t>(s) * (s + 1) / 2;
  if (cells > counts.size()) {
    counts.ensure(cells > 2 * counts.size() ? cells : 2 * counts.size());
  }
  if (s > choice.size()) {
    choice.ensure(s > 2 * choice.size() ? s : 2 * choice.size());
  }
  auto row = [s](unsigned f) { return static_cast<size_t>(f) * s - static_cast<size_t>(f) * (f - 1) / 2; };
  auto record = [this](unsigned depth) { return _matchers[depth]->record(); };

  for (unsigned j = 0; j < s; j++) {
    counts[j] = record(j)->matchCount;
  }
  unsigned f = 0;
  choice[0] = 0;
  for (;;) {
    // The matches at depth f are used up, so the search goes back one depth and tries the next
    // match there; at depth 0 it has failed.
    if (choice[f] >= counts[row(f)]) {
      if (f == 0) {
        return false;
      }
      f--;
      choice[f]++;
      continue;
    }
    LiteralEndRecord* rf = record(f);
    const uintptr_t* h = rf->matches[choice[f]];
    bool fits = true;
    for (unsigned j = f + 1; j < s && fits; j++) {
      LiteralEndRecord* rj = record(j);
      size_t n = counts[row(f) + (j - f)];
      size_t k = 0;
      // Moves the compatible matches to the front of the first n. The swaps stay inside that
      // range, so the counts of shallower depths still describe the same sets and going back needs
      // no undo.
      while (k < n) {
        if (compatible(h, rf, rj->matches[k], rj)) {
          k++;
        } else {
          n--;
          std::swap(rj->matches[k], rj->matches[n]);
        }
      }
      counts[row(f + 1) + (j - f - 1)] = n;
      fits = n != 0;
    }
    if (!fits) {
      choice[f]++;
      continue;
    }
    if (f + 1 == s) {
      break;
    }
    f++;
    choice[f] = 0;
  }

  resolvedLiteral = -1;
  if (_resolution) {
    // compatible rules out two complementary matches in one combination, so the first one found is
    // the resolved literal.
    for (unsigned d = 0; d < s; d++) {
      const QueryItem& item = _items[static_cast<unsigned>(record(d)->matches[choice[d]][0])];
      if (item.complementary) {
        resolvedLiteral = static_cast<int>(item.literalIndex);
        break;
      }
    }
  }
  return true;
}

// -------------------------------------------------------------------- results

Clause* ClauseCodeTree::ClauseSearch::next(int& resolvedLiteral) {
  for (;;) {
    if (_matchers.isEmpty()) {
      return nullptr;
    }
    LiteralMatcher* t = _matchers.top();
    if (!advance(t)) {
      LiteralMatcher::giveBack(_matchers.pop());
      if (_matchers.isEmpty()) {
        return nullptr;
      }
      // The search behind this literal end is exhausted, so recordMatch adds nothing more to its
      // record. If this depth held the complementary mark, clearing it lets later matchers use the
      // complementary items again.
      _matchers.top()->record()->finished = true;
      if (_resolution && static_cast<int>(_matchers.size()) - 1 == _complementaryDepth) {
        _complementaryDepth = -1;
      }
      continue;
    }

    Instruction* stop = t->instruction();
    if (stop->isLeaf()) {
      Clause* c = static_cast<Clause*>(stop->leafData());
      unsigned s = c->length();
      if (s >= 2) {
        for (unsigned d = s; d-- > 0;) {
          LiteralMatcher* m = _matchers[d];
          if (m->listMode) {
            break;
          }
          if (m->record()->registerCount != 0) {
            drain(m);
          }
        }
        if (!findCompatibleMatches(s, resolvedLiteral)) {
          continue;
        }
        return c;
      }
      resolvedLiteral = -1;
      // A unit clause subsumes outright if one recorded match is plain; a literal is reported as
      // resolved only when the recorded matches are complementary throughout.
      if (_resolution && s == 1) {
        const LiteralEndRecord* r = _matchers[0]->record();
        for (unsigned k = 0; k < r->matchCount; k++) {
          const QueryItem& item = _items[static_cast<unsigned>(r->matches[k][0])];
          if (!item.complementary) {
            resolvedLiteral = -1;
            break;
          }
          resolvedLiteral = static_cast<int>(item.literalIndex);
        }
      }
      return c;
    }

    LiteralEndRecord* r = t->record();
    if (visited(r)) {
      continue;
    }
    size_t d = _matchers.size();
    if (d >= 2) {
      // Later stops of t can add matches to r, so they are collected before pruning.
      if (r->registerCount != 0 && !t->listMode) {
        drain(t);
      }
      // Compares r with each depth below the top: d = 3 visits 0 and 1. A match that fits nothing
      // at one of them cannot take part in a combination, and a record left empty ends this
      // branch.
      for (size_t i = 0; i + 2 <= d; i++) {
        LiteralMatcher* mi = _matchers[i];
        LiteralEndRecord* l = mi->record();
        if (l->registerCount != 0 && !mi->listMode) {
          drain(mi);
        }
        pruneMatches(r, l);
      }
      if (r->matchCount == 0) {
        continue;
      }
    }
    if (_resolution && _complementaryDepth == -1 && r->firstMatchComplementary) {
      _complementaryDepth = static_cast<int>(d) - 1;
    }
    pushLiteralMatcher(stop + 1);
  }
}

} // namespace Indexing
