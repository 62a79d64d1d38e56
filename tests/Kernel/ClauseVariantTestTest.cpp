/*
 * Checks the clause variant test by giving it small literal lists and comparing its yes-or-no
 * answer with a known one. Two helpers wrap the instance literals in a scoped clause and hand the
 * bases over as a bare array; one passes no alternatives, the other supplies them per base
 * literal. A table of fixed cases comes first, then caller-built alternatives, then random clauses
 * paired with altered copies of themselves. The random part runs from a fixed seed, so a failing
 * round comes back with the same clauses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/ClauseVariantTest.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using ClauseMatchingTestSupport::AlternativeLists;
using ClauseMatchingTestSupport::Literals;
using ClauseMatchingTestSupport::ScopedClause;

// The bases arrive as a bare pointer without a count; only the instance clause has a length. Both
// lists must therefore hold the same number of literals. Taking the bases by value keeps any
// reordering of the array inside this helper.
bool isVariantByLiterals(Literals bases, const Literals& instance, bool complementary) {
  ScopedClause c(instance);
  return ClauseVariantTest::isVariantByLiterals(bases.data(), c.get(), complementary);
}

// isVariant with the given alternatives (in this order) per base literal.
bool isVariant(Literals bases, const Literals& instance,
               const std::vector<Literals>& alternatives) {
  ScopedClause c(instance);
  // Entry i holds the candidates for bases[i], so there must be one inner list per base; an empty
  // inner list means that base has no candidate.
  AlternativeLists lists(alternatives);
  return ClauseVariantTest::isVariant(bases.data(), c.get(), lists.data());
}

class ClauseVariantTestTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

TEST_F(ClauseVariantTestTest, VariantTable) {
  // The bases use x, y and z. Some rows use x in the instance too, so the two sides may share
  // variable numbers without that counting as a binding.
  TermList x = var(0), y = var(1), z = var(2), u = var(3), v = var(4), w = var(5);
  auto f = [](TermList s) { return app("f", {s}); };
  auto P = [](bool positive, TermList s) { return lit(positive, "P", {s}); };
  auto P2 = [](TermList s, TermList t) { return lit(true, "P", {s, t}); };
  auto Q = [](bool positive, TermList s) { return lit(positive, "Q", {s}); };
  auto R = [](TermList s) { return lit(true, "R", {s}); };
  auto eq = [](TermList s, TermList t) { return Literal::createEquality(true, s, t); };

  struct Case {
    const char* name;
    Literals bases;
    Literals instance;
    bool complementary;
    bool expected;
  };
  // Two rows traced: the cycle of three fits with x to u, y to v and z to w, which yields P(u,v),
  // P(v,w) and P(w,u). Against the chain, the same start forces z to x, and P(z,x) would then need
  // P(x,u), which the instance does not have.
  std::vector<Case> cases = {
      {"crossed arguments", {P2(x, y), P2(y, x)}, {P2(u, v), P2(v, u)}, false, true},
      {"two variables onto one", {P(true, x), Q(true, y)}, {P(true, u), Q(true, u)}, false, false},
      {"a literal without partner", {P(true, x), Q(true, y)}, {P(true, u), R(v)}, false, false},
      {"literals in another order", {Q(true, y), P(true, x)}, {P(true, u), Q(true, v)}, false,
       true},
      {"one variable onto two", {P(true, x), Q(true, x)}, {P(true, u), Q(true, v)}, false, false},
      {"cycle of three", {P2(x, y), P2(y, z), P2(z, x)}, {P2(u, v), P2(w, u), P2(v, w)}, false,
       true},
      {"cycle against a chain", {P2(x, y), P2(y, z), P2(z, x)}, {P2(u, v), P2(w, u), P2(v, x)},
       false, false},
      {"equality with its sides exchanged", {eq(x, f(y))}, {eq(f(v), u)}, false, true},
      // Sharing orders the sides of x = y by variable number, so only the
      // swapped record of the equality fits p(x) -> p(w).
      {"equality only through the swapped order", {eq(x, y), P(true, x)}, {eq(v, w), P(true, w)},
       false, true},
      {"negated, with the flag", {P(true, y), Q(false, y)}, {P(false, x), Q(true, x)}, true, true},
      {"negated, without the flag", {P(true, y), Q(false, y)}, {P(false, x), Q(true, x)}, false,
       false},
      {"same polarity, with the flag", {P(true, y), Q(true, y)}, {P(true, x), Q(true, x)}, true,
       false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(isVariantByLiterals(k.bases, k.instance, k.complementary), k.expected) << k.name;
  }
}

TEST_F(ClauseVariantTestTest, CallerBuiltAlternatives) {
  TermList x = var(0), u = var(3), v = var(4);
  Literal* Px = lit(true, "P", {x});
  Literal* Pu = lit(true, "P", {u});
  Literal* Qu = lit(true, "Q", {u});
  // An instance literal is chosen once: Q(u) would be left over.
  EXPECT_FALSE(isVariant({Px, Px}, {Pu, Qu}, {{Pu}, {Pu}}));
  // An equality alternative is checked, in both orders.
  Literal* eqxa = Literal::createEquality(true, x, app("a"));
  // Binding x to u leaves a against the variable v, and binding x to v leaves a against u, so
  // neither order fits.
  EXPECT_FALSE(isVariant({eqxa}, {Literal::createEquality(true, u, v)},
                         {{Literal::createEquality(true, u, v)}}));
  // Here x goes to u and a meets a, whichever way round sharing stored the two equalities.
  EXPECT_TRUE(isVariant({eqxa}, {Literal::createEquality(true, app("a"), u)},
                        {{Literal::createEquality(true, app("a"), u)}}));
  // A base literal without alternatives.
  EXPECT_FALSE(isVariant({Px, Px}, {Pu, Qu}, {{Pu}, {}}));
}

// Random clauses without repeated literals, against a renamed and shuffled
// copy of themselves (a variant, also negated with the complementary
// flag) and against a copy with two variables merged (never a variant: it
// has fewer distinct variables).
class RandomRenamings : public ClauseMatchingTestSupport::Xorshift32 {
public:
  explicit RandomRenamings(uint32_t seed) : Xorshift32(seed) {}

  // At depth 0 only the first two cases can be drawn, which ends the recursion. Variables remain
  // the likelier leaves, so clauses tend to repeat them.
  TermList term(unsigned depth) {
    switch (below(depth == 0 ? 2 : 4)) {
    case 0:
      return var(below(VARIABLES));
    case 1:
      return below(2) ? app("va") : var(below(VARIABLES));
    case 2:
      return app("vg", {term(depth - 1)});
    default:
      return app("vf", {term(depth - 1), term(depth - 1)});
    }
  }

  Literal* literal() {
    bool positive = below(2);
    switch (below(3)) {
    case 0:
      return lit(positive, "vp", {term(1), term(2)});
    case 1:
      return lit(positive, "vq", {term(2)});
    default: {
      // The sides are drawn in separate statements because the evaluation order of function
      // arguments is unspecified, and the sequence of draws must not depend on it. The braced
      // lists above are evaluated left to right anyway.
      TermList left = term(1);
      TermList right = term(2);
      return Literal::createEquality(positive, left, right);
    }
    }
  }

  Literals clause() {
    // Asks for one to four literals.
    return ClauseMatchingTestSupport::distinctLiterals(1 + below(4), [this] { return literal(); });
  }

  // Every literal with variable v renamed to image[v], optionally negated,
  // in shuffled order.
  Literals transformed(const Literals& c, const std::vector<unsigned>& image, bool negate) {
    // Binds all variables that term() can produce, so image needs at least VARIABLES entries.
    MapSubstitution s;
    for (unsigned v = 0; v < VARIABLES; v++) {
      s.bindings[static_cast<int>(v)] = var(image[v]);
    }
    Literals result;
    for (Literal* l : c) {
      Literal* renamed = l->apply(s);
      result.push_back(negate ? Literal::complementary(renamed) : renamed);
    }
    shuffle(result);
    return result;
  }

  // A bijection from 0 .. VARIABLES-1 onto 10 .. 10+VARIABLES-1.
  std::vector<unsigned> renaming() {
    std::vector<unsigned> image;
    for (unsigned v = 0; v < VARIABLES; v++) {
      image.push_back(10 + v);
    }
    // An image of 12, 10, 13, 11 sends X0 to X12 and X1 to X10. The new numbers do not overlap the
    // old 0 to 3, so a copy shares no variable with its base.
    shuffle(image);
    return image;
  }

  static constexpr unsigned VARIABLES = 4;
};

std::set<unsigned> variablesOf(const Literals& c) {
  std::set<unsigned> result;
  for (Literal* l : c) {
    // The literal is wrapped as a TermList so that the term iterator can walk its arguments; the
    // set then drops repeated occurrences.
    Lib::VirtualIterator<TermList> it = Term::variableIterator(TermList(l));
    while (it.hasNext()) {
      result.insert(it.next().var());
    }
  }
  return result;
}

TEST_F(ClauseVariantTestTest, RenamedCopiesAreVariantsAndMergedOnesAreNot) {
  RandomRenamings random(77u);
  unsigned merged = 0;
  for (unsigned round = 0; round < 300; round++) {
    Literals base = random.clause();
    std::vector<unsigned> image = random.renaming();
    std::string text = ClauseMatchingTestSupport::listed(base);
    EXPECT_TRUE(isVariantByLiterals(base, random.transformed(base, image, false), false)) << text;
    EXPECT_TRUE(isVariantByLiterals(base, random.transformed(base, image, true), true)) << text;

    std::set<unsigned> variables = variablesOf(base);
    // Merging needs two distinct variables; ground and one-variable clauses only get the two
    // positive checks.
    if (variables.size() < 2) {
      continue;
    }
    auto second = std::next(variables.begin());
    // With variables 0 and 2 and the image 12, 10, 13, 11, entry 2 becomes 12, so X0 and X2 both
    // turn into X12. This spoils the bijection in place and so has to follow the checks that rely
    // on it.
    image[*second] = image[*variables.begin()];
    EXPECT_FALSE(isVariantByLiterals(base, random.transformed(base, image, false), false)) << text;
    merged++;
  }
  // Keeps the negative check from passing merely because too few rounds reached it.
  EXPECT_GT(merged, 100u);
}

} // namespace
