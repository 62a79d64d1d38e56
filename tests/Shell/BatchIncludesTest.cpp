#include <gtest/gtest.h>

#include <string>

#include "Kernel/FormulaUnit.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/CASC/BatchMode.hpp"
#include "Shell/Options.hpp"
#include "Shell/TptpTestSupport.hpp"

using Lib::globalContext;
using Shell::CASC::BatchMode;
using TptpTestSupport::TptpFolder;

namespace {

class BatchIncludesTest : public ::testing::Test {
protected:
  void SetUp() override {
    _saved = *globalContext.options;
    folder.write("A.ax", "fof(a1, axiom, pa(a)).\nfof(a2, axiom, qa(a)).\n");
    folder.write("B.ax", "fof(b1, axiom, rb(b)).\n");
    folder.write("C.ax", "fof(c1, axiom, sc(c)).\nfof(c2, conjecture, sc(c)).\n");
  }
  void TearDown() override { *globalContext.options = _saved; }

  // Include lines in this order, as the reader stores them (last line first).
  void includeLines(BatchMode& batch, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      BatchMode::NameList::push(name, batch.includeNames);
    }
  }

  std::string errorOf(BatchMode& batch) {
    try {
      batch.loadIncludes();
    } catch (const Lib::UserErrorException& e) {
      return e.message();
    }
    return "<no error>";
  }

  TptpFolder folder;

private:
  Shell::Options _saved;
};

// Units in the order of the include lines, each flagged included; the
// files are parsed from the last line to the first.
TEST_F(BatchIncludesTest, UnitsFollowTheIncludeLines) {
  BatchMode batch;
  includeLines(batch, {"A.ax", "B.ax"});
  batch.loadIncludes();
  std::string text;
  unsigned firstA = 0;
  unsigned b = 0;
  for (BatchMode::UnitList* cell = batch.units; cell; cell = cell->tail()) {
    Kernel::Unit* unit = cell->head();
    text += static_cast<Kernel::FormulaUnit*>(unit)->formula()->toString() + (unit->included() ? "* " : " ");
    if (!firstA) {
      firstA = unit->number();
    }
    b = unit->number();
  }
  EXPECT_EQ(text, "pa(a)* qa(a)* rb(b)* ");
  EXPECT_LT(b, firstA);
  EXPECT_EQ(batch.property.axiomFormulaCount, 3);
  EXPECT_EQ(batch.property.goalFormulaCount, 0);
}

TEST_F(BatchIncludesTest, NoIncludesScanEmpty) {
  BatchMode batch;
  batch.loadIncludes();
  EXPECT_EQ(batch.units, nullptr);
  EXPECT_EQ(batch.property.atomCount, 0);
  EXPECT_NE(batch.property.categoryName(), "UNKNOWN");
}

TEST_F(BatchIncludesTest, ConjectureOrMissingFileStopsTheMode) {
  BatchMode withConjecture;
  includeLines(withConjecture, {"A.ax", "C.ax"});
  EXPECT_EQ(errorOf(withConjecture), "Axiom file " + folder.path() + "/C.ax contains a conjecture.");

  BatchMode missing;
  includeLines(missing, {"missing.ax", "A.ax"});
  EXPECT_EQ(errorOf(missing), "Cannot open included file: " + folder.path() + "/missing.ax");

  // An absolute name is used unchanged; the include option goes before TPTP.
  BatchMode absolute;
  includeLines(absolute, {"/nonexistent/x.ax"});
  EXPECT_EQ(errorOf(absolute), "Cannot open included file: /nonexistent/x.ax");
  globalContext.options->setByLongName("include", "/elsewhere");
  BatchMode viaOption;
  includeLines(viaOption, {"A.ax"});
  EXPECT_EQ(errorOf(viaOption), "Cannot open included file: /elsewhere/A.ax");
}

// A folder and a name with a NUL character are refused like a missing
// file; the NUL name does not open the file named by its first part.
TEST_F(BatchIncludesTest, FoldersAndNulNamesCannotBeOpened) {
  folder.write("Axioms/D.ax", "fof(d1, axiom, td(d)).\n");
  folder.write("a", "fof(a1, axiom, firstPart).\n");
  const std::string nulName = std::string("a") + '\0' + "b.ax";
  for (const std::string& name : {std::string("Axioms"), nulName}) {
    BatchMode batch;
    BatchMode::NameList::push(name, batch.includeNames);
    EXPECT_EQ(errorOf(batch), "Cannot open included file: " + folder.path() + "/" + name);
  }
}

} // namespace
