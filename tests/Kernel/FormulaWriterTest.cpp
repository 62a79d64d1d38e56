#include "Kernel/FormulaWriter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "Kernel/Formula.hpp"
#include "Kernel/FormulaTestSupport.hpp"
#include "Kernel/FormulaTextTestSupport.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Kernel/TptpText.hpp"
#include "Lib/PoolAllocator.hpp"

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

// The arguments of a junction wait on the writer's stack as one item: a
// conjunction of a million arguments takes no more room to write than its
// text, where one item per argument took 48 MB of pool.
TEST_F(FormulaWriterTest, JunctionsAMillionWide) {
#if TALVORO_SYSTEM_ALLOC
  GTEST_SKIP() << "the pool's use is not counted in this build";
#endif
  const unsigned width = 1000000;
  Formula* p = FormulaTestSupport::atom("p");
  FormulaList* args = nullptr;
  for (unsigned i = 0; i < width; i++) {
    FormulaList::push(p, args);
  }
  Formula* conjunction = Formula::makeJunction(AND, args);
  for (const Printer& printer : printers()) {
    uint64_t before = Lib::PoolAllocator::usedBytes;
    std::string text = printer.print(conjunction);
    EXPECT_LE(Lib::PoolAllocator::usedBytes - before, 2 * Lib::PoolAllocator::UNIT_BYTES) << printer.name;
    std::string atom = printer.print(p);
    size_t expected = width * atom.size() + (width - 1) * 3 + (printer.argument ? 2 : 0);
    EXPECT_EQ(text.size(), expected) << printer.name;
    EXPECT_EQ(text.compare(0, atom.size() + 3, printer.argument ? "(" + atom + " &" : atom + " & "), 0)
        << printer.name << ": " << text.substr(0, 40);
  }
}

} // namespace
