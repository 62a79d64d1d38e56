/*
 * Checks axiom selection by symbol relevance. Starting units bring in candidates that share a
 * symbol with them, provided that symbol is rare enough in the candidate, and newly kept units do
 * the same in turn. The generality of a symbol is the number of units holding it, so the tests add
 * filler units to raise it to chosen values. Selectors get a unit list, replace it by the
 * selection and leave their counts in the global statistics. The plain selector is made anew for
 * each run, while the graded one keeps its units and generalities from one problem to the next.
 */
#include "Shell/SInESelection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Kernel/Literal.hpp"
#include "Shell/PreprocessingTestSupport.hpp"
#include "Shell/SInEGradedSelection.hpp"
#include "Shell/SInESymbolCollector.hpp"
#include "Shell/Statistics.hpp"

using namespace Kernel;
using namespace TermTestSupport;
using namespace ClauseTestSupport;
using namespace FormulaTestSupport;
using namespace PreprocessingTestSupport;
using Shell::SInESelection;

namespace {

class SInESelectionTest : public ::testing::Test {
protected:
  // The statistics object is made once and stays in the global context for later tests, which read
  // the selection counts from it. Mode \"axioms\" makes units of other input types the starting
  // ones; a test that needs \"included\" sets it itself.
  void SetUp() override {
    ensureGlobals();
    if (!Lib::globalContext.statistics) {
      Lib::globalContext.statistics = new Shell::Statistics();
    }
    _options->set("sine_selection", "axioms");
  }

  static Shell::Statistics* stats() { return Lib::globalContext.statistics; }

  OptionsGuard _options;
};

// A clause of propositional atoms, positive, of the given type.
Clause* atoms(std::initializer_list<const char*> names, Unit::InputType type = Unit::AXIOM) {
  Lib::Stack<Literal*> ls;
  for (const char* name : names) {
    ls.push(lit(true, name));
  }
  return Clause::fromStack(ls, type, new Inference(Inference::INPUT));
}

// Predicates have even ids and functions odd ones, so the two numberings cannot collide in one id
// space.
unsigned id(const char* predicateName) { return 2 * predicate(predicateName, 0); }

PreprocessingTestSupport::UnitList* listOf(const std::vector<Unit*>& in) {
  PreprocessingTestSupport::UnitList* us = nullptr;
  for (auto it = in.rbegin(); it != in.rend(); ++it) {
    PreprocessingTestSupport::UnitList::push(*it, us);
  }
  return us;
}

// Runs a selector's perform on the units.
template <class Selector>
std::vector<Unit*> performOn(Selector& selector, const std::vector<Unit*>& in) {
  PreprocessingTestSupport::UnitList* us = listOf(in);
  // perform changes us to the head of the selected list, so the loop below reads the result and
  // not the input.
  selector.perform(us);
  std::vector<Unit*> out;
  for (; us; us = us->tail()) {
    out.push_back(us->head());
  }
  return out;
}

// A new selector for each call, so generalities count the given units alone.
std::vector<Unit*> select(const std::vector<Unit*>& in) {
  SInESelection sine;
  return performOn(sine, in);
}

// Units holding `name` and a symbol of their own, so that `name` gains
// generality without making the fillers reachable through it.
void addFillers(std::vector<Unit*>& units, const std::string& name, unsigned count) {
  // Static, so names stay distinct over calls and tests. Each own symbol is in one unit, which
  // makes 1 the least generality of its filler; at tolerance 1.5 the bound is still 1, and a name
  // held by 3 units does not trigger it.
  static unsigned next = 0;
  for (unsigned i = 0; i < count; i++) {
    std::string own = "sf_own" + std::to_string(next++);
    units.push_back(atoms({name.c_str(), own.c_str()}));
  }
}

} // namespace

TEST_F(SInESelectionTest, SymbolIdsInOrderOfLastOccurrence) {
  TermList x = var(0);
  // p(f(g(X)), f(a)): p, f, g, f, a: f last occurs after g.
  Literal* l = lit(true, "si_p", {app("si_f", {app("si_g", {x})}), app("si_f", {app("si_a")})});
  // The second literal moves a behind the equality, as its last occurrence is there. The clause
  // has 7 symbol occurrences but gives 5 ids, one for each distinct symbol; the equality predicate
  // has id 0.
  Clause* c = clause({l, Literal::createEquality(false, x, app("si_a"))});
  Shell::SInESymbolCollector collector;
  Lib::VirtualIterator<unsigned> ids = collector.symbols(c);
  EXPECT_EQ(ids.size(), 5u);
  std::vector<unsigned> got;
  while (ids.hasNext()) {
    got.push_back(ids.next());
  }
  auto f = [](const char* name, unsigned arity) { return 2 * function(name, arity) + 1; };
  EXPECT_EQ(got, std::vector<unsigned>({2 * l->predicate(), f("si_g", 1), f("si_f", 1), 0,
                                        f("si_a", 0)}));
  // A constant formula has no symbols, so the iterator is empty from the start.
  FormulaUnit* empty = formulaUnit(constant(true));
  EXPECT_FALSE(collector.symbols(empty).hasNext());
  bool isPredicate;
  unsigned number;
  Shell::SInESymbolCollector::decodeId(f("si_g", 1), isPredicate, number);
  EXPECT_FALSE(isPredicate);
  EXPECT_EQ(number, function("si_g", 1));
  EXPECT_TRUE(Shell::SInESymbolCollector::isValidId(f("si_g", 1)));
  EXPECT_FALSE(Shell::SInESymbolCollector::isValidId(Shell::SInESymbolCollector::idBound() + 1));
}

// Candidate {s1, s2, s3} with generalities 3, 3, 4; the goal holds s3.
TEST_F(SInESelectionTest, ToleranceAndThreshold) {
  struct Case {
    const char* tolerance;
    const char* threshold;
    bool selected;
  };
  const Case cases[] = {
      {"1.0", "0", false},
      {"1.5", "0", true},  // d = 4 (4.5 truncated)
      {"1.0", "5", true},  // s3 is in at most 5 units
      {"1.0", "3", false},
      {"1.3", "0", false}, // d = 3 (3.9 truncated)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tolerance) + " " + c.threshold);
    _options->set("sine_tolerance", c.tolerance);
    _options->set("sine_generality_threshold", c.threshold);
    Clause* goal = atoms({"st_s3"}, Unit::CONJECTURE);
    Clause* u = atoms({"st_s1", "st_s2", "st_s3"});
    std::vector<Unit*> in = {goal, u};
    addFillers(in, "st_s1", 2);
    addFillers(in, "st_s2", 2);
    addFillers(in, "st_s3", 2);
    std::vector<Unit*> out = select(in);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], goal);
    // Only u is counted, since fillers may be selected as well: at threshold 5 st_s3 has
    // generality 4 and triggers its own two.
    EXPECT_EQ(std::count(out.begin(), out.end(), u), c.selected ? 1 : 0);
  }
  // Through a least general symbol the candidate is selected at 1.0.
  _options->set("sine_tolerance", "1.0");
  _options->set("sine_generality_threshold", "0");
  Clause* goal = atoms({"st_s1"}, Unit::CONJECTURE);
  Clause* u = atoms({"st_s1", "st_s2", "st_s3"});
  std::vector<Unit*> in = {goal, u};
  addFillers(in, "st_s1", 1);
  addFillers(in, "st_s2", 2);
  addFillers(in, "st_s3", 3);
  // The generalities are 3, 3 and 4, so st_s1 meets the bound of 3. The fillers stay out because
  // their own symbols have generality 1.
  EXPECT_EQ(select(in), std::vector<Unit*>({goal, u}));
}

TEST_F(SInESelectionTest, EqualityIsASymbol) {
  TermList a = app("se_a"), b = app("se_b"), c = app("se_c"), d = app("se_d");
  // The goal shares nothing but equality with u, so u can be selected only if equality counts as a
  // symbol.
  Clause* goal = clause({Literal::createEquality(true, c, d)}, nullptr, Unit::CONJECTURE);
  Clause* u = clause({Literal::createEquality(false, a, b), lit(true, "se_q", {a, b})});
  std::vector<Unit*> in = {goal, u};
  // a, b and q more general than equality (2).
  for (unsigned i = 0; i < 2; i++) {
    // A predicate of its own per unit has generality 1, below that of a, b and se_q (3 each), so
    // these units are not pulled in after u.
    std::string r = "se_r" + std::to_string(i);
    in.push_back(clause({lit(true, r.c_str(), {a}), lit(true, r.c_str(), {b}),
                         lit(true, "se_q", {b, a})}));
  }
  EXPECT_EQ(select(in), std::vector<Unit*>({goal, u}));
}

// A chain goal - u1 - u2 - u3 - u4 over symbols of generality 2, and a
// symbol x of the goal's that two more units share.
TEST_F(SInESelectionTest, DepthLevelsAndOrder) {
  struct Case {
    const char* depth;
    size_t kept;
    unsigned iterations;
  };
  // Depth 0 sets no limit. The chain needs four rounds to reach u4, and a fifth finds nothing new,
  // hence 5 iterations; at depth 4 the same units are kept after 4.
  const Case cases[] = {{"0", 7, 5}, {"1", 4, 1}, {"2", 5, 2}, {"3", 6, 3}, {"4", 7, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    _options->set("sine_depth", c.depth);
    // A hypothesis starts the selection just as a conjecture does.
    Clause* goal = atoms({"sd_a", "sd_x"}, Unit::HYPOTHESIS);
    Clause* u1 = atoms({"sd_a", "sd_b"});
    Clause* u1x = atoms({"sd_x"});
    Clause* u1y = atoms({"sd_x"});
    Clause* u2 = atoms({"sd_b", "sd_c"});
    Clause* u3 = atoms({"sd_c", "sd_d"});
    Clause* u4 = atoms({"sd_d"});
    Clause* unreachable = atoms({"sd_z"});
    FormulaUnit* symbolLess = formulaUnit(constant(false));
    std::vector<Unit*> out = select({u1x, u3, symbolLess, goal, u2, unreachable, u1, u4, u1y});
    // Level 1: a gives u1, then x gives u1y and u1x (reverse input order).
    std::vector<Unit*> expected = {goal, u1, u1y, u1x, u2, u3, u4};
    // The list above is in order of selection, so its first kept entries are the result at a
    // smaller depth. The unit without symbols follows them at any depth.
    expected.resize(c.kept);
    expected.push_back(symbolLess);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(stats()->sineIterations, c.iterations);
    EXPECT_EQ(stats()->selectedBySine, out.size());
  }
}

TEST_F(SInESelectionTest, NoGoalAndIncludedMode) {
  Clause* a1 = atoms({"sg_a"});
  Clause* a2 = atoms({"sg_a", "sg_b"});
  FormulaUnit* symbolLess = formulaUnit(constant(true));
  // Without a starting unit no symbol can trigger anything, and just the unit without symbols is
  // kept. The one round that finds nothing is still counted.
  EXPECT_EQ(select({a1, symbolLess, a2}), std::vector<Unit*>({symbolLess}));
  EXPECT_EQ(stats()->sineIterations, 1u);
  EXPECT_EQ(stats()->selectedBySine, 1u);

  // Nothing was read through an include: every unit starts and stays.
  _options->set("sine_selection", "included");
  Clause* c = atoms({"sg_b"}, Unit::CONJECTURE);
  EXPECT_EQ(select({a1, symbolLess, a2, c}), std::vector<Unit*>({a1, symbolLess, a2, c}));
  EXPECT_EQ(stats()->selectedBySine, 4u);
  // An included unit is a candidate, whatever its type.
  Clause* included = atoms({"sg_zz"}, Unit::HYPOTHESIS);
  // As a hypothesis this unit would be a starting unit in \"axioms\" mode. Here the mark makes it
  // a candidate, and sharing no symbol with a1 it is dropped.
  included->markIncluded();
  EXPECT_EQ(select({a1, included}), std::vector<Unit*>({a1}));
}

namespace {

// The selection as a plain fixed point: a unit is kept when it is a
// starting unit, has no symbols, or is triggered by a symbol of a kept
// unit.
std::set<Unit*> fixedPoint(const std::vector<Unit*>& units, float tolerance, unsigned threshold) {
  Shell::SInESymbolCollector collector;
  std::map<Unit*, std::set<unsigned>> ids;
  std::map<unsigned, unsigned> generality;
  for (Unit* u : units) {
    Lib::VirtualIterator<unsigned> it = collector.symbols(u);
    while (it.hasNext()) {
      // Collected in a set, so a symbol raises its generality once per unit, however often it
      // occurs there.
      ids[u].insert(it.next());
    }
    for (unsigned s : ids[u]) {
      generality[s]++;
    }
  }
  // Tells whether s brings in u: s must occur in u and be within the threshold or within tolerance
  // times the least generality in u. With least 3 and tolerance 1.5 the product 4.5 is cut to 4,
  // so a symbol in 4 units triggers and one in 5 does not.
  auto triggers = [&](unsigned s, Unit* u) {
    if (!ids[u].count(s)) {
      return false;
    }
    // Starts at the largest unsigned value. The check above ensures that u has a symbol, so the
    // loop replaces it.
    unsigned least = ~0u;
    for (unsigned t : ids[u]) {
      least = std::min(least, generality[t]);
    }
    // Tolerance 1.0 skips the float arithmetic, which keeps the bound exactly at the least
    // generality.
    unsigned bound = tolerance == 1.0f ? least : static_cast<unsigned>(least * tolerance);
    return generality[s] <= threshold || generality[s] <= bound;
  };
  std::set<Unit*> kept;
  for (Unit* u : units) {
    if (u->inputType() != Unit::AXIOM || ids[u].empty()) {
      kept.insert(u);
    }
  }
  // Passes repeat until one adds nothing. Units are never removed from kept, so this ends, and the
  // order of the units does not affect the final set.
  for (bool grew = true; grew;) {
    grew = false;
    for (Unit* u : units) {
      if (kept.count(u)) {
        continue;
      }
      for (Unit* v : std::set<Unit*>(kept)) {
        bool hit = false;
        for (unsigned s : ids[v]) {
          hit = hit || triggers(s, u);
        }
        if (hit) {
          kept.insert(u);
          grew = true;
          break;
        }
      }
    }
  }
  return kept;
}

} // namespace

TEST_F(SInESelectionTest, AgreesWithAFixedPointOfTheTriggers) {
  std::mt19937 random(20261215);
  auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
  const char* tolerances[] = {"1.0", "1.2", "1.5", "2.0", "3.0"};
  // \"0\" is listed twice, so about half of the rounds depend on the tolerance alone.
  const char* thresholds[] = {"0", "0", "2", "4"};
  unsigned rounds = 200, differences = 0, keptTotal = 0, unitTotal = 0;
  for (unsigned round = 0; round < rounds; round++) {
    const char* tolerance = tolerances[below(5)];
    const char* threshold = thresholds[below(4)];
    _options->set("sine_tolerance", tolerance);
    _options->set("sine_generality_threshold", threshold);
    // New symbol names for each round, so rounds share no symbols.
    std::string prefix = "sr" + std::to_string(round) + "_";
    std::vector<Unit*> units;
    unsigned n = 4 + below(20);
    for (unsigned i = 0; i < n; i++) {
      // Predicates p0..p7 (skewed towards small numbers), constants c0..c3.
      Lib::Stack<Literal*> ls;
      for (unsigned k = 1 + below(3); k > 0; k--) {
        // The inner draw sets a range of 1 to 8 numbers and the outer picks from it. p0 comes up
        // in about 34% of draws and p7 in 1 of 64, which gives both common and rare symbols.
        std::string p = prefix + "p" + std::to_string(below(1 + below(8)));
        if (below(2)) {
          ls.push(lit(below(2), p.c_str()));
        } else {
          std::string c = prefix + "c" + std::to_string(below(4));
          // The added \"u\" gives the unary predicate another name than the propositional one of
          // the same number.
          ls.push(lit(below(2), (p + "u").c_str(), {app(c)}));
        }
      }
      Unit::InputType type = below(6) == 0 ? Unit::CONJECTURE : Unit::AXIOM;
      // About one unit in 15 becomes a constant formula, to cover units without symbols; the
      // literals drawn for it are dropped.
      if (below(15) == 0) {
        units.push_back(formulaUnit(constant(below(2)), type));
      } else {
        units.push_back(Clause::fromStack(ls, type, new Inference(Inference::INPUT)));
      }
    }
    // Parses the same texts that were given to the options, so both sides work with equal numbers.
    std::set<Unit*> expected =
        fixedPoint(units, std::stof(tolerance), static_cast<unsigned>(std::stoul(threshold)));
    std::vector<Unit*> out = select(units);
    std::set<Unit*> got(out.begin(), out.end());
    // The set merges duplicates, so a smaller size than the list shows that a unit was returned
    // twice.
    EXPECT_EQ(got.size(), out.size()) << "a unit twice";
    EXPECT_EQ(got, expected) << "round " << round << " tolerance " << tolerance << " threshold "
                             << threshold;
    differences += got != expected;
    keptTotal += static_cast<unsigned>(out.size());
    unitTotal += n;
  }
  // Guards against a test that proves nothing: if no unit were dropped in any round, agreement
  // would say little.
  EXPECT_LT(keptTotal, unitTotal);
  std::printf("SInE: %u random problems, %u of %u units kept\n", rounds, keptTotal, unitTotal);
}

namespace {

// Takes the caller's selector, because its state has to last from one problem to the next.
std::vector<Unit*> gradedSelect(Shell::SInEGradedSelection& graded, const std::vector<Unit*>& in) {
  return performOn(graded, in);
}

} // namespace

// Base: u = {a, b, e} with generalities 12, 4 and 21; v = {q, r} with 10
// and 11.
TEST_F(SInESelectionTest, GradedLevels) {
  Clause* u = atoms({"sgl_a", "sgl_b", "sgl_e"});
  Clause* v = atoms({"sgl_q", "sgl_r"});
  std::vector<Unit*> base = {u, v};
  addFillers(base, "sgl_a", 11);
  addFillers(base, "sgl_b", 3);
  addFillers(base, "sgl_e", 20);
  addFillers(base, "sgl_q", 9);
  addFillers(base, "sgl_r", 10);
  FormulaUnit* symbolLess = formulaUnit(constant(true));
  base.push_back(symbolLess);
  Shell::SInEGradedSelection graded;
  PreprocessingTestSupport::UnitList* baseList = listOf(base);
  graded.initialise(baseList);
  // initialise must leave the caller's base list whole, unlike perform, which replaces it.
  EXPECT_EQ(PreprocessingTestSupport::UnitList::length(baseList), base.size());

  // Returns the level stored for w under the symbol, or -1 when w is not in that symbol's entries.
  auto levelOf = [&graded](const char* name, Unit* w) {
    for (auto e = graded.entries(id(name)); e; e = e->next) {
      if (e->unit == w) {
        return static_cast<int>(e->level);
      }
    }
    return -1;
  };
  // A level is ten times the symbol's generality over the least one in the unit: 12 / 4 gives 30,
  // 4 / 4 gives 10 and 11 / 10 gives 11. For sgl_e the ratio is 21 / 4 = 5.25, and no entry is
  // stored.
  EXPECT_EQ(levelOf("sgl_a", u), 30);
  EXPECT_EQ(levelOf("sgl_b", u), 10);
  EXPECT_EQ(levelOf("sgl_e", u), -1);
  EXPECT_EQ(levelOf("sgl_r", v), 11);

  struct Case {
    const char* goal;
    const char* tolerance;
    Unit* selected;
  };
  // Tolerances are compared as levels too: 2.9 stays below the 30 of sgl_a and 3.0 reaches it. For
  // sgl_r, 1.05 gives 10.5, which counts as 11 and so selects v.
  const Case cases[] = {
      {"sgl_a", "2.9", nullptr}, {"sgl_a", "3.0", u},  {"sgl_e", "5.0", nullptr},
      {"sgl_r", "1.0", nullptr}, {"sgl_r", "1.05", v},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.goal) + " " + c.tolerance);
    _options->set("sine_tolerance", c.tolerance);
    Clause* goal = atoms({c.goal}, Unit::CONJECTURE);
    std::vector<Unit*> out = gradedSelect(graded, {goal});
    // The order is symbol-less units, then triggered ones, then the problem's goal. Goals of
    // earlier cases do not come back, although they still count in the generalities.
    std::vector<Unit*> expected = {symbolLess};
    if (c.selected) {
      expected.push_back(c.selected);
    }
    expected.push_back(goal);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(stats()->selectedBySine, expected.size());
  }
  // Generality grew with every goal; the base entries keep their levels.
  EXPECT_EQ(graded.generality(id("sgl_a")), 14u);
  EXPECT_EQ(levelOf("sgl_a", u), 30);
}

TEST_F(SInESelectionTest, GradedProblemsAccumulate) {
  Clause* base1 = atoms({"sga_a", "sga_b"});
  Shell::SInEGradedSelection graded;
  PreprocessingTestSupport::UnitList* baseList = listOf({base1});
  graded.initialise(baseList);
  // The first problem brings a candidate and a symbol-less axiom.
  Clause* w = atoms({"sga_c", "sga_d"});
  FormulaUnit* symbolLess = formulaUnit(constant(false));
  Clause* goal1 = atoms({"sga_a"}, Unit::CONJECTURE);
  // w shares no symbol with goal1 or base1 and is left out, but the selector still takes it in for
  // later problems.
  EXPECT_EQ(gradedSelect(graded, {w, symbolLess, goal1}),
            std::vector<Unit*>({symbolLess, base1, goal1}));
  // The second sees w in the trigger lists and keeps the symbol-less unit.
  Clause* goal2 = atoms({"sga_c"}, Unit::CONJECTURE);
  EXPECT_EQ(gradedSelect(graded, {goal2}), std::vector<Unit*>({symbolLess, w, goal2}));
  // Depth 1 stops after the goal's own symbols.
  _options->set("sine_depth", "1");
  Clause* x = atoms({"sga_d", "sga_e"});
  Clause* goal3 = atoms({"sga_c"}, Unit::HYPOTHESIS);
  // x shares sga_d with w but nothing with the goal, so the single level allowed cannot reach it.
  EXPECT_EQ(gradedSelect(graded, {x, goal3}), std::vector<Unit*>({symbolLess, w, goal3}));
  EXPECT_EQ(stats()->sineIterations, 1u);
}
