#ifndef AXIOMCONV_AXIOMCONV_HPP
#define AXIOMCONV_AXIOMCONV_HPP

// The axiomconv program: reads a TPTP file of one-line formulas and writes
// every formula in the korvel axiom layout into "axioms/<name>.txt"; a
// formula whose name contains "th" is a theorem and also gets the copies
// "<name>_reversed.txt", "<name>_axioms.txt" and "<name>_axioms_reversed.txt".
// Everything is relative to the working directory.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace coherent {
class OutputFile;
}

namespace axiomconv {

// Longest raw line and longest formula name that are read.
constexpr std::size_t kMaxLine = 49999;
constexpr std::size_t kMaxName = 980;

// Converts every formula of `in`, the opened file `name`; `sout` (the
// signature file, null when it could not be made) is taken and not used. A
// formula whose file cannot be made or written whole is reported and gets
// no copies (no cut file is left), a theorem's copy that cannot be made is
// reported, and the run goes on. A formula whose files would include `name`
// itself, or the signature file through a link, is refused.
// 0 when every formula line could be taken and written, 1 when a line or a
// name was refused, a file could not be made or written whole, or the
// input could not be read whole (each is reported on standard error).
// A fatal format error of the writer propagates as korvel::KorvelFormatError.
int parse_tptp(int unsorted, const std::string& name, std::istream& in, coherent::OutputFile* sout);

// The command line; the exit status.
int axiomconv_main(int argc, char** argv);

}  // namespace axiomconv

#endif
