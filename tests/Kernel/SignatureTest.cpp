/*
 * Pins what Kernel::Signature promises to its callers: how symbols are numbered, named, quoted,
 * flagged and found again, and when a request is refused. Functions and predicates are numbered
 * separately, and predicate 0 is equality, so the first predicate a test adds gets number 1 and
 * the first function gets 0. Refusals arrive as Lib::UserErrorException, which userErrorOf turns
 * into text so that success and failure are compared in the same way. Tests that depend on options
 * use a fixture that points the global context at its own options, which must be set before the
 * symbol calls they are meant to influence.
 */
#include "Kernel/Signature.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Kernel/Theory.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/Options.hpp"

using Kernel::Interpretation;
using Kernel::Signature;

namespace {

// Runs the action and returns the message of the user error it throws, or the marker "<no error>"
// when it returns normally. Other exception types are not caught here, so they leave the helper
// and fail the test. The action's own result is dropped; a caller that needs it assigns it inside
// the lambda.
template <typename Action>
std::string userErrorOf(Action action) {
  try {
    action();
  } catch (const Lib::UserErrorException& e) {
    return e.message();
  }
  return "<no error>";
}

// Runs a test with its own options installed in the global context (and
// puts the previous ones back), so arity_check and name_prefix can be set.
class SignatureWithOptions : public ::testing::Test {
protected:
  void SetUp() override {
    // The old pointer has to be saved before the next line overwrites it, since TearDown has no
    // other way to find it.
    _saved = Lib::globalContext.options;
    Lib::globalContext.options = &options;
  }
  // Runs before the fixture is destroyed. Without it the global context would keep pointing at the
  // options member of a dead object, and later tests would read it.
  void TearDown() override { Lib::globalContext.options = _saved; }

  // The global context points here between SetUp and TearDown. The signature below is constructed
  // before SetUp, so the options only influence calls made on it inside the test body.
  Shell::Options options;
  Signature sig;

private:
  // Borrowed from the global context and only put back, never deleted.
  Shell::Options* _saved = nullptr;
};

} // namespace

// Equality is present from the start as predicate 0 with both the interpreted and skip flags set.
// Other tests rely on this offset when they expect predicate numbers to begin at 1.
TEST(SignatureTest, NewSignatureHoldsOnlyEquality) {
  Signature sig;
  EXPECT_EQ(sig.functions(), 0u);
  ASSERT_EQ(sig.predicates(), 1u);
  const Signature::Symbol* eq = sig.getPredicate(0);
  EXPECT_EQ(eq->name(), "=");
  EXPECT_EQ(eq->arity(), 2u);
  EXPECT_TRUE(eq->interpreted());
  EXPECT_TRUE(eq->skip());
  EXPECT_EQ(eq->interpretation(), Interpretation::EQUAL);
  // Asking for the symbol of EQUAL finds the built-in predicate 0 instead of creating a second
  // one.
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::EQUAL), 0u);
  // "=" of arity 2 is taken as a predicate name.
  EXPECT_EQ(userErrorOf([&] { sig.addInterpretedPredicate("=", Interpretation::EQUAL); }),
            "Interpreted predicate '=' must be declared before it is used for the first time");
}

TEST(SignatureTest, SymbolsAreFoundByNameAndArity) {
  Signature sig;
  bool added = false;
  // The third argument is an output: true when the call created the symbol, false when it found an
  // existing one. The returned number is the same in both cases.
  unsigned p2 = sig.addPredicate("p", 2, added);
  EXPECT_TRUE(added);
  EXPECT_EQ(sig.addPredicate("p", 2, added), p2);
  EXPECT_FALSE(added);

  // Without the arity check, arities and kinds are separate name spaces.
  unsigned p1 = sig.addPredicate("p", 1, added);
  EXPECT_TRUE(added);
  EXPECT_NE(p1, p2);
  unsigned f = sig.addFunction("p", 0, added);
  EXPECT_TRUE(added);
  // Zero although two more predicates were added before, because functions have a numbering of
  // their own.
  EXPECT_EQ(f, 0u);
  EXPECT_EQ(sig.addFunction("p", 0, added), f);
  EXPECT_FALSE(added);

  // Equality, p of arity 2 and p of arity 1. The repeated request for p of arity 2 added nothing.
  EXPECT_EQ(sig.predicates(), 3u);
  EXPECT_EQ(sig.functions(), 1u);
  EXPECT_EQ(sig.predicateName(p1), "p");
  EXPECT_EQ(sig.predicateArity(p1), 1u);
  EXPECT_EQ(sig.predicateArity(p2), 2u);
  EXPECT_EQ(sig.functionArity(f), 0u);
  const Signature::Symbol* s = sig.getPredicate(p2);
  EXPECT_FALSE(s->interpreted() || s->skip() || s->claim() || s->splitName());
  EXPECT_EQ(s->color(), Kernel::COLOR_TRANSPARENT);
}

TEST(SignatureTest, KeyIsNameUnderscoreArity) {
  EXPECT_EQ(Signature::key("p", 2), "p_2");
  EXPECT_EQ(Signature::key("", 0), "_0");
  // The name may itself contain underscores and digits. The arity is written in digits only, so
  // the last underscore still separates the two parts: "a_1_12" splits into "a_1" and 12.
  EXPECT_EQ(Signature::key("a_1", 12), "a_1_12");
}

// The name maps grow several times; every symbol keeps its number.
TEST(SignatureTest, ManySymbolsKeepTheirNumbers) {
  Signature sig;
  const unsigned n = 300;
  std::vector<unsigned> preds, funs;
  bool added;
  for (unsigned i = 0; i < n; ++i) {
    std::string name = "s" + std::to_string(i);
    // Arities cycle through 0, 1 and 2, and the same name and arity go to both kinds. A lookup
    // that mixed up predicates and functions would then return a wrong number or report the symbol
    // as already there.
    preds.push_back(sig.addPredicate(name, i % 3, added));
    ASSERT_TRUE(added);
    funs.push_back(sig.addFunction(name, i % 3, added));
    ASSERT_TRUE(added);
  }
  // The second pass starts only after all insertions, so the numbers handed out early are checked
  // against the tables in their final size.
  for (unsigned i = 0; i < n; ++i) {
    std::string name = "s" + std::to_string(i);
    EXPECT_EQ(sig.addPredicate(name, i % 3, added), preds[i]);
    EXPECT_FALSE(added);
    EXPECT_EQ(sig.addFunction(name, i % 3, added), funs[i]);
    EXPECT_FALSE(added);
    EXPECT_EQ(sig.predicateName(preds[i]), name);
    // Shifted by one because equality holds predicate number 0; functions have no such first
    // entry.
    EXPECT_EQ(preds[i], i + 1);
    EXPECT_EQ(funs[i], i);
  }
  EXPECT_EQ(sig.predicates(), n + 1);
  EXPECT_EQ(sig.functions(), n);
}

// A name stays bare when it is empty, or when it starts with a lower-case ASCII letter and goes on
// with ASCII letters, digits or underscores. The other uninterpreted names in the table get single
// quotes. Being interpreted exempts "=" and the numeral "-5", but not "$greater". Quotes already
// in the name are neither recognised nor escaped, so 'q' receives a second pair.
TEST(SignatureTest, QuotingRule) {
  struct Case {
    const char* name;
    unsigned arity;
    bool interpreted;
    const char* stored;
  };
  const Case cases[] = {
      {"p", 2, false, "p"},
      {"sK3", 0, false, "sK3"},
      {"g_2", 1, false, "g_2"},
      {"aZ09_", 1, false, "aZ09_"},
      {"", 0, false, ""},
      {"X1", 0, false, "'X1'"},
      {"Abc", 0, false, "'Abc'"},
      {"1a", 0, false, "'1a'"},
      {"_a", 0, false, "'_a'"},
      {"a-b", 2, false, "'a-b'"},
      {"a b", 0, false, "'a b'"},
      {"$p", 0, false, "'$p'"},
      {"'q'", 0, false, "''q''"},
      {"=", 2, false, "'='"},
      {"=", 2, true, "="},
      {"$greater", 2, true, "'$greater'"},
      {"-5", 0, true, "-5"},
      {"-5", 0, false, "'-5'"},
      {"\xc3\xa9t\xc3\xa9", 0, false, "'\xc3\xa9t\xc3\xa9'"},
  };
  for (const Case& c : cases) {
    // The symbol is built directly, without a signature, so only the constructor's treatment of
    // the name is tested, not any lookup.
    Signature::Symbol s(c.name, c.arity, c.interpreted);
    EXPECT_EQ(s.name(), c.stored) << "name " << c.name << " arity " << c.arity;
    EXPECT_EQ(s.arity(), c.arity);
    EXPECT_EQ(s.interpreted(), c.interpreted);
  }
}

// Arity, flags and colour share one word: each writer changes only its part.
TEST(SignatureTest, FlagsAndColourAreIndependent) {
  // This is 67108863, a run of 26 one bits. An arity that spilled into its neighbours would show
  // up as a flag nobody set, and a writer that cleared arity bits would change the value read back
  // below.
  const unsigned maxArity = (1u << 26) - 1;
  Signature::Symbol s("f", maxArity);
  s.markSkip();
  EXPECT_TRUE(s.skip());
  // Checked before the other marks are made, so that one mark setting several flags at once would
  // be noticed.
  EXPECT_FALSE(s.claim() || s.splitName() || s.interpreted());
  s.markClaim();
  s.markSplitName();
  s.addColor(Kernel::COLOR_RIGHT);
  EXPECT_EQ(s.arity(), maxArity);
  EXPECT_TRUE(s.skip() && s.claim() && s.splitName());
  // No call here marks the symbol as interpreted. The flag must still be clear after all its
  // neighbours have been written.
  EXPECT_FALSE(s.interpreted());
  EXPECT_EQ(s.color(), Kernel::COLOR_RIGHT);
}

// A transparent symbol accepts a colour and a coloured one accepts the same colour again, but a
// different one is refused, even COLOR_TRANSPARENT. Once given, a colour can therefore not be
// taken back through addColor.
TEST(SignatureTest, AddColor) {
  using Kernel::Color;
  struct Case {
    Color before;
    Color given;
    bool refused;
  };
  const Case cases[] = {
      {Kernel::COLOR_TRANSPARENT, Kernel::COLOR_LEFT, false},
      {Kernel::COLOR_TRANSPARENT, Kernel::COLOR_RIGHT, false},
      {Kernel::COLOR_LEFT, Kernel::COLOR_LEFT, false},
      {Kernel::COLOR_RIGHT, Kernel::COLOR_RIGHT, false},
      {Kernel::COLOR_RIGHT, Kernel::COLOR_LEFT, true},
      {Kernel::COLOR_LEFT, Kernel::COLOR_RIGHT, true},
      {Kernel::COLOR_LEFT, Kernel::COLOR_TRANSPARENT, true},
  };
  for (const Case& c : cases) {
    Signature::Symbol s("q", 1);
    // Called outside userErrorOf, so a new symbol has to accept each starting colour, including
    // COLOR_TRANSPARENT, without an error.
    s.addColor(c.before);
    std::string error = userErrorOf([&] { s.addColor(c.given); });
    EXPECT_EQ(error, c.refused ? "A symbol cannot have two colors" : "<no error>")
        << "colour " << c.before << " then " << c.given;
    // A refusal must leave the colour alone: LEFT followed by RIGHT reports the error and the
    // symbol is still LEFT.
    EXPECT_EQ(s.color(), c.refused ? c.before : c.given);
  }
}

// With the check on, a name is tied to the kind and arity of its first use. The message names the
// refused use first and the earlier one second: a predicate of arity 1 followed by a function of
// arity 0 gives "a function of arity 0 and a predicate of arity 1". Repeating exactly the same use
// is allowed.
TEST_F(SignatureWithOptions, ArityCheckRefusesSecondUseOfAName) {
  options.setByLongName("arity_check", "on");
  struct Case {
    bool firstIsFunction;
    unsigned firstArity;
    bool secondIsFunction;
    unsigned secondArity;
    const char* message;
  };
  const Case cases[] = {
      {false, 1, true, 0, "Symbol p is used both as a function of arity 0 and a predicate of arity 1"},
      {true, 2, false, 2, "Symbol p is used both as a predicate of arity 2 and a function of arity 2"},
      {false, 1, false, 3, "Symbol p is used both as a predicate of arity 3 and a predicate of arity 1"},
      {true, 0, true, 1, "Symbol p is used both as a function of arity 1 and a function of arity 0"},
      {false, 2, false, 2, "<no error>"},
      {true, 3, true, 3, "<no error>"},
  };
  for (const Case& c : cases) {
    // A new signature for each case, because the name p would otherwise still be tied to the use
    // made in the previous case.
    Signature s;
    auto add = [&](bool function, unsigned arity) {
      bool added;
      return function ? s.addFunction("p", arity, added) : s.addPredicate("p", arity, added);
    };
    add(c.firstIsFunction, c.firstArity);
    // Counted after the first use. The second must not change either count: a refused symbol is
    // not stored, and a repeated one is only found again.
    unsigned functions = s.functions();
    unsigned predicates = s.predicates();
    EXPECT_EQ(userErrorOf([&] { add(c.secondIsFunction, c.secondArity); }), c.message);
    EXPECT_EQ(s.functions(), functions);
    EXPECT_EQ(s.predicates(), predicates);
  }
}

// The option is consulted when a symbol is added, so switching it takes effect at once on a
// signature that already holds symbols.
TEST_F(SignatureWithOptions, ArityCheckOffAllowsEveryCombination) {
  options.setByLongName("arity_check", "off");
  bool added;
  sig.addPredicate("p", 1, added);
  EXPECT_EQ(userErrorOf([&] { sig.addFunction("p", 0, added); }), "<no error>");
  EXPECT_EQ(userErrorOf([&] { sig.addPredicate("p", 2, added); }), "<no error>");
  // Names registered while the check was off are not known to it later.
  options.setByLongName("arity_check", "on");
  // Accepted although p already exists as a predicate of arity 1 and 2 and as a function of arity
  // 0. Being the first use made under the check, it becomes the one that the next request is
  // compared with.
  EXPECT_EQ(userErrorOf([&] { sig.addFunction("p", 3, added); }), "<no error>");
  EXPECT_EQ(userErrorOf([&] { sig.addPredicate("p", 5, added); }),
            "Symbol p is used both as a predicate of arity 5 and a function of arity 3");
}

// Fresh names are built from "sP" for predicates or "sK" for functions and a running number. The
// two kinds count separately, so the first function is sK0 even after two fresh predicates.
TEST_F(SignatureWithOptions, FreshSymbols) {
  unsigned p = sig.addFreshPredicate(2);
  EXPECT_EQ(sig.predicateName(p), "sP0");
  EXPECT_EQ(sig.predicateArity(p), 2u);
  EXPECT_FALSE(sig.getPredicate(p)->skip());
  // The number moves on even though sP0 with arity 0 would still be free, because the count is not
  // kept per arity.
  EXPECT_EQ(sig.predicateName(sig.addFreshPredicate(0)), "sP1");

  unsigned f = sig.addFreshFunction(1);
  EXPECT_EQ(sig.functionName(f), "sK0");
  EXPECT_EQ(sig.functionArity(f), 1u);
  // Fresh functions carry the skip flag, whereas fresh predicates, as checked above, do not.
  EXPECT_TRUE(sig.getFunction(f)->skip());

  // A name already taken with the same arity is passed over; the same name
  // with another arity is a different symbol and does not count.
  bool added;
  sig.addFunction("sK1", 1, added);
  sig.addFunction("sK2", 3, added);
  // The next candidate is sK1, which exists with arity 1 and is passed over. Then sK2 is tried: it
  // exists only with arity 3, so it is free for arity 1.
  EXPECT_EQ(sig.functionName(sig.addFreshFunction(1)), "sK2");
}

TEST_F(SignatureWithOptions, FreshSymbolsUseTheNamePrefix) {
  // The prefix goes between the fixed letters and the number: "sP", "x" and 0 make "sPx0".
  options.setByLongName("name_prefix", "x");
  EXPECT_EQ(sig.predicateName(sig.addFreshPredicate(1)), "sPx0");
  EXPECT_EQ(sig.functionName(sig.addFreshFunction(0)), "sKx0");
  EXPECT_EQ(sig.functionName(sig.addFreshFunction(0)), "sKx1");
}

// Under the arity check a candidate name that the input uses otherwise is
// skipped instead of failing the run.
TEST_F(SignatureWithOptions, FreshSymbolsAvoidNamesTakenUnderArityCheck) {
  options.setByLongName("arity_check", "on");
  bool added;
  // Both names are taken by the other kind. Without the arity check they would not stand in the
  // way, but with it sP0 as a predicate or sK0 as a function would be a user error.
  sig.addFunction("sP0", 0, added);
  sig.addPredicate("sK0", 2, added);
  // Given values up front because the lambdas assign them only if no error is thrown.
  unsigned p = 0, f = 0;
  EXPECT_EQ(userErrorOf([&] { p = sig.addFreshPredicate(2); }), "<no error>");
  EXPECT_EQ(userErrorOf([&] { f = sig.addFreshFunction(2); }), "<no error>");
  // Candidate sP0 is tied to a function of arity 0, so the search goes on to sP1. In the same way
  // sK0 gives way to sK1.
  EXPECT_EQ(sig.predicateName(p), "sP1");
  EXPECT_EQ(sig.functionName(f), "sK1");
  // The fresh names are registered with the check like any other.
  EXPECT_EQ(userErrorOf([&] { sig.addFunction("sP1", 2, added); }),
            "Symbol sP1 is used both as a function of arity 2 and a predicate of arity 2");
}

// A numeral is an interpreted constant identified by its int value: asking twice for the same
// value gives the same number. The cases include both ends of the int range, where turning the
// value into text or negating it is most likely to go wrong.
TEST(SignatureTest, Numerals) {
  Signature sig;
  struct Case {
    int value;
    const char* name;
  };
  const Case cases[] = {{-3, "-3"}, {0, "0"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) {
    unsigned n = sig.addNumeralConstant(c.value);
    EXPECT_EQ(sig.addNumeralConstant(c.value), n);
    const Signature::Symbol* s = sig.getFunction(n);
    EXPECT_EQ(s->name(), c.name);
    EXPECT_EQ(s->arity(), 0u);
    EXPECT_TRUE(s->interpreted());
    EXPECT_FALSE(s->skip());
    EXPECT_EQ(s->numeralValue(), c.value);
  }
  // Five values were each requested twice, yet only five functions exist.
  EXPECT_EQ(sig.functions(), 5u);
  // Numerals are not found by name: the same text is an ordinary constant.
  bool added;
  // The text "-3" belongs to a numeral already, but this call still creates a new symbol. It is
  // not interpreted, so its name is stored in quotes, while the numeral's stays bare.
  unsigned plain = sig.addFunction("-3", 0, added);
  EXPECT_TRUE(added);
  EXPECT_NE(plain, sig.addNumeralConstant(-3));
  EXPECT_EQ(sig.functionName(plain), "'-3'");
  EXPECT_FALSE(sig.getFunction(plain)->interpreted());
}

// Equality does not count; a numeral, an interpreted function or an
// interpreted predicate each does.
TEST(SignatureTest, InterpretedSymbolsBesideEquality) {
  // Each kind of interpreted symbol gets a signature to itself, so a true answer can only come
  // from that one symbol.
  Signature plain;
  plain.addFunction("f", 1);
  plain.addPredicate("p", 2);
  EXPECT_FALSE(plain.hasInterpretedSymbols());
  Signature numeral;
  numeral.addNumeralConstant(0);
  EXPECT_TRUE(numeral.hasInterpretedSymbols());
  Signature function;
  function.addInterpretedFunction("plus", Interpretation::INT_PLUS);
  EXPECT_TRUE(function.hasInterpretedSymbols());
  Signature predicate;
  predicate.addPredicate("p", 1);
  // The result is not needed. The call matters for its side effect of adding the interpreted
  // predicate for GREATER.
  predicate.symbolForInterpretation(Interpretation::GREATER);
  EXPECT_TRUE(predicate.hasInterpretedSymbols());
}

// The first request for an interpretation creates its symbol, with a built-in name, and the
// interpretation itself decides the arity and whether it is a function or a predicate. The names
// start with a dollar sign and are therefore stored in quotes.
TEST(SignatureTest, SymbolForEveryInterpretation) {
  struct Case {
    Interpretation itp;
    const char* name;
    unsigned arity;
    bool function;
  };
  const Case cases[] = {
      {Interpretation::GREATER, "'$greater'", 2, false},
      {Interpretation::GREATER_EQUAL, "'$geq'", 2, false},
      {Interpretation::LESS, "'$less'", 2, false},
      {Interpretation::LESS_EQUAL, "'$leq'", 2, false},
      {Interpretation::INT_GREATER, "'$igreater'", 2, false},
      {Interpretation::INT_GREATER_EQUAL, "'$igeq'", 2, false},
      {Interpretation::INT_LESS, "'$iless'", 2, false},
      {Interpretation::INT_LESS_EQUAL, "'$ileq'", 2, false},
      {Interpretation::SUCCESSOR, "'$s'", 1, true},
      {Interpretation::INT_UNARY_MINUS, "'$uminus'", 1, true},
      {Interpretation::INT_PLUS, "'$plus'", 2, true},
      {Interpretation::INT_MINUS, "'$minus'", 2, true},
      {Interpretation::INT_PRODUCT, "'$mul'", 2, true},
      {Interpretation::DIVISION, "'$div'", 2, true},
      {Interpretation::INT_DIVISION, "'$idiv'", 2, true},
  };
  Signature sig;
  std::vector<unsigned> numbers;
  for (const Case& c : cases) {
    // Counted before every request, so that exactly one new symbol of the right kind can be
    // demanded for each case.
    unsigned predicates = sig.predicates();
    unsigned functions = sig.functions();
    unsigned n = sig.symbolForInterpretation(c.itp);
    numbers.push_back(n);
    EXPECT_EQ(sig.functions(), functions + (c.function ? 1 : 0));
    EXPECT_EQ(sig.predicates(), predicates + (c.function ? 0 : 1));
    // The number alone does not say which kind it belongs to, since both numberings overlap. The
    // caller has to know this from the interpretation.
    const Signature::Symbol* s = c.function ? sig.getFunction(n) : sig.getPredicate(n);
    EXPECT_EQ(s->name(), c.name);
    EXPECT_EQ(s->arity(), c.arity);
    EXPECT_TRUE(s->interpreted());
    EXPECT_EQ(s->interpretation(), c.itp);
  }
  // Later requests find the same symbols and add nothing.
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    EXPECT_EQ(sig.symbolForInterpretation(cases[i].itp), numbers[i]) << cases[i].name;
  }
  // Eight predicates from the table and equality make nine. The seven functions have no built-in
  // companion.
  EXPECT_EQ(sig.predicates(), 9u);
  EXPECT_EQ(sig.functions(), 7u);
}

// A symbol declared for an interpretation takes the place of the built-in one: later requests for
// LESS return "lt", and no "$less" is created.
TEST(SignatureTest, DeclaredInterpretedSymbolIsUsedForItsInterpretation) {
  Signature sig;
  sig.addInterpretedPredicate("lt", Interpretation::LESS);
  sig.addInterpretedFunction("plus", Interpretation::INT_PLUS);
  sig.addInterpretedFunction("succ", Interpretation::SUCCESSOR);
  const Signature::Symbol* lt = sig.getPredicate(1);
  EXPECT_EQ(lt->name(), "lt");
  EXPECT_EQ(lt->arity(), 2u);
  EXPECT_TRUE(lt->interpreted());
  // The declaration passes no arity. It follows from the interpretation: 1 for SUCCESSOR here, 2
  // for LESS above.
  EXPECT_EQ(sig.getFunction(1)->arity(), 1u);
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::LESS), 1u);
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::INT_PLUS), 0u);
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::SUCCESSOR), 1u);
  // Declared names are ordinary names afterwards.
  bool added;
  EXPECT_EQ(sig.addPredicate("lt", 2, added), 1u);
  EXPECT_FALSE(added);
}

TEST(SignatureTest, InterpretedSymbolDeclaredAfterUse) {
  Signature sig;
  bool added;
  // LESS and INT_PLUS both have arity 2, so these ordinary symbols collide with the declarations
  // below in name, kind and arity. All three have to agree for a refusal.
  sig.addPredicate("$less", 2, added);
  sig.addFunction("$plus", 2, added);
  EXPECT_EQ(userErrorOf([&] { sig.addInterpretedPredicate("$less", Interpretation::LESS); }),
            "Interpreted predicate '$less' must be declared before it is used for the first time");
  EXPECT_EQ(userErrorOf([&] { sig.addInterpretedFunction("$plus", Interpretation::INT_PLUS); }),
            "Interpreted function '$plus' must be declared before it is used for the first time");
  // The refused declarations added nothing: there are equality and "$less" among the predicates,
  // and "$plus" as the only function.
  EXPECT_EQ(sig.predicates(), 2u);
  EXPECT_EQ(sig.functions(), 1u);
  // Another arity under the same name is a different symbol.
  EXPECT_EQ(userErrorOf([&] { sig.addInterpretedFunction("$less", Interpretation::INT_MINUS); }), "<no error>");
}

// Unlike a declaration made too late, this conflict is noticed after the new symbol has been
// stored. The second symbol stays in the signature and is marked interpreted, but the
// interpretation keeps pointing at the first.
TEST(SignatureTest, OneInterpretationCannotHaveTwoSymbols) {
  Signature sig;
  sig.addInterpretedPredicate("lt", Interpretation::LESS);
  EXPECT_EQ(userErrorOf([&] { sig.addInterpretedPredicate("less", Interpretation::LESS); }),
            "One theory predicate cannot correspond to multiple signature predicates: lt, less");
  sig.addInterpretedFunction("Plus", Interpretation::INT_PLUS);
  EXPECT_EQ(userErrorOf([&] { sig.addInterpretedFunction("add", Interpretation::INT_PLUS); }),
            "One theory function cannot correspond to multiple signature functions: 'Plus', add");
  // The refused symbols stay; the interpretations keep their first symbols.
  ASSERT_EQ(sig.predicates(), 3u);
  // The functions are "Plus" and the refused "add". Among the predicates, the refused "less"
  // follows equality and "lt" and so has number 2.
  ASSERT_EQ(sig.functions(), 2u);
  EXPECT_EQ(sig.predicateName(2), "less");
  EXPECT_TRUE(sig.getPredicate(2)->interpreted());
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::LESS), 1u);
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::INT_PLUS), 0u);
}

// When the input already uses a built-in name as an ordinary symbol of the
// same arity, the built-in symbol gets the first free numbered variant.
TEST(SignatureTest, BuiltInNameTakenByOrdinarySymbol) {
  Signature sig;
  bool added;
  // The search first meets "$leq" and then "$leq0", both taken with arity 2. "$leq1" exists only
  // with arity 1, so it is free for the built-in predicate.
  unsigned user = sig.addPredicate("$leq", 2, added);
  sig.addPredicate("$leq0", 2, added);
  sig.addPredicate("$leq1", 1, added);
  unsigned leq = sig.symbolForInterpretation(Interpretation::LESS_EQUAL);
  EXPECT_NE(leq, user);
  EXPECT_EQ(sig.predicateName(leq), "'$leq1'");
  EXPECT_FALSE(sig.getPredicate(user)->interpreted());
  // The second request goes by the interpretation, not by the name, so it returns the same symbol
  // and does not search for another free variant.
  EXPECT_EQ(sig.symbolForInterpretation(Interpretation::LESS_EQUAL), leq);
  // A function of the same name and arity does not block a predicate.
  sig.addFunction("$less", 2, added);
  EXPECT_EQ(sig.predicateName(sig.symbolForInterpretation(Interpretation::LESS)), "'$less'");
}
