#include "Kernel/FormulaWriter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaTextTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/TptpText.hpp"

using namespace Kernel;
using namespace FormulaTextTestSupport;

namespace {

// The printers of formula text that write through the formula writer,
// each with the style of its reference.
struct Printer {
  const char* name;
  std::function<std::string(Formula*)> print;
  Style style;
  bool argument;
};

std::vector<Printer> printers() {
  Style plain{[](Literal* l) { return l->toString(); }, plainTexts("false", "true"), plainQuantifier, nullptr};
  Style tptp{[](Literal* l) { return TptpText::literal(l); }, plainTexts("$false", "$true"), plainQuantifier,
             nullptr};
  return {
      {"toString", [](Formula* f) { return f->toString(); }, plain, false},
      {"toBracketedString", [](Formula* f) { return f->toBracketedString(); }, plain, true},
      {"TptpText::formula", [](Formula* f) { return TptpText::formula(f); }, tptp, false},
  };
}

class FormulaWriterTest : public ::testing::Test {
protected:
  void SetUp() override { TermTestSupport::ensureGlobals(); }
};

TEST_F(FormulaWriterTest, RandomFormulasReadAsTheRecursiveReference) {
  std::mt19937 rng(20240611);
  for (unsigned i = 0; i < 3000; i++) {
    Formula* f = randomFormula(rng, 1 + i % 6);
    for (const Printer& p : printers()) {
      ASSERT_EQ(p.print(f), reference(f, p.style, p.argument)) << p.name << ", formula " << i;
    }
  }
}

// A recursive printer overflows the call stack long before this depth (and
// building the text by concatenation takes quadratic time).
TEST_F(FormulaWriterTest, FormulasNestedAHundredThousandDeep) {
  for (const Printer& p : printers()) {
    Deep deep = deepFormula(100000, p.style);
    std::string text = p.print(deep.formula);
    EXPECT_EQ(text.size(), deep.text.size()) << p.name;
    EXPECT_TRUE(text == deep.text) << p.name << ": " << text.substr(0, 200);
  }
}

} // namespace
