/*
 * Checks the replacement of equality by a proxy predicate: the axioms put at the front of the
 * list, the rewritten clauses behind them, and the units that each rewritten clause cites. The
 * transformer settles on its predicate when it is constructed and keeps the number in a static
 * member. A test can therefore read the proxy's name only once a transformer exists, and the
 * fixture sets the number back to 0 after each test. Two tests compare texts for one mode each,
 * and the last checks by small models, for all four modes, that the cited units justify the
 * result.
 */
#include "Shell/EqualityProxyTransformer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Shell/ModelFinderTestSupport.hpp"
#include "Shell/PreprocessingTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace PreprocessingTestSupport;
using Shell::EqualityProxyTransformer;
using Shell::Options;

namespace {

class EqualityProxyTransformerTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
  void TearDown() override { EqualityProxyTransformer::proxyPredicateNumber = 0; }
};

std::vector<std::string> texts(UnitList* us) {
  std::vector<std::string> result;
  for (; us; us = us->tail()) {
    result.push_back(static_cast<Clause*>(us->head())->literalsToString());
  }
  return result;
}

// The text with every equality's sides in the order sharing stored them.
std::string eqText(bool positive, TermList a, TermList b) {
  return Literal::createEquality(positive, a, b)->toString();
}

// The arguments are read from the stored literal because sharing may have swapped the sides. The
// name comes from the static number, so a transformer must have been constructed before this is
// called.
std::string proxyText(bool positive, Literal* eq) {
  return std::string(positive ? "" : "~") +
         Lib::globalContext.signature->predicateName(EqualityProxyTransformer::proxyPredicateNumber) +
         "(" + eq->nthArgument(0)->toString() + "," + eq->nthArgument(1)->toString() + ")";
}

} // namespace

TEST_F(EqualityProxyTransformerTest, ModeRST) {
  TermList x = var(0), y = var(1), a = app("ep_a"), b = app("ep_b");
  Literal* ab = Literal::createEquality(false, a, b);
  Literal* fxy = Literal::createEquality(true, app("ep_f", {x}), y);
  Clause* c = clause({ab, fxy});
  // An age other than the one a new clause would be likely to have, to show below that the
  // replacement takes it over.
  c->setAge(4);
  Clause* plain = clause({lit(true, "ep_p", {a})});
  UnitList* list = units({c, plain});
  EqualityProxyTransformer proxy(Options::EqualityProxy::RST);
  proxy.apply(list);
  std::string name =
      Lib::globalContext.signature->predicateName(EqualityProxyTransformer::proxyPredicateNumber);
  // Transitivity, symmetry and reflexivity come first, then the problem's clauses in their old
  // order. In this mode both the negative and the positive equality of the first clause are
  // replaced.
  EXPECT_EQ((std::vector<std::string>{
                "~" + name + "(X0,X1) | ~" + name + "(X1,X2) | " + name + "(X0,X2)",
                "~" + name + "(X0,X1) | " + name + "(X1,X0)", name + "(X0,X0)",
                proxyText(false, ab) + " | " + proxyText(true, fxy), "ep_p(ep_a)"}),
            texts(list));
  // The three axioms fill the first three cells, so the fourth holds the rewritten clause.
  Unit* replaced = list->tail()->tail()->tail()->head();
  EXPECT_EQ(Inference::EQUALITY_PROXY_REPLACEMENT, replaced->inference()->rule());
  EXPECT_EQ(c->inputType(), replaced->inputType());
  // It cites the clause, reflexivity for the positive proxy literal and,
  // as no axiom links the proxy to equality, the proxy's definition for
  // the negative one.
  std::vector<Unit*> ps = premises(replaced);
  ASSERT_EQ(3u, ps.size());
  EXPECT_EQ(c, ps[0]);
  EXPECT_EQ(list->tail()->tail()->head(), ps[1]);
  EXPECT_FALSE(ps[2]->isClause());
  EXPECT_EQ(Inference::EQUALITY_PROXY_AXIOM, ps[2]->inference()->rule());
  EXPECT_TRUE(premises(ps[2]).empty());
  EXPECT_EQ(4, static_cast<Clause*>(replaced)->age());
  // A clause without equality is passed on as the same object, not as a copy.
  EXPECT_EQ(plain, list->tail()->tail()->tail()->tail()->head());
  EXPECT_EQ(Inference::EQUALITY_PROXY_REFLEXIVITY_AXIOM,
            list->tail()->tail()->head()->inference()->rule());
  // Reflexivity has a rule of its own, while the transitivity axiom at the head carries the
  // general one.
  EXPECT_EQ(Inference::EQUALITY_PROXY_AXIOM, list->head()->inference()->rule());
}

TEST_F(EqualityProxyTransformerTest, ModeOnAndNames) {
  TermList x = var(0), y = var(1), a = app("ep_a");
  Literal* fxy = Literal::createEquality(true, app("ep_f", {x}), y);
  Literal* xa = Literal::createEquality(false, x, a);
  Literal* xy = Literal::createEquality(true, x, y);
  UnitList* list = units({clause({fxy, xa}), clause({xy, lit(true, "ep_p", {x})})});
  // The name is taken by a predicate of the problem: one more "_".
  unsigned taken = predicate("sQ1_eqProxy", 2);
  // The constructor picks the name, so the clashing predicate has to be in the signature before
  // this line, and the chosen name can be read before apply runs.
  EqualityProxyTransformer proxy(Options::EqualityProxy::ON);
  std::string name =
      Lib::globalContext.signature->predicateName(EqualityProxyTransformer::proxyPredicateNumber);
  EXPECT_NE(taken, EqualityProxyTransformer::proxyPredicateNumber);
  // "sQ1_eqProxy_" has 12 characters. Only this prefix is compared, so the name may go on after
  // it.
  EXPECT_EQ("sQ1_eqProxy_", name.substr(0, 12));
  proxy.apply(list);
  // This mode adds an axiom that leads from the proxy back to equality. The positive equality
  // between ep_f(X0) and X1 can then stay, while the negative one and the positive one between two
  // variables are replaced.
  EXPECT_EQ((std::vector<std::string>{"~" + name + "(X0,X1) | " + eqText(true, x, y),
                                      name + "(X0,X0)",
                                      fxy->toString() + " | " + proxyText(false, xa),
                                      proxyText(true, xy) + " | ep_p(X0)"}),
            texts(list));
}

// In every mode each rewritten clause follows from the units it cites: no
// interpretation over one or two elements makes them true and the clause
// false. The clauses replace positive equalities (between variables, and
// between terms), negative ones, and both.
TEST_F(EqualityProxyTransformerTest, ReplacementsFollowFromWhatTheyCite) {
  TermList x = var(0), y = var(1), a = app("ep_a"), b = app("ep_b");
  const Options::EqualityProxy modes[] = {Options::EqualityProxy::R, Options::EqualityProxy::RS,
                                          Options::EqualityProxy::RST, Options::EqualityProxy::ON};
  for (Options::EqualityProxy mode : modes) {
    // apply changes the list it is given, so each mode starts from freshly built clauses.
    UnitList* list = units({
        clause({Literal::createEquality(true, x, y), lit(true, "ep_p", {x})}),
        clause({Literal::createEquality(false, a, b), lit(true, "ep_p", {a})}),
        clause({Literal::createEquality(true, app("ep_f", {x}), y),
                Literal::createEquality(false, x, a)}),
        clause({Literal::createEquality(true, x, y), Literal::createEquality(false, y, b)}),
    });
    EqualityProxyTransformer proxy(mode);
    proxy.apply(list);
    unsigned replaced = 0;
    for (UnitList* cell = list; cell; cell = cell->tail()) {
      Unit* step = cell->head();
      // The axioms at the front are skipped; only rewritten clauses have to follow from their
      // premises.
      if (step->inference()->rule() != Inference::EQUALITY_PROXY_REPLACEMENT) {
        continue;
      }
      replaced++;
      for (unsigned size = 1; size <= 2; size++) {
        EXPECT_FALSE(ModelFinderTestSupport::stepHasCounterModel(step, size))
            << step->toString() << " over " << size << " elements, mode "
            << static_cast<unsigned>(mode);
      }
    }
    // Each of the four clauses has at least one literal that every mode replaces. The count also
    // keeps the loop from passing because it found nothing to check.
    EXPECT_EQ(4u, replaced);
  }
}
