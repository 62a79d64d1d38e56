/*
 * Checks the orderings on terms and literals that KBO and KBOForEPR derive from a signature and
 * the options for symbol precedence and literal comparison. Tests register symbols, set the
 * options and then construct an ordering, which keeps the mode it was built with. KBO weighs terms
 * before it looks at variables and precedence, and separates predicates by level; KBOForEPR goes
 * by precedence without weights. Registration order matters throughout, because symbols are
 * numbered as they are added and equal arities are ranked by that number.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Kernel/KBO.hpp"
#include "Kernel/KBOForEPR.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Shell/EqualityProxyTransformer.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using KBOTest = OrderingTestSupport::FreshSignatureTest;

const char* name(Ordering::Result r) { return Ordering::resultName(r); }

// Equal arities fall back to registration order. Under arity the constants a and b take 0 and 1, g
// with one argument 2 and f with two 3; under reverse_arity f takes 0 and g 1, but a still comes
// before b. Under occurrence the precedence is the symbol's number.
TEST_F(KBOTest, FunctionPrecedenceFollowsTheOption) {
  unsigned f = function("f", 2);
  unsigned a = function("a", 0);
  unsigned g = function("g", 1);
  unsigned b = function("b", 0);
  struct Case {
    const char* mode;
    int f, a, g, b;
  } cases[] = {
      {"arity", 3, 0, 2, 1},
      {"reverse_arity", 0, 2, 1, 3},
      {"occurrence", 0, 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    set("symbol_precedence", c.mode);
    KBO kbo;
    EXPECT_EQ(kbo.precedenceOfFunction(f), c.f);
    EXPECT_EQ(kbo.precedenceOfFunction(a), c.a);
    EXPECT_EQ(kbo.precedenceOfFunction(g), c.g);
    EXPECT_EQ(kbo.precedenceOfFunction(b), c.b);
  }
}

TEST_F(KBOTest, PredicateLevelsFollowTheComparisonMode) {
  unsigned p = predicate("p", 1);
  unsigned q = predicate("q", 2);
  {
    set("literal_comparison_mode", "predicate");
    KBO kbo;
    // Equality is predicate 0 with two arguments, so sorting by arity ranks p 0, equality 1 and q
    // 2. The offset of 4096 goes to p and q but not to equality, which keeps it below them.
    EXPECT_EQ(kbo.precedenceOfPredicate(p), 4096 + 0);
    EXPECT_EQ(kbo.precedenceOfPredicate(0), 1);
    EXPECT_EQ(kbo.precedenceOfPredicate(q), 4096 + 2);
    // In this mode the level of p or q is its precedence plus one, 4098 + 1 and 4096 + 1, while
    // equality is fixed at 0.
    EXPECT_EQ(kbo.levelOf(q), 4099);
    EXPECT_EQ(kbo.levelOf(p), 4097);
    EXPECT_EQ(kbo.levelOf(0), 0);
    EXPECT_FALSE(kbo.reverseNegativeLiterals());
  }
  {
    set("literal_comparison_mode", "reverse");
    KBO kbo;
    EXPECT_EQ(kbo.levelOf(q), 4099);
    EXPECT_EQ(kbo.levelOf(p), 4097);
    EXPECT_TRUE(kbo.reverseNegativeLiterals());
  }
  {
    set("literal_comparison_mode", "standard");
    KBO kbo;
    EXPECT_EQ(kbo.levelOf(q), 4097);
    EXPECT_EQ(kbo.levelOf(p), 4097);
    EXPECT_EQ(kbo.levelOf(0), 0);
  }
}

// Special predicates keep their places around the ordinary ones in both modes: equality at 0, the
// claim at 4095, ordinary predicates from 4097, then the equality proxy, and the coloured
// predicate on top. Symbols registered after the build were not ranked and get defaults.
TEST_F(KBOTest, ClaimProxyColouredAndLaterSymbols) {
  predicate("p", 1);
  unsigned claim = predicate("c", 1);
  unsigned proxy = predicate("e", 2);
  unsigned coloured = predicate("col", 1);
  unsigned colouredFunction = function("k", 1);
  sig().getPredicate(claim)->markClaim();
  sig().getPredicate(coloured)->addColor(COLOR_LEFT);
  sig().getFunction(colouredFunction)->addColor(COLOR_LEFT);
  Shell::EqualityProxyTransformer::proxyPredicateNumber = proxy;
  for (const char* mode : {"standard", "predicate"}) {
    SCOPED_TRACE(mode);
    set("literal_comparison_mode", mode);
    // Must be read before later is added. The first pass counts five predicates, equality
    // included, so the proxy gets 5 + 2 + 4096 = 4103; the second also counts later_standard and
    // gives 4104. A ranked ordinary predicate reaches at most the count plus 4096, which stays
    // below the proxy.
    int countAtBuild = static_cast<int>(sig().predicates());
    KBO kbo;
    unsigned later = predicate(std::string("later_") + mode, 1);
    unsigned laterFunction = function(std::string("lf_") + mode, 1);

    EXPECT_EQ(kbo.levelOf(claim), 4095);
    EXPECT_EQ(kbo.levelOf(proxy), countAtBuild + 2 + 4096);
    EXPECT_EQ(kbo.levelOf(later), 1 + 4096);
    // The symbol's own number replaces the missing rank: in the first pass later is predicate 5
    // and gets 5 + 4096 = 4101.
    EXPECT_EQ(kbo.precedenceOfPredicate(later), static_cast<int>(later) + 4096);
    EXPECT_EQ(kbo.precedenceOfFunction(laterFunction), static_cast<int>(laterFunction));
    EXPECT_EQ(kbo.levelOf(coloured) % 65536, 0);
    EXPECT_GT(kbo.levelOf(coloured), kbo.levelOf(proxy));
    EXPECT_EQ(kbo.weightOf(colouredFunction), 65536);
    EXPECT_EQ(kbo.weightOf(function("plain", 0)), 1);

    TermList a = app("a");
    EXPECT_EQ(kbo.compareLiterals(lit(true, "c", {a}), lit(true, "p", {a})), Ordering::LESS);
    EXPECT_EQ(kbo.compareLiterals(lit(true, "c", {a}), Literal::createEquality(true, a, a)),
              Ordering::GREATER);
    EXPECT_EQ(kbo.compareLiterals(lit(true, "e", {a, a}), lit(true, "p", {a})), Ordering::GREATER);
  }
}

// Numerals are ranked by magnitude, the positive one first when magnitudes are equal, which gives
// 0, 1, -1, 2, -2. The constant u stands above plus and product although it has fewer arguments,
// so being interpreted counts before arity.
TEST_F(KBOTest, InterpretedSymbolsBelowUninterpretedNumeralsByMagnitude) {
  // The chain from the smallest symbol up.
  std::vector<unsigned> chain = {
      sig().addNumeralConstant(0),  sig().addNumeralConstant(1),
      sig().addNumeralConstant(-1), sig().addNumeralConstant(2),
      sig().addNumeralConstant(-2), sig().symbolForInterpretation(Interpretation::INT_PLUS),
      sig().symbolForInterpretation(Interpretation::INT_PRODUCT), function("u", 0),
  };
  KBO kbo;
  for (size_t i = 0; i < chain.size(); i++) {
    EXPECT_EQ(kbo.comparePrecedence(chain[i], chain[i]), Ordering::EQUAL) << i;
    EXPECT_EQ(kbo.compareFunctionSymbols(chain[i], chain[i]), 0) << i;
    for (size_t j = i + 1; j < chain.size(); j++) {
      EXPECT_EQ(kbo.comparePrecedence(chain[i], chain[j]), Ordering::LESS) << i << " " << j;
      EXPECT_EQ(kbo.comparePrecedence(chain[j], chain[i]), Ordering::GREATER) << i << " " << j;
      EXPECT_EQ(kbo.compareFunctionSymbols(chain[i], chain[j]), -1) << i << " " << j;
      EXPECT_EQ(kbo.compareFunctionSymbols(chain[j], chain[i]), 1) << i << " " << j;
    }
  }
}

TEST_F(KBOTest, TermComparisons) {
  // Precedence under "arity": a < b < f < h < g.
  function("a", 0);
  function("b", 0);
  function("f", 1);
  function("h", 1);
  function("g", 2);
  TermList x = var(0);
  TermList y = var(1);
  TermList a = app("a");
  TermList b = app("b");
  auto f = [](TermList t) { return app("f", {t}); };
  auto h = [](TermList t) { return app("h", {t}); };
  auto g = [](TermList s, TermList t) { return app("g", {s, t}); };
  // A comparison looks at weight first, but a term cannot be greater if some variable occurs more
  // often in the other. Equal weights go on to the top symbols and then to the arguments from the
  // left. f(f(a)) and g(a,b) both weigh 3, so f below g decides. g(g(a,f(a)),b) and g(g(b,a),f(a))
  // both weigh 6, but their first arguments weigh 4 and 3, which makes the left term greater
  // although a is below b further in.
  struct Case {
    const char* what;
    TermList t1, t2;
    Ordering::Result expected;
  } cases[] = {
      {"x < f(x)", x, f(x), Ordering::LESS},
      {"x ? f(y)", x, f(y), Ordering::INCOMPARABLE},
      {"x ? y", x, y, Ordering::INCOMPARABLE},
      {"x = x", x, x, Ordering::EQUAL},
      {"f(x) < f(f(x))", f(x), f(f(x)), Ordering::LESS},
      {"g(x,y) ? g(y,x)", g(x, y), g(y, x), Ordering::INCOMPARABLE},
      {"g(x,x) > h(x) by weight", g(x, x), h(x), Ordering::GREATER},
      {"g(x,x) ? h(y): y only right", g(x, x), h(y), Ordering::INCOMPARABLE},
      {"f(x) < g(x,y)", f(x), g(x, y), Ordering::LESS},
      {"f(a) < f(b) by precedence", f(a), f(b), Ordering::LESS},
      {"h(a) > f(a) by top precedence", h(a), f(a), Ordering::GREATER},
      {"f(f(a)) < g(a,b): same weight, g above f", f(f(a)), g(a, b), Ordering::LESS},
      {"h(f(x)) < g(x,a)", h(f(x)), g(x, a), Ordering::LESS},
      {"g(f(a),b) < g(f(b),a): first difference", g(f(a), b), g(f(b), a), Ordering::LESS},
      {"closing level's weight decides", g(g(a, f(a)), b), g(g(b, a), f(a)), Ordering::GREATER},
      {"f(g(x,a)) ? f(g(b,x))", f(g(x, a)), f(g(b, x)), Ordering::INCOMPARABLE},
      {"g(x,a) ? g(y,b): variables on both sides", g(x, a), g(y, b), Ordering::INCOMPARABLE},
  };
  KBO kbo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(name(kbo.compareTerms(c.t1, c.t2)), name(c.expected));
    EXPECT_STREQ(name(kbo.compareTerms(c.t2, c.t1)), name(Ordering::reverse(c.expected)));
  }
}

TEST_F(KBOTest, PrecedenceModeChangesTopSymbolDecision) {
  function("a", 0);
  function("b", 0);
  function("f", 1);
  function("g", 2);
  // Both terms weigh 3 and have no variables, so the top symbols decide. Under reverse_arity f
  // ranks above g and lhs is greater; under occurrence g was registered after f and rhs is
  // greater.
  TermList lhs = app("f", {app("f", {app("a")})});
  TermList rhs = app("g", {app("a"), app("b")});
  set("symbol_precedence", "reverse_arity");
  KBO reverseArity;
  EXPECT_EQ(reverseArity.compareTerms(lhs, rhs), Ordering::GREATER);
  set("symbol_precedence", "occurrence");
  KBO occurrence;
  EXPECT_EQ(occurrence.compareTerms(lhs, rhs), Ordering::LESS);
  // Constants under "occurrence": the later one is greater.
  EXPECT_EQ(occurrence.compareTerms(app("b"), app("a")), Ordering::GREATER);
}

TEST_F(KBOTest, LiteralComparisonsByMode) {
  predicate("p", 1);
  predicate("q", 1);
  function("a", 0);
  function("b", 0);
  function("f", 1);
  TermList x = var(0);
  TermList y = var(1);
  TermList a = app("a");
  TermList b = app("b");
  TermList fa = app("f", {a});

  for (const char* mode : {"predicate", "reverse", "standard"}) {
    SCOPED_TRACE(mode);
    set("literal_comparison_mode", mode);
    KBO kbo;
    EXPECT_EQ(kbo.compareLiterals(lit(false, "p", {a}), lit(true, "p", {a})), Ordering::GREATER);
    EXPECT_EQ(kbo.compareLiterals(lit(true, "p", {a}), lit(false, "p", {a})), Ordering::LESS);
    EXPECT_EQ(kbo.compareLiterals(lit(true, "p", {fa}), lit(true, "p", {a})), Ordering::GREATER);
    // Two equality literals keep the equality comparator's answer, also
    // under "reverse": a = b against a != f(a) compares b with f(a).
    EXPECT_EQ(kbo.compareLiterals(Literal::createEquality(true, a, b),
                                  Literal::createEquality(false, a, fa)),
              Ordering::LESS);
  }

  set("literal_comparison_mode", "predicate");
  KBO byPredicate;
  EXPECT_EQ(byPredicate.compareLiterals(lit(true, "p", {x}), lit(true, "q", {y})), Ordering::LESS);
  EXPECT_EQ(byPredicate.compareLiterals(lit(true, "q", {y}), lit(true, "p", {x})), Ordering::GREATER);

  set("literal_comparison_mode", "standard");
  KBO standard;
  // p and q share a level here, so their variables count, and x and y each occur on one side only.
  // The ground pair below has no such obstacle.
  EXPECT_EQ(standard.compareLiterals(lit(true, "p", {x}), lit(true, "q", {y})), Ordering::INCOMPARABLE);
  EXPECT_EQ(standard.compareLiterals(lit(true, "p", {a}), lit(true, "q", {b})), Ordering::LESS);

  set("literal_comparison_mode", "reverse");
  KBO reverse;
  // byPredicate keeps the mode it was built with although the option now says reverse. It gives
  // the contrast: b above a makes the positive literal with b greater, while the negative pair on
  // the next line turns round.
  EXPECT_EQ(byPredicate.compareLiterals(lit(true, "p", {b}), lit(true, "p", {a})), Ordering::GREATER);
  EXPECT_EQ(reverse.compareLiterals(lit(false, "p", {b}), lit(false, "p", {a})), Ordering::LESS);
  EXPECT_EQ(reverse.compareLiterals(lit(false, "q", {a}), lit(false, "p", {a})), Ordering::LESS);
  // q has the higher level, yet the positive literal is greater than the negative one. On the same
  // atom it is the other way round in this mode too, as the loop above checks.
  EXPECT_EQ(reverse.compareLiterals(lit(true, "p", {a}), lit(false, "q", {b})), Ordering::GREATER);
  EXPECT_EQ(reverse.compareLiterals(lit(false, "q", {b}), lit(true, "p", {a})), Ordering::LESS);
}

TEST_F(KBOTest, EqualityLiteralsGoToTheComparator) {
  function("a", 0);
  function("b", 0);
  function("c", 0);
  function("f", 1);
  TermList fa = app("f", {app("a")});
  KBO kbo;
  Literal* withB = Literal::createEquality(true, fa, app("b"));
  Literal* withC = Literal::createEquality(true, fa, app("c"));
  // The side f(a) occurs in both and cancels out, leaving b against c, where b was registered
  // first and is smaller.
  EXPECT_EQ(kbo.compareLiterals(withB, withC), kbo.compareTerms(app("b"), app("c")));
  EXPECT_EQ(kbo.compareLiterals(withB, withC), Ordering::LESS);
  // Same sides, other polarity: the sides alone say EQUAL.
  EXPECT_EQ(kbo.compareEqualityLiterals(withB, Literal::complementary(withB)), Ordering::EQUAL);
}

// Terms here are variables and constants, so there is nothing to weigh: constants compare by
// precedence, and a variable is comparable with itself alone. Literals with the same predicate go
// by their first differing argument.
TEST_F(KBOTest, EprOrderingComparesByPrecedenceAlone) {
  predicate("p", 1);
  predicate("q", 2);
  predicate("r", 2);
  function("a", 0);
  function("b", 0);
  function("c", 0);
  TermList x = var(0);
  TermList a = app("a");
  TermList b = app("b");
  TermList c = app("c");

  set("literal_comparison_mode", "standard");
  KBOForEPR epr;
  EXPECT_EQ(epr.compareTerms(a, b), Ordering::LESS);
  EXPECT_EQ(epr.compareTerms(b, a), Ordering::GREATER);
  EXPECT_EQ(epr.compareTerms(x, a), Ordering::INCOMPARABLE);
  EXPECT_EQ(epr.compareTerms(x, var(1)), Ordering::INCOMPARABLE);
  EXPECT_EQ(epr.compareTerms(x, x), Ordering::EQUAL);

  EXPECT_EQ(epr.compareLiterals(lit(true, "r", {a, b}), lit(true, "r", {a, c})), epr.compareTerms(b, c));
  EXPECT_EQ(epr.compareLiterals(lit(true, "p", {x}), lit(true, "p", {a})), Ordering::INCOMPARABLE);
  EXPECT_EQ(epr.compareLiterals(lit(false, "p", {a}), lit(true, "p", {a})), Ordering::GREATER);
  EXPECT_EQ(epr.compareLiterals(lit(true, "p", {a}), lit(false, "p", {a})), Ordering::LESS);
  EXPECT_EQ(epr.compareLiterals(lit(true, "p", {a}), lit(true, "q", {a, b})), Ordering::LESS);
  EXPECT_EQ(epr.compareLiterals(lit(true, "q", {a, b}), lit(true, "r", {a, b})), Ordering::LESS);
  EXPECT_EQ(epr.compareLiterals(Literal::createEquality(true, a, b), Literal::createEquality(true, a, c)),
            Ordering::LESS);

  // No polarity reversal under "reverse": only the levels act.
  set("literal_comparison_mode", "reverse");
  KBOForEPR reverse;
  EXPECT_EQ(reverse.compareLiterals(lit(false, "q", {a, b}), lit(false, "r", {a, b})), Ordering::LESS);
  EXPECT_EQ(reverse.compareLiterals(lit(false, "r", {a, c}), lit(false, "r", {a, b})), Ordering::GREATER);
  EXPECT_EQ(reverse.compareLiterals(lit(false, "p", {a}), lit(true, "q", {a, b})), Ordering::LESS);
}

TEST_F(KBOTest, CreateGlobalInstallsTheRequestedOrdering) {
  function("a", 0);
  // The flag picks the type, true for KBOForEPR and false for KBO. The second call replaces the
  // installed ordering, so epr is not used after it.
  Ordering::createGlobal(true);
  EXPECT_TRUE(Ordering::hasGlobal());
  Ordering* epr = Ordering::globalInstance();
  EXPECT_NE(dynamic_cast<KBOForEPR*>(epr), nullptr);
  EXPECT_EQ(Ordering::globalInstance(), epr);
  Ordering::createGlobal(false);
  EXPECT_NE(dynamic_cast<KBO*>(Ordering::globalInstance()), nullptr);
}

// The number of rand() draws made by building an ordering: one sort of the
// function symbols and one of the predicates, each drawing once for a
// single symbol; none under "occurrence".
TEST_F(KBOTest, BuildingDrawsPivotsOnlyWhenSorting) {
  function("a", 0);  // one function; equality is the one predicate
  // Seeding with the same value repeats the same sequence, so the first number drawn after build
  // shows how many were taken: after two draws it equals sequence[2], and 2 is returned. Four
  // recorded values are enough to recognise up to three draws; -1 means that none matched.
  auto drawsOf = [](auto build) {
    std::srand(77);
    std::vector<int> sequence;
    for (int i = 0; i < 4; i++) {
      sequence.push_back(std::rand());
    }
    std::srand(77);
    build();
    int next = std::rand();
    for (size_t i = 0; i < sequence.size(); i++) {
      if (sequence[i] == next) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  EXPECT_EQ(drawsOf([] { KBO kbo; }), 2);
  EXPECT_EQ(drawsOf([] { KBOForEPR epr; }), 2);
  set("symbol_precedence", "occurrence");
  EXPECT_EQ(drawsOf([] { KBO kbo; }), 0);
}

} // namespace
