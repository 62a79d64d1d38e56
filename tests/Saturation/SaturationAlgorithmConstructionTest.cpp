/*
 * Builds a saturation algorithm from sets of option values and checks what the options decided, by
 * flattening the result into one line of text and comparing that line with an expected one. The
 * helpers turn engines, the algorithm class, the splitter and the reporters into short words by
 * dynamic casts, and describe() joins them. Each build runs through forked(), which hands back
 * only a string, so an exception comes back as its report text and is compared in the same way.
 * Options and signature symbols must be set before the algorithm is created.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Inferences/BDDMarkingSubsumption.hpp"
#include "Inferences/BackwardDemodulation.hpp"
#include "Inferences/BackwardSubsumptionResolution.hpp"
#include "Inferences/BinaryResolution.hpp"
#include "Inferences/CTFwSubsAndRes.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/CompositeISE.hpp"
#include "Inferences/Condensation.hpp"
#include "Inferences/DuplicateLiteralRemovalISE.hpp"
#include "Inferences/EqualityFactoring.hpp"
#include "Inferences/EqualityResolution.hpp"
#include "Inferences/Factoring.hpp"
#include "Inferences/FastCondensation.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/ForwardLiteralRewriting.hpp"
#include "Inferences/InterpretedEvaluation.hpp"
#include "Inferences/InterpretedSimplifier.hpp"
#include "Inferences/SLQueryBackwardSubsumption.hpp"
#include "Inferences/Superposition.hpp"
#include "Inferences/TautologyDeletionISE.hpp"
#include "Inferences/TrivialInequalitiesRemovalISE.hpp"
#include "Kernel/KBOForEPR.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Saturation/BSplitter.hpp"
#include "Saturation/SWBSplitterWithBDDs.hpp"
#include "Saturation/SWBSplitterWithoutBDDs.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using Saturation::SaturationAlgorithm;

namespace {

// A vector of pairs keeps the order of the options and permits repeats, which with() relies on
// when a row sets an option that kBase already sets.
typedef std::vector<std::pair<std::string, std::string>> OptionList;

template <class T>
bool is(const Inferences::InferenceEngine* e) {
  return dynamic_cast<const T*>(e) != nullptr;
}

// A short name of an engine, with its flags.
std::string engineName(const Inferences::InferenceEngine* e) {
  using namespace Inferences;
  // The three engines whose name depends on a flag are handled before the table, since a table row
  // holds one fixed name.
  if (auto* fs = dynamic_cast<const CTFwSubsAndRes*>(e)) {
    return fs->subsumptionResolution() ? "subs+res" : "subs";
  }
  if (auto* bsr = dynamic_cast<const BackwardSubsumptionResolution*>(e)) {
    return bsr->byUnitsOnly() ? "subsres(units)" : "subsres";
  }
  if (auto* bs = dynamic_cast<const SLQueryBackwardSubsumption*>(e)) {
    return bs->byUnitsOnly() ? "subsumption(units)" : "subsumption";
  }
  // All the casts run while the array is built, and the first true row gives the name, so a class
  // derived from another listed one would have to stand before it. Forward and backward
  // demodulation share a name because describe() prints them in separate lists, fw= and bw=.
  const std::pair<bool, const char*> names[] = {
      {is<BinaryResolution>(e), "resolution"},
      {is<Factoring>(e), "factoring"},
      {is<Superposition>(e), "superposition"},
      {is<EqualityResolution>(e), "eqres"},
      {is<EqualityFactoring>(e), "eqfact"},
      {is<DuplicateLiteralRemovalISE>(e), "duplicates"},
      {is<TautologyDeletionISE>(e), "tautologies"},
      {is<TrivialInequalitiesRemovalISE>(e), "inequalities"},
      {is<InterpretedEvaluation>(e), "evaluation"},
      {is<FastCondensation>(e), "fastcondensation"},
      {is<Condensation>(e), "condensation"},
      {is<ForwardDemodulation>(e), "demodulation"},
      {is<InterpretedSimplifier>(e), "interpreted"},
      {is<ForwardLiteralRewriting>(e), "literalrewriting"},
      {is<BackwardDemodulation>(e), "demodulation"},
  };
  for (const auto& n : names) {
    if (n.first) {
      return n.second;
    }
  }
  // An engine missing from the table shows up as "?" in the compared line, so a newly attached
  // kind makes the row fail instead of passing unseen.
  return "?";
}

// Joins the engine names with commas in list order, so the expected strings fix the order of the
// engines as well as their presence. An empty list gives an empty string, as in the row that
// expects "fw= bw=".
template <class Engine>
std::string listOf(const Inferences::EngineMembers<Engine>& members) {
  std::string out;
  for (auto* cell = members.list(); cell; cell = cell->tail()) {
    out += (out.empty() ? "" : ",") + engineName(cell->head().ptr());
  }
  return out;
}

// The first cast that succeeds decides, so a class that derives from another one tested here has
// to be tried earlier.
std::string className(SaturationAlgorithm* salg) {
  if (dynamic_cast<Saturation::LRS*>(salg)) {
    return "lrs";
  }
  if (dynamic_cast<Saturation::Otter*>(salg)) {
    return "otter";
  }
  return dynamic_cast<Saturation::Discount*>(salg) ? "discount" : "?";
}

// A null splitter means that splitting is off and gives "no", while "?" stands for a splitter of a
// class not tested here.
std::string splitterName(SaturationAlgorithm* salg) {
  Saturation::Splitter* splitter = salg->getSplitter();
  if (!splitter) {
    return "no";
  }
  if (dynamic_cast<Saturation::SWBSplitterWithBDDs*>(splitter)) {
    return "bdds";
  }
  if (dynamic_cast<Saturation::BSplitter*>(splitter)) {
    return "levels";
  }
  return dynamic_cast<Saturation::SWBSplitterWithoutBDDs*>(splitter) ? "names" : "?";
}

std::string reporters(SaturationAlgorithm* salg) {
  std::string out = salg->getConsequenceFinder() ? "cf" : "";
  if (salg->getSymbolEliminator()) {
    // The plus sign is added only after "cf", so the possible results are "none", "cf", "se" and
    // "cf+se".
    out += out.empty() ? "se" : "+se";
  }
  return out.empty() ? "none" : out;
}

// Everything the options decide about the built algorithm, on one line.
std::string describe(SaturationAlgorithm* salg) {
  // If either engine is not the composite expected here, its cast gives null and the line shows
  // "?" in place of a list.
  auto* gie = dynamic_cast<Inferences::CompositeGIE*>(salg->getGeneratingInferenceEngine().ptr());
  auto* ise = dynamic_cast<Inferences::CompositeISE*>(salg->getImmediateSimplifier().ptr());
  std::ostringstream out;
  out << className(salg) << " gie=" << (gie ? listOf(gie->members()) : "?")
      << " ise=" << (ise ? listOf(ise->members()) : "?") << " fw=" << listOf(salg->forwardSimplifiers())
      << " bw=" << listOf(salg->backwardSimplifiers()) << " splitter=" << splitterName(salg)
      << " bddmark=" << (salg->getBDDMarkingSubsumption() ? "yes" : "no") << " reporters=" << reporters(salg)
      << " limits=" << salg->getLimits()->maxAge()
      << "," << salg->getLimits()->maxWeight()
      << " epr=" << (dynamic_cast<Kernel::KBOForEPR*>(salg->getOrdering()) ? "yes" : "no");
  return out.str();
}

class SaturationAlgorithmConstructionTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  // Builds the algorithm from the options in a child and describes it, or
  // reports the exception that refused it. `unaryFunction` adds a
  // non-constant function symbol to the signature.
  static std::string build(const OptionList& options, bool unaryFunction = true) {
    // The work is done in a child because options and the signature are global: a row must not see
    // the settings or symbols of the row before it.
    return SaturationTestSupport::forked([&]() {
      bool added;
      sig().addFunction("c", 0, added);
      if (unaryFunction) {
        // The function of arity 1 is what makes the signature more than effectively propositional,
        // so with it the line ends in epr=no and without it in epr=yes.
        sig().addFunction("f", 1, added);
      }
      // Options are applied in list order, so a later value replaces an earlier one: the last row
      // of the big table turns backward_subsumption on again after kBase turned it off.
      for (const auto& option : options) {
        set(option.first, option.second);
      }
      try {
        Lib::SmartPtr<SaturationAlgorithm> salg = SaturationAlgorithm::createFromOptions();
        // The description is a string made while the smart pointer still holds the algorithm, so
        // nothing in it refers to the algorithm afterwards.
        return describe(salg.ptr());
      } catch (const Lib::Exception& e) {
        std::ostringstream out;
        e.report(out);
        return out.str();
      }
    });
  }
};

// Options that most rows start from, so that they show one engine list at a
// time: splitting and backward subsumption off.
const OptionList kBase = {{"splitting", "off"}, {"backward_subsumption", "off"}};

// The extra options go after those of kBase, so that they win where both name the same option.
OptionList with(OptionList extra) {
  OptionList all = kBase;
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// The generating engines that all rows of the table expect, since none of their options changes
// this list.
const char* const kGIE = "gie=resolution,factoring,superposition,eqres,eqfact";
// The immediate simplifiers without optional ones. Rows that turn on condensation or evaluation
// spell out a longer list instead, with the additions after these three.
const char* const kISE = "ise=duplicates,tautologies,inequalities";

TEST_F(SaturationAlgorithmConstructionTest, OptionsDecideClassEnginesAndAttachments) {
  // The end of the line when nothing is attached and no limit is set. It starts with a space
  // because it follows the engine lists directly.
  const std::string tail = " splitter=no bddmark=no reporters=none limits=-1,-1 epr=no";
  const std::string defaults = std::string(kGIE) + " " + kISE + " fw=subs+res,demodulation bw=demodulation";
  // Rows made by with() start from kBase, and those with a plain list start from the default
  // options, which is why they show a splitter and backward subsumption. A max_weight of 5 gives
  // limits=0,5, whereas 0 leaves both limits at -1, so zero counts as no weight limit.
  const struct {
    OptionList options;
    std::string expected;
  } rows[] = {
      {with({}), "lrs " + defaults + tail},
      {with({{"saturation_algorithm", "otter"}}), "otter " + defaults + tail},
      {with({{"saturation_algorithm", "discount"}}), "discount " + defaults + tail},
      {with({{"condensation", "fast"}, {"interpreted_evaluation", "on"}}),
       std::string("lrs ") + kGIE +
           " ise=duplicates,tautologies,inequalities,evaluation,fastcondensation fw=subs+res,demodulation"
           " bw=demodulation" + tail},
      {with({{"condensation", "on"}}),
       std::string("lrs ") + kGIE +
           " ise=duplicates,tautologies,inequalities,condensation fw=subs+res,demodulation bw=demodulation" + tail},
      {with({{"forward_demodulation", "preordered"}, {"interpreted_simplification", "on"}}),
       std::string("lrs ") + kGIE + " " + kISE + " fw=subs+res,demodulation,interpreted bw=demodulation" + tail},
      {with({{"forward_demodulation", "off"}, {"forward_subsumption_resolution", "off"}}),
       std::string("lrs ") + kGIE + " " + kISE + " fw=subs bw=demodulation" + tail},
      {with({{"forward_subsumption", "off"}, {"forward_subsumption_resolution", "off"}, {"forward_demodulation", "off"},
             {"backward_demodulation", "off"}}),
       std::string("lrs ") + kGIE + " " + kISE + " fw= bw=" + tail},
      {with({{"backward_subsumption_resolution", "on"}}),
       std::string("lrs ") + kGIE + " " + kISE + " fw=subs+res,demodulation bw=subsres,demodulation" + tail},
      {with({{"backward_subsumption_resolution", "unit_only"}, {"backward_demodulation", "off"}}),
       std::string("lrs ") + kGIE + " " + kISE + " fw=subs+res,demodulation bw=subsres(units)" + tail},
      {with({{"bdd_marking_subsumption", "on"}, {"max_weight", "5"}}),
       "lrs " + defaults + " splitter=no bddmark=yes reporters=none limits=0,5 epr=no"},
      {with({{"max_weight", "0"}}), "lrs " + defaults + tail},
      {{}, "lrs " + std::string(kGIE) + " " + kISE +
               " fw=subs+res,demodulation bw=subsumption,demodulation splitter=bdds bddmark=no reporters=none"
               " limits=-1,-1 epr=no"},
      {{{"propositional_to_bdd", "off"}, {"backward_subsumption", "unit_only"}},
       "lrs " + std::string(kGIE) + " " + kISE +
           " fw=subs+res,demodulation bw=subsumption(units),demodulation splitter=names bddmark=no reporters=none"
           " limits=-1,-1 epr=no"},
      {{{"splitting", "backtracking"}, {"propositional_to_bdd", "off"}},
       "lrs " + std::string(kGIE) + " " + kISE +
           " fw=subs+res,demodulation bw=subsumption,demodulation splitter=levels bddmark=no reporters=none"
           " limits=-1,-1 epr=no"},
      {with({{"mode", "consequence_finding"}}),
       "lrs " + defaults + " splitter=no bddmark=no reporters=cf limits=-1,-1 epr=no"},
      {with({{"show_symbol_elimination", "on"}}),
       "lrs " + defaults + " splitter=no bddmark=no reporters=se limits=-1,-1 epr=no"},
      {with({{"mode", "consequence_finding"}, {"show_symbol_elimination", "on"}, {"saturation_algorithm", "discount"}}),
       "discount " + defaults + " splitter=no bddmark=no reporters=cf+se limits=-1,-1 epr=no"},
      {with({{"forward_literal_rewriting", "on"}, {"backward_subsumption", "on"},
             {"backward_subsumption_resolution", "on"}}),
       std::string("lrs ") + kGIE + " " + kISE +
           " fw=subs+res,demodulation,literalrewriting bw=subsres,subsumption,demodulation" + tail},
  };
  for (const auto& row : rows) {
    // The expected line does not name the options, so the label lists them to identify the failing
    // row, for example "splitting=off backward_subsumption=off ".
    std::string label;
    for (const auto& o : row.options) {
      label += o.first + "=" + o.second + " ";
    }
    EXPECT_EQ(row.expected, build(row.options)) << label;
  }
}

TEST_F(SaturationAlgorithmConstructionTest, OrderingForEffectivelyPropositionalSignatures) {
  // Only the last field matters here. A refused build would fail both checks too, because an
  // exception report does not contain the field.
  EXPECT_NE(std::string::npos, build(kBase, false).find(" epr=yes"));
  EXPECT_NE(std::string::npos, build(kBase, true).find(" epr=no"));
}

TEST_F(SaturationAlgorithmConstructionTest, RefusedCombinationsReportTheirText) {
  // The texts are compared whole, with the line break that the report puts at the end.
  const struct {
    OptionList options;
    std::string expected;
  } rows[] = {
      {with({{"forward_subsumption", "off"}, {"forward_subsumption_resolution", "on"}}),
       "User error: Forward subsumption resolution requires forward subsumption to be enabled.\n"},
      {with({{"backward_demodulation", "preordered"}}),
       "Not implemented at Saturation/SaturationAlgorithm_Construction:167\n"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.expected, build(row.options)) << row.expected;
  }
}

} // namespace
