#ifndef AXIOMCONV_KORVELWRITER_HPP
#define AXIOMCONV_KORVELWRITER_HPP

// Writer of the korvel axiom layout for one coherent formula.
//
// The formula text is worked on as flat text: the premise is the part before
// "=>" (or the universal prefix), the conclusion is cut into branches at '|',
// each part into atoms at '&'. Variables are numbered by their 1-based
// position in the variable list in force; equalities become atoms of the
// relations eq_<sort>/neq_<sort> (eq_point/neq_point in the unsorted theory);
// a unary atom p(X) records the sort p of X in the per-formula sort table.
//
// Input the writer cannot place is reported on standard error. Errors that
// end the program (undeclared variable, sort conflicts) throw
// `KorvelFormatError` after their message has been written; the caller ends
// with status 1, and unwinding closes the output file with the lines written
// so far.

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvel {

using Strings = std::vector<std::string>;

class KorvelFormatError : public std::runtime_error {
 public:
  KorvelFormatError() : std::runtime_error("korvel format error") {}
};

// Converts the formula text `line` (",<formula>)." as cut after the role) of
// the formula `ime_aksiome`; 1 when converted, 0 when rejected (whatever was
// written before the rejection stays in `aout`).
int extract_axiom(int unsorted, const std::string& line, const std::string& ime_aksiome,
                  std::ostream& aout);

// Reads one part (premise or branch) into a variable list and an atom list;
// true when the part had a quantifier prefix.
bool obradi_negranajucu(int unsorted, Strings& variable_type, Strings& variable_name,
                        std::string tvrdjenje, Strings& varijable, Strings& relacije);

// Cuts `p` at every character of `c`, dropping empty pieces; with the
// delimiter "&" each piece goes through `transform_equalities`.
Strings extract_relations(int unsorted, Strings& variable_type, Strings& variable_name,
                          const std::string& p, const std::string& c);

// An equality or disequality rewritten as an atom of eq_/neq_; any other
// atom text is returned unchanged after recording the sort of a unary atom.
std::string transform_equalities(int unsorted, const std::string& s, Strings& variable_type,
                                 Strings& variable_name);

// In place: drops leading characters that are not ASCII letters or digits,
// then cuts at the first such character.
void only_letters_and_numbers(std::string& s);

// The variable names of a quantifier prefix such as ,(![X,Y].
Strings extract_variables_string(std::string p);

// Relation name, then the arguments; empty for a text without any letter.
Strings extract_relation_specifics(std::string cela_relacija);

// Writes one atom line: the name (a leading 'n' written '~') and the numbers
// of the arguments; an atom without argument is an empty line.
void stampaj_relaciju_zagrade(Strings relacija, Strings varijable, std::ostream& aout,
                              const std::string& line);

// 1-based position of `v` in `varijable`; throws when it is not there.
int pozicija_stringa(const std::string& v, const Strings& varijable, const std::string& line);

// Writes the premise block.
void print_vectors(int unsorted, Strings branch_varijable, Strings branch_relacije,
                   std::ostream& aout, const std::string& line);

// Appends the entries of `zakljucci` that `premise` lacks.
void spoj_vektore(Strings& premise, const Strings& zakljucci);

// Writes one branch block.
void print_spojene_vektore(int unsorted, Strings premise_varijable, Strings branch_varijable,
                           Strings branch_relacije, std::ostream& aout, const std::string& line);

// Reading helpers kept beside the writer; the conversion does not use them.

// From `cursor`, skips bracketed variable lists, takes the next
// letter-initial name up to its '(' and the number of its arguments up to
// the next ')'. 1 with `name`, `arity` and the advanced cursor; 0 at the end
// of the text, for a name without '(' or for an unclosed '['.
int next_relation(const std::string& text, std::size_t& cursor, std::string& name, int& arity);

Strings extract_relations_string(const std::string& p);

// 0-based position of `s` in `v`, or -1.
int pozicija(const std::string& s, const Strings& v);

// Removes from `branch` the entries that occur in `premise`.
void izbaci(Strings& branch, const Strings& premise);

// In place: the line preparation of the reader (blanks, tabs and line feeds
// dropped, cut after the first '.').
void trim(std::string& s);

Strings extract_variables(const char* p);

// Header (name cut before its first ".p") and premise block of a premise
// text; the premise variable list, empty after "We don't support branching
// in premises".
Strings extract_premises(int unsorted, const std::string& premise, const std::string& name,
                         std::ostream& aout);

// "conclusions" and the branch blocks of the text after the first '='
// (the conclusion of "=>"), numbered after `premise_varijable`; 0 with
// "Error in the format of the conclusion of a theorem" for a text without '='.
int extract_conclusions(int unsorted, const std::string& text, const Strings& premise_varijable,
                        std::ostream& aout);

}  // namespace korvel

#endif
