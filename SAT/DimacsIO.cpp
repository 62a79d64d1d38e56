/*
 * Turns SAT clause sets into DIMACS CNF text and back. Both writers walk their clauses twice,
 * because the problem line with the largest variable and the clause count must come before the
 * first clause. The reader skips leading comment lines, takes the two numbers of the problem line
 * and builds one sorted clause from each run of numbers that a 0 closes. It reads the whole input
 * into a list first, and the caller then drains that list.
 */
#include "SAT/DimacsIO.hpp"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <istream>
#include <limits>
#include <queue>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/Stack.hpp"

namespace SAT {

namespace {

// std::exit does not unwind the stack, so destructors of the callers' local objects do not run.
[[noreturn]] void giveUp(const char* message) {
  std::cout << message << std::flush;
  std::exit(0);
}

// Takes the maximum found so far and returns the new one, so calls can be chained over many
// clauses. An empty clause leaves it as it was.
unsigned maxVariableOf(const SATClause* clause, unsigned maxVar) {
  for (unsigned i = 0; i < clause->length(); i++) {
    if ((*clause)[i].var() > maxVar) {
      maxVar = (*clause)[i].var();
    }
  }
  return maxVar;
}

} // namespace

void DimacsIO::writeHeader(std::ostream& out, unsigned maxVar, unsigned clauseCount) {
  out << "p cnf " << maxVar << "  " << clauseCount << std::endl;
}

// Uses up the iterator it is given; no clauses give 0 and 0.
void DimacsIO::countClausesAndMaxVariable(SATClauseIterator clauses, unsigned& clauseCount, unsigned& maxVar) {
  clauseCount = 0;
  maxVar = 0;
  while (clauses.hasNext()) {
    maxVar = maxVariableOf(clauses.next(), maxVar);
    clauseCount++;
  }
}

void DimacsIO::writeClauses(SATClauseList* clauses, std::ostream& out) {
  unsigned clauseCount = 0;
  unsigned maxVar = 0;
  for (SATClauseList* cell = clauses; SATClauseList::isNonEmpty(cell); cell = cell->tail()) {
    maxVar = maxVariableOf(cell->head(), maxVar);
    clauseCount++;
  }
  writeHeader(out, maxVar, clauseCount);
  for (SATClauseList* cell = clauses; SATClauseList::isNonEmpty(cell); cell = cell->tail()) {
    out << cell->head()->toDimacsString() << std::endl;
  }
  // This 0 lies beyond the announced clause count, so readClauseList stops before it and does not
  // take it for an empty clause.
  out << "0" << std::endl;
}

void DimacsIO::writeGrounding(const Lib::MapToLIFO<Kernel::Clause*, SATClause*>& groundings,
                              const LiteralToVariableMap& variables, std::ostream& out) {
  unsigned clauseCount = 0;
  unsigned maxVar = 0;
  for (auto keys = groundings.keys(); keys.hasNext();) {
    for (SATClauseList* cell = groundings.values(keys.next()); cell; cell = cell->tail()) {
      maxVar = maxVariableOf(cell->head(), maxVar);
      clauseCount++;
    }
  }
  writeHeader(out, maxVar, clauseCount);

  // Signed variable value -> first-order literal.
  Lib::DHMap<int, Kernel::Literal*> inverse;
  // Negative numbers are entered too, but the lookup below asks only for positive ones.
  for (Lib::DHMap<Kernel::Literal*, int>::ItemIterator items(variables.map); items.hasNext();) {
    std::pair<Kernel::Literal*, int> item = items.next();
    inverse.insert(item.second, item.first);
  }

  for (auto keys = groundings.keys(); keys.hasNext();) {
    Kernel::Clause* clause = keys.next();
    SATClauseList* sats = groundings.values(clause);
    // Each distinct variable once, ascending.
    std::priority_queue<unsigned, std::vector<unsigned>, std::greater<unsigned>> heap;
    for (SATClauseList* cell = sats; cell; cell = cell->tail()) {
      for (unsigned i = 0; i < cell->head()->length(); i++) {
        heap.push((*cell->head())[i].var());
      }
    }
    while (!heap.empty()) {
      unsigned v = heap.top();
      // Equal variables leave the heap one after another, so 3, 1, 3 gives one line for 1 and one
      // for 3.
      while (!heap.empty() && heap.top() == v) {
        heap.pop();
      }
      Kernel::Literal* const* literal = inverse.findPtr(static_cast<int>(v));
      out << "% " << v << ": " << (literal ? (*literal)->toString() : std::string()) << std::endl;
    }
    out << "% Grounding " << clause->literalsToString() << std::endl;
    for (SATClauseList* cell = sats; cell; cell = cell->tail()) {
      out << cell->head()->toDimacsString() << std::endl;
    }
  }
  out << "%" << std::endl;
  out << "0" << std::endl;
}

SATClauseIterator DimacsIO::readClauses(const char* fileName, unsigned& maxVar) {
  SATClauseList* clauses;
  if (fileName) {
    std::ifstream file(fileName);
    if (!file.good()) {
      giveUp("Cannot open file\n");
    }
    clauses = readClauseList(file, maxVar);
  } else {
    if (!std::cin.good()) {
      giveUp("Cannot open file\n");
    }
    clauses = readClauseList(std::cin, maxVar);
  }
  // The list is complete by now, so the iterator does not depend on the file stream, which is
  // already closed.
  return drainingIterator(clauses);
}

SATClauseList* DimacsIO::readClauseList(std::istream& in, unsigned& maxVar) {
  char c;
  in >> c;
  // The extraction into c skips white space, so c is the first visible character of a line. When
  // the loop ends, the first letter of the problem line has been consumed, which is why only three
  // more are read below.
  while (in && c == 'c') {
    char comment[512];
    in.getline(comment, sizeof(comment));
    // getline also fails when 511 characters arrive without a line end. At the end of the input
    // the stream stays unusable, and that ends the loop.
    if (in.fail() && !in.eof()) {
      // A comment longer than the buffer: drop the rest of its line.
      in.clear();
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    in >> c;
  }
  char cnf[3];
  in >> cnf[0] >> cnf[1] >> cnf[2];
  unsigned clauseCount = 0;
  in >> maxVar >> clauseCount;

  SATClauseList* result = SATClauseList::empty();
  Lib::Stack<int> literals(64);
  unsigned read = 0;
  while (read < clauseCount) {
    int value;
    if (!(in >> value)) {
      // The input ended (or held something other than a number): inside a
      // clause that is an error; after a complete clause the clauses read
      // so far are the result.
      if (literals.isNonEmpty()) {
        SATClauseList::destroy(result);
        giveUp("Invalid input\n");
      }
      break;
    }
    // Line breaks carry no meaning here: a clause may span several lines, and a 0 with no number
    // before it makes an empty clause.
    if (value != 0) {
      literals.push(value);
      continue;
    }
    SATClause* clause = SATClause::create(static_cast<unsigned>(literals.size()));
    for (unsigned i = 0; i < literals.size(); i++) {
      int d = literals[i];
      // Negates in unsigned arithmetic, because -d would overflow for the smallest int.
      unsigned var = d > 0 ? static_cast<unsigned>(d) : 0u - static_cast<unsigned>(d);
      (*clause)[i] = SATLiteral(var, d > 0 ? 1 : 0);
    }
    // The text "3 -5 0" gives the words 7 and 10, which are sorted to 10, 7.
    clause->sortLiterals();
    SATClauseList::push(clause, result);
    literals.reset();
    read++;
  }
  return result;
}

} // namespace SAT
