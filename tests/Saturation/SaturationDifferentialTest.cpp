/*
 * Checks the whole saturation loop against an independent satisfiability test on random ground
 * clause sets. Each clause set is kept in two forms: plain atom numbers with signs for
 * satisfiable(), and real clauses for the algorithm. Each combination of variant and options runs
 * in its own child, which returns a text of mismatches that must be empty.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using Kernel::Clause;
using Kernel::Literal;
using Saturation::SaturationAlgorithm;
using SaturationTestSupport::GroundClause;
using SaturationTestSupport::Variant;
using TermTestSupport::app;
using TermTestSupport::lit;

namespace {

class SaturationDifferentialTest : public OrderingTestSupport::FreshSignatureTest {};

// Random sets over six atoms, three of arity 0 and three ground unary ones,
// saturated by each variant with the propositional atoms in BDDs or not and
// the empty clauses combined by the SAT solver or by BDDs: the result is a
// refutation exactly when no assignment satisfies the set, and
// SATISFIABLE otherwise.
TEST_F(SaturationDifferentialTest, RefutesExactlyTheUnsatisfiableSets) {
  const unsigned kSets = 400;
  for (Variant v : {Variant::OTTER, Variant::DISCOUNT, Variant::LRS}) {
    for (const char* bdd : {"on", "off"}) {
      for (const char* sat : {"on", "off"}) {
        std::string failures = SaturationTestSupport::forked([&]() {
          set("propositional_to_bdd", bdd);
          set("sat_solver_for_empty_clause", sat);
          // The atoms are made once, before the ordering, so that their symbols are already in the
          // signature; the rounds share these literals.
          std::vector<Literal*> atoms = {lit(true, "p0"),          lit(true, "p1"),          lit(true, "p2"),
                                         lit(true, "s", {app("a")}), lit(true, "s", {app("b")}), lit(true, "t", {app("a")})};
          Kernel::Ordering::createGlobal(false);
          // The seed is fixed, so a failing set can be reproduced, and differs for each
          // combination: the second letter is 'n' only in "on", so the two options add 0 to 3 to a
          // multiple of 4.
          std::mt19937 random(static_cast<unsigned>(v) * 4 + (bdd[1] == 'n') * 2 + (sat[1] == 'n'));
          std::string out;
          unsigned refuted = 0;
          for (unsigned round = 0; round < kSets; round++) {
            // A set has 4 to 13 clauses of 1 to 3 literals. Atoms may repeat in a clause, so
            // duplicate literals and tautologies occur as well.
            std::vector<GroundClause> ground(4 + random() % 10);
            for (GroundClause& c : ground) {
              unsigned length = 1 + random() % 3;
              for (unsigned k = 0; k < length; k++) {
                c.push_back({static_cast<unsigned>(random() % atoms.size()), random() % 2 == 0});
              }
            }
            std::vector<Clause*> inputs;
            for (const GroundClause& c : ground) {
              std::vector<Literal*> literals;
              for (const auto& l : c) {
                literals.push_back(l.positive ? atoms[l.atom] : Literal::complementary(atoms[l.atom]));
              }
              inputs.push_back(ClauseMatchingTestSupport::clauseOf(literals));
            }
            Kernel::Unit::onPreprocessingEnd();
            bool unsat = !SaturationTestSupport::satisfiable(ground, static_cast<unsigned>(atoms.size()));
            SaturationAlgorithm* salg = SaturationTestSupport::algorithm(v);
            for (Clause* c : inputs) {
              salg->addInputClause(c);
            }
            Shell::Statistics::TerminationReason reason = salg->saturate().first;
            // The algorithm must be gone before the next round creates another, since the current
            // instance is global.
            delete salg;
            refuted += reason == Shell::Statistics::REFUTATION;
            // Any other reason, such as giving up without an answer, counts as a failure too.
            if (reason != (unsat ? Shell::Statistics::REFUTATION : Shell::Statistics::SATISFIABLE)) {
              out += "set " + std::to_string(round) + ": " + SaturationTestSupport::reasonName(reason) + "\n";
            }
          }
          // Both outcomes must be well represented for the check to mean
          // something.
          if (refuted < kSets / 5 || refuted > kSets * 4 / 5) {
            out += "lopsided sample: " + std::to_string(refuted) + " refuted\n";
          }
          return out;
        });
        EXPECT_EQ("", failures) << nameOf(v) << " propositional_to_bdd=" << bdd << " sat_solver_for_empty_clause=" << sat;
      }
    }
  }
}

} // namespace
