/*
 * Builds terms and literals and checks their tagged words, record layout, printed text, hashes,
 * sharing and traversals. Expected words and hashes are worked out here independently, so a change
 * of layout shows up as a failed expectation. The builders register symbols in one global
 * signature and put shared terms into one global store, and both live on from test to test. Equal
 * shared terms are therefore compared as single words, while a non-shared record belongs to the
 * test that made it and has to be destroyed there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermTestSupport.hpp"

using namespace Kernel;
using namespace TermTestSupport;

namespace {

// The info word sits one step past the last argument, so the arity serves as its index:
// nthArgument(2) for f(a,X1), nthArgument(0) for a constant.
uintptr_t infoWord(const Term* t) { return t->nthArgument(t->arity())->content(); }

// The count takes the 23 bits from bit 9 up, so a count of 2 adds 2 << 9 = 1024 to the info word.
// Reading the field directly shows the cache as it stands, whereas asking the term for its count
// may fill it.
unsigned cachedDistinctVars(const Term* t) {
  return static_cast<unsigned>((infoWord(t) >> 9) & ((1u << 23) - 1));
}

// FNV-1a over each value's bytes, most significant first.
unsigned fnvValues(unsigned code, uint64_t value, unsigned bytes) {
  // The test decrements i before the body runs, so four bytes are taken with shifts 24, 16, 8 and
  // 0. Shifting, rather than reading memory, keeps the result independent of the machine's byte
  // order.
  for (unsigned i = bytes; i-- > 0;) {
    code = (code ^ static_cast<unsigned>((value >> (8 * i)) & 0xff)) * 16777619u;
  }
  return code;
}

// Chains the head, as four bytes, and then the argument words from first to last into one code.
// The word of a term argument depends on where its record lies, so expected hashes are computed at
// run time and cannot be written down as constants.
unsigned referenceHash(unsigned head, const Term* t) {
  unsigned code = fnvValues(2166136261u, head, 4);
  for (unsigned i = 0; i < t->arity(); i++) {
    code = fnvValues(code, t->nthArgument(i)->content(), sizeof(TermList));
  }
  return code;
}

class TermTest : public ::testing::Test {
protected:
  void SetUp() override { ensureGlobals(); }
};

} // namespace

TEST_F(TermTest, WordFormats) {
  struct Case {
    TermList word;
    uintptr_t content;
    unsigned tag;
  };
  // The low two bits hold the tag and the bits above them the variable number: var(5) is 5 * 4 + 1
  // = 21 and special(5) is 5 * 4 + 3 = 23. The two differ although var() gives 5 for both.
  const Case cases[] = {
      {var(0), 1, 1}, {var(5), 21, 1}, {special(0), 3, 3}, {special(5), 23, 3}, {TermList::empty(), 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.word.content(), c.content);
    EXPECT_EQ(c.word.tag(), c.tag);
    EXPECT_EQ(c.word.isVar(), c.tag == 1 || c.tag == 3);
    EXPECT_EQ(c.word.isEmpty(), c.tag == 2);
  }
  EXPECT_EQ(var(5).var(), 5u);
  EXPECT_EQ(special(5).var(), 5u);
  EXPECT_NE(var(5), special(5));
  EXPECT_TRUE(app("a").isTerm());
}

// Arguments lie last to first after the info word; walking down from the
// first argument meets the info word (tag 2) after exactly arity steps, on
// either word size.
TEST_F(TermTest, ArgumentWalkEndsAtInfoWord) {
  EXPECT_EQ(sizeof(Term), 4 * sizeof(uint32_t) + sizeof(void*));
  EXPECT_EQ(sizeof(TermList), sizeof(void*));
  // One word slot is already part of sizeof(Term), so arity n adds n more. With 8-byte pointers
  // arity 3 takes 16 + 4 * 8 = 48 bytes.
  EXPECT_EQ(Term::recordSize(3), 16 + 4 * sizeof(void*));

  TermList a = app("a");
  TermList gb = app("g", {app("b")});
  Term* t = app("f", {a, var(1), gb}).term();
  EXPECT_EQ(t->arity(), 3u);
  const char* recordEnd = reinterpret_cast<const char*>(t) + Term::recordSize(3);
  // The first argument is the last word of the record, so one word beyond args() must be exactly
  // where the record ends.
  EXPECT_EQ(reinterpret_cast<const char*>(t->args() + 1), recordEnd);

  std::vector<TermList> walked;
  const TermList* p = t->args();
  for (; p->isNonEmpty(); p = p->next()) {
    walked.push_back(*p);
  }
  EXPECT_EQ(walked, (std::vector<TermList>{a, var(1), gb}));
  EXPECT_EQ(p, t->nthArgument(3));
  EXPECT_EQ(p->tag(), 2u);
  for (unsigned i = 0; i < 3; i++) {
    // Argument i lies i words below args(), so indexing args() upwards like an ordinary array
    // would leave the record.
    EXPECT_EQ(t->nthArgument(i), t->args() - i);
  }

  // A constant's first-argument position is its info word.
  EXPECT_TRUE(a.term()->args()->isEmpty());
}

TEST_F(TermTest, FreshHeadersAndCopies) {
  // The 2 reserves room for two arguments while the header still says arity 0, so the info word is
  // found at index 0 here.
  Term* fresh = new (2) Term();
  EXPECT_EQ(fresh->functor(), 0u);
  EXPECT_EQ(fresh->arity(), 0u);
  EXPECT_EQ(infoWord(fresh), Term::Info::FRESH);
  EXPECT_EQ(fresh->distinctVars(), 0u);
  // The record is freed by the arity it says it has.
  fresh->setArity(2);
  fresh->destroy();

  Literal* l = lit(false, "p", {var(0), app("a")});
  // The order is set on the source first, so that UNKNOWN on the copy shows it was dropped and not
  // merely never there. The copy keeps symbol, polarity and arguments but starts with weight and
  // variable count at zero.
  l->setArgumentOrder(Literal::ArgumentOrder::GREATER);
  Term* copy = l->cloneNonShared();
  EXPECT_FALSE(copy->shared());
  EXPECT_TRUE(copy->isLiteral());
  EXPECT_FALSE(copy->polarity());
  EXPECT_EQ(copy->weight(), 0u);
  EXPECT_EQ(copy->vars(), 0u);
  EXPECT_EQ(static_cast<Literal*>(copy)->argumentOrder(), Literal::ArgumentOrder::UNKNOWN);
  EXPECT_EQ(*copy->nthArgument(0), var(0));
  EXPECT_EQ(*copy->nthArgument(1), app("a"));
  copy->destroy();

  // Content 3 is the word of special(0). Each argument of the blank copy is thus a valid variable,
  // and the record can be printed before its real arguments are filled in.
  Term* blank = app("h", {app("a"), var(2)}).term()->blankCopy();
  EXPECT_EQ(blank->nthArgument(0)->content(), 3u);
  EXPECT_EQ(blank->nthArgument(1)->content(), 3u);
  EXPECT_EQ(blank->toString(), "h(S0,S0)");
  blank->destroy();

  // The term supplies only the top symbol and the array the arguments. The array is in reading
  // order, so replaced[0] becomes argument 0 even though records store their arguments backwards.
  TermList replaced[2] = {app("b"), var(7)};
  Term* made = Term::createNonShared(app("h", {app("a"), var(2)}).term(), replaced);
  EXPECT_FALSE(made->shared());
  EXPECT_EQ(made->toString(), "h(b,X7)");
  made->destroy();
}

TEST_F(TermTest, TextForms) {
  // Registering s before t fixes their order in the signature. C++ leaves open which argument of
  // createEquality(true, app("s"), app("t")) is evaluated first.
  function("s", 0);
  function("t", 0);
  unsigned equality = 0;
  struct Case {
    std::string text;
    std::string expected;
  };
  std::ostringstream streamed;
  streamed << *lit(false, "p", {var(0), app("f", {app("a")})});
  // Predicate number 0 prints as an equality. A raw record keeps its sides as given, whereas
  // createEquality may exchange them, as it does for X0 and f(a).
  Literal* rawEquality = nonSharedLiteral(equality, false, {var(1), app("g", {var(2)})});
  // The texts are produced while the table is initialised, so rawEquality has to exist before it
  // and may be destroyed only after its last use below.
  const Case cases[] = {
      {var(0).toString(), "X0"},
      {special(0).toString(), "S0"},
      {Term::variableToString(12u), "X12"},
      {TermList::empty().toString(), "<empty TermList>"},
      {app("a").toString(), "a"},
      {app("f", {app("a")}).toString(), "f(a)"},
      {app("g", {app("f", {app("a")}), var(1), app("h", {var(2), special(4)})}).toString(),
       "g(f(a),X1,h(X2,S4))"},
      {lit(false, "p", {var(0), app("f", {app("a")})})->toString(), "~p(X0,f(a))"},
      {streamed.str(), "~p(X0,f(a))"},
      {lit(true, "p", {var(0)})->toString(), "p(X0)"},
      {lit(true, "q")->toString(), "q"},
      {lit(false, "q")->toString(), "~q"},
      {Literal::createEquality(true, app("s"), app("t"))->toString(), "s = t"},
      {Literal::createEquality(false, app("s"), app("t"))->toString(), "s != t"},
      {rawEquality->toString(), "X1 != g(X2)"},
      {app("Abc", {var(0)}).toString(), "'Abc'(X0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, c.expected);
  }
  // A literal record printed through its Term view prints as a literal.
  EXPECT_EQ(static_cast<Term*>(rawEquality)->toString(), "X1 != g(X2)");
  rawEquality->destroy();
}

// A walk that called itself once per level would need 200000 nested calls here and could exhaust
// the stack. Printing, comparing, searching and destroying must all cope with this depth.
TEST_F(TermTest, DeepTermsNeedNoRecursion) {
  const unsigned depth = 200000;
  TermList t = app("a");
  for (unsigned i = 0; i < depth; i++) {
    t = app("f", {t});
  }
  std::string text = t.toString();
  // Each level puts "f(" and ")" around the text, three characters, and the innermost a adds one:
  // 3 * 200000 + 1 = 600001.
  EXPECT_EQ(text.size(), 1 + 3 * depth);
  EXPECT_EQ(text.substr(0, 6), "f(f(f(");
  EXPECT_EQ(t.term()->weight(), depth + 1);

  // The clone is a new top record over the same shared argument. Searching for a has to go down to
  // the innermost level, while destroyNonShared() frees the clone and stops at the shared
  // argument.
  Term* copy = t.term()->cloneNonShared();
  EXPECT_TRUE(TermList::equals(TermList(copy), t));
  EXPECT_TRUE(copy->containsSubterm(app("a")));
  copy->destroyNonShared();
}

// The sides are put in order when the record is made, here f(a) before X0, so both ways of writing
// the equality find the same record. The sign belongs to the identity, so the negated equality is
// another record.
TEST_F(TermTest, EqualityIsOneRecordWhicheverSideComesFirst) {
  TermList fa = app("f", {app("a")});
  Literal* l = Literal::createEquality(true, var(0), fa);
  EXPECT_EQ(l->toString(), "f(a) = X0");
  EXPECT_EQ(Literal::createEquality(true, fa, var(0)), l);
  EXPECT_TRUE(l->isEquality());
  EXPECT_TRUE(l->commutative());
  EXPECT_TRUE(l->isLiteral());
  Literal* negative = Literal::createEquality(false, var(0), fa);
  EXPECT_NE(negative, l);
  EXPECT_EQ(negative->toString(), "f(a) != X0");
}

TEST_F(TermTest, ComplementaryLiterals) {
  Literal* l = lit(false, "p", {var(0), app("f", {app("a")})});
  unsigned p = l->predicate();
  // The lowest header bit is the polarity, so a literal and its complement have neighbouring
  // headers, 2p for the negative and 2p + 1 for the positive one.
  EXPECT_EQ(l->header(), 2 * p);
  EXPECT_EQ(l->complementaryHeader(), 2 * p + 1);

  Literal* c = Literal::complementary(l);
  EXPECT_NE(c, l);
  EXPECT_TRUE(c->polarity());
  EXPECT_EQ(c->toString(), "p(X0,f(a))");
  EXPECT_EQ(Literal::complementary(c), l);
  // The opposite hash must equal the real hash of the complement, or a lookup by it would miss
  // that record.
  EXPECT_EQ(l->oppositeHash(), c->hash());
  EXPECT_EQ(c->oppositeHash(), l->hash());
  EXPECT_EQ(Literal::create(l, true), c);
  EXPECT_EQ(Literal::create(c, false), l);
}

TEST_F(TermTest, HashCodes) {
  Term* a = app("a").term();
  Term* t = app("f", {app("a"), var(1)}).term();
  Term* swapped = app("f", {var(1), app("a")}).term();
  EXPECT_EQ(a->hash(), referenceHash(a->functor(), a));
  EXPECT_EQ(t->hash(), referenceHash(t->functor(), t));
  EXPECT_NE(t->hash(), swapped->hash());

  Literal* positive = lit(true, "p", {app("a")});
  // Hashing numbers the signs the other way round from header(): a positive literal starts from 2p
  // and its opposite from 2p + 1. Code that feeds header() into the hash would get the opposite
  // literal's value.
  EXPECT_EQ(positive->hash(), referenceHash(2 * positive->predicate(), positive));
  EXPECT_EQ(positive->oppositeHash(), referenceHash(2 * positive->predicate() + 1, positive));
}

TEST_F(TermTest, ApplyShares) {
  Indexing::TermSharing* sharing = Lib::globalContext.sharing;
  TermList a = app("a");
  TermList t = app("f", {var(0), app("g", {var(1)})});

  // Only X5 is bound, and it occurs in none of the terms tried with this substitution.
  // findBinding() returns null for X0 and X1, which must leave them as they are.
  MapSubstitution unrelated;
  unrelated.bindings[5] = a;
  Term* ground = app("f", {a, a}).term();
  EXPECT_EQ(ground->apply(unrelated), ground);
  // Counted once both terms exist, so any growth could come only from apply().
  unsigned before = sharing->termCount();
  EXPECT_EQ(t.term()->apply(unrelated), t.term());
  EXPECT_EQ(sharing->termCount(), before);

  MapSubstitution toConstant;
  toConstant.bindings[0] = a;
  // The right side is a shared term, so equal words prove that the result of apply() was shared
  // too, not just that it has the same structure. X1 has no binding and stays.
  EXPECT_EQ(TermList(t.term()->apply(toConstant)), app("f", {a, app("g", {var(1)})}));

  // A binding to a special variable yields the ordinary variable.
  MapSubstitution toSpecial;
  toSpecial.bindings[1] = special(3);
  EXPECT_EQ(TermList(t.term()->apply(toSpecial)), app("f", {var(0), app("g", {var(3)})}));

  Literal* l = lit(false, "p", {var(0), app("g", {var(0)})});
  Literal* applied = l->apply(toConstant);
  EXPECT_EQ(applied, lit(false, "p", {a, app("g", {a})}));
  EXPECT_EQ(l->apply(unrelated), l);
}

TEST_F(TermTest, DistinctVariablesAreCounted) {
  Term* t = app("f", {var(1), app("g", {var(1), var(2)})}).term();
  // The cache lives in the shared record and outlasts the test. This holds only as long as nothing
  // earlier in the process has counted the variables of this very term, f(X1,g(X1,X2)).
  EXPECT_EQ(cachedDistinctVars(t), Term::Info::DISTINCT_VARS_UNKNOWN);
  EXPECT_EQ(t->distinctVariableCount(), 2u);
  EXPECT_EQ(t->distinctVars(), 2u);
  EXPECT_EQ(cachedDistinctVars(t), 2u);
  // The cache leaves the lower info bits alone.
  EXPECT_EQ(infoWord(t) & 0x1ff, Term::Info::TAG | Term::Info::SHARED);

  Term* ground = app("f", {app("a"), app("g", {app("a"), app("b")})}).term();
  EXPECT_EQ(ground->distinctVars(), 0u);
  EXPECT_EQ(cachedDistinctVars(ground), 0u);

  // X3 occurs twice but counts once, so three arguments give 2. The polarity is checked afterwards
  // because counting must not disturb it.
  Literal* l = lit(true, "p", {var(3), var(4), var(3)});
  EXPECT_EQ(l->distinctVars(), 2u);
  EXPECT_TRUE(l->polarity());
}

// The search compares whole words, and a term counts as its own subterm. X1 is word 5 and S1 is
// word 7, so one does not stand for the other.
TEST_F(TermTest, ContainsSubtermComparesWords) {
  TermList ga = app("g", {app("a")});
  Term* t = app("f", {ga, var(1)}).term();
  EXPECT_TRUE(t->containsSubterm(TermList(t)));
  EXPECT_TRUE(t->containsSubterm(ga));
  EXPECT_TRUE(t->containsSubterm(app("a")));
  EXPECT_TRUE(t->containsSubterm(var(1)));
  EXPECT_FALSE(t->containsSubterm(var(2)));
  EXPECT_FALSE(t->containsSubterm(special(1)));
  EXPECT_FALSE(t->containsSubterm(app("b")));

  // The clone has the structure of g(a) but is a different record with a different word, so the
  // search does not find it in t.
  Term* copy = ga.term()->cloneNonShared();
  EXPECT_FALSE(t->containsSubterm(TermList(copy)));
  copy->destroy();

  EXPECT_TRUE(app("a").term()->containsSubterm(app("a")));
  EXPECT_FALSE(app("a").term()->containsSubterm(app("b")));
  EXPECT_TRUE(var(1).containsSubterm(var(1)));
  EXPECT_FALSE(var(1).containsSubterm(var(2)));
  EXPECT_TRUE(TermList(t).containsSubterm(app("a")));
}

TEST_F(TermTest, ContainsAllVariablesOf) {
  struct Case {
    TermList container;
    TermList other;
    bool expected;
  };
  // A variable acts as a container of just itself, and variables are compared with their kind, so
  // X1 does not cover S1. Where the other side has no variables, as with a and b, the answer is
  // true.
  const Case cases[] = {
      {app("f", {var(1), app("g", {var(2)})}), app("g", {var(2)}), true},
      {app("g", {var(2)}), app("f", {var(1), var(2)}), false},
      {var(1), var(1), true},
      {var(1), var(2), false},
      {var(1), app("g", {var(1)}), true},
      {var(1), app("f", {var(1), var(2)}), false},
      {app("g", {var(1)}), var(1), true},
      {app("g", {var(1)}), special(1), false},
      {app("a"), app("b"), true},
      {app("a"), var(0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.container.containsAllVariablesOf(c.other), c.expected)
        << c.container.toString() << " / " << c.other.toString();
    // The overload on Term pointers must agree, but it can be asked only when neither side is a
    // variable.
    if (c.container.isTerm() && c.other.isTerm()) {
      EXPECT_EQ(c.container.term()->containsAllVariablesOf(c.other.term()), c.expected);
    }
  }
}

// Scratch records let equal terms exist at different addresses. first and second share their
// argument words, while deeper holds its own g(a), so comparing it with first has to descend one
// level further.
TEST_F(TermTest, StructuralEquality) {
  TermList ga = app("g", {app("a")});
  Term* first = nonShared("f", {ga, var(1)});
  Term* second = nonShared("f", {ga, var(1)});
  Term* deeper = nonShared("f", {TermList(nonShared("g", {app("a")})), var(1)});
  Term* otherVar = nonShared("f", {ga, var(2)});
  Term* otherDeep = nonShared("f", {TermList(nonShared("g", {app("b")})), var(1)});

  struct Case {
    TermList a;
    TermList b;
    bool expected;
  };
  const Case cases[] = {
      {TermList(first), TermList(second), true},
      {TermList(first), app("f", {ga, var(1)}), true},
      {TermList(first), TermList(deeper), true},
      {TermList(first), TermList(otherVar), false},
      {TermList(deeper), TermList(otherDeep), false},
      {app("f", {app("a"), var(1)}), app("f", {app("b"), var(1)}), false},
      {var(1), var(1), true},
      {var(1), special(1), false},
      {var(1), ga, false},
      {TermList(first), TermList(first), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermList::equals(c.a, c.b), c.expected) << c.a.toString() << " / " << c.b.toString();
  }
  // Destroying deeper and otherDeep also frees the scratch g records nested in them, while the
  // shared g(a) under the others survives.
  for (Term* t : {first, second, deeper, otherVar, otherDeep}) {
    t->destroyNonShared();
  }
}

TEST_F(TermTest, SameTop) {
  TermList fa = app("f", {app("a")});
  TermList fb = app("f", {app("b")});
  struct Case {
    TermList a;
    TermList b;
    bool sameTop;
    bool sameTopFunctor;
  };
  // Equal variables have the same top but no functor, so the two answers differ for X1 and X1. For
  // terms only the top symbol matters: f(a) and f(b) agree despite their arguments.
  const Case cases[] = {
      {var(1), var(1), true, false},   {var(1), var(2), false, false},
      {var(1), fa, false, false},      {fa, var(1), false, false},
      {fa, fb, true, true},            {fa, app("g", {app("a")}), false, false},
      {special(1), special(1), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermList::sameTop(c.a, c.b), c.sameTop) << c.a.toString() << " / " << c.b.toString();
    EXPECT_EQ(TermList::sameTopFunctor(c.a, c.b), c.sameTopFunctor);
  }
}

TEST_F(TermTest, DestroyNonSharedLeavesSharedRecords) {
  Indexing::TermSharing* sharing = Lib::globalContext.sharing;
  TermList ga = app("g", {app("a")});
  // Taken after g(a) has been shared, so building it again below finds the existing record and
  // leaves the count as it is.
  unsigned before = sharing->termCount();
  ga.term()->destroyNonShared();
  EXPECT_TRUE(ga.term()->shared());
  EXPECT_EQ(ga.toString(), "g(a)");
  EXPECT_EQ(app("g", {app("a")}), ga);

  // A scratch tree over a shared subterm: only the two scratch records go.
  Term* scratch = nonShared("f", {TermList(nonShared("h", {ga, var(0)})), ga});
  scratch->destroyNonShared();
  EXPECT_EQ(ga.toString(), "g(a)");
  EXPECT_EQ(sharing->termCount(), before);
}

TEST_F(TermTest, FlattenArgument) {
  TermList a = app("a");
  TermList b = app("b");
  TermList c = app("c");
  TermList d = app("d");
  // Flattening position 1 replaces f(b,c) by its two arguments in place, so the arity becomes 3 -
  // 1 + 2 = 4 and the order a,b,c,d is kept.
  Literal* l = lit(false, "p", {a, app("f", {b, c}), d});
  Literal* flat = l->flattenArgument(1);
  // The predicate is registered as p%1%f; the signature stores such a name
  // quoted, as '%' is no identifier character.
  bool added = true;
  // The flag starts as true, so the check for false below proves that the call wrote it and that
  // flattening had already registered the name.
  EXPECT_EQ(Lib::globalContext.signature->addPredicate("p%1%f", 4, added), flat->predicate());
  EXPECT_FALSE(added);
  EXPECT_EQ(flat->arity(), 4u);
  EXPECT_FALSE(flat->polarity());
  EXPECT_FALSE(flat->commutative());
  EXPECT_EQ(flat->toString(), "~'p%1%f'(a,b,c,d)");
  EXPECT_EQ(l->flattenArgument(1), flat);

  // The same at the front: b and c take the place of argument 0 and a moves behind them.
  Literal* first = lit(true, "p", {app("f", {b, c}), a});
  EXPECT_EQ(first->flattenArgument(0)->toString(), "'p%0%f'(b,c,a)");
}

// Marks stay in the global signature for the rest of the process, so these symbols have names that
// no other test here uses.
TEST_F(TermTest, SkipNeedsEverySymbol) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  signature->getFunction(function("skf", 2))->markSkip();
  signature->getFunction(function("skc", 0))->markSkip();
  signature->getPredicate(predicate("skp", 1))->markSkip();
  struct Case {
    const Term* t;
    bool expected;
  };
  // Variables never stand in the way, but a single unmarked symbol does, be it the predicate, the
  // top function or a nested constant.
  const Case cases[] = {
      {app("skf", {app("skc"), var(0)}).term(), true},
      {app("skf", {app("skf", {var(1), app("skc")}), app("skc")}).term(), true},
      {app("skf", {app("nsk"), var(0)}).term(), false},
      {app("nsf", {app("skc")}).term(), false},
      {lit(true, "skp", {app("skf", {app("skc"), var(0)})}), true},
      {lit(true, "skp", {app("nsk")}), false},
      {lit(true, "nsp", {app("skc")}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t->skip(), c.expected) << c.t->toString();
  }
}
