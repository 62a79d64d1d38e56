// Round trip of the TPTP reader and writer over the shared benchmark
// problems: each file parses, has as many units as problems.tsv says, sets
// the conjecture flag exactly for the rows whose status presupposes a
// conjecture, and each unit written by TptpWriter reads back as the same
// unit up to renaming variables. Each problem is read in a child process,
// so that symbols of one problem do not meet those of another.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Lib/Exception.hpp"
#include "Lib/Stack.hpp"
#include "Shell/TPTPLexer.hpp"
#include "Shell/TptpParser.hpp"
#include "Shell/TptpWriter.hpp"

using namespace Kernel;

namespace {

// A renaming of variables in both directions; bind() extends it.
struct Renaming {
  // The two maps are inverses of each other: whenever there[a] is b, back[b] is a. Only bind()
  // adds pairs in this file, and it adds both directions together.
  std::map<unsigned, unsigned> there;
  std::map<unsigned, unsigned> back;

  // Succeeds if the pair is new on both sides or is already bound exactly so; on failure nothing
  // changes. After bind(0, 5), a repeated bind(0, 5) holds, while bind(0, 6) and bind(1, 5) both
  // fail, so two variables never merge into one.
  bool bind(unsigned a, unsigned b) {
    auto x = there.find(a);
    auto y = back.find(b);
    if (x == there.end() && y == back.end()) {
      there[a] = b;
      back[b] = a;
      return true;
    }
    return x != there.end() && y != back.end() && x->second == b && y->second == a;
  }
};

// Compares with an explicit stack instead of recursion, so deep terms do not use up the call
// stack. Bindings made before a mismatch stay in r, so a caller that wants to try something else
// must pass a copy.
bool equalTerms(TermList a, TermList b, Renaming& r) {
  Lib::Stack<std::pair<TermList, TermList>> todo(16);
  todo.push({a, b});
  while (todo.isNonEmpty()) {
    auto pair = todo.pop();
    TermList s = pair.first;
    TermList t = pair.second;
    // A variable matches only a variable. This branch also keeps term() below from being called on
    // a variable.
    if (s.isVar() || t.isVar()) {
      if (!s.isVar() || !t.isVar() || !r.bind(s.var(), t.var())) {
        return false;
      }
      continue;
    }
    // Equal arity makes the argument index below valid for both terms.
    if (s.term()->functor() != t.term()->functor() || s.term()->arity() != t.term()->arity()) {
      return false;
    }
    for (unsigned i = 0; i < s.term()->arity(); i++) {
      todo.push({*s.term()->nthArgument(i), *t.term()->nthArgument(i)});
    }
  }
  return true;
}

// Equality sides may be stored in either order.
bool equalLiterals(const Literal* a, const Literal* b, Renaming& r) {
  if (a->functor() != b->functor() || a->polarity() != b->polarity() || a->arity() != b->arity()) {
    return false;
  }
  if (a->isEquality()) {
    // The first attempt works on a copy because it may bind variables before it fails. Take
    // h(c,X0) = h(d,X1) against h(d,X2) = h(c,X3): last arguments are popped first, so 0 is bound
    // to 2 before c and d clash, yet the swapped match needs 0 bound to 3.
    Renaming straight = r;
    if (equalTerms(*a->nthArgument(0), *b->nthArgument(0), straight) &&
        equalTerms(*a->nthArgument(1), *b->nthArgument(1), straight)) {
      r = straight;
      return true;
    }
    // The swapped attempt may write to r directly, since it is the last one and the callers give
    // up on false.
    return equalTerms(*a->nthArgument(0), *b->nthArgument(1), r) &&
           equalTerms(*a->nthArgument(1), *b->nthArgument(0), r);
  }
  for (unsigned i = 0; i < a->arity(); i++) {
    if (!equalTerms(*a->nthArgument(i), *b->nthArgument(i), r)) {
      return false;
    }
  }
  return true;
}

// Walks both formulas in step, with one renaming shared by all subformulas. The comparison is
// structural: p & q does not equal q & p, and the sides of an equivalence may not be exchanged.
// Only equality literals allow a swap.
bool equalFormulas(Formula* a, Formula* b, Renaming& r) {
  Lib::Stack<std::pair<Formula*, Formula*>> todo(16);
  todo.push({a, b});
  while (todo.isNonEmpty()) {
    auto pair = todo.pop();
    Formula* f = pair.first;
    Formula* g = pair.second;
    if (f->connective() != g->connective()) {
      return false;
    }
    switch (f->connective()) {
    case LITERAL:
      if (!equalLiterals(f->literal(), g->literal(), r)) {
        return false;
      }
      break;
    case AND:
    case OR: {
      FormulaList* x = f->args();
      FormulaList* y = g->args();
      for (; x && y; x = x->tail(), y = y->tail()) {
        todo.push({x->head(), y->head()});
      }
      // The loop stops at the end of the shorter list, so a remainder on either side means
      // different numbers of arguments.
      if (x || y) {
        return false;
      }
      break;
    }
    case IMP:
    case IFF:
    case XOR:
      todo.push({f->left(), g->left()});
      todo.push({f->right(), g->right()});
      break;
    case NOT:
      todo.push({f->uarg(), g->uarg()});
      break;
    case FORALL:
    case EXISTS: {
      Formula::VarList* x = f->vars();
      Formula::VarList* y = g->vars();
      for (; x && y; x = x->tail(), y = y->tail()) {
        // Bound variables are paired by position, so the order within the quantifier counts. A
        // variable bound before, by renamingOf or by another quantifier, must keep its partner.
        if (!r.bind(static_cast<unsigned>(x->head()), static_cast<unsigned>(y->head()))) {
          return false;
        }
      }
      if (x || y) {
        return false;
      }
      todo.push({f->qarg(), g->qarg()});
      break;
    }
    // For the remaining connectives, being the same connective is the whole comparison.
    default:
      break;
    }
  }
  return true;
}

// The renaming that reading `text` back makes: a fresh parser numbers the
// variables by their first appearance, and the writer names variable n Xn.
Renaming renamingOf(const std::string& text) {
  Renaming r;
  std::istringstream input(text);
  Shell::TPTPLexer lexer(input);
  Shell::Token token;
  // Counts the distinct variables so far. For a text whose variables appear as X7, X3, X7 the
  // result maps 7 to 0 and 3 to 1; the second X7 is skipped and uses up no number.
  unsigned next = 0;
  for (lexer.readToken(token); token.type != Shell::TT_EOF; lexer.readToken(token)) {
    if (token.type == Shell::TT_VAR) {
      unsigned written = static_cast<unsigned>(std::stoul(token.text.substr(1)));
      if (r.there.find(written) == r.there.end() && r.bind(written, next)) {
        next++;
      }
    }
  }
  return r;
}

// The kinds are compared first, so one test of a covers both casts. Clause literals are compared
// by position, so a changed literal order counts as a difference. The unit that was written must
// be a and the one read back b, matching the direction of renamingOf.
bool equalUnits(Unit* a, Unit* b, Renaming& r) {
  if (a->kind() != b->kind() || a->inputType() != b->inputType()) {
    return false;
  }
  if (a->kind() == Unit::CLAUSE) {
    Clause* c = static_cast<Clause*>(a);
    Clause* d = static_cast<Clause*>(b);
    if (c->length() != d->length()) {
      return false;
    }
    for (unsigned i = 0; i < c->length(); i++) {
      if (!equalLiterals((*c)[i], (*d)[i], r)) {
        return false;
      }
    }
    return true;
  }
  return equalFormulas(static_cast<FormulaUnit*>(a)->formula(), static_cast<FormulaUnit*>(b)->formula(), r);
}

// Fixing the renaming beforehand keeps equalities from choosing it. From an empty one, X0 = X1 |
// p(X1) against X0 = X1 | p(X0) would match the equality straight, binding 0 to 0 and 1 to 1, and
// then fail on p, although exchanging the variables makes the clauses equal.
bool equalUnitsRenamed(Unit* a, Unit* b, const std::string& text) {
  Renaming r = renamingOf(text);
  return equalUnits(a, b, r);
}

// The columns of one problems.tsv line that the check uses; main reads past the two between status
// and formulas.
struct Row {
  std::string file;
  std::string status;
  unsigned formulas;
};

// Checks one problem; the text of the first fault, or empty.
std::string checkProblem(const std::string& path, const Row& row) {
  bool conjectureSeen = false;
  Shell::TptpParser::UnitList* units = Shell::TptpParser::parseFile(path, conjectureSeen);
  size_t count = Shell::TptpParser::UnitList::length(units);
  if (count != row.formulas) {
    return std::to_string(count) + " units, " + std::to_string(row.formulas) + " expected";
  }
  // Any other status, such as Unsatisfiable, requires the flag to be unset.
  bool conjectureExpected =
      row.status == "Theorem" || row.status == "CounterSatisfiable" || row.status == "ContradictoryAxioms";
  if (conjectureSeen != conjectureExpected) {
    return std::string("conjecture flag ") + (conjectureSeen ? "set" : "not set") + " for " + row.status;
  }
  for (; units; units = units->tail()) {
    std::string text = Shell::TptpWriter::unitToString(units->head());
    std::istringstream input(text);
    bool again = false;
    Shell::TptpParser::UnitList* back = Shell::TptpParser::parse(input, again);
    // The length is tested first, so head() is not reached when nothing was read back.
    if (Shell::TptpParser::UnitList::length(back) != 1 || !equalUnitsRenamed(units->head(), back->head(), text)) {
      return "does not read back: " + text;
    }
  }
  return std::string();
}

// Runs checkProblem in a child; the child reports the fault on standard
// error and exits 1.
bool checkInChild(const std::string& path, const Row& row) {
  // Empties the buffer before the fork, so the child does not inherit a copy of pending output.
  std::cout.flush();
  pid_t pid = fork();
  if (pid == 0) {
    std::string fault;
    try {
      fault = checkProblem(path, row);
    } catch (const Lib::Exception& exception) {
      std::ostringstream out;
      exception.report(out);
      fault = out.str();
    }
    // The child leaves through _exit on both paths, so it neither returns into main's loop over
    // the table nor runs the exit handlers inherited from the parent.
    if (!fault.empty()) {
      std::cerr << row.file << ": " << fault << std::endl;
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  // A failed fork must be caught before waitpid, which would take a pid of -1 to mean any child.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    std::cerr << row.file << ": cannot run the check" << std::endl;
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A child that exited with a non-zero status has printed its own fault, so only a death by
    // signal is reported here. An exception other than Lib::Exception also ends up here, through
    // abort.
    if (!WIFEXITED(status)) {
      std::cerr << row.file << ": the check ended by signal " << WTERMSIG(status) << std::endl;
    }
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tptproundtrip <bench folder>" << std::endl;
    return 2;
  }
  std::string bench = argv[1];
  std::ifstream table(bench + "/problems.tsv");
  struct stat info;
  // Absent data gets an exit status of its own, distinct from 1 for failed checks and 2 for wrong
  // usage.
  if (!table || stat((bench + "/problems").c_str(), &info) != 0) {
    std::cout << "no benchmark problems at " << bench << std::endl;
    return 77;
  }
  std::string line;
  std::getline(table, line);  // header: file expected form has_equality formulas ...
  unsigned checked = 0;
  unsigned failed = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    Row row;
    std::string form;
    std::string equality;
    // Fields are split at white space, not just at tabs, so the first five columns must be
    // non-empty and free of blanks. Later columns are ignored, and a line that does not parse is
    // skipped without being counted.
    if (!(fields >> row.file >> row.status >> form >> equality >> row.formulas)) {
      continue;
    }
    checked++;
    if (!checkInChild(bench + "/problems/" + row.file, row)) {
      failed++;
    }
  }
  std::cout << checked << " problems checked, " << failed << " failed" << std::endl;
  // A table without a usable row gives 1, so a run that checked nothing does not pass.
  return failed == 0 && checked > 0 ? 0 : 1;
}
