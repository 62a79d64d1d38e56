// The equality engines driven by the given-clause loop: superposition,
// equality resolution and factoring generate, forward and backward
// demodulation and subsumption simplify.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Inferences/BackwardDemodulation.hpp"
#include "Inferences/CompositeGIE.hpp"
#include "Inferences/EqualityFactoring.hpp"
#include "Inferences/EqualityResolution.hpp"
#include "Inferences/ForwardDemodulation.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Inferences/SLQueryBackwardSubsumption.hpp"
#include "Inferences/Superposition.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using namespace InferenceTestSupport;
using Saturation::SaturationAlgorithm;
using SaturationTestSupport::Variant;

namespace {

class EquationalSaturationTest : public EngineTest {
protected:
  // The loop of the variant with the equality engines added to the usual
  // ones (resolution, factoring, clean-up, forward subsumption). The usual
  // generating composite is replaced by one that also holds the equality
  // engines; the replaced one stays attached for the child's short life.
  static SaturationAlgorithm* algorithm(Variant v) {
    SaturationAlgorithm* salg = SaturationTestSupport::bareAlgorithm(v);
    SaturationTestSupport::attachEngines(salg);
    auto* generating = new Inferences::CompositeGIE();
    generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::Factoring()));
    generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::BinaryResolution()));
    generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::EqualityFactoring()));
    generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::EqualityResolution()));
    generating->addFront(Inferences::CompositeGIE::EngineHandle(new Inferences::Superposition()));
    salg->setGeneratingInferenceEngine(SaturationAlgorithm::GeneratingEngineHandle(generating));
    salg->addForwardSimplifierToFront(SaturationAlgorithm::ForwardEngineHandle(new Inferences::ForwardDemodulation()));
    salg->addBackwardSimplifierToFront(
        SaturationAlgorithm::BackwardEngineHandle(new Inferences::BackwardDemodulation()));
    salg->addBackwardSimplifierToFront(
        SaturationAlgorithm::BackwardEngineHandle(new Inferences::SLQueryBackwardSubsumption(false)));
    return salg;
  }
};

// Right identity, right inverse and associativity make e a left identity
// too: e.a != a is refuted, and the refutation uses the equality engines.
TEST_F(EquationalSaturationTest, LeftIdentityFollowsFromTheRightAxioms) {
  for (Variant v : {Variant::OTTER, Variant::DISCOUNT}) {
    std::string out = SaturationTestSupport::forked([v]() {
      set("time_limit", "100");
      TermList e = app("e");
      TermList a = app("a");
      TermList X = var(0);
      TermList Y = var(1);
      TermList Z = var(2);
      auto m = [](TermList s, TermList t) { return app("m", {s, t}); };
      auto i = [](TermList s) { return app("i", {s}); };
      std::vector<Clause*> inputs = {
          ClauseMatchingTestSupport::clauseOf({eq(true, m(X, e), X)}),
          ClauseMatchingTestSupport::clauseOf({eq(true, m(X, i(X)), e)}),
          ClauseMatchingTestSupport::clauseOf({eq(true, m(m(X, Y), Z), m(X, m(Y, Z)))}),
          ClauseMatchingTestSupport::clauseOf({eq(false, m(e, a), a)}, Kernel::Unit::CONJECTURE),
      };
      Kernel::Ordering::createGlobal(false);
      Kernel::Unit::onPreprocessingEnd();
      SaturationAlgorithm* salg = algorithm(v);
      for (Clause* c : inputs) {
        salg->addInputClause(c);
      }
      SaturationAlgorithm::Result result = salg->saturate();
      Shell::Statistics& s = stats();
      std::string text = SaturationTestSupport::reasonName(result.first);
      if (result.first == Shell::Statistics::REFUTATION && !result.second->isEmpty()) {
        text += " with a non-empty clause";
      }
      text += s.forwardSuperposition + s.backwardSuperposition + s.selfSuperposition > 0 ? " superposed" : "";
      text += s.forwardDemodulations > 0 ? " demodulated" : "";
      delete salg;
      return text;
    });
    EXPECT_EQ("refutation superposed demodulated", out) << SaturationTestSupport::nameOf(v);
  }
}

} // namespace
