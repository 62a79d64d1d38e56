/*
 * Parses small TPTP problems and checks which axiom shapes TheoryRecognizer finds in them, judged
 * by the count that search() returns and the flag bits it leaves in a Property. One test walks a
 * table with one unit per row, wrapped in a list of a single cell; the other searches a list of
 * four units, so that counting and the gathering of flags show. Both tests set property.flags
 * before the search, because the search adds bits to that word and keeps those already there.
 */
#include "Shell/TheoryRecognizer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "Shell/Property.hpp"
#include "Shell/TptpTestSupport.hpp"

using Shell::Property;
using Shell::TheoryRecognizer;

namespace {

// The match and the flags are checked apart because a shape can be recognised without setting a
// flag: commutativity expects matched true with flags 0. A row with matched false must have flags
// 0 as well, so a failed match that left a bit behind would be noticed.
struct Case {
  const char* name;
  // Must hold exactly one unit; the test stops at a row that parses to another number.
  const char* tptp;
  bool matched;
  unsigned flags;
};

// One unit each; the recogniser starts from an empty flag word, so flags is
// exactly what the shape adds.
const Case CASES[] = {
    {"commutativity", "cnf(c,axiom,mult(X,Y) = mult(Y,X)).", true, 0},
    {"commutativity with its variables swapped", "cnf(c,axiom,mult(Y,X) = mult(X,Y)).", true, 0},
    {"negative commutativity", "cnf(c,axiom,mult(X,Y) != mult(Y,X)).", false, 0},
    {"not commutative", "cnf(c,axiom,mult(X,Y) = mult(X,Y)).", false, 0},
    {"associativity", "cnf(c,axiom,f(f(X,Y),Z) = f(X,f(Y,Z))).", true, 0},
    {"associativity reversed", "cnf(c,axiom,f(X,f(Y,Z)) = f(f(X,Y),Z)).", true, 0},
    {"self-distributivity: two slots, one symbol", "cnf(c,axiom,f(f(X,Y),Z) = f(f(X,Z),f(Y,Z))).", true, 0},
    {"left identity", "cnf(c,axiom,plus(zero,X) = X).", true, 0},
    {"right inverse", "cnf(c,axiom,e = mult(X,inv(X))).", true, 0},
    {"left inverse needs the same variable", "cnf(c,axiom,mult(inv(X),Y) = e).", false, 0},
    {"absorption", "cnf(c,axiom,join(X,meet(X,Y)) = X).", true, 0},
    {"Boolean algebra law",
     "cnf(c,axiom,n(o(n(o(X,Y)),n(o(X,n(Y))))) = X).", true, 0},
    {"B combinator", "cnf(c,axiom,app(app(app(b,X),Y),Z) = app(X,app(Y,Z))).", true,
     Property::FLAG_COMBINATOR_B},
    {"B combinator with sides swapped", "cnf(c,axiom,app(X,app(Y,Z)) = app(app(app(b,X),Y),Z)).", true,
     Property::FLAG_COMBINATOR_B},
    {"S combinator", "cnf(c,axiom,app(app(app(s,X),Y),Z) = app(app(X,Z),app(Y,Z))).", true,
     Property::FLAG_COMBINATOR_OTHER},
    {"T combinator", "cnf(c,axiom,app(app(t,X),Y) = app(Y,X)).", true, Property::FLAG_COMBINATOR_OTHER},
    {"detachment", "cnf(c,axiom,thm(X) | ~thm(Y) | ~thm(imp(Y,X))).", true, Property::FLAG_DETACHMENT},
    {"detachment, premise first", "cnf(c,axiom,~thm(imp(Y,X)) | ~thm(Y) | thm(X)).", true,
     Property::FLAG_DETACHMENT},
    {"detachment, minor premise last", "cnf(c,axiom,~thm(imp(Y,X)) | thm(X) | ~thm(Y)).", true,
     Property::FLAG_DETACHMENT},
    {"detachment with the wrong variable", "cnf(c,axiom,thm(X) | ~thm(Y) | ~thm(imp(X,Y))).", false, 0},
    {"detachment with disjunction and negation", "cnf(c,axiom,~is_a_theorem(or(not(Y),X)) | is_a_theorem(X) | ~is_a_theorem(Y)).",
     true, Property::FLAG_DETACHMENT_OR_NOT},
    {"extensionality clause", "cnf(c,axiom,~member(d(X,Y),X) | ~member(d(X,Y),Y) | X = Y).", true,
     Property::FLAG_EXTENSIONALITY},
    {"extensionality clause, equation reversed", "cnf(c,axiom,Y = X | ~member(d(X,Y),Y) | ~member(d(X,Y),X)).", true,
     Property::FLAG_EXTENSIONALITY},
    {"inclusion clause", "cnf(c,axiom,member(f(X,Y),X) | subset(X,Y)).", true,
     Property::FLAG_INCLUSION_DEFINITION},
    {"relational inverse", "cnf(c,axiom,product(inv(X),X,e) | product(e,X,e) | ~element(X)).", true,
     Property::FLAG_RELATIONAL_INVERSE},
    {"relational distributivity",
     "cnf(c,axiom,~elem(Z) | eq(add(mul(X,Y),mul(Z,Y)),mul(add(X,Z),Y)) | ~elem(X) | ~elem(Y)).", true,
     Property::FLAG_RELATIONAL_DISTRIBUTIVITY},
    {"extensionality formula, implication",
     "fof(e,axiom,! [A,B] : ((! [C] : (in(C,A) <=> in(C,B))) => A = B)).", true, Property::FLAG_EXTENSIONALITY},
    {"extensionality formula, equivalence the other way",
     "fof(e,axiom,! [A,B] : (A = B <=> (! [C] : (in(C,B) <=> in(C,A))))).", true, Property::FLAG_EXTENSIONALITY},
    {"extensionality with two inner variables",
     "fof(e,axiom,! [A,B] : ((! [C,D] : (in(C,A) <=> in(C,B))) => A = B)).", false, 0},
    {"inclusion definition",
     "fof(s,axiom,! [A,B] : (subset(A,B) <=> ! [C] : (in(C,A) => in(C,B)))).", true,
     Property::FLAG_INCLUSION_DEFINITION},
    {"inclusion definition, sides swapped",
     "fof(s,axiom,! [A,B] : (! [C] : (in(C,A) => in(C,B)) <=> subset(A,B))).", true,
     Property::FLAG_INCLUSION_DEFINITION},
    {"formula literal", "fof(c,axiom,! [X,Y] : plus(X,Y) = plus(Y,X)).", true, 0},
    {"clause of another length", "cnf(c,axiom,p(X) | q(X) | r(X) | s(X) | t(X)).", false, 0},
};

// The order of literals, the sides of an equation and the names of variables should not matter,
// which is why several shapes have rows that differ just in these.
TEST(TheoryRecognizerTest, ShapesTable) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    TptpTestSupport::Parsed parsed = TptpTestSupport::parse(c.tptp);
    // This has to be an ASSERT because units[0] is read below. A failure here leaves the whole
    // test, so the later rows are not run.
    ASSERT_EQ(1u, parsed.units.size());
    Property property;
    property.flags = 0;
    // A list of one cell on the stack, ending in the null tail. It is declared before the
    // recogniser that gets its address, so it outlives it.
    Lib::List<Kernel::Unit*> cell(parsed.units[0], nullptr);
    TheoryRecognizer recognizer(&cell, &property);
    // One unit should add one to the count at the most, also when its shape could be read in two
    // ways, as with self-distributivity over a single symbol.
    EXPECT_EQ(c.matched ? 1 : 0, recognizer.search());
    EXPECT_EQ(c.flags, static_cast<unsigned>(property.flags));
  }
}

// Of the four clauses a, b and d have known shapes and p(a) has none, so the search has to go on
// past a unit that does not match.
TEST(TheoryRecognizerTest, SearchCountsMatchesAndKeepsFlags) {
  TptpTestSupport::Parsed parsed = TptpTestSupport::parse(
      "cnf(a,axiom,f(X,Y) = f(Y,X)).\n"
      "cnf(b,axiom,thm(X) | ~thm(Y) | ~thm(imp(Y,X))).\n"
      "cnf(c,axiom,p(a)).\n"
      "cnf(d,axiom,app(app(app(b,X),Y),Z) = app(X,app(Y,Z))).\n");
  Lib::List<Kernel::Unit*>* units = nullptr;
  // Each new cell goes in front of the list, so walking the units from last to first leaves them
  // in the order a, b, c, d.
  for (auto it = parsed.units.rbegin(); it != parsed.units.rend(); ++it) {
    units = new Lib::List<Kernel::Unit*>(*it, units);
  }
  Property property;
  // A bit set beforehand that the three matching shapes do not add themselves; it shows whether
  // the search overwrites the word.
  property.flags = Property::FLAG_X_EQUALS_Y;
  EXPECT_EQ(3, TheoryRecognizer(units, &property).search());
  // Commutativity adds no bit, so three matches give two new flags beside the preset one. The
  // comparison is exact and would also catch an extra flag.
  EXPECT_EQ(Property::FLAG_X_EQUALS_Y | Property::FLAG_DETACHMENT | Property::FLAG_COMBINATOR_B,
            static_cast<unsigned>(property.flags));
}

} // namespace
