// The indexes over code trees: the term structure with its result
// substitution, the demodulation left-hand-side index that uses it, and the
// clause subsumption index, each checked against plain matching.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Indexing/CodeTreeSubsumptionIndex.hpp"
#include "Indexing/CodeTreeTIS.hpp"
#include "Indexing/CodeTreeTestSupport.hpp"
#include "Indexing/ContainerDouble.hpp"
#include "Indexing/DemodulationLHSIndex.hpp"
#include "Indexing/QueryResults.hpp"
#include "Indexing/TermIndexingStructure.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/ClauseMatcher.hpp"
#include "Kernel/ClauseTestSupport.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/OrderingTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/Exception.hpp"
#include "Lib/List.hpp"
#include "Lib/Stack.hpp"

using namespace Indexing;
using namespace TermTestSupport;
using namespace CodeTreeTestSupport;
using ClauseTestSupport::discard;
using IndexTestSupport::ContainerDouble;
using Kernel::Clause;
using Kernel::ClauseMatcher;

namespace {

// Every test has a signature of its own; the clauses it makes are freed
// after it.
class CodeTreeIndexesTest : public OrderingTestSupport::FreshSignatureTest {
protected:
  // The base class's TearDown runs last, so the clauses are discarded while the fixture is still
  // set up. Indexes and containers local to a test body are destroyed before this runs and so do
  // not outlive the clauses they refer to.
  void TearDown() override {
    for (Clause* c : made) {
      discard(c);
    }
    FreshSignatureTest::TearDown();
  }

  // Builds an input axiom from the literals, in a clause that stays valid until TearDown. Because
  // it is recorded in made, a test must not discard it itself, even after taking it out of a
  // container. An empty vector gives the empty clause.
  Clause* make(const std::vector<Literal*>& literals) {
    Lib::Stack<Literal*> stack;
    for (Literal* l : literals) {
      stack.push(l);
    }
    Clause* c = Clause::fromStack(stack, Kernel::Unit::AXIOM, new Kernel::Inference(Kernel::Inference::INPUT));
    made.push_back(c);
    return c;
  }

  std::vector<Clause*> made;
};

// Takes the iterator by value, so the iterator is gone once the call is over. The term, literal
// and clause fields of the results can still be read then, but their substitutions cannot be
// applied.
std::vector<TermQueryResult> drain(TermQueryResultIterator it) {
  std::vector<TermQueryResult> results;
  while (it.hasNext()) {
    results.push_back(it.next());
  }
  return results;
}

// ------------------------------------------------------------- term structure

TEST_F(CodeTreeIndexesTest, BoundResultIsTheStoredSideInstantiated) {
  TermList x = var(0), y = var(1);
  TermList a = app("a"), b = app("b");
  Literal* stored = lit(true, "p", {app("f", {x, app("g", {y})})});
  Clause* c = make({stored});
  CodeTreeTIS tis;
  tis.insert(*stored->nthArgument(0), stored, c);

  // Matching f(X0,g(X1)) against f(a,g(b)) binds X0 to a and X1 to b. The flag asks for
  // substitutions; with false the results carry none.
  TermQueryResultIterator it = tis.getGeneralizations(app("f", {a, app("g", {b})}), true);
  ASSERT_TRUE(it.hasNext());
  TermQueryResult r = it.next();
  EXPECT_EQ(*stored->nthArgument(0), r.term);
  EXPECT_EQ(stored, r.literal);
  EXPECT_EQ(c, r.clause);
  ResultSubstitution& s = *r.substitution;
  EXPECT_EQ(a, s.applyToBoundResult(x));
  EXPECT_EQ(b, s.applyToBoundResult(y));
  // The substitution applies to whatever is built from the stored variables, not just to the
  // stored term: h(X1,X0) becomes h(b,a) although h is not in the tree. Demodulation relies on
  // this to instantiate the other side of an equation.
  EXPECT_EQ(app("h", {b, a}), s.applyToBoundResult(app("h", {y, x})));
  EXPECT_EQ(lit(false, "q", {b, a}), s.applyToBoundResult(lit(false, "q", {y, x})));
  // Special terms contain no stored variable and have to come through unchanged.
  EXPECT_EQ(special(0), s.applyToBoundResult(special(0)));
  // Matching binds variables of the stored side alone, so the query stays as it is once the result
  // is bound. The general two-sided operations have no meaning for this substitution and throw.
  EXPECT_TRUE(s.isIdentityOnQueryWhenResultBound());
  EXPECT_THROW(s.applyToQuery(x), Lib::NotImplementedException);
  EXPECT_THROW(s.applyToResult(x), Lib::NotImplementedException);
  EXPECT_FALSE(it.hasNext());
}

// The numbering follows first occurrence, not variable numbers, and a
// repeated variable must see the same subterm twice.
TEST_F(CodeTreeIndexesTest, StoredVariablesAreReadFromTheirRegisters) {
  TermList x5 = var(5), x2 = var(2);
  TermList a = app("a"), b = app("b");
  TermList stored = app("f", {x5, app("g", {x2, x5})});
  CodeTreeTIS tis;
  // Null literal and clause are accepted as parts of the triple, so the entries here are told
  // apart by their term.
  tis.insert(stored, nullptr, nullptr);
  // A bare variable generalises every query, so it is the second answer below and the sole one
  // when the repeated variable of the other term fails.
  tis.insert(var(7), nullptr, nullptr);

  // A substitution is read before its iterator moves on.
  TermList query = app("f", {a, app("g", {b, a})});
  // X5 occurs first and gets number 0, X2 gets 1, so the query binds them to a and b, and the
  // second X5 is checked against a. Numbering by variable number would swap the two and give
  // f(b,g(a,b)) instead of the query.
  unsigned count = 0;
  for (TermQueryResultIterator it = tis.getGeneralizations(query, true); it.hasNext(); count++) {
    TermQueryResult r = it.next();
    EXPECT_EQ(query, r.substitution->applyToBoundResult(r.term));
  }
  EXPECT_EQ(2u, count);
  // In f(a,g(b,b)) the second occurrence of X5 meets b while its register holds a, so
  // f(X5,g(X2,X5)) is rejected and X7 remains.
  std::vector<TermQueryResult> mismatch = drain(tis.getGeneralizations(app("f", {a, app("g", {b, b})}), true));
  ASSERT_EQ(1u, mismatch.size());
  EXPECT_EQ(var(7), mismatch[0].term);

  // Once its iterator is gone, a kept result's substitution refuses to
  // work rather than read registers that now serve another query.
  std::vector<TermQueryResult> kept = drain(tis.getGeneralizations(query, true));
  ASSERT_EQ(2u, kept.size());
  EXPECT_THROW(kept[0].substitution->applyToBoundResult(kept[0].term), Lib::InvalidOperationException);

  std::vector<TermQueryResult> plain = drain(tis.getGeneralizations(query, false));
  ASSERT_EQ(2u, plain.size());
  EXPECT_TRUE(plain[0].substitution.isEmpty());
}

TEST_F(CodeTreeIndexesTest, GeneralizationExists) {
  TermList a = app("a"), b = app("b");
  CodeTreeTIS tis;
  // Asked before the first insertion, so the tree has no code to run yet and must still answer.
  EXPECT_FALSE(tis.generalizationExists(app("f", {a, b})));
  tis.insert(app("f", {var(0), var(1)}), nullptr, nullptr);
  tis.insert(app("f", {var(0), var(0)}), nullptr, nullptr);
  // Matching is one way: f(a,b) is covered by f(X0,X1) alone, f(a,a) by both terms. The query
  // variable X3 is not instantiated, so neither stored term generalises it.
  struct Case {
    TermList query;
    bool expected;
  } cases[] = {
      {app("f", {a, b}), true},
      {app("f", {a, a}), true},
      {app("g", {a}), false},
      {a, false},
      {var(3), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, tis.generalizationExists(c.query)) << c.query.toString();
  }
}

TEST_F(CodeTreeIndexesTest, UnsupportedQueriesAndAbsentTriplesThrow) {
  CodeTreeTIS tis;
  TermList t = app("f", {var(0)});
  EXPECT_FALSE(tis.getGeneralizations(t, true).hasNext());
  tis.insert(t, nullptr, nullptr);
  EXPECT_THROW(tis.getUnifications(t, false), Lib::NotImplementedException);
  EXPECT_THROW(tis.getInstances(t, false), Lib::NotImplementedException);
  // The term is stored, but with a null literal. Removal compares the whole triple, so the same
  // term with another literal counts as absent.
  Literal* l = lit(true, "p", {t});
  // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
  try {
    tis.remove(t, l, nullptr);
    FAIL() << "removed a triple that was not stored";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ("term being removed was not found", e.message());
  }
  tis.remove(t, nullptr, nullptr);
  EXPECT_FALSE(tis.generalizationExists(app("f", {app("a")})));
  // With its last entry gone the tree gives out the shared empty iterator, recognised by its core,
  // and sets up no matching.
  EXPECT_EQ(TermQueryResultIterator::getEmpty().core(), tis.getGeneralizations(t, true).core());
}

// Random terms, queries near them, insertion and removal: the answers are
// exactly the stored terms that match the query, and each substitution
// turns its stored term into the query, also while a second query's
// iterator is advanced in between.
TEST_F(CodeTreeIndexesTest, GeneralizationsAgreeWithPlainMatching) {
  TermGenerator gen(4321, 3, 3);
  CodeTreeTIS tis;
  // Entries are told apart by their literal field.
  std::vector<Literal*> tags;
  std::vector<TermList> terms;
  std::vector<bool> present;
  for (unsigned i = 0; i < 80; i++) {
    tags.push_back(lit(true, "tag" + std::to_string(i)));
  }
  // The reference answer, found by trying each present term in turn. The same term may be stored
  // under several tags and then counts once for each. A multiset is used so that an entry reported
  // twice makes the comparison fail.
  auto expected = [&](TermList query) {
    std::multiset<Literal*> result;
    for (unsigned i = 0; i < terms.size(); i++) {
      Binding binding;
      if (present[i] && matchTerms(terms[i], query, binding)) {
        result.insert(tags[i]);
      }
    }
    return result;
  };
  // Steps two iterators over the same tree in turn, so each one's registers have to survive the
  // other's progress. Each substitution is applied before its own iterator moves on, as the
  // structure requires.
  auto check = [&](TermList q1, TermList q2, unsigned round) {
    TermQueryResultIterator it1 = tis.getGeneralizations(q1, true);
    TermQueryResultIterator it2 = tis.getGeneralizations(q2, true);
    std::multiset<Literal*> found1, found2;
    bool more1 = true, more2 = true;
    while (more1 || more2) {
      // The assignment inside the condition is intended: once hasNext has said false, the flag
      // keeps this iterator from being asked again while the other one finishes.
      if (more1 && (more1 = it1.hasNext())) {
        TermQueryResult r = it1.next();
        found1.insert(r.literal);
        ASSERT_EQ(q1, r.substitution->applyToBoundResult(r.term)) << "round " << round;
      }
      if (more2 && (more2 = it2.hasNext())) {
        TermQueryResult r = it2.next();
        found2.insert(r.literal);
        ASSERT_EQ(q2, r.substitution->applyToBoundResult(r.term)) << "round " << round;
      }
    }
    ASSERT_EQ(expected(q1), found1) << "round " << round << " query " << q1.toString();
    ASSERT_EQ(expected(q2), found2) << "round " << round << " query " << q2.toString();
    // Runs a further match on the tree while both iterators are still alive.
    ASSERT_EQ(!found1.empty(), tis.generalizationExists(q1));
  };

  unsigned hits = 0;
  // Two rounds in three insert until the 80 tags are used up, which happens in round 118; from
  // then on the rounds only remove. Round 0 inserts, so terms is not empty when an index is drawn
  // from it.
  for (unsigned round = 0; round < 400; round++) {
    if (terms.size() < tags.size() && (round % 3 != 2)) {
      TermList t = gen.term(2, 30);
      tis.insert(t, tags[terms.size()], nullptr);
      terms.push_back(t);
      present.push_back(true);
    } else {
      unsigned k = gen.below(static_cast<unsigned>(terms.size()));
      // Removed entries keep their place with present set to false, so that terms, tags and
      // present stay aligned. Drawing one again leaves the tree as it is.
      if (present[k]) {
        tis.remove(terms[k], tags[k], nullptr);
        present[k] = false;
      }
    }
    for (unsigned probe = 0; probe < 3; probe++) {
      unsigned k = gen.below(static_cast<unsigned>(terms.size()));
      // The chosen term may have been removed already, so a query also checks that removed entries
      // are no longer found, not just that present ones are.
      TermList q1 = gen.instanceOf(terms[k], 1);
      TermList q2 = gen.below(2) ? gen.term(2, 10) : gen.instanceOf(terms[gen.below(static_cast<unsigned>(terms.size()))], 1);
      check(q1, q2, round);
      // A failed ASSERT inside the lambda leaves the lambda alone, so the test has to stop itself
      // here.
      if (HasFatalFailure()) {
        return;
      }
      hits += !expected(q1).empty();
    }
  }
  // Guards against a vacuous pass: of the 1200 first queries, more than 300 must have had an
  // answer.
  EXPECT_GT(hits, 300u);
}

// ------------------------------------------------- demodulation left-hand sides

// Records the triples the index stores.
class RecordingStructure : public TermIndexingStructure {
public:
  void insert(TermList t, Literal* l, Clause*) override { inserted.emplace_back(t, l); }
  void remove(TermList t, Literal* l, Clause*) override { removed.emplace_back(t, l); }
  std::vector<std::pair<TermList, Literal*>> inserted, removed;
};

TEST_F(CodeTreeIndexesTest, DemodulationLHSIndexTakesOrientedSidesOfUnitEqualities) {
  TermList x = var(0), y = var(1);
  TermList a = app("a");
  TermList fx = app("f", {x}), gy = app("g", {y}), fgx = app("f", {app("g", {x})});
  Kernel::Ordering::createGlobal(false);
  // In f(g(X)) = X the right side is a subterm of the left, so the left is the greater one and is
  // expected alone. The sides of f(X) = g(Y) share no variable and neither is expected. Those of
  // f(X,Y) = f(Y,X) have the same variables, and both are.
  Literal* oriented = Literal::createEquality(true, fgx, x);
  Literal* incomparable = Literal::createEquality(true, fx, gy);
  Literal* bothWays = Literal::createEquality(true, app("f", {x, y}), app("f", {y, x}));
  struct Case {
    std::string name;
    std::vector<Literal*> clause;
    std::vector<TermList> expected;
  } cases[] = {
      {"oriented unit", {oriented}, {fgx}},
      {"both sides cover each other", {bothWays}, {app("f", {x, y}), app("f", {y, x})}},
      {"incomparable sides without cover", {incomparable}, {}},
      {"negative equality", {Literal::createEquality(false, fgx, x)}, {}},
      {"not an equality", {lit(true, "p", {fx})}, {}},
      {"two literals", {oriented, lit(true, "p", {a})}, {}},
      {"empty clause", {}, {}},
  };
  for (const Case& c : cases) {
    // The raw pointer is kept to read the recordings while the index is in scope; the test does
    // not delete the structure.
    RecordingStructure* structure = new RecordingStructure();
    DemodulationLHSIndex index(structure);
    ContainerDouble container;
    index.attachContainer(&container);
    Clause* cl = make(c.clause);
    container.add(cl);
    std::vector<TermList> inserted;
    for (auto& [t, l] : structure->inserted) {
      inserted.push_back(t);
      // The literal of each triple must be the clause's only one. The null case just keeps the
      // expression from indexing into an empty clause.
      EXPECT_EQ(cl->length() ? (*cl)[0] : nullptr, l) << c.name;
    }
    // The order in which two sides are inserted is not fixed by the test, so both lists are sorted
    // by the same key before they are compared.
    std::sort(inserted.begin(), inserted.end(), [](TermList s, TermList t) { return s.content() < t.content(); });
    std::vector<TermList> expected = c.expected;
    std::sort(expected.begin(), expected.end(), [](TermList s, TermList t) { return s.content() < t.content(); });
    EXPECT_EQ(expected, inserted) << c.name;
    // Removal has to derive the same sides again from the clause, in the same order, or triples
    // would be left behind in the structure.
    container.remove(cl);
    EXPECT_EQ(structure->inserted, structure->removed) << c.name;
  }
}

// The index over a code tree answers forward demodulation's question: the
// stored left-hand side generalises the query, and the substitution gives
// the right-hand side's instance.
TEST_F(CodeTreeIndexesTest, DemodulationLHSIndexOverTheCodeTree) {
  TermList x = var(0);
  TermList a = app("a");
  // k precedes f, so f(g(X)) is the greater side.
  TermList kx = app("k", {x});
  TermList fgx = app("f", {app("g", {x})});
  Kernel::Ordering::createGlobal(false);
  Literal* rule = Literal::createEquality(true, fgx, kx);
  Clause* c = make({rule});
  DemodulationLHSIndex index(new CodeTreeTIS());
  ContainerDouble container;
  index.attachContainer(&container);
  container.add(c);

  // The stored f(g(X)) matches f(g(a)) with X bound to a, so applying the substitution to k(X)
  // gives k(a), the term that would replace the query.
  TermList query = app("f", {app("g", {a})});
  TermQueryResultIterator it = index.getGeneralizations(query, true);
  ASSERT_TRUE(it.hasNext());
  TermQueryResult r = it.next();
  EXPECT_EQ(fgx, r.term);
  EXPECT_EQ(rule, r.literal);
  EXPECT_EQ(c, r.clause);
  EXPECT_EQ(app("k", {a}), r.substitution->applyToBoundResult(kx));
  EXPECT_FALSE(it.hasNext());
  // The index passes the query on to its structure, so what the code tree does not support throws
  // here as well.
  EXPECT_THROW(index.getInstances(query, false), Lib::NotImplementedException);

  container.remove(c);
  EXPECT_FALSE(index.getGeneralizations(query, true).hasNext());
}

// ------------------------------------------------------- subsumption index

using Answers = std::set<std::pair<Clause*, int>>;

// Collects all answers as pairs of clause and resolved position, with -1 for plain subsumption.
// Positions are unsigned and cannot collide with it. Being a set, the result compares without
// regard to the order of the answers.
Answers answers(CodeTreeSubsumptionIndex& index, Clause* query, bool resolution) {
  Answers result;
  ClauseSResResultIterator it = index.getSubsumingOrSResolvingClauses(query, resolution);
  while (it.hasNext()) {
    ClauseSResQueryResult r = it.next();
    result.emplace(r.clause, r.resolved ? static_cast<int>(r.resolvedQueryLiteral) : -1);
  }
  return result;
}

TEST_F(CodeTreeIndexesTest, EmptySubsumptionIndexAnswersWithTheSharedEmptyIterator) {
  CodeTreeSubsumptionIndex index;
  ContainerDouble container;
  index.attachContainer(&container);
  Clause* query = make({lit(true, "p", {app("a")})});
  ClauseSResResultIterator empty = ClauseSResResultIterator::getEmpty();
  EXPECT_EQ(empty.core(), index.getSubsumingOrSResolvingClauses(query, true).core());

  Clause* stored = make({lit(true, "p", {var(0)})});
  container.add(stored);
  EXPECT_EQ((Answers{{stored, -1}}), answers(index, query, false));
  container.remove(stored);
  // Removing the last clause has to bring the index back to its initial state, answering without a
  // search.
  EXPECT_EQ(empty.core(), index.getSubsumingOrSResolvingClauses(query, true).core());
}

// The resolved literal is the query literal's position in the clause, not
// the position of its item in the search (ground literals go first).
TEST_F(CodeTreeIndexesTest, UnitResolution) {
  TermList a = app("a");
  CodeTreeSubsumptionIndex index;
  ContainerDouble container;
  index.attachContainer(&container);
  Clause* stored = make({lit(true, "p", {var(0)})});
  container.add(stored);
  // The stored clause is p(X). ~p(a) is its complement and is reported at position 0 or 1,
  // wherever it stands in the query, and only when resolution is asked for. With p(a) in the query
  // the clause subsumes directly, giving -1 even though resolution is allowed.
  struct Case {
    std::vector<Literal*> query;
    bool resolution;
    Answers expected;
  } cases[] = {
      {{lit(false, "p", {a}), lit(true, "q")}, true, {{stored, 0}}},
      {{lit(false, "p", {a}), lit(true, "q")}, false, {}},
      {{lit(true, "q", {var(3)}), lit(false, "p", {a})}, true, {{stored, 1}}},
      {{lit(true, "q", {var(3)}), lit(true, "p", {a})}, true, {{stored, -1}}},
  };
  for (const Case& c : cases) {
    Clause* query = make(c.query);
    EXPECT_EQ(c.expected, answers(index, query, c.resolution)) << query->literalsToString();
  }
  Clause* other = make({lit(true, "q")});
  // The call goes straight to the index, with false for removal, because this clause was not put
  // into the container.
  try {
    index.handleClause(other, false);
    FAIL() << "removed a clause that was not stored";
  } catch (const Lib::InvalidOperationException& e) {
    EXPECT_EQ("clause to be removed was not found", e.message());
  }
}

// What ClauseMatcher says about stored subsuming query: with no resolved
// literal the literals of stored go to distinct literals of query; with a
// resolved literal at least one goes to its complement.
bool matcherAgrees(Clause* stored, Clause* query, int resolved) {
  unsigned n = stored->length();
  // The empty clause subsumes every clause and has no literal to resolve with, so it is settled
  // before the arrays would be empty.
  if (n == 0) {
    return resolved == -1;
  }
  Literal* resolvedLiteral = resolved == -1 ? nullptr : (*query)[static_cast<unsigned>(resolved)];
  std::vector<Literal*> bases(stored->literals(), stored->literals() + n);
  std::vector<Lib::List<Literal*>*> alternatives(n, nullptr);
  for (unsigned i = 0; i < n; i++) {
    for (unsigned j = 0; j < query->length(); j++) {
      Literal* m = (*query)[j];
      // An equality can match with its sides either way round. Each attempt has its own binding,
      // so what the first one bound cannot disturb the second. The bindings are then dropped:
      // agreement between literals is left to findMatch.
      Binding straight, swapped;
      if (matchLiterals(bases[i], m, false, straight) || (m->isEquality() && matchLiterals(bases[i], m, true, swapped))) {
        Lib::List<Literal*>::push(m, alternatives[i]);
      }
    }
  }
  bool found = ClauseMatcher::findMatch(bases.data(), n, query, alternatives.data(), resolvedLiteral,
                                        resolvedLiteral == nullptr);
  for (Lib::List<Literal*>* list : alternatives) {
    Lib::List<Literal*>::destroy(list);
  }
  return found;
}

// Clauses enter and leave the index through its container at random; every
// query is answered with exactly the stored clauses that the clause matcher
// finds subsuming, and every resolution answer is one the clause matcher
// confirms.
TEST_F(CodeTreeIndexesTest, SubsumptionIndexAgreesWithTheClauseMatcher) {
  // Makes anything drawing on std::rand repeat the same sequence in every run.
  std::srand(5);
  TermGenerator gen(2024, 3, 3);
  CodeTreeSubsumptionIndex index;
  ContainerDouble container;
  index.attachContainer(&container);

  auto randomClause = [&](unsigned maxLength, unsigned depth, unsigned variablePercent) {
    std::vector<Literal*> literals;
    unsigned n = 1 + gen.below(maxLength);
    for (unsigned i = 0; i < n; i++) {
      literals.push_back(gen.literal(depth, variablePercent));
    }
    return make(literals);
  };
  // Mostly instances of stored clauses, some literals complemented, with a
  // few more literals; no literal twice.
  auto randomQuery = [&]() {
    std::vector<Literal*> literals;
    const std::vector<Clause*>& stored = container.clauses();
    if (!stored.empty() && gen.below(4) != 0) {
      Clause* base = stored[gen.below(static_cast<unsigned>(stored.size()))];
      MapSubstitution s;
      // A quarter of the bindings rename a variable to X3, X4 or X5, the rest replace it by a
      // small random term. The base clause therefore still subsumes this instance until a literal
      // is complemented.
      for (unsigned v = 0; v < 3; v++) {
        s.bindings[static_cast<int>(v)] = gen.below(4) == 0 ? var(v + 3) : gen.term(1, 10);
      }
      for (unsigned i = 0; i < base->length(); i++) {
        Literal* l = (*base)[i]->apply(s);
        literals.push_back(gen.below(5) == 0 ? Literal::complementary(l) : l);
      }
    }
    for (unsigned extra = gen.below(3); extra > 0; extra--) {
      literals.push_back(gen.literal(1, 10));
    }
    // Mixes the literals so that the position of a resolved one does not follow from its place in
    // the base clause.
    std::shuffle(literals.begin(), literals.end(), gen.random());
    // matcherAgrees turns a position into a literal pointer, which is only unambiguous if no
    // literal occurs twice. The list may also be empty, when no base was used and no extra literal
    // drawn; the query is then the empty clause.
    std::vector<Literal*> kept;
    for (Literal* l : literals) {
      if (std::find(kept.begin(), kept.end(), l) == kept.end()) {
        kept.push_back(l);
      }
    }
    return make(kept);
  };

  unsigned subsumptions = 0, resolutions = 0;
  for (unsigned round = 0; round < 600; round++) {
    if (container.clauses().empty() || gen.below(100) < 60) {
      container.add(randomClause(3, 2, 45));
    } else {
      const std::vector<Clause*>& stored = container.clauses();
      // The clause leaves the index but stays allocated, since made holds it until TearDown.
      container.remove(stored[gen.below(static_cast<unsigned>(stored.size()))]);
    }
    for (unsigned probe = 0; probe < 4; probe++) {
      Clause* query = randomQuery();
      std::set<Clause*> subsumers;
      for (Clause* c : container.clauses()) {
        if (matcherAgrees(c, query, -1)) {
          subsumers.insert(c);
        }
      }
      std::set<Clause*> reported;
      for (auto& [c, resolved] : answers(index, query, false)) {
        ASSERT_EQ(-1, resolved);
        reported.insert(c);
      }
      ASSERT_EQ(subsumers, reported) << "round " << round << " query " << query->literalsToString();
      subsumptions += static_cast<unsigned>(reported.size());

      // Resolution answers are checked in one direction: each must be confirmed by the matcher,
      // but a missing one is not noticed. Subsumers must all still turn up, whichever kind of
      // answer they come with.
      std::set<Clause*> reportedWithResolution;
      for (auto& [c, resolved] : answers(index, query, true)) {
        ASSERT_TRUE(container.contains(c));
        ASSERT_TRUE(matcherAgrees(c, query, resolved))
            << c->literalsToString() << " on " << query->literalsToString() << " resolving " << resolved;
        reportedWithResolution.insert(c);
        resolutions += resolved != -1;
      }
      for (Clause* c : subsumers) {
        ASSERT_TRUE(reportedWithResolution.count(c)) << c->literalsToString() << " on " << query->literalsToString();
      }
    }
  }
  // The random clauses did exercise both kinds of answer.
  EXPECT_GT(subsumptions, 300u);
  EXPECT_GT(resolutions, 50u);
  container.clear();
  EXPECT_FALSE(index.getSubsumingOrSResolvingClauses(make({lit(true, "r")}), true).hasNext());
}

} // namespace
