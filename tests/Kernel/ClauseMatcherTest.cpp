/*
 * Tests the search for one substitution that maps every base literal onto an instance literal,
 * through ClauseMatcher's findMatch and hasMatchViaIterator. Alternatives are given by position:
 * list i holds the candidates for base literal i. Tables of small cases fix the rules for multiset
 * matching, equality order and a resolved literal, and random clauses are then compared with the
 * brute-force answer of subsumes. A long search without an answer checks the time limit in a child
 * process. Terms and literals need the globals that the fixture sets up first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Shell/Options.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

using ClauseMatchingTestSupport::AlternativeLists;
using ClauseMatchingTestSupport::Literals;
using ClauseMatchingTestSupport::ScopedClause;
using LiteralList = ClauseMatcher::LiteralList;

// findMatch over fresh copies of the arguments.
bool findMatch(Literals bases, const Literals& instance, const std::vector<Literals>& alternatives,
               Literal* resolved, bool multiset) {
  // The clause and the lists live until the call returns. The bases come by value because the
  // matcher receives a writable pointer to them.
  ScopedClause c(instance);
  AlternativeLists lists(alternatives);
  return ClauseMatcher::findMatch(bases.data(), static_cast<unsigned>(bases.size()), c.get(), lists.data(),
                                  resolved, multiset);
}

class ClauseMatcherTest : public ::testing::Test {
protected:
  // Has to run before a test body builds its first term or literal.
  void SetUp() override { ensureGlobals(); }
};

TEST_F(ClauseMatcherTest, EdgeCases) {
  TermList x = var(0), y = var(1);
  TermList a = app("a"), b = app("b"), c = app("c");
  auto f = [](TermList s) { return app("f", {s}); };
  auto p = [](TermList s) { return lit(true, "p", {s}); };
  auto np = [](TermList s) { return lit(false, "p", {s}); };
  auto q = [](TermList s) { return lit(true, "q", {s}); };
  auto eq = [](bool positive, TermList s, TermList t) {
    return Literal::createEquality(positive, s, t);
  };
  Literal* r0 = lit(true, "r");
  Literal* nr0 = lit(false, "r");
  Literal* s0 = lit(true, "s");

  // alternatives runs parallel to bases, with an empty list for a base literal that has no
  // ordinary candidate.
  struct Case {
    const char* name;
    Literals bases;
    Literals instance;
    std::vector<Literals> alternatives;
    Literal* resolved;
    bool multiset;
    bool expected;
  };
  // With a resolved literal, a match must use its complement at least once. So np(x) with
  // candidate np(a) and resolved p(b) first binds x to a, which is complete but lacks the
  // complement, and then succeeds with x bound to b. If q(x) must also match q(a), that second
  // choice fails too. With multiset, two base literals cannot share an instance literal: p(x),
  // p(y), q(x) against p(a), p(b), q(b) need x = b, which leaves p(a) for p(y).
  std::vector<Case> cases = {
      {"two bases, one shared alternative, multiset", {p(x), p(y)}, {p(a)}, {{p(a)}, {p(a)}},
       nullptr, true, false},
      {"two bases, one shared alternative", {p(x), p(y)}, {p(a)}, {{p(a)}, {p(a)}}, nullptr, false,
       true},
      {"shared alternative, bindings disagree", {p(x), q(x)}, {p(a), q(b)}, {{p(a)}, {q(b)}},
       nullptr, false, false},
      {"a literal standing twice counts once", {p(x), p(y)}, {p(a), q(c), p(a), q(b)},
       {{p(a), p(a)}, {p(a), p(a)}}, nullptr, true, false},
      {"two different instance literals, multiset", {p(x), p(y)}, {p(a), p(b)},
       {{p(a), p(b)}, {p(a), p(b)}}, nullptr, true, true},
      {"multiset picks the second alternative", {p(x), p(y), q(x)}, {p(a), p(b), q(b)},
       {{p(a), p(b)}, {p(a), p(b)}, {q(b)}}, nullptr, true, true},
      // Sharing may put the sides of a = b in either order; one of the
      // two cases needs the straight record, the other the swapped one.
      {"equality bound one way", {eq(true, x, y), p(x)}, {eq(true, a, b), p(a)},
       {{eq(true, a, b)}, {p(a)}}, nullptr, false, true},
      {"equality bound the other way", {eq(true, x, y), p(x)}, {eq(true, a, b), p(b)},
       {{eq(true, a, b)}, {p(b)}}, nullptr, false, true},
      {"equality that matches in neither order", {eq(true, f(x), a)}, {eq(true, b, c)},
       {{eq(true, b, c)}}, nullptr, false, false},
      {"equality under both orders, repeated variable", {eq(true, x, x)}, {eq(true, a, b)},
       {{eq(true, a, b)}}, nullptr, false, false},
      {"ground base, no multiset", {p(a), p(a)}, {p(a)}, {{p(a)}, {p(a)}}, nullptr, false, true},
      {"ground base, multiset", {p(a), p(a)}, {p(a)}, {{p(a)}, {p(a)}}, nullptr, true, false},
      {"ground base beside a variable one", {p(a), q(x)}, {p(a), q(b)}, {{p(a)}, {q(b)}}, nullptr,
       true, true},
      {"base without alternatives", {p(x), q(x)}, {p(a)}, {{p(a)}, {}}, nullptr, false, false},
      // With a resolved literal.
      {"complement of the resolved literal", {np(x), q(x)}, {p(a), q(a)}, {{}, {q(a)}}, p(a),
       false, true},
      {"complement, bindings disagree", {np(x), q(x)}, {p(a), q(b)}, {{}, {q(b)}}, p(a), false,
       false},
      {"ordinary choice first, then the complement", {np(x)}, {np(a), p(b)}, {{np(a)}}, p(b),
       false, true},
      {"only the ordinary choice fits", {np(x), q(x)}, {np(a), p(b), q(a)}, {{np(a)}, {q(a)}},
       p(b), false, false},
      {"complete choice without the complement", {q(x)}, {q(a), p(a)}, {{q(a)}}, p(a), false,
       false},
      {"the resolved literal is no ordinary alternative", {p(x), np(y)}, {p(a)}, {{p(a)}, {}},
       p(a), false, false},
      {"propositional complement", {nr0, s0}, {r0, s0}, {{}, {s0}}, r0, false, true},
      {"complement of an equality, one order", {eq(false, x, y), p(x)}, {eq(true, a, b), p(a)},
       {{}, {p(a)}}, eq(true, a, b), false, true},
      {"complement of an equality, other order", {eq(false, x, y), p(x)}, {eq(true, a, b), p(b)},
       {{}, {p(b)}}, eq(true, a, b), false, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(findMatch(k.bases, k.instance, k.alternatives, k.resolved, k.multiset), k.expected)
        << k.name;
  }
}

TEST_F(ClauseMatcherTest, ResolvedLiteralWithMultisetIsRejected) {
  Literal* pa = lit(true, "p", {app("a")});
  Literal* npx = lit(false, "p", {var(0)});
  try {
    // The single base literal would match through the complement, so only the forbidden
    // combination of arguments can stop this call.
    findMatch({npx}, {pa}, {{}}, pa, true);
    FAIL() << "no exception";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ(e.message(),
              "Clause matching cannot combine a resolved literal with the multiset restriction.");
  }
}

// Pigeons p(x0) ... p(x{n}) into holes p(c1) ... p(c{n}) with the multiset
// restriction: no answer, found only after trying every injective partial
// assignment (more than 100,000 steps for 8 holes).
bool pigeonholes(unsigned holes, unsigned pigeons) {
  // Every pigeon gets all holes as alternatives, and multiset lets no two share one, so the answer
  // is true exactly when there are no more pigeons than holes. For 8 holes the partial assignments
  // number 8 + 56 + 336 + 1680 + 6720 + 20160 + 40320 + 40320 = 109600.
  Literals instance;
  for (unsigned h = 0; h < holes; h++) {
    instance.push_back(lit(true, "p", {app("c" + std::to_string(h))}));
  }
  Literals bases;
  for (unsigned i = 0; i < pigeons; i++) {
    bases.push_back(lit(true, "p", {var(i)}));
  }
  return findMatch(bases, instance, std::vector<Literals>(pigeons, instance), nullptr, true);
}

TEST_F(ClauseMatcherTest, LongSearchPollsTheTimeLimit) {
  // The option and clock changes below are global, so they are made in a child process where other
  // tests cannot feel them. Its exit code tells which step failed, and 0 means that all passed.
  TestSupport::ChildProcess child([] {
    // Run before the limit is set: the long search has to finish with the right answer, as does
    // one that just fits.
    if (pigeonholes(8, 9) || !pigeonholes(8, 8)) {
      return 10;
    }
    Lib::globalContext.options->setByLongName("time_limit", "1");  // 10 deciseconds
    // Puts the clock far beyond the limit at once, so that the test need not wait for real time to
    // pass.
    Lib::MilliClock::ticks = Lib::MilliClock::ticks + 1000000;
    // A short search never reaches the first check.
    if (!pigeonholes(3, 3)) {
      return 11;
    }
    try {
      // The answer is dropped, since this call is expected to end by the exception; returning
      // normally leads to code 14.
      pigeonholes(8, 9);
    } catch (const Lib::TimeLimitExceededException& e) {
      if (e.message() != "The time limit exceeded") {
        return 12;
      }
      // The next call starts afresh.
      Lib::globalContext.options->setByLongName("time_limit", "0");
      // An interrupted search must leave nothing behind that spoils a later one: 5 pigeons in 4
      // holes still fail and 4 still fit.
      return !pigeonholes(4, 5) && pigeonholes(4, 4) ? 0 : 13;
    }
    return 14;
  });
  TestSupport::ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
}

// ------------------------------------------------------ differential test

// Small random clauses over the predicates dp/1, dq/2, dr/0 and equality,
// the functions df/2, dg/1 and the constants da and db.
class RandomClauses : public ClauseMatchingTestSupport::Xorshift32 {
public:
  explicit RandomClauses(uint32_t seed) : Xorshift32(seed) {}

  // Depth bounds the nesting. At 0 only the first three cases can be drawn, so depth - 1 never
  // wraps around. A variable then comes up half the time: one third from case 0 and half of
  // another third from case 2.
  TermList term(unsigned depth, unsigned variables) {
    unsigned pick = below(depth == 0 ? 3 : 5);
    switch (pick) {
    case 0:
      return var(below(variables));
    case 1:
      return app("da");
    case 2:
      return below(2) ? app("db") : var(below(variables));
    case 3:
      return app("dg", {term(depth - 1, variables)});
    default:
      return app("df", {term(depth - 1, variables), term(depth - 1, variables)});
    }
  }

  Literal* literal(unsigned variables) {
    bool positive = below(2);
    switch (below(4)) {
    case 0:
      return lit(positive, "dp", {term(2, variables)});
    case 1:
      return lit(positive, "dq", {term(1, variables), term(2, variables)});
    case 2:
      return below(3) ? lit(positive, "dr") : lit(positive, "dp", {term(1, variables)});
    default: {
      // The sides are drawn in separate statements because the order in which function arguments
      // are evaluated is not fixed, and a seed should give the same literal everywhere.
      TermList left = term(1, variables);
      TermList right = term(2, variables);
      return Literal::createEquality(positive, left, right);
    }
    }
  }

  // An instance of l: each of its variables replaced by a small term over
  // the instance's own variables.
  Literal* instanceOf(Literal* l) {
    // All base variables are bound, whether l uses them or not. Each call draws new bindings, so
    // instances of two base literals may disagree on a variable they share; that is where many of
    // the negative answers can come from.
    MapSubstitution s;
    for (unsigned v = 0; v < BASE_VARIABLES; v++) {
      s.bindings[static_cast<int>(v)] = term(1, INSTANCE_VARIABLES);
    }
    return l->apply(s);
  }

  // Base and instance number their variables from 0 alike, but only the base's may be bound by a
  // match; the instance's stand for themselves.
  static constexpr unsigned BASE_VARIABLES = 3;
  static constexpr unsigned INSTANCE_VARIABLES = 5;
};

// Tallies how often a match existed, to show that a run saw both answers.
struct DifferentialCounts {
  unsigned calls = 0;
  unsigned found = 0;
};

// One random pair: the base literals, an instance holding instances of
// some of them among random literals, and, when `resolving`, a resolved
// literal of the instance, often the complement of an instance of a base
// literal. viaIterator asks hasMatchViaIterator instead of findMatch,
// with every instance literal as an alternative of every base literal.
void differentialCase(RandomClauses& random, bool multiset, bool resolving, bool viaIterator,
                      DifferentialCounts& counts) {
  Literals bases;
  unsigned baseCount = 1 + random.below(4);
  for (unsigned i = 0; i < baseCount; i++) {
    bases.push_back(random.literal(RandomClauses::BASE_VARIABLES));
  }
  Literals instance;
  for (Literal* b : bases) {
    // Three in four base literals get an instance. One left out can match only by luck or by
    // sharing.
    if (random.below(4) != 0) {
      instance.push_back(random.instanceOf(b));
    }
  }
  unsigned extra = random.below(3);
  for (unsigned i = 0; i < extra; i++) {
    instance.push_back(random.literal(RandomClauses::INSTANCE_VARIABLES));
  }
  // One time in five a literal is repeated, because under multiset a literal standing twice still
  // counts once. The emptiness test keeps the index draw from a range of zero.
  if (random.below(5) == 0 && !instance.empty()) {
    instance.push_back(instance[random.below(static_cast<unsigned>(instance.size()))]);
  }
  Literal* resolved = nullptr;
  if (resolving) {
    Literal* b = bases[random.below(baseCount)];
    // Two times in three the complement of an instance of a base literal, so that a base literal
    // can often use it; otherwise an arbitrary literal that may fit nothing.
    resolved = random.below(3) ? Literal::complementary(random.instanceOf(b))
                               : random.literal(RandomClauses::INSTANCE_VARIABLES);
    // The resolved literal has to stand in the instance itself, like the others, before the
    // shuffle.
    instance.push_back(resolved);
  }
  if (instance.empty()) {
    instance.push_back(random.literal(RandomClauses::INSTANCE_VARIABLES));
  }
  // Without this the instances would stand in the order of their base literals, and a search that
  // depended on that order would go unnoticed.
  random.shuffle(instance);

  // Alternatives by position: matching literals, and every equality of
  // the same header as a mere candidate.
  std::vector<Literals> alternatives;
  for (Literal* b : bases) {
    Literals alts;
    for (Literal* m : instance) {
      // The iterator form gets every instance literal and must reject the unfit ones itself. For
      // findMatch, literals other than equalities are listed only if they match, while equalities
      // need just the same header, as their two orders are left to the matcher.
      if (viaIterator ||
          (m->header() == b->header() && (m->isEquality() || ClauseMatchingTestSupport::matches(b, m)))) {
        alts.push_back(m);
      }
    }
    alternatives.push_back(alts);
  }

  // The reference tries every assignment of base literals to instance
  // literals (and to the resolved literal's complement), each in every
  // argument order.
  bool expected = ClauseMatchingTestSupport::subsumes(bases, instance, multiset, resolved);

  // Kept for comparison, as findMatch works on the caller's own array and has to hand it back in
  // the same order.
  Literals basesCopy = bases;
  ScopedClause c(instance);
  ScopedClause base(bases);
  AlternativeLists lists(alternatives);
  // The list pointers before the call; the matcher may not reorder or replace them either.
  std::vector<LiteralList*> listsBefore = lists.lists();
  bool actual = viaIterator ? ClauseMatcher::hasMatchViaIterator(base.get(), lists.data())
                            : ClauseMatcher::findMatch(bases.data(), baseCount, c.get(), lists.data(), resolved,
                                                       multiset);
  EXPECT_EQ(actual, expected) << "bases " << ClauseMatchingTestSupport::listed(bases) << "instance "
                              << c.get()->literalsToString()
                              << (resolved ? " resolved " + resolved->toString() : std::string())
                              << (multiset ? " multiset" : "");
  EXPECT_EQ(bases, basesCopy) << "base array changed";
  EXPECT_EQ(lists.lists(), listsBefore) << "alternative array changed";
  counts.calls++;
  // The answer adds 1 for a match and 0 otherwise.
  counts.found += actual;
}

// The iterator form: an empty base matches; alternatives that are no
// instances, or have another header, are passed over; one substitution must
// serve every literal; a literal may be shared.
TEST_F(ClauseMatcherTest, IteratorFormChecksItsAlternatives) {
  TermList x = var(0), y = var(1);
  TermList a = app("a"), b = app("b");
  auto p = [](TermList s, TermList t) { return lit(true, "p2", {s, t}); };
  auto eq = [](TermList s, TermList t) { return Literal::createEquality(true, s, t); };
  // No instance clause is passed in this form; the alternatives alone say what may be matched. For
  // p2(x, y), p2(y, x), the first candidate p2(a, b) binds x = a and y = b, so the second literal
  // needs p2(b, a), and another p2(a, b) fails. The crosswise case f(x) = b against b = f(a) fits
  // only with the sides exchanged.
  struct Case {
    const char* name;
    Literals bases;
    std::vector<Literals> alternatives;
    bool expected;
  } cases[] = {
      {"empty base", {}, {}, true},
      {"not an instance", {p(x, x)}, {{p(a, b)}}, false},
      {"another polarity", {p(x, y)}, {{Literal::complementary(p(a, b))}}, false},
      {"one instance among others", {p(x, x)}, {{p(a, b), p(b, b)}}, true},
      {"bindings disagree", {p(x, y), p(y, x)}, {{p(a, b)}, {p(a, b)}}, false},
      {"bindings agree", {p(x, y), p(y, x)}, {{p(a, b)}, {p(b, a)}}, true},
      {"shared instance literal", {p(x, y), p(x, x)}, {{p(a, a)}, {p(a, a)}}, true},
      {"equality crosswise", {eq(app("f", {x}), b)}, {{eq(b, app("f", {a}))}}, true},
      {"no alternatives", {p(x, y), p(y, y)}, {{p(a, b)}, {}}, false},
  };
  for (const Case& k : cases) {
    ScopedClause base(k.bases);
    AlternativeLists lists(k.alternatives);
    EXPECT_EQ(k.expected, ClauseMatcher::hasMatchViaIterator(base.get(), lists.data())) << k.name;
  }
}

TEST_F(ClauseMatcherTest, AgreesWithBruteForce) {
  struct Mode {
    const char* name;
    bool multiset;
    bool resolving;
    bool viaIterator;
  };
  // Multiset and resolving are never both set, since findMatch throws on that combination.
  const Mode modes[] = {{"plain", false, false, false},
                        {"multiset", true, false, false},
                        {"resolved", false, true, false},
                        {"iterator form", false, false, true}};
  for (const Mode& mode : modes) {
    // The same seed starts each mode, so a failure can be repeated without running the modes
    // before it.
    RandomClauses random(20240601u);
    DifferentialCounts counts;
    for (unsigned i = 0; i < 400; i++) {
      differentialCase(random, mode.multiset, mode.resolving, mode.viaIterator, counts);
    }
    // Both answers must be common enough for the comparison to mean much.
    EXPECT_GT(counts.found, counts.calls / 5) << mode.name;
    // With 400 calls per mode, the matches must number more than 80 and fewer than 320.
    EXPECT_LT(counts.found, counts.calls * 4 / 5) << mode.name;
  }
}

} // namespace
