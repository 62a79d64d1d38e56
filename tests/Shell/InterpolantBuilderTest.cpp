#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Kernel/ProofPrinterTestSupport.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/ChildProcess.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/MilliClock.hpp"
#include "Shell/EqualityProxyTransformer.hpp"
#include "Shell/InterpolantBuilder.hpp"
#include "Shell/Options.hpp"
#include "Shell/Statistics.hpp"
#include "Shell/TrueFalseEliminator.hpp"

using namespace ProofPrinterTestSupport;

namespace {

// A propositional predicate of the given colour.
Literal* coloured(bool positive, const std::string& name, Kernel::Color color) {
  unsigned p = TermTestSupport::predicate(name, 0);
  if (color != Kernel::COLOR_TRANSPARENT) {
    Lib::globalContext.signature->getPredicate(p)->addColor(color);
  }
  return lit(positive, name);
}

Clause* inputIn(Derivation& d, unsigned n, std::initializer_list<Literal*> literals,
                Kernel::Color marker) {
  Clause* c = d.input(n, literals);
  c->setInheritedColor(marker);
  return c;
}

// Colours count only while the run uses them; literals take their colour
// when they are first shared, so each test has symbols of its own.
class InterpolantBuilderTest : public ::testing::Test {
protected:
  void SetUp() override {
    _saved = Lib::globalContext.colorsUsed;
    Lib::globalContext.colorsUsed = true;
  }
  void TearDown() override { Lib::globalContext.colorsUsed = _saved; }

private:
  bool _saved = false;
};

std::string interpolant(Unit* refutation) {
  std::string unshared;
  Shell::InterpolantBuilder::BddDefinitions definitions;
  Kernel::Formula* f = Shell::InterpolantBuilder::getInterpolant(refutation, unshared, definitions);
  return f ? f->toString() : "refused: " + unshared;
}

TEST_F(InterpolantBuilderTest, ColourlessDerivationGivesTrue) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib0p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_TRANSPARENT);
  Clause* c2 = inputIn(d, 2, {coloured(false, "ib0p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_TRANSPARENT);
  Clause* c3 = d.derived(3, {}, by(Inference::RESOLUTION, c1, c2));
  EXPECT_EQ(interpolant(c3), "true");
}

// A colourless input read inside a right marker hands up (F, ~F), inside a
// left marker (F, F); the colourless refutation conjoins the left pairs.
TEST_F(InterpolantBuilderTest, MarkedColourlessInputsHandUpTheirPairs) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c2 = inputIn(d, 2, {coloured(false, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c3 = d.derived(3, {}, by(Inference::RESOLUTION, c1, c2));
  EXPECT_EQ(interpolant(c3), "~ib1p | ~ib1p");

  // Swapped markers: the left pair is now (p, p).
  Clause* c4 = inputIn(d, 4, {coloured(true, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c5 = inputIn(d, 5, {coloured(false, "ib1p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c6 = d.derived(6, {}, by(Inference::RESOLUTION, c4, c5));
  EXPECT_EQ(interpolant(c6), "ib1p | ib1p");
}

// Left {l, ~l | s}, right {~s | r, ~r}: the refutation through s and ~s
// gives s.
TEST_F(InterpolantBuilderTest, LocalRefutationGivesTheSharedAtom) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib2l", Kernel::COLOR_LEFT)}, Kernel::COLOR_LEFT);
  Clause* c2 = inputIn(d, 2, {coloured(false, "ib2l", Kernel::COLOR_LEFT),
                              coloured(true, "ib2s", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c3 = d.derived(3, {lit(true, "ib2s")}, by(Inference::RESOLUTION, c1, c2));
  Clause* c4 = inputIn(d, 4, {coloured(false, "ib2s", Kernel::COLOR_TRANSPARENT),
                              coloured(true, "ib2r", Kernel::COLOR_RIGHT)},
                       Kernel::COLOR_RIGHT);
  Clause* c5 = inputIn(d, 5, {coloured(false, "ib2r", Kernel::COLOR_RIGHT)}, Kernel::COLOR_RIGHT);
  Clause* c6 = d.derived(6, {lit(false, "ib2s")}, by(Inference::RESOLUTION, c4, c5));
  Clause* c7 = d.derived(7, {}, by(Inference::RESOLUTION, c3, c6));
  EXPECT_EQ(interpolant(c7), "ib2s");
}

// The refutation takes the left colour from its first premise; the right
// pairs (f1, ~f1) and (f2, ~f2) of two right-marked inputs, passed through
// a colourless step, give ~(f2 & f1) & (~f2 | f2) & (~f1 | f1) -- and a
// premise used twice gives its pair twice.
TEST_F(InterpolantBuilderTest, LeftUnitCombinesItsRightPairs) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib3a", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c2 = inputIn(d, 2, {coloured(true, "ib3b", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_RIGHT);
  Clause* c3 = inputIn(d, 3, {coloured(true, "ib3l", Kernel::COLOR_LEFT)}, Kernel::COLOR_LEFT);
  Clause* c8 = d.derived(8, {lit(true, "ib3a")}, by(Inference::RESOLUTION, c1, c2));
  Clause* c9 = d.derived(9, {}, by(Inference::RESOLUTION, c3, c8));
  EXPECT_EQ(interpolant(c9), "~(ib3b & ib3a) & (~ib3b | ib3b) & (~ib3a | ib3a)");

  Clause* c10 = d.derived(10, {lit(true, "ib3a")}, by(Inference::RESOLUTION, c1, c1));
  Clause* c11 = d.derived(11, {}, by(Inference::RESOLUTION, c3, c10));
  EXPECT_EQ(interpolant(c11), "~(ib3a & ib3a) & (~ib3a | ib3a) & (~ib3a | ib3a)");
}

// A predicate of the equality proxy's name that the problem has itself: the
// first such name the signature does not hold yet, taken before the proxy
// is made, so that the proxy gets the next one.
unsigned ownPredicateOfTheProxyName() {
  std::string name = "sQ1_eqProxy";
  for (;;) {
    bool added;
    unsigned p = Lib::globalContext.signature->addPredicate(name, 2, added);
    if (added) {
      return p;
    }
    name += "_";
  }
}

Literal* binary(unsigned predicate, bool positive, Kernel::TermList a, Kernel::TermList b) {
  Kernel::TermList args[2] = {a, b};
  return Literal::create(predicate, 2, positive, false, args);
}

// Left {l, ~l | eqp(a, b)}, right {~eqp(a, b) | r, ~r} with eqp the
// equality proxy: the interpolant reads it as the equality it stands for.
// A predicate of the problem's own that bears the proxy's name stays
// itself.
TEST_F(InterpolantBuilderTest, EqualityProxyIsReadAsEquality) {
  unsigned own = ownPredicateOfTheProxyName();
  Shell::EqualityProxyTransformer transformer(Shell::Options::EqualityProxy::RST);
  unsigned proxy = Shell::EqualityProxyTransformer::proxyPredicateNumber;
  ASSERT_NE(own, proxy);
  Kernel::TermList a = app("ib9a"), b = app("ib9b");
  const struct {
    unsigned predicate;
    std::string expected;
  } rows[] = {
      {proxy, "ib9a = ib9b"},
      {own, Lib::globalContext.signature->predicateName(own) + "(ib9a,ib9b)"},
  };
  unsigned n = 9000;
  for (const auto& row : rows) {
    Derivation d;
    Literal* e = binary(row.predicate, true, a, b);
    std::string l = "ib9l" + std::to_string(n);
    std::string r = "ib9r" + std::to_string(n);
    Clause* c1 = inputIn(d, n + 1, {coloured(true, l, Kernel::COLOR_LEFT)}, Kernel::COLOR_LEFT);
    Clause* c2 = inputIn(d, n + 2, {coloured(false, l, Kernel::COLOR_LEFT), e}, Kernel::COLOR_LEFT);
    Clause* c3 = d.derived(n + 3, {e}, by(Inference::RESOLUTION, c1, c2));
    Clause* c4 = inputIn(d, n + 4, {Literal::complementary(e), coloured(true, r, Kernel::COLOR_RIGHT)},
                         Kernel::COLOR_RIGHT);
    Clause* c5 = inputIn(d, n + 5, {coloured(false, r, Kernel::COLOR_RIGHT)}, Kernel::COLOR_RIGHT);
    Clause* c6 = d.derived(n + 6, {Literal::complementary(e)}, by(Inference::RESOLUTION, c4, c5));
    Clause* c7 = d.derived(n + 7, {}, by(Inference::RESOLUTION, c3, c6));
    EXPECT_EQ(interpolant(c7), row.expected);
    n += 10;
  }
}

// Left {l, ~l | s}, right {~s | r, ~r} again, with s a symbol the prover
// made and left transparent (a name of a unit read in neither part), or
// shared but applied to such a symbol: the formula names what neither part
// has, so it is refused.
TEST_F(InterpolantBuilderTest, FormulaNamingAnIntroducedSymbolIsRefused) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  unsigned name = signature->addFreshPredicate(0);
  unsigned skolem = signature->addFreshFunction(0);
  Kernel::TermList constant(Kernel::Term::create(skolem, 0, nullptr));
  struct Case {
    Literal* shared;
    std::string unshared;
  } cases[] = {
      {Literal::create(name, 0, true, false, nullptr), signature->predicateName(name)},
      {lit(true, "ib7s", {constant}), signature->functionName(skolem)},
  };
  unsigned n = 7000;
  for (const Case& c : cases) {
    Derivation d;
    std::string l = "ib7l" + std::to_string(n);
    std::string r = "ib7r" + std::to_string(n);
    Clause* c1 = inputIn(d, n + 1, {coloured(true, l, Kernel::COLOR_LEFT)}, Kernel::COLOR_LEFT);
    Clause* c2 = inputIn(d, n + 2, {coloured(false, l, Kernel::COLOR_LEFT), c.shared}, Kernel::COLOR_LEFT);
    Clause* c3 = d.derived(n + 3, {c.shared}, by(Inference::RESOLUTION, c1, c2));
    Clause* c4 = inputIn(d, n + 4, {Literal::complementary(c.shared), coloured(true, r, Kernel::COLOR_RIGHT)},
                         Kernel::COLOR_RIGHT);
    Clause* c5 = inputIn(d, n + 5, {coloured(false, r, Kernel::COLOR_RIGHT)}, Kernel::COLOR_RIGHT);
    Clause* c6 = d.derived(n + 6, {Literal::complementary(c.shared)}, by(Inference::RESOLUTION, c4, c5));
    Clause* c7 = d.derived(n + 7, {}, by(Inference::RESOLUTION, c3, c6));
    EXPECT_EQ(interpolant(c7), "refused: " + c.unshared);
    n += 10;
  }
}

// Left {~s(X) | l(a), ~l(a)}, right {s(b)}, the left clause split with a
// BDD name v for its component ~s(X): the interpolant is the atom of v's
// node, and v is defined by the component, ! [X] : ~s(X). A definition
// that would name a left symbol, a variable bound to a left predicate and
// a variable that no component introduction in the derivation defines
// are refused. A component over the equality proxy, eqp(X, c) in place of
// s(X), is defined with the equality.
TEST_F(InterpolantBuilderTest, BddAtomsAreDefinedByTheirComponents) {
  enum Kind { COMPONENT, PROXY_COMPONENT, LEFT_COMPONENT, LEFT_PREDICATE, UNDEFINED };
  const struct {
    const char* name;
    Kind kind;
  } rows[] = {
      {"a component over shared symbols", COMPONENT},
      {"a component over the equality proxy", PROXY_COMPONENT},
      {"a component over a left symbol", LEFT_COMPONENT},
      {"a variable of a left predicate", LEFT_PREDICATE},
      {"a variable no introduction defines", UNDEFINED},
  };
  Kernel::Signature* signature = Lib::globalContext.signature;
  unsigned n = 8000;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Derivation d;
    std::string tag = std::to_string(n);
    std::string s = "ib8s" + tag;
    if (row.kind == LEFT_COMPONENT) {
      signature->getPredicate(TermTestSupport::predicate(s, 1))->addColor(Kernel::COLOR_LEFT);
    }
    signature->getFunction(TermTestSupport::function("ib8b" + tag, 0))->addColor(Kernel::COLOR_RIGHT);
    Literal* l = coloured(true, "ib8l" + tag, Kernel::COLOR_LEFT);
    Kernel::TermList c = app("ib8c" + tag);
    if (row.kind == PROXY_COMPONENT) {
      Shell::EqualityProxyTransformer transformer(Shell::Options::EqualityProxy::ON);
    }
    // s(t), or eqp(t, c) for the proxy's row.
    auto sOf = [&](bool positive, Kernel::TermList t) {
      return row.kind == PROXY_COMPONENT
                 ? binary(Shell::EqualityProxyTransformer::proxyPredicateNumber, positive, t, c)
                 : lit(positive, s, {t});
    };
    unsigned v = d.variable();
    std::string q = "ib8q" + tag;
    if (row.kind == LEFT_PREDICATE) {
      unsigned predicate = TermTestSupport::predicate(q, 0);
      signature->getPredicate(predicate)->addColor(Kernel::COLOR_LEFT);
      v = d.bdd->newVariable(predicate);
    }
    Clause* c1 = inputIn(d, n + 1, {sOf(false, var(0)), l}, Kernel::COLOR_LEFT);
    // The component holds ~v in its part: v implies it.
    Clause* k = d.derived(n + 2, {sOf(false, var(0))}, new Inference(Inference::TAUTOLOGY_INTRODUCTION));
    k->initProp(d.literal(v, false));
    if (row.kind != UNDEFINED) {
      d.store->recordIntroduction(k, k->prop(), Inference::SPLITTING_COMPONENT_INTRODUCTION);
    }
    Clause* c3 = d.derived(n + 3, {l}, by(Inference::SPLITTING, c1, k));
    c3->initProp(d.literal(v));
    d.store->recordInference(c3);
    Clause* c4 = inputIn(d, n + 4, {Literal::complementary(l)}, Kernel::COLOR_LEFT);
    Clause* c5 = d.derived(n + 5, {}, by(Inference::RESOLUTION, c3, c4));
    c5->initProp(d.literal(v));
    d.store->recordInference(c5);
    Clause* c6 = inputIn(d, n + 6, {sOf(true, app("ib8b" + tag))}, Kernel::COLOR_RIGHT);
    Clause* c7 = d.derived(n + 7, {}, by(Inference::RESOLUTION, k, c6));
    c7->initProp(d.literal(v, false));
    d.store->recordInference(c7);
    Clause* c8 = d.derived(n + 8, {}, by(Inference::MERGE, c5, c7));
    d.store->recordInference(c8);

    std::string unshared;
    Shell::InterpolantBuilder::BddDefinitions definitions;
    Kernel::Formula* f = Shell::InterpolantBuilder::getInterpolant(c8, unshared, definitions);
    switch (row.kind) {
    case COMPONENT:
    case PROXY_COMPONENT: {
      ASSERT_NE(nullptr, f) << unshared;
      ASSERT_EQ(1u, definitions.size()) << f->toString();
      EXPECT_EQ(v, definitions[0].variable);
      EXPECT_EQ("! [X0] : " + (row.kind == COMPONENT ? "~" + s + "(X0)"
                                                      : Literal::createEquality(false, var(0), c)->toString()),
                definitions[0].formula->toString());
      // The interpolant is v's atom, whatever node name it has.
      ASSERT_EQ(Kernel::LITERAL, f->connective());
      BDDNode* node = d.bdd->nodeOfAtom(static_cast<Kernel::AtomicFormula*>(f)->literal());
      EXPECT_EQ(d.literal(v), node);
      break;
    }
    case LEFT_COMPONENT:
      EXPECT_EQ(nullptr, f);
      EXPECT_EQ(s, unshared);
      break;
    case LEFT_PREDICATE:
      EXPECT_EQ(nullptr, f);
      EXPECT_EQ(q, unshared);
      break;
    case UNDEFINED:
      EXPECT_EQ(nullptr, f);
      EXPECT_EQ(d.bdd->variableName(v), unshared);
      break;
    }
    if (!f) {
      EXPECT_TRUE(definitions.isEmpty());
    }
    n += 10;
  }
}

// Popping a right unit passes its left pairs up and drops its right ones:
// the left pair of a left-marked colourless input reaches the root (right
// by its first premise) through a right step; the right input's pairs do
// not.
TEST_F(InterpolantBuilderTest, RightUnitPassesOnlyLeftPairs) {
  Derivation d;
  Clause* c1 = inputIn(d, 1, {coloured(true, "ib4r", Kernel::COLOR_RIGHT)}, Kernel::COLOR_RIGHT);
  Clause* c2 = inputIn(d, 2, {coloured(true, "ib4p", Kernel::COLOR_TRANSPARENT)},
                       Kernel::COLOR_LEFT);
  Clause* c3 = d.derived(3, {coloured(true, "ib4r", Kernel::COLOR_RIGHT)},
                         by(Inference::RESOLUTION, c1, c2));
  Clause* c4 = d.derived(4, {}, by(Inference::RESOLUTION, c3, c1));
  EXPECT_EQ(interpolant(c4), "ib4p | ib4p");
}

// ------------------------------------------- shared premises, walked once

typedef Shell::InterpolantBuilder::ItemState Item;
typedef Shell::InterpolantBuilder::PairList PairList;
typedef Kernel::InferenceStore::UnitSpec UnitSpec;

void append(PairList*& list, PairList* tail) {
  if (!list) {
    list = tail;
    return;
  }
  PairList* last = list;
  while (last->tail()) {
    last = last->tail();
  }
  last->setTail(tail);
}

// The reference: the derivation walked as a tree, recursively, every
// premise afresh for each step that uses it.
Item treeItem(UnitSpec entry) {
  Item item(entry.unit, entry.prop);
  unsigned inherited = entry.unit->inheritedColor();
  if (inherited != Kernel::COLOR_INVALID) {
    item.color = entry.unit->getColor() | inherited;
  }
  Lib::VirtualIterator<UnitSpec> premises = Kernel::InferenceStore::instance()->parentsOf(entry);
  while (premises.hasNext()) {
    UnitSpec premise = premises.next();
    item.processedPremises++;
    if (item.color == Kernel::COLOR_TRANSPARENT) {
      item.color = premise.unit->getColor();
    }
    Item child = treeItem(premise);
    unsigned c = premise.unit->getColor();
    if (c != child.color) {
      child.computeInterpolant();
    }
    if (c == Kernel::COLOR_LEFT) {
      PairList::destroy(child.leftPairs);
    } else {
      append(item.leftPairs, child.leftPairs);
    }
    if (c == Kernel::COLOR_RIGHT) {
      PairList::destroy(child.rightPairs);
    } else {
      append(item.rightPairs, child.rightPairs);
    }
  }
  return item;
}

// Refused, as by the walk, when it names a coloured symbol (as random
// derivations that are not local do).
std::string treeInterpolant(Unit* refutation) {
  Item root = treeItem(Kernel::InferenceStore::instance()->getUnitSpec(refutation));
  root.computeInterpolant();
  PairList::destroy(root.leftPairs);
  PairList::destroy(root.rightPairs);
  Kernel::Formula* f = Shell::TrueFalseEliminator::simplify(root.interpolant);
  std::string unshared = Shell::InterpolantBuilder::unsharedSymbol(f);
  return unshared.empty() ? f->toString() : "refused: " + unshared;
}

const Kernel::Color COLOURS[] = {Kernel::COLOR_TRANSPARENT, Kernel::COLOR_LEFT, Kernel::COLOR_RIGHT};

// A literal over one of three propositional symbols of the colour, named
// after the prefix.
Literal* literalOf(const std::string& prefix, Kernel::Color color, unsigned which, bool positive) {
  return coloured(positive, prefix + "nlr"[color] + std::to_string(which), color);
}

// Inputs of random colours read under random markers, then steps from two
// random earlier units each, so that units are premises of several steps
// (and twice of one), the last step empty. Units are numbered from base.
Unit* randomDerivation(Derivation& d, std::mt19937& random, const std::string& prefix, unsigned base) {
  std::vector<Clause*> units;
  unsigned n = base;
  for (unsigned i = 0; i < 5; i++) {
    Kernel::Color symbols = COLOURS[random() % 3];
    units.push_back(inputIn(d, n++, {literalOf(prefix, symbols, random() % 3, random() % 2)},
                            COLOURS[random() % 3]));
  }
  for (unsigned i = 0; i < 14; i++) {
    Clause* first = units[random() % units.size()];
    Clause* second = units[random() % units.size()];
    Inference* step = by(Inference::RESOLUTION, first, second);
    if (i == 13) {
      return d.derived(n, {}, step);
    }
    Kernel::Color symbols = COLOURS[random() % 3];
    units.push_back(d.derived(n++, {literalOf(prefix, symbols, random() % 3, random() % 2)}, step));
  }
  return nullptr;
}

// top(0) is an input; top(i) comes from b(i) and c(i), each from top(i-1)
// and a side input, so the tree has 2^depth copies of top(0). The side
// inputs of b are colourless inside a right marker, those of c left ones,
// when marked is set; otherwise every unit is colourless.
Unit* diamondChain(Derivation& d, const std::string& prefix, unsigned depth, bool marked, unsigned base) {
  Kernel::Color right = marked ? Kernel::COLOR_RIGHT : Kernel::COLOR_TRANSPARENT;
  Kernel::Color left = marked ? Kernel::COLOR_LEFT : Kernel::COLOR_TRANSPARENT;
  unsigned n = base;
  Clause* top = inputIn(d, n++, {literalOf(prefix, Kernel::COLOR_TRANSPARENT, 0, true)}, left);
  for (unsigned i = 0; i < depth; i++) {
    Clause* sideB = inputIn(d, n++, {literalOf(prefix, Kernel::COLOR_TRANSPARENT, 1, true)}, right);
    Clause* sideC = inputIn(d, n++, {literalOf(prefix, left, 2, false)}, left);
    Clause* b = d.derived(n++, {literalOf(prefix, Kernel::COLOR_TRANSPARENT, 1, false)},
                          by(Inference::RESOLUTION, top, sideB));
    Clause* c = d.derived(n++, {literalOf(prefix, Kernel::COLOR_TRANSPARENT, 2, true)},
                          by(Inference::RESOLUTION, top, sideC));
    top = d.derived(n++, {literalOf(prefix, Kernel::COLOR_TRANSPARENT, 0, true)}, by(Inference::RESOLUTION, b, c));
  }
  Clause* goal = inputIn(d, n++, {literalOf(prefix, Kernel::COLOR_TRANSPARENT, 0, false)}, right);
  return d.derived(n, {}, by(Inference::RESOLUTION, top, goal));
}

TEST_F(InterpolantBuilderTest, SharedPremisesGiveTheTreeWalksInterpolant) {
  Derivation d;
  std::mt19937 random(20261216);
  unsigned refused = 0;
  for (unsigned seed = 0; seed < 40; seed++) {
    Unit* refutation = randomDerivation(d, random, "ibr" + std::to_string(seed) + "_", 100 + 20 * seed);
    std::string expected = treeInterpolant(refutation);
    EXPECT_EQ(interpolant(refutation), expected) << "derivation " << seed;
    refused += expected.rfind("refused: ", 0) == 0 ? 1 : 0;
  }
  // Most are compared as formulas.
  EXPECT_LT(refused, 20u);
  // Pairs that reach the root once per path, 2^6 times, in the order of the
  // paths.
  Unit* chain = diamondChain(d, "ibd", 6, true, 2000);
  std::string expected = treeInterpolant(chain);
  EXPECT_GT(expected.size(), 1000u);
  EXPECT_EQ(interpolant(chain), expected);
}

// Runs body in a child process, where a walk that would never end is cut
// at the deadline; the child's output.
std::string inChild(const std::function<int()>& body) {
  TestSupport::ChildProcess child(body);
  TestSupport::ChildProcess::Result result = child.finish();
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.code, 0) << result.output;
  return result.output;
}

// 2^60 paths lead to the first unit; the walk meets each derivation entry once.
TEST_F(InterpolantBuilderTest, LongChainOfSharedPremisesEnds) {
  inChild([] {
    Derivation d;
    return interpolant(diamondChain(d, "ibe", 60, false, 3000)) == "true" ? 0 : 10;
  });
}

TEST_F(InterpolantBuilderTest, PassedTimeLimitEndsTheWalk) {
  inChild([] {
    Derivation d;
    Unit* refutation = diamondChain(d, "ibt", 3, true, 4000);
    Lib::globalContext.options->setByLongName("time_limit", "1");
    Lib::MilliClock::ticks = Lib::MilliClock::ticks + 1000000;
    try {
      interpolant(refutation);
    } catch (const Lib::TimeLimitExceededException&) {
      return Lib::globalContext.statistics->terminationReason == Shell::Statistics::TIME_LIMIT ? 0 : 11;
    }
    return 10;
  });
}

// A record that would make a derivation entry its own premise, two steps
// away, is not stored: the entry keeps its own inference, and the
// interpolant is built.
TEST_F(InterpolantBuilderTest, RecordThatWouldMakeADerivationCyclicIsDropped) {
  std::string output = inChild([] {
    Derivation d;
    Clause* c1 = inputIn(d, 5001, {coloured(true, "ibc", Kernel::COLOR_TRANSPARENT)}, Kernel::COLOR_LEFT);
    BDDNode* other = d.literal(d.variable());
    d.store->recordPropAlter(c1, c1->prop(), other, Inference::PROP_REDUCE);
    d.store->recordPropAlter(c1, other, c1->prop(), Inference::PROP_REDUCE);
    Clause* c2 = d.derived(5002, {}, by(Inference::RESOLUTION, c1, c1));
    try {
      std::cout << interpolant(c2);
    } catch (const Lib::InvalidOperationException& e) {
      std::cout << e.message();
      return 10;
    }
    return 0;
  });
  // Both uses of c1 rest on its input step.
  EXPECT_EQ(output, "(ibc | ibc) & (ibc | ibc)");
}

} // namespace
