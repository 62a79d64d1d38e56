/*
 * Feeds BDD nodes one at a time into a conjunction and checks after the additions whether it
 * reports itself false. Fixed cases cover constants and opposite literals. A randomised test
 * builds the same conjunction directly as a BDD and uses it as the reference, under each
 * combination of two solver options.
 */
#include <gtest/gtest.h>

#include <random>

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/SATCheckedBDDConjunction.hpp"
#include "tests/Kernel/BDDTestSupport.hpp"

namespace {

using Kernel::BDDManager;
using Kernel::BDDNode;
using Kernel::SATCheckedBDDConjunction;

class SATCheckedBDDConjunctionTest : public BDDTestSupport::BDDWithGlobals {
protected:
  // Called before the conjunction under test is constructed, so that the conjunction lives wholly
  // under one setting.
  void setModes(bool resolution, bool naming) {
    options.setByLongName("sat_solver_with_subsumption_resolution", resolution ? "on" : "off");
    options.setByLongName("sat_solver_with_naming", naming ? "on" : "off");
  }
};

TEST_F(SATCheckedBDDConjunctionTest, ConstantsAndOppositeLiterals) {
  BDDManager* bm = BDDManager::instance();
  SATCheckedBDDConjunction c;
  EXPECT_FALSE(c.isFalse());
  c.addNode(bm->trueNode());
  EXPECT_FALSE(c.isFalse());
  c.addNode(bm->atomic(1, true));
  EXPECT_FALSE(c.isFalse());
  c.addNode(bm->atomic(1, false));
  EXPECT_TRUE(c.isFalse());
  // Once false, the conjunction must stay false whatever is added.
  c.addNode(bm->atomic(1, true));
  EXPECT_TRUE(c.isFalse());

  SATCheckedBDDConjunction d;
  d.addNode(bm->falseNode());
  EXPECT_TRUE(d.isFalse());
}

// The conjunction turns false exactly when the conjoined BDD does.
TEST_F(SATCheckedBDDConjunctionTest, BecomesFalseExactlyWhenTheConjoinedBDDIs) {
  BDDManager* bm = BDDManager::instance();
  for (bool resolution : {false, true}) {
    for (bool naming : {false, true}) {
      setModes(resolution, naming);
      // Reseeding here gives all four option combinations the same clauses, so a failure in just
      // one of them points to its options.
      std::mt19937 gen(4242);
      for (int run = 0; run < 100; run++) {
        SATCheckedBDDConjunction c;
        BDDNode* conjoined = bm->trueNode();
        for (int step = 0; step < 12 && !bm->isFalse(conjoined); step++) {
          // Clauses of two or three literals over 6 variables, sometimes
          // combined by exclusive or, so that sharing appears.
          BDDNode* n = bm->falseNode();
          // The bound is drawn anew at each check, but only the check at k = 2 depends on it,
          // which gives two or three literals.
          for (int k = 0; k < 2 + static_cast<int>(gen() % 2); k++) {
            n = bm->disjunction(n, bm->atomic(static_cast<int>(1 + gen() % 6), gen() % 2 == 0));
          }
          if (gen() % 3 == 0) {
            BDDNode* a = bm->atomic(static_cast<int>(1 + gen() % 6), true);
            n = bm->conjunction(bm->disjunction(n, a), bm->xOrNonY(n, a));
          }
          conjoined = bm->conjunction(conjoined, n);
          c.addNode(n);
          // Comparing after each step catches a conjunction that turns false too early as well as
          // one that turns too late.
          ASSERT_EQ(bm->isFalse(conjoined), c.isFalse())
              << "run " << run << " step " << step << " resolution " << resolution << " naming " << naming;
        }
      }
    }
  }
}

} // namespace
