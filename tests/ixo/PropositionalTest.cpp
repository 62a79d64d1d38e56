/*
 * Tests the sort table, the propositional signature, DPLL clauses and the atom set. Literal texts
 * become terms, equations and a clause, which is converted through a propositional signature into
 * signed atom codes, then normalised and printed in DIMACS and LOP form. The random test skips the
 * conversion, builds codes directly and compares the result with a std::set and with what the SAT
 * DIMACS reader makes of the printed line. Clauses are freed while the signature their terms were
 * built with still exists.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "SAT/DimacsIO.hpp"
#include "SAT/SATClause.hpp"
#include "ixo/atomgroup.h"
#include "ixo/atomnames.h"
#include "ixo/dpllrep.h"
#include "ixo/typetable.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::BalancedMemoryTest;
using IxoTest::captureOutput;
using IxoTest::TermBuilder;

namespace {

// A clause of propositional literals: "p", "~q", ...; "=" makes an
// equation a=b, an argument a non-constant atom.
struct ClauseFixture {
  // Must be declared before terms, which is initialised from it; members are initialised in order
  // of declaration.
  Sig_p sig = SigAlloc();
  TermBuilder terms{sig};

  // Appends through a pointer to the last next field, so the equations are linked in the order
  // given and an empty list passes null to ClauseAlloc. "~q" becomes a negative literal with a
  // null right side, and "a=b" is split at the first equals sign into two terms.
  Clause_p clause(const std::vector<std::string>& literals) {
    Eqn_p list = nullptr;
    Eqn_p* tail = &list;
    for (const std::string& text : literals) {
      bool positive = text[0] != '~';
      std::string atom = positive ? text : text.substr(1);
      size_t eq = atom.find('=');
      Eqn_p eqn = eq == std::string::npos
                      ? EqnAlloc(terms.term(atom), nullptr, sig, positive)
                      : EqnAlloc(terms.term(atom.substr(0, eq)), terms.term(atom.substr(eq + 1)), sig, positive);
      *tail = eqn;
      tail = &eqn->next;
    }
    return ClauseAlloc(list);
  }

  // The builder's terms go after the signature; they do not refer to it.
  ~ClauseFixture() { SigFree(sig); }
};

std::vector<long> literalsOf(DPLLClause_p clause) {
  return std::vector<long>(clause->literals, clause->literals + clause->active_no);
}

// Builds a clause cell straight from codes, repeats and order included, so normalising can be
// tested without a signature. mem_size must match the bytes allocated for the array, and both
// counts start at the full length. The caller frees it with DPLLClauseFree.
DPLLClause_p dpllOf(const std::vector<long>& literals) {
  DPLLClause_p clause = static_cast<DPLLClause_p>(SizeMalloc(sizeof(DPLLClauseCell)));
  clause->lit_no = clause->active_no = static_cast<long>(literals.size());
  clause->mem_size = clause->lit_no * static_cast<long>(sizeof(DPLLLiteral));
  clause->literals = static_cast<DPLLLiteral*>(SizeMalloc(clause->mem_size));
  for (size_t i = 0; i < literals.size(); i++) clause->literals[i] = literals[i];
  return clause;
}

} // namespace

class IxoSortTableTest : public BalancedMemoryTest {};

TEST_F(IxoSortTableTest, DefaultSortsAndPrintedTables) {
  SortTable_p table = DefaultSortTableAlloc();
  // Inserting a name that is already a default sort returns its existing code. The five defaults
  // hold codes 0 to 4, so the first new name gets 5.
  EXPECT_EQ(SortTableInsert(table, "$int"), STInteger);
  EXPECT_EQ(PStackGetSP(table->back_index), 5); // nothing pushed for a known name
  EXPECT_EQ(SortTableInsert(table, "list"), 5);
  EXPECT_STREQ(SortTableGetRep(table, STBool), "$oType");
  std::string rule(37, '=');
  // The alphabetic part follows character codes: "$iType" precedes "$int" because the capital T
  // sorts before n, and "list" comes last because the dollar sign sorts before letters.
  std::string expected = "Sort table in order of sort creation:\n" + rule + "\n" +
                         "Type    0: $no_type\nType    1: $oType\nType    2: $iType\n"
                         "Type    3: $int\nType    4: $real\nType    5: list\n"
                         "\nSort table in alphabetic order:\n" + rule + "\n" +
                         "Type    2: $iType\nType    3: $int\nType    0: $no_type\n"
                         "Type    1: $oType\nType    4: $real\nType    5: list\n\n";
  EXPECT_EQ(captureOutput([&](FILE* out) { SortTablePrint(out, table); }), expected);
  SortTableFree(table);
}

class IxoPropSigTest : public BalancedMemoryTest {};

TEST_F(IxoPropSigTest, CodesFromOneAndPrintedSignature) {
  PropSig_p sig = PropSigAlloc();
  // Zero reports an unknown atom. Real codes start at 1, which also lets a minus sign mark a
  // negated literal.
  EXPECT_EQ(PropSigGetAtomEnc(sig, "p"), 0);
  EXPECT_EQ(PropSigInsertAtom(sig, "p"), 1);
  EXPECT_EQ(PropSigInsertAtom(sig, "q"), 2);
  EXPECT_EQ(PropSigInsertAtom(sig, "p"), 1);
  EXPECT_EQ(PropSigGetAtomEnc(sig, "q"), 2);
  EXPECT_STREQ(PropSigGetAtomName(sig, 2), "q");
  EXPECT_EQ(PropSigAtomNumber(sig), 2);
  EXPECT_EQ(captureOutput([&](FILE* out) { PropSigPrint(out, sig); }),
            "# Propositional signature:\n# ------------------------\n#      1 : p\n#      2 : q\n\n");
  PropSigFree(sig);
}

class IxoDPLLTest : public BalancedMemoryTest {};

// Each case converts, normalises and prints one clause. {"p", "~q", "p"} becomes 1, -2, 1 and
// normalises to 1, -2. In LOP form the positive atoms stand before the arrow, joined by
// semicolons, and the negated ones after it, joined by commas; the empty clause is just the arrow.
TEST_F(IxoDPLLTest, ConversionNormalisationAndPrinting) {
  struct Case {
    std::vector<std::string> literals;
    int tautology;
    std::string dimacs;
    std::string lop;
  } cases[] = {
      {{"p", "~q", "p"}, 0, "1 -2 0\n", "p<-q."},
      {{"p", "~p"}, 1, "-1 1 0\n", "p<-p."},
      {{}, 0, "0\n", "<-."},
      {{"r", "s", "~p", "~q"}, 0, "-1 -2 3 4 0\n", "r;s<-p,q."},
  };
  for (const Case& c : cases) {
    PropSig_p psig = PropSigAlloc();
    // Entering p and q first fixes their codes as 1 and 2 whatever the clause order, so r and s in
    // the last case get 3 and 4.
    PropSigInsertAtom(psig, "p");
    PropSigInsertAtom(psig, "q");
    {
      ClauseFixture fixture;
      Clause_p clause = fixture.clause(c.literals);
      DPLLClause_p dpll = DPLLClauseFromClause(psig, clause);
      // Checked before normalising, while repeated literals still count: the first case has 3.
      EXPECT_EQ(dpll->lit_no, static_cast<long>(c.literals.size()));
      EXPECT_EQ(DPLLClauseNormalize(dpll), c.tautology);
      EXPECT_EQ(captureOutput([&](FILE* out) { DPLLClausePrintDimacs(out, dpll); }), c.dimacs);
      EXPECT_EQ(captureOutput([&](FILE* out) { DPLLClausePrintLOP(out, psig, dpll); }), c.lop);
      DPLLClauseFree(dpll);
      ClauseFree(clause);
    }
    PropSigFree(psig);
  }
}

TEST_F(IxoDPLLTest, LiteralOrderOfTheClauseIsKeptBeforeNormalising) {
  PropSig_p psig = PropSigAlloc();
  ClauseFixture fixture;
  Clause_p clause = fixture.clause({"~b", "a", "~a"});
  DPLLClause_p dpll = DPLLClauseFromClause(psig, clause);
  // The empty signature hands out codes in order of first appearance: b gets 1 and a gets 2, so
  // the clause reads -1, 2, -2 with the complementary pair kept.
  EXPECT_EQ(literalsOf(dpll), (std::vector<long>{-1, 2, -2}));
  DPLLClauseFree(dpll);
  ClauseFree(clause);
  PropSigFree(psig);
}

TEST(IxoDPLLDeathTest, NonPropositionalLiteralsAreRefused) {
  // An equation, a compound atom and a variable. The second clause starts with a valid literal, so
  // the check must look beyond the first one.
  const std::vector<std::string> refused[] = {{"a=b"}, {"p", "f(a)"}, {"X1"}};
  for (const auto& literals : refused) {
    EXPECT_EXIT(
        {
          ClauseFixture fixture;
          PropSig_p psig = PropSigAlloc();
          DPLLClauseFromClause(psig, fixture.clause(literals));
        },
        ::testing::ExitedWithCode(2), "Only real propositional clauses can be converted by DPLLClauseFromClause\\(\\)!");
  }
}

// Random clauses against a set of signed codes; the DIMACS line is read
// back by the prover's DIMACS reader.
TEST_F(IxoDPLLTest, RandomNormalisationMatchesASetAndReadsBackAsDimacs) {
  std::mt19937 rng(5);
  // The process id keeps test processes running at the same time from overwriting each other's
  // file.
  std::string file = ::testing::TempDir() + "ixo-dpll-" + std::to_string(getpid()) + ".cnf";
  for (int round = 0; round < 200; round++) {
    std::vector<long> literals;
    // Zero to eight literals over five atoms, so empty clauses, repeats and complementary pairs
    // all turn up.
    int n = static_cast<int>(rng() % 9);
    for (int i = 0; i < n; i++) {
      long atom = 1 + static_cast<long>(rng() % 5);
      literals.push_back(rng() % 2 ? atom : -atom);
    }
    std::set<long> expected(literals.begin(), literals.end());
    int expectedTautology = 0;
    // A clause is a tautology when some code and its negative are both in the set.
    for (long l : expected) expectedTautology |= expected.count(-l) ? 1 : 0;

    DPLLClause_p clause = dpllOf(literals);
    int tautology = DPLLClauseNormalize(clause);
    std::vector<long> result = literalsOf(clause);
    // With fewer than two literals there can be neither a repeat nor a complementary pair, so the
    // other branch expects the clause unchanged.
    if (n >= 2) {
      EXPECT_EQ(tautology, expectedTautology) << "round " << round;
      EXPECT_EQ(std::set<long>(result.begin(), result.end()), expected);
      EXPECT_EQ(result.size(), expected.size()) << "repeats left";
      // Order is by atom number without the sign. Equal neighbours are allowed because a tautology
      // keeps both signs, as in -1 1.
      for (size_t i = 1; i < result.size(); i++) EXPECT_LE(labs(result[i - 1]), labs(result[i]));
      EXPECT_EQ(clause->lit_no, clause->active_no);
    } else {
      EXPECT_EQ(tautology, 0);
      EXPECT_EQ(result, literals);
    }
    std::string line = captureOutput([&](FILE* out) { DPLLClausePrintDimacs(out, clause); });
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read. The header declares five variables, matching the atoms drawn above.
    std::ofstream(file) << "p cnf 5 1\n" << line;
    unsigned maxVar = 0;
    SAT::SATClauseIterator read = SAT::DimacsIO::readClauses(file.c_str(), maxVar);
    ASSERT_TRUE(read.hasNext());
    SAT::SATClause* back = read.next();
    std::set<long> backLiterals;
    for (unsigned i = 0; i < back->length(); i++) {
      SAT::SATLiteral l = (*back)[i];
      // Turns the reader's variable and polarity back into a signed code, so both sides can be
      // compared as sets.
      backLiterals.insert(l.isPositive() ? static_cast<long>(l.var()) : -static_cast<long>(l.var()));
    }
    EXPECT_EQ(backLiterals, std::set<long>(result.begin(), result.end())) << line;
    // The sets above would hide a repeated literal, so the lengths are compared too.
    EXPECT_EQ(back->length(), result.size());
    SAT::SATClause::destroy(back);
    EXPECT_FALSE(read.hasNext());
    DPLLClauseFree(clause);
  }
  unlink(file.c_str());
}

class IxoAtomSetTest : public BalancedMemoryTest {};

TEST_F(IxoAtomSetTest, InsertKeepsOrderAndExtractGivesTheAtom) {
  AtomSet_p set = AtomSetAlloc();
  EXPECT_EQ(set->key.i_val, 0);
  AtomSetInsert(set, 3);
  AtomSetInsert(set, 1);
  AtomSetInsert(set, 3);
  // The list holds 3, 1, 3, and the second successor of the head is the cell with 1. Extracting
  // unlinks that cell and returns its atom.
  EXPECT_EQ(AtomSetExtract(set->succ->succ), 1);
  std::vector<long> rest;
  // The list is circular with set as its head cell, so the loop starts behind the head and stops
  // on reaching it again. Both 3s remain, as inserting does not merge equal atoms.
  for (PList_p c = set->succ; c != set; c = c->succ) rest.push_back(c->key.i_val);
  EXPECT_EQ(rest, (std::vector<long>{3, 3}));
  AtomSetFree(set);
}
