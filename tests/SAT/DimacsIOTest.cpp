/*
 * Exercises DIMACS output and input for SAT clauses, and runs the solver on files read that way.
 * Input tests write text to a temporary file, read it back and compare raw literal words, where a
 * word is twice the variable plus one for a positive literal. Reading hands clauses out last first
 * with their literals sorted by descending word, so expected values differ in order from the text.
 * Clauses are released separately from the lists that link them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Lib/ChildProcess.hpp"
#include "Lib/ProxyIterator.hpp"
#include "SAT/DimacsIO.hpp"
#include "SAT/SATClause.hpp"
#include "SAT/TWLSolver.hpp"

using namespace SAT;

namespace {

// The process id keeps parallel test processes apart and the serial keeps calls within one process
// apart. The stream is a temporary that closes at the end of its statement, so the text is on disk
// before the name is returned.
std::string writeTempFile(const std::string& text) {
  static int serial = 0;
  std::string name = ::testing::TempDir() + "dimacs-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".cnf";
  std::ofstream(name) << text;
  return name;
}

// The clauses of a read, as words, in the order handed out; the clauses are
// destroyed.
std::vector<std::vector<uint32_t>> drain(SATClauseIterator clauses) {
  std::vector<std::vector<uint32_t>> result;
  while (clauses.hasNext()) {
    SATClause* c = clauses.next();
    std::vector<uint32_t> words;
    for (unsigned i = 0; i < c->length(); i++) {
      words.push_back((*c)[i].content());
    }
    result.push_back(words);
    SATClause::destroy(c);
  }
  return result;
}

std::vector<std::vector<uint32_t>> readText(const std::string& text, unsigned& maxVar) {
  std::string name = writeTempFile(text);
  // The iterator is drained completely before the file is removed, and the result holds plain
  // words, so nothing refers to the destroyed clauses.
  std::vector<std::vector<uint32_t>> result = drain(DimacsIO::readClauses(name.c_str(), maxVar));
  unlink(name.c_str());
  return result;
}

SATClause* makeClause(const std::vector<uint32_t>& words) {
  SATClause* clause = SATClause::create(static_cast<unsigned>(words.size()));
  for (unsigned i = 0; i < words.size(); i++) {
    (*clause)[i] = SATLiteral(words[i]);
  }
  return clause;
}

} // namespace

TEST(DimacsIOTest, WritesHeaderClausesAndFinalZero) {
  std::ostringstream empty;
  DimacsIO::writeClauses(SATClauseList::empty(), empty);
  EXPECT_EQ(empty.str(), "p cnf 0  0\n0\n");

  // Word 7 is 2*3+1, variable 3 positive, and word 10 is 2*5, variable 5 negative, hence "3 -5 0"
  // and a maximum variable of 5.
  SATClause* first = makeClause({7, 10});
  SATClause* second = makeClause({});
  SATClauseList* list = SATClauseList::cons(first, SATClauseList::cons(second, nullptr));
  std::ostringstream out;
  DimacsIO::writeClauses(list, out);
  EXPECT_EQ(out.str(), "p cnf 5  2\n3 -5 0\n 0\n0\n");

  // Both start at a wrong value, so the expectations hold only if the call overwrites them.
  unsigned count = 99, maxVar = 99;
  DimacsIO::countClausesAndMaxVariable(Lib::makeVirtual<SATClause*>(SATClauseList::Iterator(list)), count, maxVar);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(maxVar, 5u);
  SATClauseList::destroy(list);
  SATClause::destroy(first);
  SATClause::destroy(second);
}

TEST(DimacsIOTest, ReadsSortedClausesLastFirst) {
  const std::string texts[] = {
      "c hello\np cnf 3 2\n1 -2 0\n3 0\n",
      // Line breaks do not matter, only the zeros end clauses; comments may
      // be long and several.
      "c " + std::string(700, 'x') + "\nc\np cnf 3 2\n1\n-2\n0 3 0\n",
  };
  for (const std::string& text : texts) {
    unsigned maxVar = 0;
    std::vector<std::vector<uint32_t>> clauses = readText(text, maxVar);
    EXPECT_EQ(maxVar, 3u);
    // The clause "3 0" comes first as word 7; "1 -2 0" gives words 3 and 4, sorted to 4, 3.
    EXPECT_EQ(clauses, (std::vector<std::vector<uint32_t>>{{7}, {4, 3}})) << text;
  }
}

TEST(DimacsIOTest, StopsAtTheDeclaredNumberOfClauses) {
  unsigned maxVar = 0;
  // With zero clauses declared, the clause that follows is ignored, and the maximum variable is
  // the 4 of the header although no literal uses it.
  EXPECT_TRUE(readText("p cnf 4 0\n1 2 0\n", maxVar).empty());
  EXPECT_EQ(maxVar, 4u);
  EXPECT_EQ(readText("p cnf 2 1\n1 2 0\n-1 0\n", maxVar), (std::vector<std::vector<uint32_t>>{{5, 3}}));
  // An input that ends after a complete clause gives what was read.
  EXPECT_EQ(readText("p cnf 2 3\n-1 0\n", maxVar), (std::vector<std::vector<uint32_t>>{{2}}));
}

TEST(DimacsIOTest, WrittenClausesReadBack) {
  SATClause* first = makeClause({9, 2});
  SATClause* second = makeClause({13, 4, 7});
  SATClauseList* list = SATClauseList::cons(first, SATClauseList::cons(second, nullptr));
  std::ostringstream out;
  DimacsIO::writeClauses(list, out);
  unsigned maxVar = 0;
  // Both effects of reading show here: the second clause comes back first, and its words 13, 4, 7
  // return as 13, 7, 4. The clause 9, 2 was already in descending order.
  EXPECT_EQ(readText(out.str(), maxVar), (std::vector<std::vector<uint32_t>>{{13, 7, 4}, {9, 2}}));
  EXPECT_EQ(maxVar, 6u);
  SATClauseList::destroy(list);
  SATClause::destroy(first);
  SATClause::destroy(second);
}

TEST(DimacsIOTest, BadInputEndsTheProcessWithAMessage) {
  struct Case {
    bool existing;
    const char* text;
    const char* output;
  };
  const Case cases[] = {
      {false, "", "Cannot open file\n"},
      {true, "p cnf 3 2\n1 2 0\n3", "Invalid input\n"},
  };
  for (const Case& c : cases) {
    std::string name = c.existing ? writeTempFile(c.text) : ::testing::TempDir() + "no-such-dimacs-file.cnf";
    // A rejected input ends the whole process, so the read runs in a child. The value 3 is
    // returned only if the read comes back, so exit code 0 shows that it did not.
    TestSupport::ChildProcess child([&name] {
      unsigned maxVar;
      DimacsIO::readClauses(name.c_str(), maxVar);
      return 3;
    });
    TestSupport::ChildProcess::Result result = child.finish();
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.output, c.output);
    unlink(name.c_str());
  }
}

// The solver on the small instances of the shared benchmark folder, with
// the statuses listed beside them.
TEST(DimacsIOTest, SolverDecidesBenchmarkInstances) {
  const std::string folder = "/work/shared/bench/sat/";
  std::ifstream table(folder + "sat.tsv");
  if (!table.good()) {
    GTEST_SKIP() << "no benchmark folder " << folder;
  }
  std::string line;
  int solved = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string file, expected;
    fields >> file >> expected;
    // A result of 0 from rfind with start position 0 means that the name begins with the given
    // prefix.
    bool small = file.rfind("uf50-", 0) == 0 || file.rfind("uuf50-", 0) == 0 || file == "hole6.cnf";
    if (!small) {
      continue;
    }
    unsigned maxVar = 0;
    SATClauseIterator read = DimacsIO::readClauses((folder + file).c_str(), maxVar);
    std::vector<SATClause*> clauses;
    while (read.hasNext()) {
      clauses.push_back(read.next());
    }
    TWLSolver solver;
    // Variables keep their DIMACS numbers, which start at 1, so the solver needs one slot more
    // than the largest number; variable 0 stays unused.
    solver.ensureVarCount(maxVar + 1);
    SATClauseList* list = nullptr;
    for (SATClause* c : clauses) {
      SATClauseList::push(c, list);
    }
    solver.addClauses(Lib::makeVirtual<SATClause*>(SATClauseList::Iterator(list)));
    EXPECT_EQ(solver.status == TWLSolver::SATISFIABLE ? "SAT" : "UNSAT", expected) << file;
    SATClauseList::destroy(list);
    for (SATClause* c : clauses) {
      SATClause::destroy(c);
    }
    solved++;
  }
  // Without this, a table that lists none of the small instances would pass with nothing checked.
  EXPECT_GT(solved, 0);
}
