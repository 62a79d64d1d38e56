/*
 * These tests cover global indices for clauses, axiom ranking by relevance, a cache of term
 * comparisons and the state record of KBOLin. The index tests drive inserts and deletes, then
 * compare a global call log, whose lines name an operation, index serials and a clause identifier,
 * with text they build themselves. Because that log outlives a single call, it is reset just
 * before the calls under test. The ranking tests build clauses or formulas, assign relevances to
 * symbol codes and read the resulting weight. The cache tests pass the address of a null pointer,
 * so that the first stored result can create the structure.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "ixo/axiomranking.h"
#include "ixo/ordercache.h"
#include "ixo/orderstate.h"
#include "ixo/sharedindexes.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::BalancedMemoryTest;

namespace {

class TermsFixture : public IxoTest::TermsFixture {
protected:
  void TearDown() override {
    // The log is global, so lines left by one test would otherwise show up in the next one.
    IndexCallLogReset();
    IxoTest::TermsFixture::TearDown();
  }

  // A null log means nothing was recorded; mapping it to an empty string lets tests compare and
  // search without a null check.
  std::string log() { return IndexCallLog ? DStrView(IndexCallLog) : ""; }
};

} // namespace

class IxoGlobalIndicesTest : public TermsFixture {};

TEST_F(IxoGlobalIndicesTest, InsertAndDeleteReachEveryIndexInOrder) {
  GlobalIndices indices;
  GlobalIndicesInit(&indices, sig, "FP7", "FP6", "FP4");
  ASSERT_NE(indices.bw_rw_index, nullptr);
  ASSERT_NE(indices.pm_negp_index, nullptr);
  EXPECT_STREQ(indices.pm_negp_index_type, "FP4");
  EXPECT_EQ(indices.bw_rw_index->payload_free, SubtermBWTreeFreeWrapper);
  EXPECT_EQ(indices.pm_from_index->payload_free, SubtermOLTreeFreeWrapper);
  EXPECT_EQ(indices.pm_into_index->sig, sig);
  // The serials are copied now because GlobalIndicesReset below replaces the indices, and the
  // expected log lines need the old numbers.
  long rw = indices.bw_rw_index->serial, from = indices.pm_from_index->serial;
  long into = indices.pm_into_index->serial, into2 = indices.pm_negp_index->serial;
  EXPECT_TRUE(rw < from && from < into && into < into2); // made in this order
  Clause_p c = clause({"p(a)"});
  // Drops whatever was logged so far, so the comparison below sees the insert and the delete
  // alone.
  IndexCallLogReset();
  GlobalIndicesInsertClause(&indices, c);
  EXPECT_TRUE(ClauseQueryProp(c, CPIsGlobalIndexed));
  GlobalIndicesDeleteClause(&indices, c);
  EXPECT_FALSE(ClauseQueryProp(c, CPIsGlobalIndexed));
  std::string id = std::to_string(c->ident);
  // Builds one expected log line. A second serial of 0 means there is none, so line("into-insert",
  // 3, 4) with identifier 9 gives "into-insert 3,4 9", while line("subterm-insert", 1) gives
  // "subterm-insert 1 9".
  auto line = [&](const char* op, long index, long second = 0) {
    return std::string(op) + " " + std::to_string(index) + (second ? "," + std::to_string(second) : "") + " " + id + "\n";
  };
  // The creation order was rewriting, from, into, but both calls reach the into pair before the
  // from index. The two into indices share a single line.
  EXPECT_EQ(log(), line("subterm-insert", rw) + line("into-insert", into, into2) + line("from-insert", from) +
                       line("subterm-delete", rw) + line("into-delete", into, into2) + line("from-delete", from));
  GlobalIndicesReset(&indices);
  EXPECT_NE(indices.bw_rw_index, nullptr);
  // A serial above the highest earlier one proves that the reset built a new index instead of
  // keeping the old one.
  EXPECT_GT(indices.bw_rw_index->serial, into2);
  EXPECT_STREQ(indices.rw_bw_index_type, "FP7");
  GlobalIndicesFreeIndices(&indices);
  EXPECT_EQ(indices.bw_rw_index, nullptr);
  EXPECT_EQ(indices.pm_negp_index, nullptr);
  ClauseFree(c);
}

TEST_F(IxoGlobalIndicesTest, WithoutRewritingIndexASetInsertsNothing) {
  GlobalIndices indices;
  // The type name "NoIndex" leaves the matching pointer null, while the other two indices are
  // still made.
  GlobalIndicesInit(&indices, sig, "NoIndex", "FP6", "FP4");
  EXPECT_EQ(indices.bw_rw_index, nullptr);
  ClauseSet_p set = ClauseSetAlloc();
  ClauseSetInsert(set, clause({"p(a)"}));
  ClauseSetInsert(set, clause({"q(b)"}));
  IndexCallLogReset();
  GlobalIndicesInsertClauseSet(&indices, set);
  EXPECT_EQ(log(), "");
  // The set is a list behind an anchor cell, so anchor->succ is its first clause. The property
  // must stay unset, as nothing was indexed.
  EXPECT_FALSE(ClauseQueryProp(set->anchor->succ, CPIsGlobalIndexed));
  // A single clause still reaches the other indices.
  Clause_p c = set->anchor->succ;
  GlobalIndicesInsertClause(&indices, c);
  EXPECT_NE(log().find("into-insert"), std::string::npos);
  EXPECT_NE(log().find("from-insert"), std::string::npos);
  EXPECT_EQ(log().find("subterm-insert"), std::string::npos);
  GlobalIndicesFreeIndices(&indices);
  ClauseSetFree(set);
}

TEST_F(IxoGlobalIndicesTest, SetInsertionFollowsTheSetOrder) {
  GlobalIndices indices;
  // With the from and into indices switched off, each clause can add just one subterm line, which
  // keeps the expected text simple.
  GlobalIndicesInit(&indices, sig, "FP7", "NoIndex", "NoIndex");
  ClauseSet_p set = ClauseSetAlloc();
  std::string expected;
  for (const char* atom : {"p(a)", "q(b)", "r(c)"}) {
    Clause_p c = clause({atom});
    ClauseSetInsert(set, c);
    expected += "subterm-insert " + std::to_string(indices.bw_rw_index->serial) + " " + std::to_string(c->ident) + "\n";
  }
  IndexCallLogReset();
  GlobalIndicesInsertClauseSet(&indices, set);
  EXPECT_EQ(log(), expected);
  // GlobalIndicesNull drops the pointer without freeing the index, so the test keeps its own copy
  // and frees it below.
  FPIndex_p forgotten = indices.bw_rw_index;
  GlobalIndicesNull(&indices); // forgets the indices, keeps the names
  EXPECT_EQ(indices.bw_rw_index, nullptr);
  EXPECT_STREQ(indices.rw_bw_index_type, "FP7");
  GlobalIndicesReset(&indices); // makes them again from the names
  EXPECT_NE(indices.bw_rw_index, nullptr);
  FPIndexFree(forgotten);
  GlobalIndicesFreeIndices(&indices);
  ClauseSetFree(set);
}

class IxoAxiomRankingTest : public TermsFixture {};

// The weight divides the sum of the relevances by the number of non-zero ones. For p(a,b) that is
// (2 + 4) / 2 = 3, as b adds neither to the sum nor to the count. Repeated symbols count each
// time: p(a,a) with c gives 20 / 4 = 5. If nothing counts, the weight is 0 and no division by zero
// shows.
TEST_F(IxoAxiomRankingTest, WeightIsTheMeanOfNonZeroRelevances) {
  // Relevances by symbol name; a special symbol never counts.
  sig->internal_symbols = SigInsertId(sig, "$special", 1);
  struct Case {
    std::vector<std::string> atoms;
    double weight;
  } cases[] = {
      {{"p(a,b)"}, 3.0},             // p: 2, a: 4, b: 0
      {{"b"}, 0.0},                   // only relevance 0
      {{"$special(c)"}, 10.0},       // $special: 1000 ignored
      {{"p(a,a)", "c"}, (2 + 4 + 4 + 10) / 4.0},
  };
  // The array starts with room for two entries, so assigning at higher symbol codes also depends
  // on its growth.
  PDArray_p relevance = PDArrayAlloc(2, 2);
  // The array is indexed by symbol code, which SigInsertId returns for the name.
  auto relevant = [&](const char* name, long value) {
    PDArrayAssignInt(relevance, SigInsertId(sig, name, 0), value);
  };
  for (const Case& c : cases) {
    // The clause is built before the relevances are set, so p is first met with its arguments, not
    // with the arity 0 that the helper passes.
    Clause_p cl = clause(c.atoms);
    relevant("$special", 1000);
    relevant("p", 2);
    relevant("a", 4);
    relevant("b", 0);
    relevant("c", 10);
    WAxiom_p ax = WAxiomAlloc(cl, WAClause);
    // A new axiom starts at weight 0, so a non-zero weight afterwards comes from the evaluation.
    EXPECT_EQ(ax->weight, 0.0);
    WAxiomAddRelEval(ax, sig, relevance);
    EXPECT_DOUBLE_EQ(ax->weight, c.weight) << c.atoms[0];
    WAxiomFree(ax);
    ClauseFree(cl);
  }
  // A formula reads its symbols the same way; an unknown symbol's code
  // grows the relevance array.
  WFormula_p form = WFormulaAlloc(terms->term("and(p(a),zeta)"));
  WAxiom_p ax = WAxiomAlloc(form, WAFormula);
  long size = relevance->size;
  WAxiomAddRelEval(ax, sig, relevance);
  // Only p with 2 and a with 4 contribute here, giving 6 / 2 = 3; neither the connective nor zeta
  // changes the mean.
  EXPECT_DOUBLE_EQ(ax->weight, 3.0);
  EXPECT_GE(relevance->size, size);
  WAxiomFree(ax);
  WFormulaFree(form);
  PDArrayFree(relevance);
}

TEST_F(IxoAxiomRankingTest, ComparisonByWeightThenKindThenAddress) {
  WAxiom_p axioms[4];
  // No clause is attached, since the comparison is decided by weight, kind and address alone.
  for (WAxiom_p& ax : axioms) ax = WAxiomAlloc(nullptr, WAClause);
  axioms[0]->weight = 2.0;
  axioms[1]->weight = 1.0;
  axioms[1]->type = WAFormula;
  axioms[2]->weight = 1.0;
  axioms[3]->weight = 1.0;
  EXPECT_EQ(WAxiomCmp(axioms[0], axioms[0]), 0);
  EXPECT_EQ(WAxiomCmp(axioms[1], axioms[0]), -1);
  EXPECT_EQ(WAxiomCmp(axioms[2], axioms[1]), -1); // clause before formula
  // std::less gives a total order even for pointers to separate allocations, where the built-in
  // operator promises none.
  bool lower = std::less<WAxiom_p>()(axioms[2], axioms[3]);
  EXPECT_EQ(WAxiomCmp(axioms[2], axioms[3]), lower ? -1 : 1);
  WAxiom_p sorted[4] = {axioms[0], axioms[1], axioms[2], axioms[3]};
  qsort(sorted, 4, sizeof(WAxiom_p), WAxiomCmpWrapper);
  // Only the last two places are fixed: the formula of weight 1 and then the axiom of weight 2.
  // The two equal clauses come first, in an address order that varies between runs.
  EXPECT_EQ(sorted[3], axioms[0]);
  EXPECT_EQ(sorted[2], axioms[1]);
  for (WAxiom_p ax : axioms) WAxiomFree(ax);
}

class IxoCmpCacheTest : public TermsFixture {};

TEST_F(IxoCmpCacheTest, MirrorsAndCombinesResults) {
  Term_p a = terms->term("a");
  Term_p b = terms->term("b");
  // Each case: results inserted for (a, b) in turn, then the code found
  // for (a, b) and for (b, a).
  struct Case {
    std::vector<int> inserted;
    int found;
    int mirrored;
  } cases[] = {
      {{to_greater}, to_greater, to_lesser},
      {{to_lesser}, to_lesser, to_greater},
      {{to_notleeq, to_notgteq}, to_uncomparable, to_uncomparable},
      {{to_notgteq, to_notleeq}, to_uncomparable, to_uncomparable},
      {{to_notleeq, to_greater}, to_greater, to_lesser},
      {{to_greater, to_notleeq}, to_greater, to_lesser},
      {{to_notgteq}, to_notgteq, to_notleeq},
      {{to_equal, to_lesser}, to_equal, to_equal},
      {{}, to_unknown, to_unknown},
  };
  for (const Case& c : cases) {
    // Every case runs twice, once with the pair stored as (a, b) and once as (b, a) with each
    // result mirrored. Both must answer alike, so the stored key may not depend on argument order.
    // Storing to_greater for (a, b) equals storing to_lesser for (b, a).
    for (bool from_b : {false, true}) {
      CmpCache_p cache = nullptr;
      for (int r : c.inserted) {
        if (from_b) {
          CmpCacheInsert(&cache, b, 0, a, 0, CmpCacheMirror(r));
        } else {
          CmpCacheInsert(&cache, a, 0, b, 0, r);
        }
      }
      // Two opposite partial results combine to to_uncomparable, while a later weaker result such
      // as to_notleeq must not replace a known to_greater.
      EXPECT_EQ(CmpCacheFind(&cache, a, 0, b, 0), c.found);
      EXPECT_EQ(CmpCacheFind(&cache, b, 0, a, 0), c.mirrored);
      EXPECT_EQ(CmpCacheFind(&cache, a, 1, b, 0), to_unknown); // another mode, another key
      CmpCacheFree(cache);
    }
  }
}

TEST_F(IxoCmpCacheTest, VariablesAreNeverCached) {
  Term_p a = terms->term("a");
  Term_p x = terms->term("X1");
  CmpCache_p cache = nullptr;
  CmpCacheInsert(&cache, a, 0, x, 0, to_greater);
  CmpCacheInsert(&cache, x, 0, a, 0, to_lesser);
  // The pointer is still null, so neither position of the variable created an entry and there is
  // nothing to free.
  EXPECT_EQ(cache, nullptr);
  EXPECT_EQ(CmpCacheFind(&cache, a, 0, x, 0), to_unknown);
  // The same term in two modes is a key of its own.
  CmpCacheInsert(&cache, a, 0, a, -1, to_greater);
  EXPECT_EQ(CmpCacheFind(&cache, a, 0, a, -1), to_greater);
  EXPECT_EQ(CmpCacheFind(&cache, a, -1, a, 0), to_lesser);
  CmpCacheFree(cache);
}

class IxoKBOLinTest : public BalancedMemoryTest {};

TEST_F(IxoKBOLinTest, NewAndResetStatesHoldZeroAndResultTwo) {
  KBOLin_p state = KBOLinAlloc();
  EXPECT_EQ(state->res, 2);
  EXPECT_EQ(state->wb, 0);
  EXPECT_EQ(state->max_var, 0);
  EXPECT_EQ(state->vb->size, 20);
  state->wb = 5;
  state->pos_bal = 3;
  state->neg_bal = 1;
  state->res = 0;
  // max_var is set to the highest entry written below, so that the state agrees with its balances
  // when KBOLinReset clears them.
  state->max_var = 60;
  for (long i = 1; i <= 60; i++) PDArrayAssignInt(state->vb, i, i);
  // Entry 20 is the first that does not fit into 20 slots; adding 50 gives 70, enough for entry
  // 60.
  EXPECT_EQ(state->vb->size, 70); // one growth step of 50
  KBOLinReset(state);
  for (long i = 0; i <= 60; i++) EXPECT_EQ(PDArrayElementInt(state->vb, i), 0) << i;
  EXPECT_EQ(state->wb, 0);
  EXPECT_EQ(state->pos_bal, 0);
  EXPECT_EQ(state->neg_bal, 0);
  EXPECT_EQ(state->max_var, 0);
  EXPECT_EQ(state->res, 2);
  KBOLinFree(state);
}
