#include "Shell/TheoryAxioms.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Inferences/InterpretedEvaluation.hpp"
#include "Kernel/Algebra/ArithmeticTestSupport.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/SubformulaIterator.hpp"
#include "Kernel/TermFunIterator.hpp"
#include "Kernel/TermVarIterator.hpp"
#include "Shell/Property.hpp"

using namespace ArithmeticTestSupport;
using Kernel::Formula;
using Kernel::FormulaUnit;
using Kernel::Unit;
using Shell::TheoryAxioms::Arithmetic;

namespace {

using Units = Lib::List<Unit*>;

std::vector<FormulaUnit*> unitsOf(Units* list) {
  std::vector<FormulaUnit*> result;
  for (Units* cell = list; cell; cell = cell->tail()) {
    result.push_back(static_cast<FormulaUnit*>(cell->head()));
  }
  return result;
}

// The axioms made for the given interpretations, in creation order.
std::vector<FormulaUnit*> axiomsFor(std::initializer_list<Interpretation> used) {
  Arithmetic generator;
  for (Interpretation itp : used) {
    generator.addInterpretation(itp);
  }
  std::vector<FormulaUnit*> units = unitsOf(generator.apply());
  return std::vector<FormulaUnit*>(units.rbegin(), units.rend());
}

std::vector<std::string> texts(const std::vector<FormulaUnit*>& units) {
  std::vector<std::string> result;
  for (FormulaUnit* u : units) {
    // Without the quotes around the built-in names.
    std::string text;
    for (char ch : u->formula()->toString()) {
      if (ch != '\'') {
        text += ch;
      }
    }
    result.push_back(text);
  }
  return result;
}

const Interpretation ALL[] = {
    Interpretation::EQUAL,           Interpretation::GREATER,           Interpretation::GREATER_EQUAL,
    Interpretation::LESS,            Interpretation::LESS_EQUAL,        Interpretation::INT_GREATER,
    Interpretation::INT_GREATER_EQUAL, Interpretation::INT_LESS,        Interpretation::INT_LESS_EQUAL,
    Interpretation::SUCCESSOR,       Interpretation::INT_UNARY_MINUS,   Interpretation::INT_PLUS,
    Interpretation::INT_MINUS,       Interpretation::INT_PRODUCT,       Interpretation::DIVISION,
    Interpretation::INT_DIVISION};

// A reference meaning of the axioms' symbols, written apart from the
// evaluation engine and checked against it (ReferenceAgreesWithEvaluation):
// the integers without bound, where $s, $uminus, $plus, $minus and $mul
// have their usual values (a result beyond 32 bits, which the engine leaves
// unevaluated, keeps its true value), $idiv truncates toward zero and $div
// is the exact quotient. A quotient the engine never evaluates ($div that
// does not divide or divides by 0, $idiv by 0) may stand for any integer:
// a Choice gives it one, and an axiom must hold under every choice. A value
// beyond 64 bits is unknown, and formulas are decided in three-valued
// logic, so that only a definite falsehood counts against an axiom.
struct Value {
  bool known;
  int64_t v;
};

enum class Truth { NO, YES, OPEN };

struct Choice {
  const char* name;
  int64_t (*open)(int64_t a, int64_t b);
};

const Choice CHOICES[] = {
    {"0", [](int64_t, int64_t) -> int64_t { return 0; }},
    {"truncated", [](int64_t a, int64_t b) -> int64_t { return b == 0 ? 1 : a / b; }},
    {"floored",
     [](int64_t a, int64_t b) -> int64_t { return b == 0 ? -1 : a / b - (a % b != 0 && (a < 0) != (b < 0)); }},
    {"dividend", [](int64_t a, int64_t) -> int64_t { return a; }},
};

// Values for the variables: 0, small ones (among them 1 and -1 over 2),
// the 32-bit extremes and the integers just beyond them.
const int64_t SAMPLES[] = {0, 1, -1, 2, -2, 3, -7, INT32_MAX, INT32_MIN, int64_t(INT32_MAX) + 1,
                           int64_t(INT32_MIN) - 1};

class Reference {
public:
  explicit Reference(const Choice& choice) : _choice(choice) {}

  Value value(TermList t, const Assignment& a) const {
    if (t.isVar()) {
      auto found = a.find(t.var());
      return Value{true, found == a.end() ? 0 : found->second};
    }
    Term* s = t.term();
    Theory& theory = th();
    if (theory.isInterpretedConstant(s)) {
      return Value{true, theory.interpretConstant(s)};
    }
    if (!theory.isInterpretedFunction(s)) {
      ADD_FAILURE() << "uninterpreted term " << s->toString();
      return Value{false, 0};
    }
    Value x = value(*s->nthArgument(0), a);
    Value y = s->arity() > 1 ? value(*s->nthArgument(1), a) : Value{true, 0};
    if (!x.known || !y.known) {
      return Value{false, 0};
    }
    int64_t r = 0;
    bool overflow = false;
    switch (theory.interpretFunction(s)) {
    case Interpretation::SUCCESSOR:
      overflow = __builtin_add_overflow(x.v, int64_t(1), &r);
      break;
    case Interpretation::INT_UNARY_MINUS:
      overflow = __builtin_sub_overflow(int64_t(0), x.v, &r);
      break;
    case Interpretation::INT_PLUS:
      overflow = __builtin_add_overflow(x.v, y.v, &r);
      break;
    case Interpretation::INT_MINUS:
      overflow = __builtin_sub_overflow(x.v, y.v, &r);
      break;
    case Interpretation::INT_PRODUCT:
      overflow = __builtin_mul_overflow(x.v, y.v, &r);
      break;
    case Interpretation::DIVISION:
    case Interpretation::INT_DIVISION:
      if (y.v == -1) {
        overflow = __builtin_sub_overflow(int64_t(0), x.v, &r);
      } else if (y.v != 0 && (x.v % y.v == 0 || theory.interpretFunction(s) == Interpretation::INT_DIVISION)) {
        r = x.v / y.v;  // C++ division truncates toward zero
      } else {
        r = _choice.open(x.v, y.v);
      }
      break;
    default:
      ADD_FAILURE() << "no reference value for " << s->toString();
      overflow = true;
      break;
    }
    return Value{!overflow, r};
  }

  Truth literal(Literal* l, const Assignment& a) const {
    Interpretation p = Interpretation::EQUAL;
    if (l->predicate() != 0) {
      if (!th().isInterpretedPredicate(l)) {
        ADD_FAILURE() << "uninterpreted literal " << l->toString();
        return Truth::OPEN;
      }
      p = th().interpretPredicate(l);
    }
    Value x = value(*l->nthArgument(0), a);
    Value y = value(*l->nthArgument(1), a);
    if (!x.known || !y.known) {
      return Truth::OPEN;
    }
    bool holds;
    switch (p) {
    case Interpretation::EQUAL:
      holds = x.v == y.v;
      break;
    case Interpretation::GREATER:
    case Interpretation::INT_GREATER:
      holds = x.v > y.v;
      break;
    case Interpretation::GREATER_EQUAL:
    case Interpretation::INT_GREATER_EQUAL:
      holds = x.v >= y.v;
      break;
    case Interpretation::LESS:
    case Interpretation::INT_LESS:
      holds = x.v < y.v;
      break;
    case Interpretation::LESS_EQUAL:
    case Interpretation::INT_LESS_EQUAL:
      holds = x.v <= y.v;
      break;
    default:
      ADD_FAILURE() << "no reference truth for " << l->toString();
      return Truth::OPEN;
    }
    return holds == l->polarity() ? Truth::YES : Truth::NO;
  }

  // An existential ranges over the samples: enough to refute one that
  // stands under a negation, as the generator's only one does.
  Truth truth(Formula* f, Assignment& a) const {
    switch (f->connective()) {
    case Kernel::LITERAL:
      return literal(f->literal(), a);
    case Kernel::NOT:
      return negate(truth(f->uarg(), a));
    case Kernel::AND:
    case Kernel::OR: {
      // A conjunction is a disjunction of the negated members, negated.
      bool conjunction = f->connective() == Kernel::AND;
      Truth result = Truth::NO;
      for (Kernel::FormulaList* l = f->args(); l; l = l->tail()) {
        Truth t = truth(l->head(), a);
        result = either(result, conjunction ? negate(t) : t);
      }
      return conjunction ? negate(result) : result;
    }
    case Kernel::IMP:
      return either(negate(truth(f->left(), a)), truth(f->right(), a));
    case Kernel::IFF: {
      Truth l = truth(f->left(), a);
      Truth r = truth(f->right(), a);
      return l == Truth::OPEN || r == Truth::OPEN ? Truth::OPEN : l == r ? Truth::YES : Truth::NO;
    }
    case Kernel::EXISTS: {
      unsigned v = static_cast<unsigned>(f->vars()->head());
      auto saved = a.find(v);
      bool had = saved != a.end();
      int64_t old = had ? saved->second : 0;
      Truth result = Truth::NO;
      for (int64_t sample : SAMPLES) {
        a[v] = sample;
        result = either(result, truth(f->qarg(), a));
      }
      if (had) {
        a[v] = old;
      } else {
        a.erase(v);
      }
      return result;
    }
    default:
      ADD_FAILURE() << "unexpected connective in " << f->toString();
      return Truth::OPEN;
    }
  }

private:
  static Truth negate(Truth t) { return t == Truth::OPEN ? t : t == Truth::YES ? Truth::NO : Truth::YES; }
  static Truth either(Truth s, Truth t) {
    return s == Truth::YES || t == Truth::YES ? Truth::YES
                                              : s == Truth::OPEN || t == Truth::OPEN ? Truth::OPEN : Truth::NO;
  }

  const Choice& _choice;
};

// The variables of a formula's literals, bound ones included.
std::vector<unsigned> variablesOf(Formula* f) {
  std::set<unsigned> found;
  Kernel::SubformulaIterator sub(f);
  while (sub.hasNext()) {
    Formula* g = sub.next();
    if (g->connective() == Kernel::LITERAL) {
      Kernel::TermVarIterator vars(g->literal());
      while (vars.hasNext()) {
        found.insert(vars.next());
      }
    }
  }
  return std::vector<unsigned>(found.begin(), found.end());
}

// The first instance over the samples, under some choice, where the
// formula is false, as text; empty when there is none. `decided` counts
// the instances found true.
std::string counterexample(Formula* f, unsigned& decided) {
  decided = 0;
  std::vector<unsigned> vars = variablesOf(f);
  const size_t n = sizeof(SAMPLES) / sizeof(SAMPLES[0]);
  for (const Choice& choice : CHOICES) {
    Reference reference(choice);
    std::vector<size_t> digits(vars.size(), 0);
    for (bool more = true; more;) {
      Assignment a;
      for (size_t i = 0; i < vars.size(); i++) {
        a[vars[i]] = SAMPLES[digits[i]];
      }
      Truth t = reference.truth(f, a);
      if (t == Truth::NO) {
        std::string text = std::string("open quotients ") + choice.name + ":";
        for (unsigned v : vars) {
          text += " X" + std::to_string(v) + "=" + std::to_string(a[v]);
        }
        return text;
      }
      decided += t == Truth::YES;
      more = false;
      for (size_t i = 0; i < digits.size() && !more; i++) {
        more = ++digits[i] < n;
        if (!more) {
          digits[i] = 0;
        }
      }
    }
  }
  return "";
}

std::string counterexample(Formula* f) {
  unsigned decided;
  return counterexample(f, decided);
}

// Every axiom the generator can make holds over the integers with the
// meaning the evaluation gives the symbols: for every sample value and
// whatever the quotients it leaves open stand for.
TEST(TheoryAxiomsTest, EveryAxiomHoldsOverTheIntegers) {
  Arithmetic generator;
  for (Interpretation itp : ALL) {
    generator.addInterpretation(itp);
  }
  std::vector<FormulaUnit*> axioms = unitsOf(generator.apply());
  EXPECT_EQ(37u, axioms.size());
  for (FormulaUnit* axiom : axioms) {
    unsigned decided;
    EXPECT_EQ("", counterexample(axiom->formula(), decided)) << axiom->formula()->toString();
    EXPECT_GT(decided, 0u) << axiom->formula()->toString() << " is never decided";
  }
}

// What the reference computes over numerals is what the engine computes,
// and where the engine leaves a term unevaluated the reference's value lies
// beyond 32 bits or is a choice.
TEST(TheoryAxiomsTest, ReferenceAgreesWithEvaluation) {
  const int values[] = {0, 1, -1, 2, -2, 3, 7, -7, 6, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
  const Interpretation functions[] = {Interpretation::SUCCESSOR, Interpretation::INT_UNARY_MINUS,
                                      Interpretation::INT_PLUS,  Interpretation::INT_MINUS,
                                      Interpretation::INT_PRODUCT, Interpretation::DIVISION,
                                      Interpretation::INT_DIVISION};
  const Interpretation predicates[] = {
      Interpretation::EQUAL,           Interpretation::GREATER,           Interpretation::GREATER_EQUAL,
      Interpretation::LESS,            Interpretation::LESS_EQUAL,        Interpretation::INT_GREATER,
      Interpretation::INT_GREATER_EQUAL, Interpretation::INT_LESS,        Interpretation::INT_LESS_EQUAL};
  Assignment none;
  for (int a : values) {
    for (int b : values) {
      TermList args[2] = {num(a), num(b)};
      for (Interpretation f : functions) {
        TermList t = Kernel::Theory::getArity(f) == 1 ? fn(f, {args[0]}) : fn(f, {args[0], args[1]});
        SCOPED_TRACE(t.toString());
        Kernel::Term* evaluated = Inferences::InterpretedEvaluation::evaluateFunction(f, args);
        bool chosen = false;
        bool inRange = true;
        for (const Choice& choice : CHOICES) {
          Value v = Reference(choice).value(t, none);
          ASSERT_TRUE(v.known);
          chosen = chosen || v.v != Reference(CHOICES[0]).value(t, none).v;
          inRange = inRange && v.v >= INT32_MIN && v.v <= INT32_MAX;
          if (evaluated) {
            EXPECT_EQ(th().interpretConstant(evaluated), v.v) << choice.name;
          }
        }
        if (!evaluated) {
          EXPECT_TRUE(chosen || !inRange) << "the engine leaves a 32-bit value open";
        }
      }
      for (Interpretation p : predicates) {
        for (bool polarity : {true, false}) {
          Literal* l = pred(p, polarity, args[0], args[1]);
          bool value = Inferences::InterpretedEvaluation::evaluatePredicate(p, args) == polarity;
          EXPECT_EQ(value ? Truth::YES : Truth::NO, Reference(CHOICES[0]).literal(l, none)) << l->toString();
        }
      }
    }
  }
}

// The check sees the faults it is there for: the shift law without sign
// premises (X0 = -1, X1 = 2, X2 = 1: 1 against 0 under truncation), and
// an exact-quotient law for $div, which $div(1, 2) meets for no integer.
TEST(TheoryAxiomsTest, CheckRefutesAxiomsFalseOverTheIntegers) {
  TermList x0 = var(0);
  TermList x1 = var(1);
  TermList x2 = var(2);
  auto atom = [](Literal* l) { return new Kernel::AtomicFormula(l); };
  Formula* shift = new Kernel::BinaryFormula(
      Kernel::IMP, atom(eq(false, x1, num(0))), atom(eq(true, plus(idiv(x0, x1), x2), idiv(plus(x0, mul(x1, x2)), x1))));
  EXPECT_NE("", counterexample(shift));
  Formula* exact = new Kernel::BinaryFormula(
      Kernel::IMP, atom(eq(false, x1, num(0))),
      new Kernel::BinaryFormula(Kernel::IFF, atom(eq(true, dvd(x0, x1), x2)), atom(eq(true, mul(x1, x2), x0))));
  EXPECT_NE("", counterexample(exact));
  // The successor over 32-bit words, wrapping at the top, is no integer
  // successor: $s(2147483647) = -2147483648 fails.
  Formula* wrap = atom(eq(false, succ(num(INT32_MAX)), num(INT32_MIN)));
  EXPECT_EQ("", counterexample(wrap));
  EXPECT_NE("", counterexample(atom(eq(true, succ(num(INT32_MAX)), num(INT32_MIN)))));
}

TEST(TheoryAxiomsTest, ClosureAndGroups) {
  struct Case {
    const char* name;
    std::vector<Interpretation> used;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {"$leq only", {Interpretation::LESS_EQUAL}, 5, "$leq(X0,X1) <=> ~$greater(X0,X1)",
       "~$greater(X0,X1) => (X0 = X1 | $greater(X1,X0))"},
      {"$mul only", {Interpretation::INT_PRODUCT}, 4, "$mul(X1,X0) = $mul(X0,X1)", "0 = $mul(X0,0)"},
      {"$div", {Interpretation::DIVISION}, 5, "$mul(X1,X0) = $mul(X0,X1)",
       "(0 != X1 & $mul(X1,X2) = X0) => $div(X0,X1) = X2"},
      {"$uminus only", {Interpretation::INT_UNARY_MINUS}, 0, "", ""},
      {"equality only", {Interpretation::EQUAL}, 0, "", ""},
      {"$idiv", {Interpretation::INT_DIVISION}, 27, "$igeq(X0,X1) <=> ~$igreater(X1,X0)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arithmetic generator;
    for (Interpretation itp : c.used) {
      generator.addInterpretation(itp);
    }
    std::vector<FormulaUnit*> newestFirst = unitsOf(generator.apply());
    std::vector<std::string> made = texts(std::vector<FormulaUnit*>(newestFirst.rbegin(), newestFirst.rend()));
    ASSERT_EQ(c.count, made.size());
    for (size_t i = 1; i < newestFirst.size(); i++) {
      EXPECT_GT(newestFirst[i - 1]->number(), newestFirst[i]->number());
    }
    for (FormulaUnit* u : newestFirst) {
      EXPECT_EQ(Kernel::Inference::THEORY_AXIOM, u->inference()->rule());
      EXPECT_EQ(Unit::AXIOM, u->inputType());
    }
    if (c.count > 0) {
      EXPECT_EQ(c.first, made.front());
      if (*c.last) {
        EXPECT_EQ(c.last, made.back());
      }
    }
  }
}

TEST(TheoryAxiomsTest, DivisionGroupStatesTheShiftLawByDividendSign) {
  std::vector<std::string> made = texts(axiomsFor({Interpretation::INT_DIVISION}));
  ASSERT_GE(made.size(), 6u);
  std::set<std::string> distinct(made.begin(), made.end());
  EXPECT_EQ(made.size(), distinct.size()) << "an axiom is made twice";
  EXPECT_EQ("(0 != X1 & ($igeq(X0,0) & $igeq($plus(X0,$mul(X1,X2)),0))) => "
            "$plus($idiv(X0,X1),X2) = $idiv($plus(X0,$mul(X1,X2)),X1)",
            made[made.size() - 2]);
  EXPECT_EQ("(0 != X1 & ($ileq(X0,0) & $ileq($plus(X0,$mul(X1,X2)),0))) => "
            "$plus($idiv(X0,X1),X2) = $idiv($plus(X0,$mul(X1,X2)),X1)",
            made.back());
}

// The generator makes no symbol that none of its axioms holds: a problem
// without arithmetic (equality alone, or $uminus, $s) gets neither axioms
// nor numerals, which the signature would otherwise show as two domain
// elements that the problem never spoke of. Each case gets a signature of
// its own, so that it sees every symbol it makes.
class TheoryAxiomsSymbolsTest : public OrderingTestSupport::FreshSignatureTest,
                                public ::testing::WithParamInterface<Interpretation> {};

TEST_P(TheoryAxiomsSymbolsTest, MakesOnlySymbolsItsAxiomsUse) {
  Kernel::Signature& signature = sig();
  unsigned functionsBefore = signature.functions();
  unsigned predicatesBefore = signature.predicates();
  Arithmetic generator;
  generator.addInterpretation(GetParam());
  std::set<unsigned> functions;
  std::set<unsigned> predicates;
  for (FormulaUnit* axiom : unitsOf(generator.apply())) {
    Kernel::SubformulaIterator sub(axiom->formula());
    while (sub.hasNext()) {
      Formula* g = sub.next();
      if (g->connective() != Kernel::LITERAL) {
        continue;
      }
      Kernel::TermFunIterator symbols(g->literal());
      predicates.insert(symbols.next());
      while (symbols.hasNext()) {
        functions.insert(symbols.next());
      }
    }
  }
  for (unsigned f = functionsBefore; f < signature.functions(); f++) {
    EXPECT_TRUE(functions.count(f)) << "function " << signature.functionName(f) << " made but not used";
  }
  for (unsigned p = predicatesBefore; p < signature.predicates(); p++) {
    EXPECT_TRUE(predicates.count(p)) << "predicate " << signature.predicateName(p) << " made but not used";
  }
}

INSTANTIATE_TEST_SUITE_P(EachInterpretation, TheoryAxiomsSymbolsTest, ::testing::ValuesIn(ALL));

FormulaUnit* axiomOf(Literal* l) {
  return new FormulaUnit(new Kernel::AtomicFormula(l), new Kernel::Inference(Kernel::Inference::INPUT), Unit::AXIOM);
}

// The step adds the axioms of the symbols that occur, newest first, in
// front of the old units, and lets the property record scan them.
TEST(TheoryAxiomsApplyTest, AxiomsOfUsedSymbolsGoInFront) {
  TermList c = TermTestSupport::app("c");
  struct Case {
    const char* name;
    std::vector<Literal*> problem;
    size_t axioms;
  } cases[] = {
      {"no interpreted symbol", {TermTestSupport::lit(true, "p", {c})}, 0},
      // $mul exists in the signature from here on, but no unit uses it.
      {"symbol made but unused", {TermTestSupport::lit(true, "p", {c}), eq(true, c, c)}, 0},
      {"$leq", {pred(Interpretation::LESS_EQUAL, true, c, num(1))}, 5},
      {"$uminus and equality", {eq(true, neg(c), c)}, 0},
      {"$mul under p", {TermTestSupport::lit(false, "p", {mul(c, c)})}, 4},
      {"$idiv", {eq(true, idiv(c, num(2)), c)}, 27},
  };
  mul(c, c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Units* units = nullptr;
    std::vector<Unit*> old;
    for (auto it = k.problem.rbegin(); it != k.problem.rend(); ++it) {
      old.insert(old.begin(), axiomOf(*it));
      Units::push(old.front(), units);
    }
    Shell::Property property;
    property.scan(units);
    int32_t atomsBefore = property.atomCount;
    Shell::TheoryAxioms::apply(units, property);
    std::vector<FormulaUnit*> all = unitsOf(units);
    ASSERT_EQ(k.axioms + old.size(), all.size());
    for (size_t i = 0; i < k.axioms; i++) {
      EXPECT_EQ(Kernel::Inference::THEORY_AXIOM, all[i]->inference()->rule());
      if (i > 0) {
        EXPECT_GT(all[i - 1]->number(), all[i]->number());
      }
    }
    for (size_t i = 0; i < old.size(); i++) {
      EXPECT_EQ(old[i], all[k.axioms + i]);
    }
    if (k.axioms == 0) {
      EXPECT_EQ(atomsBefore, property.atomCount);
    } else {
      EXPECT_GT(property.atomCount, atomsBefore);
    }
  }
}

} // namespace
