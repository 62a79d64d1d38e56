/*
 * Checks arithmetic simplification of clauses both against exact expected results and against
 * brute-force evaluation over small integers. The ClauseSimplifier tests fill an index with unit
 * facts by hand, while the engine tests attach the whole engine to an algorithm double and feed
 * facts through its simplification container. What the engine decides arrives in a
 * PerformerDouble, whose premises and replacement then go to disagreement, which searches for an
 * assignment where the outcome and the original clause differ. Symbols must be in the signature
 * before the global ordering is created, and that ordering must exist before a simplifier is
 * built.
 */
#include "Inferences/InterpretedSimplifier.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Indexing/ArithmeticIndex.hpp"
#include "Indexing/ContainerDouble.hpp"
#include "Inferences/ForwardSimplificationPerformer.hpp"
#include "Inferences/InferenceTestSupport.hpp"
#include "Kernel/Algebra/ArithmeticTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Ordering.hpp"
#include "Saturation/AlgorithmDouble.hpp"
#include "Saturation/SaturationAlgorithm.hpp"

using namespace ArithmeticTestSupport;
using Indexing::ArithmeticIndex;
using Inferences::InterpretedSimplifier;
using InferenceTestSupport::clause;
using InferenceTestSupport::counted;
using Kernel::Clause;

namespace {

// Numerals are cached process-wide, so these tests use the global
// signature: constants c, d, e stand for unknown integers.
TermList c() { return TermTestSupport::app("c"); }
TermList d() { return TermTestSupport::app("d"); }
TermList e() { return TermTestSupport::app("e"); }
TermList x() { return var(0); }
TermList y() { return var(1); }
TermList z() { return var(2); }

// Records what an engine hands over; refuses the premises it is told to.
class PerformerDouble : public Inferences::ForwardSimplificationPerformer {
public:
  // Drains the iterator into used, which is cleared first so that it describes the latest call
  // alone, while performed keeps counting across calls.
  void perform(Kernel::ClauseIterator premises, Clause* replacement) override {
    performed++;
    used.clear();
    while (premises.hasNext()) {
      used.push_back(premises.next());
    }
    result = replacement;
    kept = false;
  }
  bool willPerform(Clause* premise) override { return refused.count(premise) == 0; }
  bool clauseKept() override { return kept; }

  unsigned performed = 0;
  std::vector<Clause*> used;
  // Null both before a call and after a deletion, so a test has to look at performed to tell the
  // two apart.
  Clause* result = nullptr;
  bool kept = true;
  std::set<Clause*> refused;
};

// The outcomes of a clause in an integer reading: false, true, no value
// (an unassigned symbol), or a value that needs an unknown quotient not
// chosen yet (named in `missing`).
constexpr int UNDEFINED = -1;
// Both codes are negative, which lets callers test for a missing truth value with a single
// comparison against 0.
constexpr int UNCHOSEN = -2;

// Looks at the literals in order without stopping at a true one, so a later literal without a
// value still makes the whole clause UNDEFINED or UNCHOSEN. An empty clause gives 0. On UNCHOSEN,
// missing names the quotient that has to be picked before trying again.
int truth(const std::vector<Literal*>& literals, const IntegerReading& reading, UnknownKey& missing) {
  bool any = false;
  for (Literal* l : literals) {
    bool value;
    IntegerOutcome outcome = integerLiteral(l, reading, value, missing);
    if (outcome != IntegerOutcome::VALUE) {
      return outcome == IntegerOutcome::UNCHOSEN ? UNCHOSEN : UNDEFINED;
    }
    any = any || value;
  }
  return any ? 1 : 0;
}

std::set<unsigned> variablesOf(const std::vector<Literal*>& literals) {
  std::set<unsigned> result;
  for (Literal* l : literals) {
    // The literal is wrapped as a term so that one iterator covers the variables of all its
    // arguments.
    Lib::VirtualIterator<TermList> it = Term::variableIterator(TermList(l));
    while (it.hasNext()) {
      result.insert(it.next().var());
    }
  }
  return result;
}

// Every assignment of the names to -4 .. 4, as an environment.
void forEachEnvironment(const std::vector<unsigned>& constants, const std::vector<unsigned>& variables,
                        const std::function<void(const Environment&)>& body) {
  // The values work like the digits of a counter, constants first and variables after them, giving
  // 9^n environments for n names. With no names at all the body still runs once, with an empty
  // environment.
  size_t n = constants.size() + variables.size();
  std::vector<int> values(n, -4);
  for (;;) {
    Environment env;
    for (size_t i = 0; i < constants.size(); i++) {
      env.constants[constants[i]] = values[i];
    }
    for (size_t i = 0; i < variables.size(); i++) {
      env.variables[variables[i]] = values[constants.size() + i];
    }
    body(env);
    size_t k = 0;
    // Carry step: digits that have reached 4 go back to -4 and the next one is raised. When the
    // carry runs past the last digit, every combination has been visited.
    while (k < n && values[k] == 4) {
      values[k++] = -4;
    }
    if (k == n) {
      return;
    }
    values[k]++;
  }
}

void constantsIn(TermList t, std::set<unsigned>& out) {
  if (!t.isTerm()) {
    return;
  }
  Term* s = t.term();
  // Numerals have a fixed value of their own and must not be enumerated, so only constants without
  // an interpretation are collected.
  if (s->arity() == 0 && !th().isInterpretedConstant(s)) {
    out.insert(s->functor());
  }
  for (unsigned i = 0; i < s->arity(); i++) {
    constantsIn(*s->nthArgument(i), out);
  }
}

// The truth of the clause for every value in -30 .. 30 of the variables
// `extra` (1 when it holds for all, 0 when not, else the first UNDEFINED or
// UNCHOSEN met).
int universally(const std::vector<Literal*>& clause, const std::vector<unsigned>& extra, IntegerReading reading,
                UnknownKey& missing, size_t from = 0) {
  // With every extra variable fixed, the clause is evaluated as it stands. The reading is passed
  // by value, so the values set on the way down never reach the caller.
  if (from == extra.size()) {
    return truth(clause, reading, missing);
  }
  // The range is wider than that of the shared names because the one falsifying value may lie
  // outside -4 .. 4. With c = 4, X0 != 2 * c fails only at X0 = 8, and a narrower loop would call
  // it true for all X0.
  for (int v = -30; v <= 30; v++) {
    reading.names.variables[extra[from]] = v;
    int t = universally(clause, extra, reading, missing, from + 1);
    if (t != 1) {
      return t;
    }
  }
  return 1;
}

// Whether the original clause, under the facts, allows the outcome: a
// deletion needs the original true wherever the facts hold; a replacement
// must agree with the original at every assignment of its variables
// (-4 .. 4) where the facts hold, the original's other variables taken
// universally over the wider -30 .. 30. Terms are integers: an inexact
// $div (or a division by 0) is an unknown integer, and every choice in
// -3 .. 3 of the unknowns that the clauses meet is tried, up to 400
// readings for each assignment (all choices of three unknowns; the bound
// keeps a clause full of inexact quotients from running for long). Returns a description
// of the first disagreement, or "".
std::string disagreement(const std::vector<Literal*>& facts, const std::vector<Literal*>& original, bool deleted,
                         const std::vector<Literal*>& replacement) {
  // Constants are gathered from the facts, the original and the replacement together, since one
  // left without a value would make an evaluation UNDEFINED and the comparison empty.
  std::set<unsigned> named;
  for (const std::vector<Literal*>* group : {&facts, &original, &replacement}) {
    for (Literal* l : *group) {
      for (unsigned i = 0; i < l->arity(); i++) {
        constantsIn(*l->nthArgument(i), named);
      }
    }
  }
  std::vector<unsigned> constants(named.begin(), named.end());
  std::set<unsigned> originalVars = variablesOf(original);
  // A deletion has no replacement whose variables could be compared, so all variables of the
  // original count as shared and are enumerated with the constants.
  std::set<unsigned> keptVars = deleted ? originalVars : variablesOf(replacement);
  std::vector<unsigned> shared;
  std::vector<unsigned> extra;
  for (unsigned v : originalVars) {
    (keptVars.count(v) ? shared : extra).push_back(v);
  }
  // A variable found only in the replacement has no counterpart in the original, so it is reported
  // at once, before any evaluation.
  for (unsigned v : keptVars) {
    if (!originalVars.count(v)) {
      return "a new variable appears";
    }
  }
  std::string found;
  IntegerReading reading;
  unsigned budget = 0;
  // Depth first over the unknowns, each chosen when an evaluation first
  // needs it.
  std::function<void()> search = [&]() {
    // Running out of budget ends the search quietly: the readings not visited are left unchecked
    // and do not count as a disagreement.
    if (budget == 0) {
      return;
    }
    budget--;
    UnknownKey missing;
    int holds = 1;
    // Facts are evaluated one by one as unit clauses, up to the first that is not true. holds then
    // keeps the reason: 0 for a false fact, or one of the negative codes.
    for (size_t i = 0; i < facts.size() && holds == 1; i++) {
      holds = truth({facts[i]}, reading, missing);
    }
    // The facts come first, so the original is not evaluated where one of them fails or has no
    // value yet.
    int before = holds == 1 ? universally(original, extra, reading, missing) : holds;
    // When before is already negative the replacement is not evaluated, which keeps missing naming
    // the quotient that blocked the facts or the original.
    int after = before < 0 ? before : (deleted ? 1 : truth(replacement, reading, missing));
    // A false fact puts no demand on the outcome, so this reading is dropped, whatever the two
    // clauses say.
    if (holds == 0) {
      return;
    }
    // Each value for the missing quotient starts a new search from the facts, since the same
    // quotient may occur in any of the groups. The loop ends early once a disagreement is found.
    if (before == UNCHOSEN || after == UNCHOSEN) {
      for (int v = -3; v <= 3 && found.empty(); v++) {
        reading.unknowns[missing] = v;
        search();
      }
      // The choice is withdrawn on the way back, so that a sibling branch with other values for
      // earlier quotients does not inherit it.
      reading.unknowns.erase(missing);
      return;
    }
    // A reading in which some symbol has no value proves nothing and is passed over. For a
    // deletion after is 1, so only an original that is false gets beyond this point.
    if (before < 0 || after < 0 || before == after) {
      return;
    }
    found = "original " + std::to_string(before) + ", result " + std::to_string(after) + " at";
    for (auto& k : reading.names.constants) {
      found += " " + Lib::globalContext.signature->functionName(k.first) + "=" + std::to_string(k.second);
    }
    for (auto& v : reading.names.variables) {
      found += " X" + std::to_string(v.first) + "=" + std::to_string(v.second);
    }
    // An unknown quotient is identified by its function symbol and the values of its two
    // arguments, so the same division keeps one value throughout a reading.
    for (auto& u : reading.unknowns) {
      found += " " + Lib::globalContext.signature->functionName(std::get<0>(u.first)) + "(" +
               std::to_string(std::get<1>(u.first)) + "," + std::to_string(std::get<2>(u.first)) +
               ")=" + std::to_string(u.second);
    }
  };
  // Once a disagreement has been found, the remaining environments are still visited but no longer
  // searched.
  forEachEnvironment(constants, shared, [&](const Environment& given) {
    if (found.empty()) {
      reading.names = given;
      reading.unknowns.clear();
      // Three nested unknowns with 7 values each take 1 + 7 + 49 + 343 = 400 calls of search,
      // counting the calls that only discover a missing quotient.
      budget = 400;
      search();
    }
  });
  return found;
}

std::string text(const std::vector<Literal*>& literals) { return InferenceTestSupport::text(literals); }

// What the engine handed over for the clause `literals` uses no refused
// premise, only unit premises, and agrees with the clause under them.
void expectAgreement(const PerformerDouble& performer, const std::vector<Literal*>& literals) {
  std::vector<Literal*> used;
  for (Clause* premise : performer.used) {
    EXPECT_EQ(0u, performer.refused.count(premise));
    // This has to be an assertion that returns, because the next line reads the literal at
    // position 0.
    ASSERT_EQ(1u, premise->length());
    used.push_back((*premise)[0]);
  }
  std::vector<Literal*> result;
  if (performer.result) {
    result = InferenceTestSupport::literalsOf(performer.result);
  }
  // A null replacement stands for a deletion, which the last check passes on as its deleted flag.
  SCOPED_TRACE(text(literals) + (performer.result ? "  becomes  " + text(result) : "  deleted"));
  EXPECT_EQ("", disagreement(used, literals, performer.result == nullptr, result));
}

// The constants and numeral 0 the tests use, then an ordering that knows
// them.
void declareSymbols() {
  // The returned terms are not needed here; the calls matter because they enter the symbols into
  // the signature before the ordering is made.
  c();
  d();
  e();
  th().zero();
  Kernel::Ordering::createGlobal(false);
}

// Gives each test a ClauseSimplifier over an index filled by hand, without a saturation algorithm.
// The simplifier is created in SetUp rather than as a plain member because it needs the global
// ordering, which declareSymbols creates. TearDown deletes it while the index it points to still
// exists.
class ClauseSimplifierTest : public ::testing::Test {
protected:
  void SetUp() override {
    declareSymbols();
    simplifier = new InterpretedSimplifier::ClauseSimplifier(&index, Kernel::Ordering::globalInstance());
  }
  void TearDown() override { delete simplifier; }

  // Puts each literal into the index as a unit clause of its own, which is the form in which the
  // simplifier finds known facts.
  std::vector<Clause*> addFacts(const std::vector<Literal*>& facts) {
    std::vector<Clause*> units;
    for (Literal* f : facts) {
      units.push_back(clause({f}, 0));
      index.handleClause(units.back(), true);
    }
    return units;
  }

  ArithmeticIndex index;
  PerformerDouble performer;
  InterpretedSimplifier::ClauseSimplifier* simplifier = nullptr;
};

// One instance per rewriting rule, with the facts the rule needs as unit
// clauses of the index: the outcome agrees with the original wherever the
// facts hold, and the rule fires exactly where expected.
TEST_F(ClauseSimplifierTest, EachRuleKeepsTheMeaning) {
  struct Row {
    const char* name;
    // Over the integers, not 3 > c reads as c >= 3, and -d > -1 as d <= 0. A fact must be strong
    // enough to decide the literal: c >= 3 leaves c > 3 open, since c = 3 makes it false and c = 4
    // true.
    std::vector<Literal*> facts;
    // In the elimination rows, c > x or x > d holds for all x exactly when c > d, as otherwise x =
    // c falsifies both. With x <= c or x >= d, a falsifying x needs c < x < d, so at c = 0, d = 1
    // there is none and at c = 0, d = 2 there is x = 1. Comparing c with d alone cannot express
    // that gap, hence no elimination.
    std::vector<Literal*> clause;
    // False in rows where a rewrite would change the integer meaning. With c = 1, d = 2 and e = 0,
    // the inexact c / d may be read as -1, so c / d > e is false while c > d * e is true. When the
    // dividend is a multiple of d, the quotient is exact and clearing the divisor is allowed.
    bool changes;
  };
  TermList zero = num(0);
  const Row rows[] = {
      // simplifyFunction
      {"-(-x)", {}, {gt(true, neg(neg(c())), d())}, true},
      {"-(a - b)", {}, {gt(true, neg(minus(c(), d())), e())}, true},
      {"0 + x", {}, {gt(true, plus(zero, c()), d())}, true},
      {"-y + y", {}, {eq(true, plus(neg(d()), d()), c())}, true},
      {"idiv shift, both non-negative", {gt(true, plus(c(), d()), num(-1)), gt(true, neg(d()), num(-1))},
       {eq(true, plus(idiv(plus(c(), d()), num(2)), neg(d())), e())}, true},
      {"idiv shift, negative divisor", {gt(true, plus(c(), d()), num(-1)), gt(true, num(1), d())},
       {eq(true, plus(d(), idiv(plus(c(), d()), num(-2))), e())}, true},
      {"idiv(x, 2) - x with only x >= 0", {gt(false, num(0), c())},
       {eq(true, plus(idiv(c(), num(2)), neg(c())), e())}, false},
      {"x - 0", {}, {gt(true, minus(c(), zero), d())}, true},
      {"1 * x", {}, {gt(true, mul(num(1), c()), d())}, true},
      // x / 4 is an unknown integer unless 4 divides x: 6 * (x / 4) and
      // 3 * (x / 2) differ at x = 1 when 1 / 4 is 0 and 1 / 2 is 1.
      {"6 * (x / 4)", {}, {eq(true, mul(num(6), dvd(c(), num(4))), d())}, false},
      {"x / -1", {}, {gt(true, dvd(c(), num(-1)), d())}, true},
      {"y / y with y != 0", {eq(false, d(), zero)}, {eq(true, dvd(d(), d()), c())}, true},
      {"6 / 4", {}, {eq(true, dvd(num(6), num(4)), c())}, false},
      {"(x * 6) / 4", {}, {eq(true, dvd(mul(c(), num(6)), num(4)), d())}, false},
      {"(x * 8) / 4", {}, {eq(true, dvd(mul(c(), num(8)), num(4)), d())}, true},
      // decidePredicate
      {"c = 5 with c != 5", {eq(false, c(), num(5))}, {eq(true, c(), num(5))}, true},
      {"5 != c with c != 5", {eq(false, c(), num(5))}, {eq(false, num(5), c())}, true},
      {"c > 3 with c > 5", {gt(true, c(), num(5))}, {gt(true, c(), num(3))}, true},
      {"c > 3 with c < 2", {gt(true, num(2), c())}, {gt(true, c(), num(3))}, true},
      {"3 > c with c < 2", {gt(true, num(2), c())}, {gt(true, num(3), c())}, true},
      {"3 > c with c > 5", {gt(true, c(), num(5))}, {gt(false, num(3), c())}, true},
      {"c > 3 with c >= 3", {gt(false, num(3), c())}, {gt(true, c(), num(3))}, false},
      // clearFactor
      {"x / y = z with y != 0", {eq(false, d(), zero)}, {eq(true, dvd(c(), d()), e())}, false},
      {"x / y > z with y > 0", {gt(true, d(), zero)}, {gt(true, dvd(c(), d()), e())}, false},
      {"x / y > z with y < 0", {gt(true, zero, d())}, {gt(true, dvd(c(), d()), e())}, false},
      {"yx / y = z with y != 0", {eq(false, d(), zero)}, {eq(true, dvd(mul(d(), c()), d()), e())}, true},
      {"yx / y > z with y > 0", {gt(true, d(), zero)}, {gt(true, dvd(mul(d(), c()), d()), e())}, true},
      {"yx / y > z with y < 0", {gt(true, zero, d())}, {gt(true, dvd(mul(d(), c()), d()), e())}, true},
      {"0 = a * b with a != 0", {eq(false, c(), zero)}, {eq(true, zero, mul(c(), d()))}, true},
      {"0 > a * b with a < 0", {gt(true, zero, c())}, {gt(true, zero, mul(c(), d()))}, true},
      {"a * b > 0 with b > 0", {gt(true, d(), zero)}, {gt(false, mul(c(), d()), zero)}, true},
      {"0 > a / b with a > 0, b != 0", {gt(true, c(), zero), eq(false, d(), zero)}, {gt(true, zero, dvd(c(), d()))},
       false},
      {"0 > a / b with b > 0", {gt(true, d(), zero)}, {gt(true, zero, dvd(c(), d()))}, false},
      {"0 > ba / b with b > 0", {gt(true, d(), zero)}, {gt(true, zero, dvd(mul(c(), d()), d()))}, true},
      // normalizeComparison
      {"x + 2 > x + 1", {}, {gt(true, plus(c(), num(2)), plus(c(), num(1)))}, true},
      {"2x = 4y is no smaller", {}, {eq(true, mul(num(2), c()), mul(num(4), d()))}, false},
      {"3c + 3 = 0", {}, {eq(true, plus(mul(num(3), c()), num(3)), num(0))}, true},
      {"x = y stays", {}, {eq(true, c(), d())}, false},
      // clause steps
      {"lone variable", {}, {eq(true, x(), plus(c(), num(1))), gt(true, d(), zero)}, true},
      {"lone variable in >", {}, {gt(false, c(), y()), gt(true, d(), zero)}, true},
      {"eliminate between two bounds", {}, {gt(true, c(), x()), gt(true, x(), d()), gt(true, e(), c())}, true},
      {"eliminate, one non-strict", {}, {gt(false, x(), c()), gt(true, x(), d()), gt(true, e(), c())}, true},
      {"no elimination of two non-strict bounds", {}, {gt(false, x(), c()), gt(false, d(), x()), gt(true, e(), c())},
       false},
      {"x on both sides", {}, {gt(true, x(), x()), gt(true, e(), x())}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + ": " + text(row.clause));
    // Every row gets its own index and simplifier, so that a fact from one row cannot make a rule
    // fire in another.
    ArithmeticIndex fresh;
    InterpretedSimplifier::ClauseSimplifier local(&fresh, Kernel::Ordering::globalInstance());
    for (Literal* f : row.facts) {
      fresh.handleClause(clause({f}, 0), true);
    }
    Clause* premise = clause(row.clause, 0);
    bool changed = local.simplify(premise, &performer);
    EXPECT_EQ(row.changes, changed);
    std::vector<Literal*> result(local.literals().begin(), local.literals().end());
    SCOPED_TRACE(local.redundant() ? "deleted" : "result " + text(result));
    if (!changed) {
      continue;
    }
    // The comparison assumes all facts of the row, not just those the simplifier reports as
    // premises.
    EXPECT_EQ("", disagreement(row.facts, row.clause, local.redundant(), result));
    // A rule that depends on a fact must report a premise, and a rewrite that holds by itself must
    // report none.
    EXPECT_EQ(row.facts.size() > 0, local.premises().size() > 0);
  }
}

TEST_F(ClauseSimplifierTest, RewritesTheRulesAskFor) {
  // The expected terms are those of a single step, with nothing simplified afterwards. 6 / -3
  // loses the common factor 3 and stops at 2 / -1, and (x * 8) / 4 stops at (2 * x) / 1. In 6 *
  // (8x / 4) the factor 2 can be cancelled because 4 and 2 both divide 8x, giving 3 * (8x / 2);
  // the plain x / 4 offers no such guarantee.
  struct Row {
    const char* name;
    TermList term;
    TermList expected;  // the term itself when no rule applies
  } rows[] = {
      {"-(-x)", neg(neg(x())), x()},
      {"-(a - b)", neg(minus(c(), d())), minus(d(), c())},
      {"0 + x", plus(num(0), x()), x()},
      {"x + 0", plus(x(), num(0)), x()},
      {"-y + y", plus(neg(y()), y()), num(0)},
      {"y + -y", plus(y(), neg(y())), num(0)},
      {"1 * x", mul(num(1), x()), x()},
      {"6 * (x / 4)", mul(num(6), dvd(x(), num(4))), mul(num(6), dvd(x(), num(4)))},
      {"6 * (8x / 4)", mul(num(6), dvd(mul(num(8), x()), num(4))), mul(num(3), dvd(mul(num(8), x()), num(2)))},
      {"5 * (x / 3)", mul(num(5), dvd(x(), num(3))), mul(num(5), dvd(x(), num(3)))},
      {"x / 1", dvd(x(), num(1)), x()},
      {"x / -1", dvd(x(), num(-1)), neg(x())},
      {"6 / 4", dvd(num(6), num(4)), dvd(num(6), num(4))},
      {"6 / -3", dvd(num(6), num(-3)), dvd(num(2), num(-1))},
      {"6 / 3", dvd(num(6), num(3)), num(2)},
      {"y / y unknown", dvd(y(), y()), dvd(y(), y())},
      {"(x * 6) / 4", dvd(mul(x(), num(6)), num(4)), dvd(mul(x(), num(6)), num(4))},
      {"(x * 8) / 4", dvd(mul(x(), num(8)), num(4)), dvd(mul(num(2), x()), num(1))},
      {"s(x)", succ(x()), succ(x())},
      {"idiv(x, 2) + -x unknown signs", plus(idiv(x(), num(2)), neg(x())), plus(idiv(x(), num(2)), neg(x()))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Guards the interpretFunction call below, which is made for terms headed by an interpreted
    // function.
    ASSERT_TRUE(th().isInterpretedFunction(row.term));
    Term* t = row.term.term();
    // The arguments are passed apart from the term, always as two slots; the second holds the
    // empty term for unary functions such as neg and succ.
    TermList args[2] = {*t->nthArgument(0), t->arity() > 1 ? *t->nthArgument(1) : TermList::empty()};
    TermList result;
    simplifier->simplify(clause({}, 0), &performer);  // resets the premises
    bool changed = simplifier->simplifyFunction(th().interpretFunction(t), args, result);
    EXPECT_EQ(row.term != row.expected, changed);
    if (changed) {
      EXPECT_EQ(row.expected, result) << result.toString();
    }
  }
}

TEST_F(ClauseSimplifierTest, LiteralsFromFactsAndOrder) {
  // The first fact gives c >= 6 over the integers, so s(s(c)) is at least 8 and the row comparing
  // it with 6 is decided. The second lets 0 = d * e lose its factor d.
  std::vector<Clause*> units = addFacts({gt(true, c(), num(5)), eq(false, d(), num(0))});
  struct Row {
    const char* name;
    Literal* literal;
    int decided;  // -1 not decided, else the value
    // Null in an undecided row means that the literal must come back unchanged. x + 2 > x + 1 is
    // expected as 0 + 1 > 0, neither added up nor decided, because this call does not evaluate
    // what its own rewrite produces.
    Literal* result;
  } rows[] = {
      {"c > 3 known", gt(true, c(), num(3)), 1, nullptr},
      {"3 > c known false", gt(true, num(3), c()), 0, nullptr},
      {"numbers alone", eq(true, num(3), num(4)), 0, nullptr},
      {"numbers alone, greater", gt(true, num(4), num(3)), 1, nullptr},
      {"s(s(c)) > 6", gt(true, succ(succ(c())), num(6)), 1, nullptr},
      {"0 = d * e", eq(true, num(0), mul(d(), e())), -1, eq(true, num(0), e())},
      {"x/y > z with y > 0", gt(true, dvd(x(), c()), z()), -1, nullptr},
      {"yx/y > z with y > 0", gt(true, dvd(mul(c(), x()), c()), z()), -1, gt(true, mul(c(), x()), mul(c(), z()))},
      {"x + 2 > x + 1", gt(true, plus(x(), num(2)), plus(x(), num(1))), -1, gt(true, plus(num(0), num(1)), num(0))},
      {"$less is not decided here", pred(Interpretation::LESS, true, c(), num(3)), -1, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    simplifier->simplify(clause({}, 0), &performer);
    bool decided;
    bool value = false;
    Literal* result;
    bool changed = simplifier->simplifyLiteral(row.literal, decided, result, value);
    EXPECT_EQ(row.decided >= 0, decided);
    if (row.decided >= 0) {
      EXPECT_TRUE(changed);
      EXPECT_EQ(row.decided == 1, value);
    } else if (row.result) {
      EXPECT_TRUE(changed);
      EXPECT_EQ(row.result, result) << result->toString();
    } else {
      EXPECT_FALSE(changed);
      // The result is set even when nothing changes, and is then the very literal passed in.
      EXPECT_EQ(row.literal, result);
    }
  }
  (void)units;
}

// x = f(y) | p(y) loses its first literal only where the domain is known to
// have a second element for x to take: the symbols of integer arithmetic,
// or two distinct numerals. Without them a one-element model may make
// x = f(y) true and p(y) false. x != f(y) goes whatever the domain (x :=
// f(y)).
struct LoneEqualityRow {
  const char* name;
  // Symbols entered into the signature before the run. They appear in no literal of the clause:
  // their presence alone tells the simplifier what the domain is like.
  std::vector<Interpretation> interpreted;
  // Numerals entered in the same way. A single one does not show that the domain has a second
  // element, while 7 and 8 together do.
  std::vector<int> numerals;
  bool positive;
  bool removed;
};

// GoogleTest finds this through the argument's type when it prints a parameter, so it has to stay
// in the namespace of LoneEqualityRow.
void PrintTo(const LoneEqualityRow& row, std::ostream* out) { *out << row.name; }

// Needs a fresh signature, unlike the other tests here: the outcome depends on which symbols and
// numerals exist, and those left in the global signature would make every row look like integer
// arithmetic.
class LoneEqualityTest : public OrderingTestSupport::FreshSignatureTest,
                         public ::testing::WithParamInterface<LoneEqualityRow> {};

TEST_P(LoneEqualityTest, EqualityOverALoneVariable) {
  const LoneEqualityRow& row = GetParam();
  for (Interpretation itp : row.interpreted) {
    sig().symbolForInterpretation(itp);
  }
  for (int v : row.numerals) {
    sig().addNumeralConstant(v);
  }
  TermList y = var(1);
  Literal* equality = Literal::createEquality(row.positive, var(0), TermTestSupport::app("f", {y}));
  Literal* rest = TermTestSupport::lit(true, "p", {y});
  // Comes after all symbols, including f and p, have been entered, so that the ordering covers
  // them.
  Kernel::Ordering::createGlobal(false);
  ArithmeticIndex index;
  InterpretedSimplifier::ClauseSimplifier simplifier(&index, Kernel::Ordering::globalInstance());
  PerformerDouble performer;
  bool changed = simplifier.simplify(clause({equality, rest}, 0), &performer);
  EXPECT_EQ(row.removed, changed);
  std::vector<Literal*> expected = {rest};
  // When the equality must stay, it is expected in its original place before p, as the comparison
  // is sensitive to order.
  if (!row.removed) {
    expected.insert(expected.begin(), equality);
  }
  std::vector<Literal*> result(simplifier.literals().begin(), simplifier.literals().end());
  EXPECT_EQ(text(expected), text(result));
}

INSTANTIATE_TEST_SUITE_P(
    Domains, LoneEqualityTest,
    ::testing::Values(LoneEqualityRow{"uninterpreted", {}, {}, true, false},
                      LoneEqualityRow{"uninterpreted, disequality", {}, {}, false, true},
                      LoneEqualityRow{"one numeral", {}, {7}, true, false},
                      LoneEqualityRow{"two numerals", {}, {7, 8}, true, true},
                      LoneEqualityRow{"integer addition", {Interpretation::INT_PLUS}, {}, true, true},
                      LoneEqualityRow{"greater", {Interpretation::GREATER}, {}, true, true}),
    [](const ::testing::TestParamInfo<LoneEqualityRow>& info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores in a test name, so "two numerals"
      // becomes two_numerals. The cast is needed because isalnum is undefined for negative char
      // values. Row names must remain distinct after the replacement.
      for (const char* c = info.param.name; *c; c++) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

// Runs the complete engine as a saturation algorithm would, attached to an algorithm double. The
// engine learns facts from the simplification container, so a unit has to be added after attach to
// be noticed.
class InterpretedSimplifierTest : public ::testing::Test {
protected:
  void SetUp() override {
    declareSymbols();
    algorithm = new SaturationTestSupport::AlgorithmDouble(nullptr, nullptr, &generation, &simplification);
    engine.attach(algorithm);
  }
  void TearDown() override {
    // The engine lets go of the algorithm before the algorithm is deleted; the containers are
    // members and outlive both steps.
    engine.detach();
    delete algorithm;
  }

  // The clause is returned because a test needs the pointer later, to refuse the fact as a
  // premise, to find it among the reported ones or to remove it.
  Clause* fact(Literal* l) {
    Clause* unit = clause({l}, 0);
    simplification.add(unit);
    return unit;
  }

  IndexTestSupport::ContainerDouble generation;
  IndexTestSupport::ContainerDouble simplification;
  Saturation::SaturationAlgorithm* algorithm = nullptr;
  InterpretedSimplifier engine;
  PerformerDouble performer;
};

TEST_F(InterpretedSimplifierTest, ReplacementsAndDeletionsWithTheirPremises) {
  Clause* unit = fact(gt(true, c(), num(5)));
  Literal* p = TermTestSupport::lit(true, "p", {x()});
  uint32_t before = counted(&Shell::Statistics::interpretedSimplifications);

  // Under c > 5 the literal not c > 3 is false, so it is dropped and p alone remains. The unit
  // that justified this must be handed over as a premise and also recorded in the inference of the
  // new clause.
  Clause* weaker = clause({gt(false, c(), num(3)), p}, 0, 7);
  engine.perform(weaker, &performer);
  ASSERT_EQ(1u, performer.performed);
  EXPECT_EQ(std::vector<Clause*>{unit}, performer.used);
  ASSERT_NE(nullptr, performer.result);
  EXPECT_EQ(1u, performer.result->length());
  EXPECT_EQ(p, (*performer.result)[0]);
  EXPECT_EQ(0, performer.result->age());
  EXPECT_EQ((std::vector<Clause*>{unit, weaker}), InferenceTestSupport::premisesOf(performer.result));
  EXPECT_EQ(Kernel::Inference::INTERPRETED_SIMPLIFICATION, performer.result->inference()->rule());
  EXPECT_EQ(before + 1, counted(&Shell::Statistics::interpretedSimplifications));

  PerformerDouble deleting;
  // Here c > 3 follows from c > 5, so the clause is true and is deleted. The unit is still
  // reported, because the deletion depends on it.
  engine.perform(clause({gt(true, c(), num(3)), p}, 0), &deleting);
  ASSERT_EQ(1u, deleting.performed);
  EXPECT_EQ(nullptr, deleting.result);
  EXPECT_EQ(std::vector<Clause*>{unit}, deleting.used);

  // A refused premise stops the whole step.
  PerformerDouble refusing;
  refusing.refused.insert(unit);
  engine.perform(clause({gt(true, c(), num(3)), p}, 0), &refusing);
  EXPECT_EQ(0u, refusing.performed);

  // Nothing to do: nothing reported.
  PerformerDouble idle;
  engine.perform(clause({p}, 0), &idle);
  EXPECT_EQ(0u, idle.performed);
  // The replacement and the deletion were counted; the refused step and the one with nothing to do
  // were not.
  EXPECT_EQ(before + 2, counted(&Shell::Statistics::interpretedSimplifications));

  // Removing the unit clause withdraws its bound.
  simplification.remove(unit);
  PerformerDouble after;
  // The same clause was deleted above while the unit was present, so leaving it untouched now
  // shows that the index followed the removal.
  engine.perform(clause({gt(true, c(), num(3)), p}, 0), &after);
  EXPECT_EQ(0u, after.performed);
}

TEST_F(InterpretedSimplifierTest, InputAxiomsAreLeftAlone) {
  Clause* axiom = clause({eq(true, num(3), num(4)), gt(true, c(), num(1))}, 0);
  // Differs from the axiom only in its input type, so the different outcomes come from that type
  // and not from the literals. Both clauses contain 3 = 4, which gives the engine something to
  // remove.
  Clause* conjecture = clause({eq(true, num(3), num(4)), gt(true, c(), num(1))}, 0, 0, Kernel::Unit::CONJECTURE);
  unsigned saved = Kernel::Unit::preprocessingEndNumber;
  // Both clauses already exist, so moving the end of preprocessing up to the last number handed
  // out makes them count as input. The old value is put back below, since this is static state
  // shared with other tests.
  Kernel::Unit::preprocessingEndNumber = Kernel::Unit::lastNumber;
  PerformerDouble forAxiom;
  engine.perform(axiom, &forAxiom);
  PerformerDouble forConjecture;
  engine.perform(conjecture, &forConjecture);
  Kernel::Unit::preprocessingEndNumber = saved;
  EXPECT_EQ(0u, forAxiom.performed);
  EXPECT_EQ(1u, forConjecture.performed);
}

// Random clauses over c, d, e and X0 .. X2 with random unit facts in the
// index and premises refused at random: every replacement agrees with the
// original under the facts it used, every deletion is true under them, and
// no refused premise is used.
TEST_F(InterpretedSimplifierTest, RandomClausesStayEquivalentUnderTheirPremises) {
  // A fixed seed makes a failure repeat when the same build is run again.
  std::mt19937 random(99);
  auto atom = [&]() -> TermList {
    switch (random() % 5) {
    case 0:
      return c();
    case 1:
      return d();
    case 2:
      return e();
    case 3:
      return var(random() % 3);
    default:
      // The cast comes before the subtraction because the generator's values are unsigned and 0 -
      // 3 would wrap. The range is -3 .. 3.
      return num(static_cast<int>(random() % 7) - 3);
    }
  };
  // The generator calls itself, which a lambda held in an auto variable cannot do by name, hence
  // std::function. Two of the nine choices fall through to an atom, so many terms stay shallower
  // than depth allows.
  std::function<TermList(unsigned)> term = [&](unsigned depth) -> TermList {
    if (depth == 0) {
      return atom();
    }
    switch (random() % 9) {
    case 0:
      return plus(term(depth - 1), term(depth - 1));
    case 1:
      return minus(term(depth - 1), term(depth - 1));
    case 2:
      return neg(term(depth - 1));
    case 3:
      return mul(num(static_cast<int>(random() % 5) - 2), term(depth - 1));
    case 4:
      return succ(term(depth - 1));
    case 5:
      // The divisors here and in the next case are nonzero numerals, so unknown values come from
      // inexact dvd quotients and not from division by zero.
      return idiv(term(depth - 1), num(random() % 2 ? 2 : -3));
    case 6:
      return dvd(term(depth - 1), num(static_cast<int>(random() % 4) + 1));
    default:
      return atom();
    }
  };
  auto literal = [&]() {
    bool polarity = random() % 2 == 0;
    TermList a = term(random() % 3);
    // One right side in three is a plain numeral from -4 to 4, the form that the bounds in the
    // facts can decide.
    TermList b = random() % 3 == 0 ? num(static_cast<int>(random() % 9) - 4) : term(random() % 2);
    return random() % 3 == 0 ? eq(polarity, a, b) : gt(polarity, a, b);
  };
  std::vector<Clause*> facts;
  std::vector<Literal*> factLiterals;
  TermList unknowns[3] = {c(), d(), e()};
  // The four facts are drawn independently and may contradict each other. That does no harm, as
  // agreement is judged under the facts that a step reports as used, and only where these hold.
  for (int i = 0; i < 4; i++) {
    TermList t = unknowns[random() % 3];
    int v = static_cast<int>(random() % 7) - 3;
    Literal* l = random() % 4 == 0 ? eq(false, t, num(v))
                                   : (random() % 2 ? gt(true, t, num(v)) : gt(random() % 2 == 0, num(v), t));
    factLiterals.push_back(l);
    facts.push_back(fact(l));
  }
  unsigned changedCount = 0;
  for (unsigned round = 0; round < 200; round++) {
    std::vector<Literal*> literals;
    unsigned length = 1 + random() % 3;
    for (unsigned i = 0; i < length; i++) {
      literals.push_back(literal());
    }
    Clause* original = clause(literals, 0);
    PerformerDouble performer;
    if (random() % 4 == 0) {
      // About one round in four refuses a fact. Whether the fact is needed in that round is left
      // to chance, and expectAgreement fails if it is used all the same.
      performer.refused.insert(facts[random() % facts.size()]);
    }
    engine.perform(original, &performer);
    if (performer.performed == 0) {
      continue;
    }
    changedCount++;
    expectAgreement(performer, literals);
  }
  // Without this bound the test would also pass if the engine never changed anything; more than 20
  // of the 200 rounds must produce a step.
  EXPECT_GT(changedCount, 20u);
}

// Random ground literals over $div, $mul, $plus, equality, $greater, the
// constants c and d and small numerals, with random sign facts about c and
// d in the index: every replacement or deletion agrees with the original
// over the integers under the facts it used, for every choice of the
// inexact quotients. Division rules that hold only over the rationals
// fail here.
TEST_F(InterpretedSimplifierTest, RandomDivisionLiteralsKeepTheirIntegerMeaning) {
  std::mt19937 random(7);
  auto small = [&]() { return num(static_cast<int>(random() % 9) - 4); };
  std::function<TermList(unsigned)> term = [&](unsigned depth) -> TermList {
    // At depth 0 only the three leaf choices can be drawn, which ends the recursion and keeps the
    // unsigned depth - 1 from wrapping.
    unsigned choice = random() % (depth == 0 ? 3 : 8);
    switch (choice) {
    case 0:
      return c();
    case 1:
      return d();
    case 2:
      return small();
    case 3:
    case 4:
      // Division takes two of the eight choices, which makes it the most frequent operation. The
      // divisor may be 0 or a term whose value is 0, and such a quotient is treated as an unknown
      // integer like an inexact one.
      return dvd(term(depth - 1), random() % 2 ? small() : term(depth - 1));
    case 5:
      return mul(small(), term(depth - 1));
    case 6:
      return mul(term(depth - 1), term(depth - 1));
    default:
      return plus(term(depth - 1), term(depth - 1));
    }
  };
  auto literal = [&]() {
    bool polarity = random() % 2 == 0;
    TermList a = term(1 + random() % 2);
    TermList b = random() % 2 ? small() : term(random() % 2);
    // Swapping the sides half of the time puts quotients and products on the right as well, so
    // rules that look at either side are exercised.
    if (random() % 2) {
      std::swap(a, b);
    }
    return random() % 2 ? eq(polarity, a, b) : gt(polarity, a, b);
  };
  TermList zero = num(0);
  // Clearing a divisor or a factor needs to know that it is nonzero, and for greater also its
  // sign, so each fact states one of these about c or d.
  Literal* signs[] = {eq(false, d(), zero), gt(true, d(), zero), gt(true, zero, d()),
                      eq(false, c(), zero), gt(true, c(), zero), gt(true, zero, c())};
  unsigned changedCount = 0;
  for (unsigned round = 0; round < 1000; round++) {
    std::vector<Clause*> facts;
    // Up to two facts a round. The same sign may be drawn twice, but fact builds a new clause each
    // time, so each can be removed on its own.
    for (unsigned i = random() % 3; i > 0; i--) {
      facts.push_back(fact(signs[random() % 6]));
    }
    std::vector<Literal*> literals = {literal()};
    if (random() % 4 == 0) {
      literals.push_back(literal());
    }
    PerformerDouble performer;
    engine.perform(clause(literals, 0), &performer);
    // The facts are taken out before the early continue, or they would remain in the index and
    // influence later rounds. The clauses themselves stay usable for the check below.
    for (Clause* f : facts) {
      simplification.remove(f);
    }
    if (performer.performed == 0) {
      continue;
    }
    changedCount++;
    expectAgreement(performer, literals);
  }
  // More than 100 of the 1000 rounds must lead to a step, so that the agreement checks have enough
  // real rewrites to judge.
  EXPECT_GT(changedCount, 100u);
}

} // namespace
