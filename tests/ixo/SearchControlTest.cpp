/*
 * Checks the built-in heuristic texts and the literal selection step of the layer. The text tests
 * read the default definitions with the layer's own scanner into small records, then compare
 * names, order, argument lists and line layout with tables kept here, so an edit to a default text
 * needs the matching edit in its table. The selection tests build marked clauses, run
 * DoLiteralSelection with a counting selection function in place, and turn what happened into a
 * short outcome string. That function reports through namespace-level variables, which are
 * compared as differences around a call and not reset between tests.
 */
#include <gtest/gtest.h>

#include <ctype.h>
#include <stdio.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ixo/evalblock.h"
#include "ixo/evalrefine.h"
#include "ixo/rest/scanner.h"
#include "ixo/searchcontrol.h"
#include "tests/ixo/IxoTestSupport.hpp"

namespace {

// One weighted evaluation of a heuristic, or the body of a weight-function
// definition: a name alone, or a function applied to a priority function
// and arguments (identifiers as written, numbers as %.10g).
struct Evaluation {
  // Stays 0 for the body of a weight function; parseDefinitions fills it in for the entries of a
  // heuristic.
  long weight = 0;
  std::string function;
  // Tells "fifo_f" from "FIFOWeight(ConstPrio)": args is empty for both, so its size cannot
  // separate a bare name from a function without further arguments.
  bool applied = false;
  std::string priority;
  std::vector<std::string> args;

  // Arguments compare as the strings parseEvaluation made. Numbers have been through the same
  // format by then, so "1.0" in one text and "1" in another are equal, while identifiers must
  // match letter for letter.
  bool operator==(const Evaluation& o) const {
    return weight == o.weight && function == o.function && applied == o.applied && priority == o.priority &&
           args == o.args;
  }
};

// A weight function ends up with exactly one evaluation and a heuristic with at least one, in the
// order of the text.
struct Definition {
  std::string name;
  std::vector<Evaluation> evaluations;
};

// Starts on the function name and leaves the scanner on the first token after the evaluation: for
// an entry of a heuristic the comma or closing bracket that parseDefinitions looks at next, for a
// weight function the next name or the end of the text.
Evaluation parseEvaluation(Scanner_p in) {
  Evaluation e;
  CheckInpTok(in, Identifier);
  e.function = AktTokenText(in);
  NextToken(in);
  // Without a bracket the name stands alone, as TSMRDefault does in "5*TSMRDefault", and priority
  // and args stay empty.
  if (!TestTok(in, OpenBracket)) return e;
  e.applied = true;
  NextToken(in);
  CheckInpTok(in, Identifier);
  e.priority = AktTokenText(in);
  NextToken(in);
  while (TestTok(in, Comma)) {
    NextToken(in);
    // Arguments may be words as well as numbers, as with flat and IndexIdentity in the definition
    // of TSMRDefault, so the token decides which way to read.
    if (TestTok(in, Identifier)) {
      e.args.push_back(AktTokenText(in));
      NextToken(in);
    } else {
      char number[32];
      // Brings different spellings of a number to one form: 1.0 becomes "1", 0.80 becomes "0.8"
      // and 100000 stays "100000". Ten significant digits with sign, point and exponent fit well
      // within the 32 bytes.
      snprintf(number, sizeof number, "%.10g", ParseFloat(in));
      e.args.push_back(number);
    }
  }
  AcceptInpTok(in, CloseBracket);
  return e;
}

// "name = evaluation" definitions (weight functions) or "name = (w*e,
// ...)" definitions (heuristics), read with the layer's scanner up to the
// end of the text.
std::vector<Definition> parseDefinitions(const std::string& text, bool heuristics) {
  // Definitions follow each other without a separator, so the end of one is simply where the next
  // name begins. An empty text gives an empty result.
  std::vector<Definition> result;
  Scanner_p in = CreateScannerString(text.c_str());
  while (!TestTok(in, NoToken)) {
    Definition d;
    CheckInpTok(in, Identifier);
    d.name = AktTokenText(in);
    NextToken(in);
    AcceptInpTok(in, EqualSign);
    if (!heuristics) {
      // A weight function has no factor in front, so its weight keeps the default of 0.
      d.evaluations.push_back(parseEvaluation(in));
    } else {
      AcceptInpTok(in, OpenBracket);
      do {
        // Steps over the comma that the loop condition saw. On the first pass nothing has been
        // stored yet and the scanner already stands on the first weight, so nothing may be skipped
        // then.
        if (!d.evaluations.empty()) NextToken(in);
        long weight = ParseInt(in);
        AcceptInpTok(in, Mult);
        d.evaluations.push_back(parseEvaluation(in));
        // The factor is read before the evaluation but parseEvaluation returns a fresh record, so
        // the weight has to be put in after the record is stored. For "5*weight21_f" this gives
        // weight 5 and function weight21_f.
        d.evaluations.back().weight = weight;
      } while (TestTok(in, Comma));
      AcceptInpTok(in, CloseBracket);
    }
    result.push_back(d);
  }
  DestroyScanner(in);
  return result;
}

// Keeps order and repeated names, since the heuristics text defines some names twice and the tests
// compare the whole sequence.
std::vector<std::string> names(const std::vector<Definition>& definitions) {
  std::vector<std::string> result;
  for (const Definition& d : definitions) result.push_back(d.name);
  return result;
}

// The right-hand sides are compared character for character, so the runs of spaces after some
// commas matter. The order matters too: one test takes the last row to be the definition with 17
// arguments.
const std::vector<std::pair<std::string, std::string>> weightFunctionTable = {
    {"weight21_ugg", "Clauseweight(PreferUnitGroundGoals,2,1,1)"},
    {"rweight21_g", "Refinedweight(PreferGoals,    2,1,1.5,1.1,1)"},
    {"rweight11_g", "Refinedweight(PreferGoals,    1,1,1.5,1.1,1.1)"},
    {"rweight21_a", "Refinedweight(PreferNonGoals, 2,1,1.5,1.1,1.1)"},
    {"rweight21_ugg", "Refinedweight(PreferUnitGroundGoals, 2,1,1.5,1.1,1.1)"},
    {"fifo_f", "FIFOWeight(ConstPrio)"},
    {"lifo_f", "LIFOWeight(ConstPrio)"},
    {"weight11_f", "Clauseweight(ConstPrio,1,1,1)"},
    {"weight11_ugg", "Clauseweight(PreferUnitGroundGoals,1,1,1)"},
    {"weight21_f", "Clauseweight(ConstPrio,2,1,1)"},
    {"TSMRDefault", "TSMWeight(ConstPrio, 1, 1, 2, flat, Ixo_KNOWLEDGE,100000,1.0,1.0,Flat,IndexIdentity,100000,-20,20,"
                    "-2,-1,0,2)"},
};

// The definitions before the comment line.
const std::vector<std::pair<std::string, std::string>> heuristicTable = {
    {"Weight", "(1*weight21_ugg)"},
    {"WeightC1", "(1*weight11_ugg)"},
    {"StandardWeight", "(1*weight21_f)"},
    {"StandardPG", "(5*weight21_f,1*fifo_f)"},
    {"RWeight", "(1*rweight21_ugg)"},
    {"FIFO", "(1*fifo_f)"},
    {"LIFO", "(1*lifo_f)"},
    {"Default", "(3*rweight21_a, 1*rweight21_g)"},
    {"Uniq", "(1*Uniqweight(ConstPrio))"},
    {"UseWatchlist", "(10*Refinedweight(PreferGoals,1,2,2,2,0.5), 10*Refinedweight(PreferNonGoals,2,1,2,2,2), "
                     "5*OrientLMaxWeight(PreferWatchlist,2,1,2,1,1), 1*FIFOWeight(PreferWatchlist))"},
    {"UseTSM1", "(10*Refinedweight(PreferGoals,1,2,2,2,0.5), 10*Refinedweight(PreferNonGoals,2,1,2,2,2), "
                "5*TSMRDefault, 1*FIFOWeight(PreferWatchlist))"},
    {"UseTSM2", "(20*TSMRDefault, 5*OrientLMaxWeight(PreferWatchlist,2,1,2,1,1), 1*FIFOWeight(PreferWatchlist))"},
};

// Three definitions of the strategy-choosing mode whose lists are fixed.
const std::vector<std::pair<std::string, std::string>> fixedStrategyHeuristics = {
    {"H_____011_K07_F1_PI_AE_OS_S1U", "(8*Refinedweight(PreferGoals,1,2,2,1,0.8), "
                                      "8*Refinedweight(PreferNonGoals,2,1,2,3,0.8), 1*Clauseweight(ConstPrio,1,1,0.7), "
                                      "1*FIFOWeight(ByNegLitDist))"},
    {"G_E___003_K18_F1_AE_S4_CS_SP_S2S", "(10*ConjectureRelativeSymbolWeight(ConstPrio,0.2, 100, 100, 100, 100, 1.5, "
                                         "1.5, 1), 1*FIFOWeight(ConstPrio))"},
    {"H_____014_K18_F1_PI_AE_CS_SP_S2S", "(12*Refinedweight(PreferGoals,1,2,2,1,0.8), "
                                         "12*Refinedweight(PreferNonGoals,2,1,2,3,0.8), "
                                         "2*ClauseWeightAge(ConstPrio,1,1,0.7,3))"},
};

// The names of the definitions after the comment line, in text order; a
// name that stands twice is defined twice.
const std::vector<std::string> strategyHeuristicNames = {
    "H_____011_K07_F1_PI_AE_OS_S1U", "G_E___003_K18_F1_AE_S4_CS_SP_S2S", "H_____042_B07_F1_PI_AE_SP_S2S",
    "H_____047_K18_F1_PI_AE_S4_CS_SP_S2S", "G_E___012_K18_F1_PI_AE_S4_CS_SP_S0Y", "U_____043_B07_F1_PI_AE_CS_SP_S0Y",
    "G_E___045_K18_F1_PI_AE_CS_SP_S00", "G_E___010_K18_F1_PI_AE_S4_CS_SP_S2S", "G_E___045_K18_F1_PI_AE_S4_SP_S0Y",
    "H_____014_K18_F1_PI_AE_CS_SP_S2S", "G_E___011_K18_F1_PI_AE_S4_CS_SP_S0Y", "G_E___045_B07_F1_PI_AE_S4_CS_SP_S0Y",
    "G_E___008_K18_F1_PI_AE_S4_CS_SP_S0Y", "H_____081_B02_F1_PI_AE_S4_CS_SP_S2S", "H_____081_B07_F1_PI_AE_S4_CS_SP_S2S",
    "H_____024_K18_F1_PI_OP_AE_S4_CS_SP_S2S", "H_____024_K18_F1_PI_AE_S4_CS_SP_S2S",
    "H_____081_K18_F1_PI_AE_S4_CS_SP_S2S", "G_E___010_K07_F1_PI_AE_S4_CS_SP_S0Y", "H_____072_K16_F1_PI_AE_CS_S4_S0Y",
    "G_E___044_K18_F1_PI_AE_S4_CS_SP_S2S", "G_E___001_K18_F1_PI_AE_S4_CS_SP_S2S", "U_____043_K09_F1_PI_AE_CS_SP_S0Y",
    "G_E___044_K18_F1_PI_AE_S4_CS_OS_S1S", "H_____011_K07_F1_PI_AE_S4_CS_SP_SOV", "U_____043_K18_F2_PI_AE_CS_SP_S0Y",
    "G_E___045_K18_F1_PI_AE_S4_CS_SP_S0Y", "G_E___010_K18_F1_PI_AE_S4_CS_SP_S3S", "G_E___010_B02_F1_PI_AE_S4_CS_SP_S0Y",
    "G_E___003_K18_F1_PI_AE_S4_CS_SP_S0Y", "U_____043_K19_F1_PI_AE_CS_SP_S0Y", "H_____042_B30_F1_PI_AE_SP_S2S",
    "G_E___003_K18_F1_PI_AE_S4_CS_OS_S0Y_backup", "G_E___007_K18_F1_PI_AE_S4_CS_SP_S0Y",
    "H_____011_K07_F1_PI_AE_SP_SOV", "G_E___010_K18_F2_PI_AE_S4_CS_SP_S0Y", "G_E___003_K18_F1_PI_AE_S4_CS_SP_S2S",
    "H_____102_K18_F1_PI_AE_S4_CS_S1S", "G_E___010_K18_F1_PI_AE_S4_CS_SP_S2S_backup",
    "G_E___045_K18_F1_PI_AE_S4_CS_SP_S2S", "H_____031_K09_F1_PI_AE_SP_S0Y", "H_____042_B03_F1_PI_AE_SP_S2S",
    "G_E___011_K18_F1_PI_AE_S4_CS_SP_S0Y_backup", "G_E___010_K18_F1_PI_AE_CS_SP_S0Y",
    "G_E___044_K18_F1_PI_AE_S4_SP_S2S", "H_____031_K18_F1_PI_AE_CS_SP_S3T", "G_E___003_K18_F1_AE_S4_CS_SP_S0Y",
    "G_E___044_K18_F1_PI_AE_S4_S1S", "G_E___010_K18_F1_PI_AE_S4_CS_SP_S0Y_backup", "H_____036_K18_F2_PI_AE_S4_SP_S2S",
    "G_E___006_K18_F1_PI_AE_S4_CS_SP_S0Y", "H_____102_B03_F1_PI_AE_S4_CS_SP_S2S", "H_____102_B31_F1_PI_AE_S4_CS_SP_S2S",
    "H_____102_K18_F1_PI_AE_S4_CS_SP_S2S", "H_____011_C45_F1_PI_AE_SP_S2S", "G_E___103_C18_F1_PI_AE_Q4_CS_SP_S0Y",
    "H_____102_C18_F1_PI_AE_Q4_CS_SP_PS_S2S", "H_____047_B31_F1_PI_AE_R4_CS_SP_S2S",
    "G_E___008_C45_F1_PI_AE_Q4_CS_SP_S4S", "G_E___006_C18_F1_PI_AE_Q4_CS_SP_S2S",
    "G_E___110_C45_F1_PI_AE_Q4_CS_SP_PS_S4S", "G_E___107_C37_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "H_____047_C18_F1_PI_AE_R8_CS_SP_S2S", "G_E___060_C18_F1_PI_AE_Q4_CS_SP_S0Y", "G_N___023_B07_F1_PI_Q7_CS_OS_S0Y",
    "G_E___200_C45_F1_AE_CS_SP_PI_S0S", "G_E___200_B02_F1_AE_CS_SP_PI_S0S", "H_____102_C18_F1_PI_AE_Q4_CS_SP_S1S",
    "G_E___201_C45_F1_AE_CS_SP_PI_S0Y", "H_____042_B03_F1_AE_Q4_SP_S2S", "G_E___107_C45_F1_PI_AE_Q7_CS_SP_PS_S0Y",
    "H_____011_C07_F1_PI_AE_Q4_CS_SP_PS_SOV", "G_E___012_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___042_C45_F1_PI_AE_Q4_CS_SP_PS_S4S", "G_E___008_C45_F1_AE_CS_SP_PS_S0Y", "G_E___107_C45_F1_PI_AE_Q4_CS_SP_S0Y",
    "G_E___100_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___092_C01_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___100_C18_F1_PI_AE_Q4_CS_SP_S0Y", "G_E___008_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y", "H_____047_C45_F1_AE_R8_CS_SP_S2S",
    "G_E___200_C45_F1_AE_CS_SP_PI_S0Y", "G_E___107_C41_F1_PI_AE_Q4_CS_SP_PS_S4S",
    "G_E___107_C41_F1_PI_AE_Q4_CS_SP_PS_S0Y", "H_____011_C07_F1_PI_AE_SP_SOV", "G_E___107_C45_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___107_C18_F1_AE_Q4_CS_SP_PS_S0Y", "H_____047_C02_F1_PI_AE_Q12_CS_SP_S2S", "H_____047_C18_F1_AE_R8_CS_SP_S2S",
    "G_E___107_C48_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___107_C18_F1_PI_AE_Q4_CS_SP_PS_S4S",
    "G_E___107_B42_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___107_B03_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___107_C36_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___107_B03_F1_PI_AE_Q4_CS_SP_PS_S4S",
    "G_E___107_C18_F1_AE_Q4_CS_SP_S0Y", "G_E___200_C45_F1_AE_Q4_CS_SP_PI_S0Y", "G_E___008_C18_F1_AE_Q4_CS_SP_S2S",
    "G_E___042_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___024_B31_F1_PI_AE_Q4_CS_SP_S2S",
    "G_E___107_C45_F1_AE_Q4_CS_SP_PS_S0Y", "G_E___041_C18_F1_PI_AE_Q4_CS_SP_S0Y", "U_____043_B31_F1_PI_AE_CS_SP_S2S",
    "G_E___207_C18_F1_AE_CS_SP_PI_S0Y", "G_E___107_C36_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___103_C18_F1_PI_AE_Q4_CS_SP_S0Y",
    "H_____102_C18_F1_PI_AE_Q4_CS_SP_PS_S2S", "G_E___200_C45_F1_AE_CS_SP_PI_PS_S0Y",
    "H_____047_B31_F1_PI_AE_R4_CS_SP_S2S", "U_____043_C18_F1_PI_AE_S4_CS_SP_S0Y", "G_E___107_C18_F1_AE_Q4_CS_SP_PS_S0Y",
    "G_E___207_C18_F1_AE_CS_SP_PI_S2S", "G_E___008_C45_F1_PI_AE_Q4_CS_SP_S4S", "G_E___006_C18_F1_PI_AE_Q4_CS_SP_S2S",
    "G_E___110_C45_F1_PI_AE_Q4_CS_SP_PS_S4S", "G_E___107_C37_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___060_C18_F1_PI_AE_Q4_CS_SP_S0Y", "G_E___200_C45_F1_AE_CS_SP_PI_S4S", "G_N___023_B07_F1_PI_Q7_CS_OS_S0Y",
    "H_____047_C02_F1_PI_AE_Q12_CS_SP_S2S", "G_E___200_B07_F1_AE_CS_SP_PI_S0Y", "H_____102_C18_F1_PI_AE_Q4_CS_SP_S1S",
    "G_E___201_C45_F1_AE_CS_SP_PI_S0Y", "G_E___200_C45_F1_AE_CS_SP_PI_S2S", "H_____042_B03_F1_AE_Q4_SP_S2S",
    "G_E___200_C45_F1_AE_Q4_CS_SP_PI_S0Y", "G_E___092_C01_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___200_B02_F1_AE_CS_SP_PI_S0S",
    "H_____047_C18_F1_PI_AE_R8_CS_SP_S2S", "G_E___200_B02_F1_AE_CS_SP_PI_S0Y", "G_E___012_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___042_C45_F1_PI_AE_Q4_CS_SP_PS_S4S", "G_E___008_C45_F1_AE_CS_SP_PS_S0Y", "G_E___107_C45_F1_PI_AE_Q4_CS_SP_S0Y",
    "G_E___100_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___107_C45_F1_PI_AE_Q7_CS_SP_PS_S0Y",
    "G_E___100_C18_F1_PI_AE_Q4_CS_SP_S0Y", "G_E___008_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y", "H_____047_C45_F1_AE_R8_CS_SP_S2S",
    "H_____011_C18_F1_PI_AE_SP_S2S", "G_E___200_C45_F1_AE_CS_SP_PI_S0Y", "G_E___107_C41_F1_PI_AE_Q4_CS_SP_PS_S4S",
    "G_E___107_C41_F1_PI_AE_Q4_CS_SP_PS_S0Y", "H_____011_C07_F1_PI_AE_SP_SOV", "G_E___207_C41_F1_AE_CS_SP_PI_S0Y",
    "G_E___208_C45_F1_AE_CS_SP_PI_S0Y", "G_E___200_C45_F1_AE_CS_SP_PI_S0S", "H_____047_C18_F1_AE_R8_CS_SP_S2S",
    "G_E___204_C45_F1_AE_CS_SP_PI_S0Y", "G_E___200_C45_F1_AE_CS_SP_PI_S0V", "G_E___042_C18_F1_PI_AE_Q4_CS_SP_PS_S4S",
    "G_E___107_C48_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___208_C18_F1_AE_CS_SP_PI_S0Y",
    "G_E___107_C18_F1_PI_AE_Q4_CS_SP_PS_S4S", "G_E___107_B42_F1_PI_AE_Q4_CS_SP_PS_S0Y",
    "G_E___107_B03_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___200_C18_F1_AE_CS_SP_PI_S0Y", "G_E___207_C45_F1_AE_CS_SP_PI_S0Y",
    "G_E___200_C41_F1_AE_CS_SP_PI_S0Y", "G_E___107_B03_F1_PI_AE_Q4_CS_SP_PS_S4S", "G_E___107_C18_F1_AE_Q4_CS_SP_S0Y",
    "H_____011_C07_F1_PI_AE_Q4_CS_SP_PS_SOV", "G_E___008_C18_F1_AE_Q4_CS_SP_S2S", "G_E___205_C45_F1_AE_CS_SP_PI_S0Y",
    "G_E___200_C45_F1_AE_CS_SP_S0Y", "G_E___042_C18_F1_PI_AE_Q4_CS_SP_PS_S0Y", "G_E___024_B31_F1_PI_AE_Q4_CS_SP_S2S",
    "G_E___107_C45_F1_AE_Q4_CS_SP_PS_S0Y", "G_E___041_C18_F1_PI_AE_Q4_CS_SP_S0Y",
};

} // namespace

TEST(IxoDefaultTextsTest, WeightFunctionsAreElevenPaddedLines) {
  size_t column = 0;
  // The equals signs line up one place after the longest name. That is rweight21_ugg with 13
  // characters, so column is 14 and fifo_f with its 6 characters is followed by 8 spaces.
  for (const auto& row : weightFunctionTable) column = std::max(column, row.first.size() + 1);
  // The text opens with an empty line before the first definition.
  std::string expected = "\n";
  for (const auto& row : weightFunctionTable) {
    expected += row.first + std::string(column - row.first.size(), ' ') + "= " + row.second + "\n";
  }
  EXPECT_EQ(std::string(DefaultWeightFunctions), expected);
  // The comparison above fixes the characters; this shows that the scanner reads them as the same
  // definitions.
  std::vector<Definition> parsed = parseDefinitions(DefaultWeightFunctions, false);
  std::vector<std::string> expectedNames;
  for (const auto& row : weightFunctionTable) expectedNames.push_back(row.first);
  EXPECT_EQ(names(parsed), expectedNames);
  // The 17 arguments of TSMRDefault leave out its priority function. They mix words, decimals and
  // negative numbers, so the count also covers both ways in which parseEvaluation reads an
  // argument.
  EXPECT_EQ(parsed.back().evaluations[0].args.size(), 17u);
}

TEST(IxoDefaultTextsTest, HeuristicsAreAllDefinitionsInTextOrder) {
  std::vector<Definition> parsed = parseDefinitions(DefaultHeuristics, true);
  std::vector<std::string> expectedNames;
  for (const auto& row : heuristicTable) expectedNames.push_back(row.first);
  expectedNames.insert(expectedNames.end(), strategyHeuristicNames.begin(), strategyHeuristicNames.end());
  // 12 definitions before the comment line and 169 after it. The two assertions here stop the test
  // on a mismatch, because the loops below index parsed by position.
  ASSERT_EQ(expectedNames.size(), 181u);
  ASSERT_EQ(names(parsed), expectedNames);

  for (size_t i = 0; i < heuristicTable.size(); i++) {
    const auto& row = heuristicTable[i];
    // The row is put into the form of a definition and read by the same parser, so line breaks and
    // spacing in the default text make no difference to this check.
    EXPECT_TRUE(parsed[i].evaluations == parseDefinitions(row.first + " = " + row.second, true)[0].evaluations)
        << row.first;
  }

  // Every definition of a name after the comment holds the same list, and
  // the three fixed ones hold theirs.
  std::map<std::string, std::vector<Evaluation>> lists;
  // Counts how often each name stands after the comment line; the first twelve definitions are
  // left out.
  std::map<std::string, int> occurrences;
  for (size_t i = heuristicTable.size(); i < parsed.size(); i++) {
    // Inserts the list when the name is new and otherwise leaves the stored one alone. In both
    // cases known.first points at the first list seen for the name, so a second definition is
    // compared with the first.
    auto known = lists.emplace(parsed[i].name, parsed[i].evaluations);
    EXPECT_TRUE(known.first->second == parsed[i].evaluations) << parsed[i].name << " at " << i;
    occurrences[parsed[i].name]++;
  }
  for (const auto& row : fixedStrategyHeuristics) {
    // Stops the test here when the name is missing, before at() below would throw.
    ASSERT_TRUE(lists.count(row.first)) << row.first;
    EXPECT_TRUE(lists.at(row.first) == parseDefinitions(row.first + " = " + row.second, true)[0].evaluations)
        << row.first;
  }
  size_t twice = 0;
  // Adds 1 for each name that stands exactly twice.
  for (const auto& o : occurrences) twice += o.second == 2;
  EXPECT_EQ(occurrences.size(), 123u);
  // Together with the sizes above this leaves no name standing three times: 46 names twice make 92
  // definitions, and the other 77 of the 123 names have to account for the remaining 77 of 169.
  EXPECT_EQ(twice, 46u);
}

TEST(IxoDefaultTextsTest, HeuristicsLayout) {
  std::string text = DefaultHeuristics;
  std::vector<Definition> parsed = parseDefinitions(text, true);
  ASSERT_EQ(parsed.size(), 181u);

  // The comment line follows the twelfth definition; the first nine take
  // one line each, every later one two: the name with the equals sign,
  // then the indented list.
  size_t comment = text.find("\n#");
  // Finds the line break just before the comment line. It must exist, as the cut below is computed
  // from its position.
  ASSERT_NE(comment, std::string::npos);
  // Adding 1 keeps the line break that ends the twelfth definition and cuts right before the "#".
  EXPECT_EQ(parseDefinitions(text.substr(0, comment + 1), true).size(), 12u);
  std::vector<std::string> lines;
  // Lines are stored without their line break, so the check of the last character below sees the
  // closing bracket. The split counts on a line break after the last line as well.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // 9 + 6 + 1 + 338 makes 354 lines. The loops below read fixed line numbers, so a different count
  // has to end the test here.
  ASSERT_EQ(lines.size(), 9u + 3 * 2 + 1 + 169 * 2);
  // Each of the first nine lines parses by itself into one whole definition, which a definition
  // split over two lines would not do.
  for (size_t i = 0; i < 9; i++) EXPECT_EQ(parseDefinitions(lines[i], true).size(), 1u) << lines[i];
  EXPECT_EQ(lines[15][0], '#');
  for (size_t d = 9; d < parsed.size(); d++) {
    // Gives the line with the name of definition d. The last term steps over the comment line at
    // index 15: definition 11 is at 9 + 4 = 13, definition 12 at 9 + 6 + 1 = 16, and the last one,
    // 180, at 352 with its list on 353.
    size_t line = 9 + (d - 9) * 2 + (d >= 12);
    EXPECT_EQ(lines[line], parsed[d].name + " =");
    // Three spaces and the opening bracket make up the four characters compared.
    EXPECT_EQ(lines[line + 1].compare(0, 4, "   ("), 0) << lines[line + 1];
    EXPECT_EQ(lines[line + 1].back(), ')') << lines[line + 1];
  }
}

TEST(IxoDefaultTextsTest, HeuristicsNameOnlyKnownEvaluations) {
  std::vector<Definition> parsed = parseDefinitions(DefaultHeuristics, true);

  // Before the comment an evaluation may name a weight function; after it
  // every evaluation is one of these functions applied to a listed
  // priority function and its number of numeric arguments.
  const std::map<std::string, size_t> functions = {
      {"Clauseweight", 3},
      {"Refinedweight", 5},
      {"PNRefinedweight", 7},
      {"OrientLMaxWeight", 5},
      {"ClauseWeightAge", 4},
      {"ConjectureRelativeSymbolWeight", 8},
      {"ConjectureGeneralSymbolWeight", 10},
      {"ConjectureSymbolWeight", 8},
      {"RelevanceLevelWeight", 11},
      {"RelevanceLevelWeight2", 11},
      {"SymbolTypeweight", 7},
      {"FIFOWeight", 0},
  };
  // Applies to the definitions after the comment line. PreferWatchlist, which some of the first
  // twelve use, is therefore not listed.
  const std::set<std::string> priorities = {"ConstPrio",      "PreferProcessed",       "PreferNonGoals",
                                            "SimulateSOS",    "PreferGoals",           "ByNegLitDist",
                                            "PreferUnitGroundGoals", "PreferGroundGoals", "ByCreationDate"};
  std::set<std::string> weightFunctions;
  for (const auto& row : weightFunctionTable) weightFunctions.insert(row.first);
  for (size_t i = 0; i < parsed.size(); i++) {
    for (const Evaluation& e : parsed[i].evaluations) {
      EXPECT_GT(e.weight, 0) << parsed[i].name;
      // Of the first twelve, bare names are looked up among the weight functions. Applied
      // functions pass unchecked here, since Uniqweight, for one, is not in the function table;
      // their lists are compared with heuristicTable in another test.
      if (i < 12) {
        if (!e.applied) {
          EXPECT_TRUE(weightFunctions.count(e.function)) << e.function;
        }
        continue;
      }
      ASSERT_TRUE(e.applied) << parsed[i].name << ": " << e.function;
      // Has to end the test on an unknown function, because at() on the next line throws for a
      // missing key.
      ASSERT_TRUE(functions.count(e.function)) << parsed[i].name << ": " << e.function;
      // The priority function is not counted: Refinedweight(PreferGoals,1,2,2,1,0.8) has 5
      // arguments.
      EXPECT_EQ(e.args.size(), functions.at(e.function)) << parsed[i].name << ": " << e.function;
      EXPECT_TRUE(priorities.count(e.priority)) << parsed[i].name << ": " << e.priority;
      for (const std::string& a : e.args) {
        // Numbers were written by parseEvaluation with a digit or a minus sign first, while a word
        // starts otherwise, so the first character is enough. The cast keeps the value in the
        // range that isdigit accepts.
        EXPECT_TRUE(isdigit(static_cast<unsigned char>(a[0])) || a[0] == '-') << parsed[i].name << ": " << a;
      }
    }
  }
}

// Every Refinedweight of the texts reads with the module's own parser,
// which takes k1 and k2 as ints (the priority function is read as
// ConstPrio: the layer knows only a few by name).
TEST(IxoDefaultTextsTest, RefinedweightsReadWithTheirParser) {
  size_t count = 0;
  for (const Definition& d : parseDefinitions(DefaultHeuristics, true)) {
    for (const Evaluation& e : d.evaluations) {
      if (e.function != "Refinedweight") continue;
      // Rebuilds the part after the function name from the parsed arguments, for example
      // "(ConstPrio,1,2,2,2,0.5)", which is where ClauseRefinedWeightParse begins to read.
      std::string text = "(ConstPrio";
      for (const std::string& a : e.args) text += "," + a;
      text += ")";
      Scanner_p in = CreateScannerString(text.c_str());
      WFCB_p block = ClauseRefinedWeightParse(in, nullptr);
      // The parser must have used up the whole text, closing bracket included, and so taken
      // neither too few nor too many arguments.
      EXPECT_TRUE(TestTok(in, NoToken)) << d.name << ": " << text;
      RefinedWeightParam_p data = static_cast<RefinedWeightParam_p>(block->data);
      // Works as a string comparison because a whole number is stored in args without a decimal
      // point: 2 is "2" on both sides. A fraction in the text, such as 1.5, would show up here as
      // a difference.
      EXPECT_EQ(std::to_string(data->fweight), e.args[0]) << d.name;
      EXPECT_EQ(std::to_string(data->vweight), e.args[1]) << d.name;
      WFCBFree(block);
      DestroyScanner(in);
      count++;
    }
  }
  // Makes sure the loop really tested something; with no Refinedweight in the text the checks
  // above would pass without running.
  EXPECT_GT(count, 6u);
}

namespace {

// The selection function of the tests: selects the first negative literal
// and counts its calls.
long selectionCalls = 0;
// The ocb of the latest call, with which select checks that the one from the control block is
// handed on. It lives out here because the selection function gets just the ocb and the clause and
// has no way to reach the fixture.
OCB_p selectionOcb = nullptr;

// Sets a mark and clears none. An older selection that is gone afterwards was therefore removed by
// DoLiteralSelection, which the "old selection cleared" cases rely on.
void selectFirstNegative(OCB_p ocb, Clause_p clause) {
  selectionCalls++;
  selectionOcb = ocb;
  for (Eqn_p l = clause->literals; l; l = l->next) {
    if (!EqnIsPositive(l)) {
      l->properties |= EPIsSelected;
      return;
    }
  }
}

class SelectionFixture : public IxoTest::TermsFixture {
protected:
  // The base comes first because OCBAlloc needs the signature it sets up.
  void SetUp() override {
    IxoTest::TermsFixture::SetUp();
    control = ProofControlAlloc();
    control->ocb = OCBAlloc(sig);
    control->heuristic_parms.selection_strategy = selectFirstNegative;
  }
  void TearDown() override {
    // The control block is released before the terms and signature it was built on.
    ProofControlFree(control);
    IxoTest::TermsFixture::TearDown();
  }

  // Literals as for clauseOf, a trailing "!" marks one for inherited
  // selection, a trailing "@" as selected before. The outcome: "select"
  // (the selection function ran), "none" (SelectNoLiterals ran) or
  // "inherit" (neither), then one character per literal: S selected.
  std::string select(std::vector<std::string> literals, int type) {
    // The literals are taken by value, since their marks are cut off here before clauseOf sees the
    // text. The marks are kept by position and put on the finished clause afterwards, which needs
    // one literal per string in the same order.
    std::vector<int> marks;
    for (std::string& l : literals) {
      int mark = 0;
      // Runs until the last character is no mark, so a literal may carry both, and the flags add
      // up.
      for (; l.back() == '!' || l.back() == '@'; l.pop_back()) mark |= l.back() == '!' ? EPInheritSelection : EPIsSelected;
      marks.push_back(mark);
    }
    Clause_p clause = clauseOf(literals);
    size_t i = 0;
    for (Eqn_p l = clause->literals; l; l = l->next) l->properties |= marks[i++];
    // The oriented flag is set beforehand so that the check after the call can show that
    // DoLiteralSelection clears it, whichever way the decision goes.
    clause->properties |= type | CPIsOriented;
    // Both counters run on through all tests, so what this call did shows in the differences.
    long calls = selectionCalls, none = SelectNoLiteralsCalls;
    DoLiteralSelection(control, clause);
    EXPECT_FALSE(ClauseQueryProp(clause, CPIsOriented));
    std::string result = selectionCalls > calls ? "select " : SelectNoLiteralsCalls > none ? "none " : "inherit ";
    // The two ways of selecting exclude each other: at most one of the functions may run, and just
    // once.
    EXPECT_LE(selectionCalls - calls + SelectNoLiteralsCalls - none, 1);
    if (selectionCalls > calls) {
      EXPECT_EQ(selectionOcb, control->ocb);
    }
    // Read from the clause after the call, so the pattern shows inherited, new and left-over
    // selections alike. For "~p!", "q!", "~r" with the first switch on, the outcome is "inherit
    // SS.".
    for (Eqn_p l = clause->literals; l; l = l->next) result += (l->properties & EPIsSelected) ? 'S' : '.';
    ClauseFree(clause);
    return result;
  }

  ProofControl_p control = nullptr;
};

} // namespace

class IxoLiteralSelectionTest : public SelectionFixture {};

TEST_F(IxoLiteralSelectionTest, NewBlockSelectsNothing) {
  // Uses a block of its own, because SetUp has already given the fixture's control an ocb and
  // another selection function.
  ProofControl_p fresh = ProofControlAlloc();
  EXPECT_EQ(fresh->ocb, nullptr);
  EXPECT_EQ(fresh->reserved, 0);
  EXPECT_NE(fresh->wfcbs, nullptr);
  EXPECT_NE(fresh->hcbs, nullptr);
  EXPECT_EQ(fresh->heuristic_parms.selection_strategy, SelectNoLiterals);
  EXPECT_EQ(fresh->heuristic_parms.weight_sel_min, 0);
  ProofControlFree(fresh);
}

TEST_F(IxoLiteralSelectionTest, DecisionTable) {
  using Parms = std::function<void(HeuristicParms_p)>;
  // Leaves the initial parameters as they are, which shows the behaviour with the switches off and
  // the bounds not narrowed.
  Parms plain = [](HeuristicParms_p) {};
  Parms allSwitches = [](HeuristicParms_p p) {
    p->inherit_paramod_lit = p->inherit_goal_pm_lit = p->inherit_conj_pm_lit = 1;
  };
  // This switch inherits as soon as a negative literal is marked, and then marked positive
  // literals are selected too. With just a positive one marked, the selection function runs
  // instead.
  Parms first = [](HeuristicParms_p p) { p->inherit_paramod_lit = 1; };
  // Inherits for clauses without a positive literal; one positive literal is enough to send the
  // clause to the selection function.
  Parms second = [](HeuristicParms_p p) { p->inherit_goal_pm_lit = 1; };
  // Goes by the type of the clause: conjecture and negated conjecture inherit, while the goal flag
  // alone does not.
  Parms third = [](HeuristicParms_p p) { p->inherit_conj_pm_lit = 1; };
  // Bounds include both ends, so 1..1 accepts exactly one positive literal; with none or two,
  // SelectNoLiterals runs.
  Parms onePositive = [](HeuristicParms_p p) { p->pos_lit_sel_min = p->pos_lit_sel_max = 1; };
  Parms twoNegative = [](HeuristicParms_p p) { p->neg_lit_sel_min = p->neg_lit_sel_max = 2; };
  Parms twoToThree = [](HeuristicParms_p p) {
    p->all_lit_sel_min = 2;
    p->all_lit_sel_max = 3;
  };
  // Captures the weight by value, since the returned function is called after this one has
  // returned. The clause in these cases weighs 9.5, so a minimum of 10 blocks the selection and 9
  // lets it through.
  auto minWeight = [](long w) { return Parms([w](HeuristicParms_p p) { p->weight_sel_min = w; }); };
  // One row gives the parameter change, the marked literals, the type flags of the clause and the
  // outcome string expected from select; what names the row in a failure message.
  struct Case {
    const char* what;
    Parms parms;
    std::vector<std::string> literals;
    int type;
    const char* outcome;
  } cases[] = {
      {"no negative literal, switches off", plain, {"p", "q"}, 0, "none .."},
      {"no negative literal, every switch on", allSwitches, {"p!", "q!"}, CPTypeConjecture, "none .."},
      {"no negative literal, old selection", allSwitches, {"p@"}, 0, "none ."},
      {"first switch: marked literals of both signs", first, {"~p!", "q!", "~r"}, 0, "inherit SS."},
      {"first switch: only a positive literal marked", first, {"q!", "~r", "~p"}, 0, "select .S."},
      {"first switch: nothing marked", first, {"~r", "~p"}, 0, "select S."},
      {"second switch: no positive literal", second, {"~r", "~p!"}, 0, "inherit .S"},
      {"second switch: a positive literal", second, {"q", "~r", "~p!"}, 0, "select .S."},
      {"third switch: conjecture type", third, {"q", "~r", "~p!"}, CPTypeConjecture, "inherit ..S"},
      {"third switch: negated conjecture type", third, {"q", "~r", "~p!"}, CPTypeNegConjecture, "inherit ..S"},
      {"third switch: goal type", third, {"q", "~r", "~p!"}, CPIsGoal, "select .S."},
      {"marks without a switch", plain, {"q", "~r", "~p!"}, CPTypeConjecture, "select .S."},
      {"positive bounds 1..1: one", onePositive, {"q", "~p"}, 0, "select .S"},
      {"positive bounds 1..1: two", onePositive, {"q", "r", "~p"}, 0, "none ..."},
      {"positive bounds 1..1: none", onePositive, {"~p"}, 0, "none ."},
      {"negative bounds 2..2: two", twoNegative, {"~p", "~q"}, 0, "select S."},
      {"negative bounds 2..2: one", twoNegative, {"r", "~p"}, 0, "none .."},
      {"negative bounds 2..2: three", twoNegative, {"~p", "~q", "~r"}, 0, "none ..."},
      {"all bounds 2..3: one", twoToThree, {"~p"}, 0, "none ."},
      {"all bounds 2..3: two", twoToThree, {"q", "~p"}, 0, "select .S"},
      {"all bounds 2..3: three", twoToThree, {"q", "r", "~p"}, 0, "select ..S"},
      {"all bounds 2..3: four", twoToThree, {"q", "r", "s", "~p"}, 0, "none ...."},
      {"minimum weight 10 over 9.5", minWeight(10), {"~p(X1,a)", "q(X1)"}, 0, "none .."},
      {"minimum weight 9 over 9.5", minWeight(9), {"~p(X1,a)", "q(X1)"}, 0, "select S."},
      {"minimum weight 0", minWeight(0), {"~p(X1,a)", "q(X1)"}, 0, "select S."},
      {"old selection cleared before selecting", plain, {"~p", "~q@"}, 0, "select S."},
      {"old selection cleared by the bounds", twoToThree, {"~p@"}, 0, "none ."},
      {"old selection cleared before inheriting", first, {"~p@", "~q!"}, 0, "inherit .S"},
  };
  for (const Case& c : cases) {
    // Each case starts from the initial parameters so that switches and bounds of the row before
    // do not carry over. The counting function goes in after the reset and before the row's own
    // change.
    HeuristicParmsInitialize(&control->heuristic_parms);
    control->heuristic_parms.selection_strategy = selectFirstNegative;
    c.parms(&control->heuristic_parms);
    EXPECT_EQ(select(c.literals, c.type), c.outcome) << c.what;
  }
}

TEST_F(IxoLiteralSelectionTest, StandardWeightCountsPositiveLiteralsOneAndAHalfTimes) {
  Clause_p c = clauseOf({"~p(X1,a)", "q(X1)"});
  // The values fit 2 for a function or predicate symbol and 1 for a variable: ~p(X1,a) gives 2 + 1
  // + 2 = 5, and the positive q(X1) gives 3 * 1.5 = 4.5, together 9.5.
  EXPECT_DOUBLE_EQ(ClauseStandardWeight(c), 9.5);
  ClauseFree(c);
  Clause_p e = clauseOf({"f(X1)=a"});
  // Both sides of a positive equation count: f(X1) is 3 and a is 2, and 5 * 1.5 = 7.5.
  EXPECT_DOUBLE_EQ(ClauseStandardWeight(e), 7.5);
  ClauseFree(e);
}
