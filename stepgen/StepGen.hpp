#ifndef STEPGEN_STEPGEN_HPP
#define STEPGEN_STEPGEN_HPP

// The stepgen program: reads a TPTP file of one-line formulas, axioms (their
// names contain "ax") and the steps of a proof (all other formulas), and
// writes for every step a problem "theorems/<name>.p" holding the context
// read before it and the step as the conjecture goal, a script
// "prove_theorem_<k>.sh" that runs ./Provus on it, the master script
// "prove_theorem.sh" that starts all step scripts and waits for their
// marker files, and "merge_results.sh" that joins their result files.
// Every input text written into a script is one shell word. Everything is
// relative to the working directory.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace stepgen {

// Longest raw line and longest formula name that are read.
constexpr std::size_t kMaxLine = 4999;
constexpr std::size_t kMaxName = 499;

// In place: drops blanks, tabs and line feeds and cuts after the first '.'.
void eliminate_space(std::string& s);

// The input file name reduced as the result file is named: the text after
// the last '/', ending before the first ".p" of the name when that lies in
// the last part.
std::string base_name(const std::string& theorem_formalize);

// Writes every file of a run over `in`, the opened file `theorem_formalize`.
// 0 after a run in which every line was taken, 1 for a wrong second switch
// (nothing written), when a line or a name was refused (reported on
// standard error, nothing written for it; a formula whose files, or the
// files its script writes, would include the input itself is refused too,
// and so is a step that shares a file, by name or through a link, with an
// earlier step or with the run's own files), when the input could not be
// read whole, or when a file could not be made or written whole (reported
// with its reason; no cut file is left, the axiom or step it belongs to is
// skipped with all its files, a file of the run itself is left out, and the
// run goes on). Every problem is made from the context the run holds, not
// read back from the context file. Every file is made anew, so no link
// left in its place is written through; each step's marker, result file and
// prover output and the merged result file left by an earlier run are
// removed, since the scripts write them through whatever stands there.
int parse(const std::string& option, const std::string& reversed_option, std::istream& in,
          const std::string& theorem_formalize);

// The command line; the exit status.
int stepgen_main(int argc, char** argv);

}  // namespace stepgen

#endif
