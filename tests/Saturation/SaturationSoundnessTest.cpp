/*
 * Checks by brute force that what saturation derives follows from its premises. Random clause sets
 * are saturated with each loop variant by a Recording subclass that keeps the clauses passing
 * through addNewClause; the inference store then names the premises of each kept version, and an
 * Evaluator tests both sides in all interpretations over one or two elements. A version is a
 * clause with its BDD part, read as a disjunction. Whether a run finds a refutation is not looked
 * at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatchingTestSupport.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Saturation/SaturationTestSupport.hpp"

using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::InferenceStore;
using Kernel::Literal;
using Kernel::TermList;
using Saturation::SaturationAlgorithm;
using SaturationTestSupport::Variant;
using TermTestSupport::app;
using TermTestSupport::lit;
using TermTestSupport::var;

namespace {

// An interpretation over the domain {0} or {0, 1} of the constant a, the
// function f/1, the predicates p/1 and q/2 and the atom r.
struct Interpretation {
  unsigned size;
  unsigned a;
  unsigned f[2];
  unsigned p;  // bit x
  unsigned q;  // bit 2x + y
  bool r;
};

// Reads an interpretation from the bits of code: bit 0 is a, 1 and 2 are f, 3 and 4 are p, 5 to 8
// are q, 9 is r. Code 37 (binary 100101) gives a = 1, f(0) = 0, f(1) = 1, p empty, q true of (0,
// 0) only and r false. The result has 8 entries of size 1 and 1024 of size 2.
std::vector<Interpretation> allInterpretations() {
  std::vector<Interpretation> all;
  for (unsigned size = 1; size <= 2; size++) {
    for (unsigned code = 0; code < (1u << (1 + 2 + 2 + 4 + 1)); code++) {
      Interpretation i{size, code & 1, {(code >> 1) & 1, (code >> 2) & 1}, (code >> 3) & 3, (code >> 5) & 15,
                       ((code >> 9) & 1) != 0};
      // With one element, codes that mention element 1 are skipped, which leaves p(0), q(0, 0) and
      // r free. The mask 14 covers the pairs of q other than (0, 0).
      if (size == 1 && (i.a || i.f[0] || i.f[1] || (i.p & 2) || (i.q & 14))) {
        continue;
      }
      all.push_back(i);
    }
  }
  return all;
}

// One clause version: literals or part, under the universal closure.
class Evaluator {
public:
  explicit Evaluator(const Interpretation& i) : _i(i) {}

  // A true part settles the clause on its own. Otherwise every binding of the variables must make
  // some literal true; an empty clause fails at the first binding.
  bool holds(Clause* c, BDDNode* prop) {
    if (propHolds(prop)) {
      return true;
    }
    _vars.clear();
    for (unsigned k = 0; k < c->length(); k++) {
      collectVars((*c)[k]->args());
    }
    std::vector<unsigned> env(_vars.size(), 0);
    for (;;) {
      bool some = false;
      for (unsigned k = 0; k < c->length() && !some; k++) {
        some = literalHolds((*c)[k], env);
      }
      if (!some) {
        return false;
      }
      // Counts env up like an odometer in base size, first variable fastest: for two variables
      // over two elements 00, 10, 01, 11. Once every digit has wrapped, or if there are no
      // variables, all bindings have passed.
      size_t pos = 0;
      while (pos < env.size() && ++env[pos] == _i.size) {
        env[pos++] = 0;
      }
      if (pos == env.size()) {
        return true;
      }
    }
  }

private:
  void collectVars(const TermList* args) {
    for (const TermList* t = args; t->isNonEmpty(); t = t->next()) {
      if (t->isVar()) {
        if (std::find(_vars.begin(), _vars.end(), t->var()) == _vars.end()) {
          _vars.push_back(t->var());
        }
      } else {
        collectVars(t->term()->args());
      }
    }
  }
  // Needs _vars to hold each variable of the clause, as an unknown one would index past the end of
  // env. A function not named a is read as f.
  unsigned term(const TermList* t, const std::vector<unsigned>& env) {
    if (t->isVar()) {
      return env[static_cast<size_t>(std::find(_vars.begin(), _vars.end(), t->var()) - _vars.begin())];
    }
    const std::string& name = Lib::globalContext.signature->functionName(t->term()->functor());
    return name == "a" ? _i.a : _i.f[term(t->term()->nthArgument(0), env)];
  }
  bool literalHolds(Literal* l, const std::vector<unsigned>& env) {
    const std::string& name = Lib::globalContext.signature->predicateName(l->functor());
    bool atom;
    if (name == "p") {
      atom = (_i.p >> term(l->nthArgument(0), env)) & 1;
    } else if (name == "q") {
      atom = (_i.q >> (2 * term(l->nthArgument(0), env) + term(l->nthArgument(1), env))) & 1;
    } else {
      atom = _i.r;
    }
    return atom == l->polarity();
  }
  // A null node adds nothing to the disjunction. Otherwise the walk goes down to a constant and
  // takes the then branch just at a variable named r when r is true; other variables count as
  // false.
  bool propHolds(BDDNode* node) {
    Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
    if (!node) {
      return false;
    }
    while (!bdd->isConstant(node)) {
      std::string name;
      bdd->getVariableName(node->variable(), name);
      bool value = name == "r" && _i.r;
      node = value ? node->thenChild() : node->elseChild();
    }
    return bdd->isTrue(node);
  }

  const Interpretation& _i;
  std::vector<unsigned> _vars;
};

// A loop variant that keeps every clause version it made: the clause with
// the part it was given on arrival, and the clause itself (the test's
// reference keeps it alive). Stops after a few hundred clauses.
template <class Base>
class Recording : public Base {
public:
  Recording()
      : Base(SaturationTestSupport::passiveFromOptions(),
             Kernel::LiteralSelector::createSelector(Lib::globalContext.options->selection())) {}
  void addNewClause(Clause* c) override {
    // Ends a run that grows too large by posing as a time limit. Nothing in this test catches the
    // exception, so saturate has to absorb it, or forked reports "child threw".
    if (made.size() >= 150) {
      throw Lib::TimeLimitExceededException("enough clauses");
    }
    // Taken before the base class handles the clause, so that it is still alive for the pushes
    // below even if the base drops it.
    c->incRefCnt();
    Base::addNewClause(c);
    made.push_back(c);
    versions.push_back(InferenceStore::UnitSpec(c, c->prop()));
  }
  std::vector<Clause*> made;
  std::vector<InferenceStore::UnitSpec> versions;
};

SaturationAlgorithm* recording(Variant v) {
  switch (v) {
  case Variant::OTTER:
    return new Recording<Saturation::Otter>();
  case Variant::DISCOUNT:
    return new Recording<Saturation::Discount>();
  default:
    return new Recording<Saturation::LRS>();
  }
}

template <class Base>
bool unpack(SaturationAlgorithm* salg, std::vector<InferenceStore::UnitSpec>& versions) {
  // Matches just the Recording of this Base: Recording<LRS> does not derive from Recording<Otter>,
  // whatever their bases are, so the caller can try the variants in any order.
  auto* r = dynamic_cast<Recording<Base>*>(salg);
  if (!r) {
    return false;
  }
  versions = r->versions;
  // The part may have changed since arrival, so each clause is listed a second time with the part
  // it ended with.
  for (Clause* c : r->made) {
    versions.push_back(InferenceStore::UnitSpec(c, c->prop()));
  }
  return true;
}

class SaturationSoundnessTest : public OrderingTestSupport::FreshSignatureTest {};

// The evaluator tells a consequence from a non-consequence: p(X) gives
// p(f(a)), p(f(a)) does not give p(a), and the part r counts as a disjunct.
TEST_F(SaturationSoundnessTest, EvaluatorSeesCounterModels) {
  Clause* general = ClauseMatchingTestSupport::clauseOf({lit(true, "p", {var(0)})});
  Clause* fa = ClauseMatchingTestSupport::clauseOf({lit(true, "p", {app("f", {app("a")})})});
  Clause* justA = ClauseMatchingTestSupport::clauseOf({lit(true, "p", {app("a")})});
  lit(true, "q", {app("a"), app("a")});
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  BDDNode* r = bdd->atomic(static_cast<int>(bdd->newVariable(lit(true, "r")->functor())), true);
  // A false answer rests on a real counter-model; a true one says only that none exists with one
  // or two elements.
  auto follows = [&](Clause* from, BDDNode* fromProp, Clause* to, BDDNode* toProp) {
    for (const Interpretation& i : allInterpretations()) {
      Evaluator eval(i);
      if (eval.holds(from, fromProp) && !eval.holds(to, toProp)) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(follows(general, nullptr, fa, nullptr));
  // Counter-model: a = 1, f(1) = 0 and p true of 0 only make p(f(a)) true and p(a) false.
  EXPECT_FALSE(follows(fa, nullptr, justA, nullptr));
  EXPECT_TRUE(follows(fa, nullptr, justA, bdd->trueNode()));
  EXPECT_FALSE(follows(fa, r, fa, nullptr));
}

// Every version made holds in each interpretation of size 1 or 2 where its
// premises (as the inference store gives them) hold.
TEST_F(SaturationSoundnessTest, EveryVersionFollowsFromItsPremises) {
  const std::vector<Interpretation> interpretations = allInterpretations();
  for (Variant v : {Variant::OTTER, Variant::DISCOUNT, Variant::LRS}) {
    std::string failures = SaturationTestSupport::forked([&]() {
      // A fixed seed per variant (31, 32, 33) makes failures repeatable and gives each loop its
      // own clause sets.
      std::mt19937 random(31 + static_cast<unsigned>(v));
      TermList x = var(0);
      TermList y = var(1);
      TermList a = app("a");
      TermList terms[] = {x, y, a, app("f", {x}), app("f", {a})};
      auto randomTerm = [&]() { return terms[random() % 5]; };
      // Puts p, q and r in the signature before the ordering is created, even if the first round
      // does not use them all.
      lit(true, "p", {a});
      lit(true, "q", {a, a});
      lit(true, "r");
      Kernel::Ordering::createGlobal(false);
      std::string out;
      unsigned checked = 0;
      for (unsigned round = 0; round < 40; round++) {
        set("propositional_to_bdd", round % 2 ? "on" : "off");
        std::vector<Clause*> inputs;
        unsigned count = 4 + random() % 5;
        for (unsigned k = 0; k < count; k++) {
          std::vector<Literal*> literals;
          unsigned length = 1 + random() % 3;
          for (unsigned m = 0; m < length; m++) {
            bool positive = random() % 2 == 0;
            switch (random() % 3) {
            case 0:
              literals.push_back(lit(positive, "p", {randomTerm()}));
              break;
            case 1:
              literals.push_back(lit(positive, "q", {randomTerm(), randomTerm()}));
              break;
            default:
              literals.push_back(lit(positive, "r"));
            }
          }
          inputs.push_back(ClauseMatchingTestSupport::clauseOf(literals));
        }
        Kernel::Unit::onPreprocessingEnd();
        SaturationAlgorithm* salg = recording(v);
        SaturationTestSupport::attachEngines(salg);
        for (Clause* c : inputs) {
          salg->addInputClause(c);
        }
        salg->saturate();
        std::vector<InferenceStore::UnitSpec> versions;
        (void)(unpack<Saturation::LRS>(salg, versions) || unpack<Saturation::Otter>(salg, versions) ||
               unpack<Saturation::Discount>(salg, versions));
        for (const InferenceStore::UnitSpec& version : versions) {
          std::vector<InferenceStore::UnitSpec> premises;
          Lib::VirtualIterator<InferenceStore::UnitSpec> parents = InferenceStore::instance()->parentsOf(version);
          while (parents.hasNext()) {
            premises.push_back(parents.next());
          }
          // A version without premises, such as an input clause, has nothing to follow from and
          // does not count as checked.
          if (premises.empty()) {
            continue;
          }
          checked++;
          for (const Interpretation& i : interpretations) {
            Evaluator eval(i);
            bool premisesHold = true;
            for (const InferenceStore::UnitSpec& premise : premises) {
              premisesHold = premisesHold && eval.holds(static_cast<Clause*>(premise.unit), premise.prop);
            }
            if (premisesHold && !eval.holds(static_cast<Clause*>(version.unit), version.prop)) {
              out += "round " + std::to_string(round) + ": " + static_cast<Clause*>(version.unit)->contentToString() +
                     " does not follow\n";
              break;
            }
          }
        }
        delete salg;
      }
      // Guards against a pass that tested almost nothing, for example because the recording stayed
      // empty.
      if (checked < 200) {
        out += "only " + std::to_string(checked) + " versions checked\n";
      }
      return out;
    });
    EXPECT_EQ("", failures) << nameOf(v);
  }
}

} // namespace
