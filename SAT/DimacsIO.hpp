#ifndef SAT_DIMACSIO_HPP
#define SAT_DIMACSIO_HPP

#include <ostream>

#include "Lib/MapToLIFO.hpp"
#include "SAT/LiteralToVariableMap.hpp"
#include "SAT/SATClause.hpp"

namespace SAT {

// Reading and writing SAT clause sets as DIMACS CNF text. DIMACS variable k
// is SAT variable k.
class DimacsIO {
public:
  // "p cnf <largest variable>  <clauses>", one line per clause, then "0";
  // each line flushed.
  static void writeClauses(SATClauseList* clauses, std::ostream& out);

  // The SAT clauses made from first-order clauses, grouped by their clause:
  // the header, then per clause "% v: literal" for each of its variables in
  // ascending order, "% Grounding " and the clause's literals, and its SAT
  // clauses as DIMACS lines; then "%" and "0". `variables` numbered the SAT
  // variables, so every variable used has a positive entry there.
  static void writeGrounding(const Lib::MapToLIFO<Kernel::Clause*, SATClause*>& groundings,
                             const LiteralToVariableMap& variables, std::ostream& out);

  // Reads a DIMACS text from the named file, or from standard input for a
  // null name; maxVar gets the problem line's variable count. The clause
  // read last comes first; the clauses belong to the caller. An unopenable
  // file or an input ending inside a clause ends the process (exit code 0)
  // with "Cannot open file" or "Invalid input" on standard output.
  static SATClauseIterator readClauses(const char* fileName, unsigned& maxVar);

  // The two numbers of the problem line for the clauses drawn.
  static void countClausesAndMaxVariable(SATClauseIterator clauses, unsigned& clauseCount, unsigned& maxVar);

private:
  static void writeHeader(std::ostream& out, unsigned maxVar, unsigned clauseCount);
  static SATClauseList* readClauseList(std::istream& in, unsigned& maxVar);
};

} // namespace SAT

#endif
