/*
 * Turns the text of one formula into a block of premises and a block of conclusions in which
 * variables appear as numbers. extract_axiom splits the text, obradi_negranajucu reads each part
 * into variables and atoms, and the print functions write them out. The premise has to go first:
 * its variable list fixes the numbers used in the conclusion, and its unary atoms fill the sort
 * table that later equalities look up. Nothing is kept between calls, since the tables are locals
 * of the entry functions.
 */
#include "KorvelWriter.hpp"

#include <algorithm>
#include <iostream>

#include "FormulaLines.hpp"

namespace korvel {

namespace {

// Besides being a delimiter, this value switches on the equality rewriting in extract_relations,
// while a cut at '|' leaves the pieces raw for a second cut.
const std::string veznik_and = "&";
const std::string veznik_or = "|";

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

bool contains(const Strings& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Plain ASCII ranges, so the result does not depend on the locale and a negative char is simply no
// letter. An underscore is not a letter either.
bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_letter_or_digit(char c) {
  return is_letter(c) || (c >= '0' && c <= '9');
}

bool has_letter(const std::string& s) {
  return std::any_of(s.begin(), s.end(), is_letter);
}

// Pieces of `text` between characters of `delimiters`; empty pieces dropped.
Strings split_at(const std::string& text, const std::string& delimiters) {
  Strings pieces;
  std::string piece;
  for (char c : text) {
    if (delimiters.find(c) != std::string::npos) {
      if (!piece.empty()) {
        pieces.push_back(piece);
      }
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) {
    pieces.push_back(piece);
  }
  return pieces;
}

// The details go to standard error here because the exception carries only a fixed text. Callers
// rely on this never returning, as transform_equalities does before it dereferences the sorts.
[[noreturn]] void format_error(const std::string& detail) {
  std::cerr << "There is an error in the format: " << '\n' << detail;
  throw KorvelFormatError();
}

// The sort recorded for `variable`, or nullptr.
const std::string* recorded_sort(const Strings& variable_type, const Strings& variable_name,
                                 const std::string& variable) {
  // The two vectors are parallel: index i holds a variable and its sort. The pointer returned
  // leads into `variable_type` and is good only until the next sort is recorded.
  auto it = std::find(variable_name.begin(), variable_name.end(), variable);
  if (it == variable_name.end()) {
    return nullptr;
  }
  return &variable_type[static_cast<std::size_t>(it - variable_name.begin())];
}

// Records the sort of a unary atom: the tokens of `s` after its leading
// connective characters, each ended by '(', ')' or ','.
void record_sort(const std::string& s, Strings& variable_type, Strings& variable_name) {
  const std::size_t start = s.find_first_not_of(">:(),");
  if (start == std::string::npos) {
    return;
  }
  // The cut at the last bracket or comma leaves a closing '.' outside. For ":(p(X))." the text
  // kept is "p(X)", which gives the tokens p and X.
  const std::size_t end = s.find_last_of("(),");
  if (end == std::string::npos || end < start) {
    return;
  }
  const Strings tokens = split_at(s.substr(start, end - start), "(),");
  // Two tokens mean a unary atom. r(X,Y) gives three and a bare name at most one, and neither says
  // anything about a sort.
  if (tokens.size() != 2) {
    return;
  }
  const std::string& sort = tokens[0];
  const std::string& variable = tokens[1];
  // A variable has one sort per formula. Meeting the same sort again is accepted and adds no
  // second entry, whereas p(X)&q(X) ends in the exception.
  if (const std::string* known = recorded_sort(variable_type, variable_name, variable)) {
    if (*known != sort) {
      format_error("Variable " + variable + " has two different types assined: " + "\n" + sort +
                   " and " + *known + "\n");
    }
    return;
  }
  variable_name.push_back(variable);
  variable_type.push_back(sort);
}

// The branch blocks of a conclusion; `closing` adds the empty line that ends
// the implication and existential forms when the number of branches is not
// one.
void write_branch_blocks(int unsorted, Strings& variable_type, Strings& variable_name,
                         const std::string& conclusion, const Strings& premise_varijable,
                         bool closing, std::ostream& aout, const std::string& line) {
  // Branches are cut before atoms, so '|' binds more loosely than '&': a&b|c gives the branches
  // a&b and c. Brackets play no part in the cut.
  const Strings branches =
      extract_relations(unsorted, variable_type, variable_name, conclusion, veznik_or);
  Strings branch_varijable;
  Strings branch_relacije;
  if (branches.size() == 1) {
    obradi_negranajucu(unsorted, variable_type, variable_name, branches[0], branch_varijable,
                       branch_relacije);
    print_spojene_vektore(unsorted, premise_varijable, branch_varijable, branch_relacije, aout,
                          line);
    return;
  }
  for (std::size_t i = 0; i < branches.size(); i++) {
    obradi_negranajucu(unsorted, variable_type, variable_name, branches[i], branch_varijable,
                       branch_relacije);
    print_spojene_vektore(unsorted, premise_varijable, branch_varijable, branch_relacije, aout,
                          line);
    if (i + 1 < branches.size()) {
      aout << veznik_or << '\n';
    }
  }
  if (closing) {
    aout << '\n';
  }
}

// Fills `premise_varijable` for the caller, which passes it on to write_branch_blocks so that the
// conclusion continues the same numbering.
void write_premise_block(int unsorted, Strings& variable_type, Strings& variable_name,
                         const std::string& premise, Strings& premise_varijable,
                         std::ostream& aout, const std::string& line) {
  Strings premise_relacije;
  obradi_negranajucu(unsorted, variable_type, variable_name, premise, premise_varijable,
                     premise_relacije);
  print_vectors(unsorted, premise_varijable, premise_relacije, aout, line);
}

void write_premise_branching_error() {
  std::cerr << "We don't support branching in premises" << '\n';
}

}  // namespace

// With `unsorted` 1, ",(![X]:(p(X)=>?[Y]:q(X,Y)))." gives point(1) and p(1) as premises, then
// point(2) and q(1, 2) as conclusions, because Y follows X in the merged variable list.
int extract_axiom(int unsorted, const std::string& line, const std::string& ime_aksiome,
                  std::ostream& aout) {
  Strings variable_type;
  Strings variable_name;
  Strings premise_varijable;
  aout << "premises" << '\n' << '#' << ime_aksiome << '\n' << '\n';

  const std::size_t arrow = line.find("=>");
  if (arrow != std::string::npos) {
    const std::string premise = line.substr(0, arrow);
    if (contains(premise, veznik_or)) {
      write_premise_branching_error();
      return 0;
    }
    write_premise_block(unsorted, variable_type, variable_name, premise, premise_varijable, aout,
                        line);
    aout << "conclusions" << '\n' << '\n';
    // The conclusion starts at the '>' and leaves out the '=', which transform_equalities would
    // otherwise take for an equality in the first atom. The '>' does no harm, as the atom readers
    // skip it.
    write_branch_blocks(unsorted, variable_type, variable_name, line.substr(arrow + 1),
                        premise_varijable, true, aout, line);
    return 1;
  }

  std::string premise;
  std::string conclusion = line;
  const std::size_t bang = line.find('!');
  // A '!' followed by '=' belongs to a disequality and opens no prefix. The size test comes first
  // so that a '!' at the very end is not read past.
  if (bang != std::string::npos && (bang + 1 == line.size() || line[bang + 1] != '=')) {
    // The premise runs to the first ':' after that '!', whatever stands
    // before the '!' (an existential prefix with ':' among it).
    const std::size_t colon = line.find(':', bang);
    if (colon == std::string::npos) {
      // A universal prefix that never ends leaves no conclusion to read.
      return 0;
    }
    // The ':' stays with the premise because obradi_negranajucu recognises a quantifier prefix by
    // it. Without it the variables of ![X,Y] would not be declared.
    premise = line.substr(0, colon + 1);
    conclusion = line.substr(colon + 1);
  }

  if (contains(line, "?")) {
    write_premise_block(unsorted, variable_type, variable_name, premise, premise_varijable, aout,
                        line);
    aout << "conclusions" << '\n' << '\n';
    write_branch_blocks(unsorted, variable_type, variable_name, conclusion, premise_varijable,
                        true, aout, line);
    return 1;
  }

  // This only reports. The conversion goes on with an empty premise and the whole line as
  // conclusion.
  if (bang == std::string::npos) {
    std::cerr << "Error in the format: ! is missing in the line: " << '\n' << line << '\n';
  }
  write_premise_block(unsorted, variable_type, variable_name, premise, premise_varijable, aout,
                      line);
  if (contains(premise, veznik_or)) {
    write_premise_branching_error();
    return 0;
  }
  aout << "conclusions" << '\n' << '\n';
  write_branch_blocks(unsorted, variable_type, variable_name, conclusion, premise_varijable, false,
                      aout, line);
  return 1;
}

bool obradi_negranajucu(int unsorted, Strings& variable_type, Strings& variable_name,
                        std::string tvrdjenje, Strings& varijable, Strings& relacije) {
  const std::size_t colon = tvrdjenje.find(':');
  if (colon == std::string::npos) {
    // Without a prefix the variables are the arguments in order of first appearance: p(X,Y)&q(Y,Z)
    // gives X, Y, Z. Element 0 of each split is the relation name, so the inner loop starts at 1.
    relacije = extract_relations(unsorted, variable_type, variable_name, tvrdjenje, veznik_and);
    for (const std::string& atom : relacije) {
      const Strings split = extract_relation_specifics(atom);
      for (std::size_t i = 1; i < split.size(); i++) {
        if (!contains(varijable, split[i])) {
          varijable.push_back(split[i]);
        }
      }
    }
    return false;
  }
  varijable = extract_variables_string(tvrdjenje.substr(0, colon));
  const std::string body = tvrdjenje.substr(colon);
  // A premise that is only a prefix leaves ":" here. Reading that as an atom would put a stray
  // empty line into the output.
  if (has_letter(body)) {
    relacije = extract_relations(unsorted, variable_type, variable_name, body, veznik_and);
  }
  return true;
}

Strings extract_relations(int unsorted, Strings& variable_type, Strings& variable_name,
                          const std::string& p, const std::string& c) {
  Strings pieces = split_at(p, c);
  if (c == veznik_and) {
    // Pieces are handled from left to right, and each may record a sort. In the sorted theory
    // p(X)&q(Y)&X=Y fails for differing sorts, and an equality placed ahead of its unary atoms
    // fails for missing ones.
    for (std::string& piece : pieces) {
      piece = transform_equalities(unsorted, piece, variable_type, variable_name);
    }
  }
  return pieces;
}

std::string transform_equalities(int unsorted, const std::string& s, Strings& variable_type,
                                 Strings& variable_name) {
  const std::size_t eq = s.find('=');
  if (eq == std::string::npos) {
    record_sort(s, variable_type, variable_name);
    return s;
  }
  // "!=" also contains the '=' found above, so it is tested separately and two characters are
  // skipped. "(X!=Y)" splits into "(X" and "Y)", which are cleaned to X and Y and give
  // neq_point(X, Y) when unsorted.
  const std::size_t neq = s.find("!=");
  const bool negated = neq != std::string::npos;
  std::string left = negated ? s.substr(0, neq) : s.substr(0, eq);
  std::string right = negated ? s.substr(neq + 2) : s.substr(eq + 1);
  only_letters_and_numbers(left);
  only_letters_and_numbers(right);
  const std::string relation = negated ? "neq_" : "eq_";
  if (unsorted == 1) {
    return relation + "point(" + left + ", " + right + ")";
  }
  const std::string* left_sort = recorded_sort(variable_type, variable_name, left);
  const std::string* right_sort = recorded_sort(variable_type, variable_name, right);
  if (left_sort == nullptr || right_sort == nullptr) {
    format_error("One of variables: " + left + " and " + right +
                 " are not defined, they are missing a type" + "\n" +
                 "Or maybe there is an error in the file" + "\n");
  }
  if (*left_sort != *right_sort) {
    format_error("Variables: " + left + " and " + right + " have different types" + "\n");
  }
  return relation + *left_sort + "(" + left + ", " + right + ")";
}

// For "(X1))" the result is X1. A text without letters or digits becomes empty, and an underscore
// ends the name.
void only_letters_and_numbers(std::string& s) {
  const auto first = std::find_if(s.begin(), s.end(), is_letter_or_digit);
  const auto last = std::find_if_not(first, s.end(), is_letter_or_digit);
  s = std::string(first, last);
}

Strings extract_variables_string(std::string p) {
  const std::size_t open = p.find('[');
  if (open == std::string::npos) {
    return {};
  }
  // Everything after the first '[' is cut, so ",(![X,Y]" gives X and Y. The caller has to pass the
  // text before the ':' only, or parts of the body would be taken for variables.
  return split_at(p.substr(open + 1), ",] [");
}

Strings extract_relation_specifics(std::string cela_relacija) {
  const auto first = std::find_if(cela_relacija.begin(), cela_relacija.end(), is_letter);
  if (first == cela_relacija.end()) {
    return {};
  }
  const std::string rest(first, cela_relacija.end());
  // When there is no '(', `open` is npos and substr keeps the whole rest as the name. "(r(X,Y)))."
  // gives r, X, Y, with the surplus brackets dropped as empty pieces.
  const std::size_t open = rest.find('(');
  Strings split{rest.substr(0, open)};
  if (open != std::string::npos) {
    const Strings arguments = split_at(rest.substr(open + 1), ", ).");
    split.insert(split.end(), arguments.begin(), arguments.end());
  }
  return split;
}

void stampaj_relaciju_zagrade(Strings relacija, Strings varijable, std::ostream& aout,
                              const std::string& line) {
  if (relacija.size() < 2) {
    aout << '\n';
    return;
  }
  std::string& name = relacija[0];
  // A leading 'n' stands for negation: neq_point(X, Y) comes out as ~eq_point(1, 2). The vector is
  // taken by value, so the caller's atom keeps its name.
  if (name[0] == 'n') {
    name[0] = '~';
  }
  // The numbers first, so that an undeclared argument leaves no part line.
  std::string text = name + "(";
  for (std::size_t i = 1; i < relacija.size(); i++) {
    text += std::to_string(pozicija_stringa(relacija[i], varijable, line));
    text += i + 1 < relacija.size() ? ", " : ")";
  }
  aout << text << '\n';
}

int pozicija_stringa(const std::string& v, const Strings& varijable, const std::string& line) {
  const int position = pozicija(v, varijable);
  if (position < 0) {
    format_error(std::string("in the line: ") + "\n" + line + "\n" + "Variable " + v +
                 " is not declared" + "\n");
  }
  return position + 1;
}

void print_vectors(int unsorted, Strings branch_varijable, Strings branch_relacije,
                   std::ostream& aout, const std::string& line) {
  // The unsorted theory has no sort atoms of its own, so each variable is introduced by a point
  // line before the atoms that use its number.
  if (unsorted != 0) {
    for (std::size_t i = 1; i <= branch_varijable.size(); i++) {
      aout << "point(" << i << ")" << '\n';
    }
  }
  for (const std::string& atom : branch_relacije) {
    stampaj_relaciju_zagrade(extract_relation_specifics(atom), branch_varijable, aout, line);
  }
  aout << '\n';
}

void spoj_vektore(Strings& premise, const Strings& zakljucci) {
  for (const std::string& s : zakljucci) {
    if (!contains(premise, s)) {
      premise.push_back(s);
    }
  }
}

void print_spojene_vektore(int unsorted, Strings premise_varijable, Strings branch_varijable,
                           Strings branch_relacije, std::ostream& aout, const std::string& line) {
  // The premise variables as they were before the merge. They were introduced in the premise block
  // and get no second point line.
  const Strings received = premise_varijable;
  // The merge works on a copy, so each branch starts again from the premise. With X, Y in the
  // premise, ?[Z] in one branch and ?[W] in the next both get number 3.
  spoj_vektore(premise_varijable, branch_varijable);
  if (unsorted != 0) {
    for (std::size_t k = 1; k <= branch_varijable.size(); k++) {
      if (!contains(received, branch_varijable[k - 1])) {
        aout << "point(" << received.size() + k << ")" << '\n';
      }
    }
  }
  for (const std::string& atom : branch_relacije) {
    stampaj_relaciju_zagrade(extract_relation_specifics(atom), premise_varijable, aout, line);
  }
  aout << '\n';
}

int next_relation(const std::string& text, std::size_t& cursor, std::string& name, int& arity) {
  std::size_t at = cursor;
  while (at < text.size() && !is_letter(text[at])) {
    // Jumping to the ']' keeps the names in a variable list from being taken for relation names.
    if (text[at] == '[') {
      const std::size_t close = text.find(']', at);
      if (close == std::string::npos) {
        std::cerr << "There is an error in the format: " << '\n'
                  << "[ is not closed in the line: " << '\n'
                  << text << '\n';
        return 0;
      }
      at = close;
    }
    at++;
  }
  if (at >= text.size()) {
    return 0;
  }
  const std::size_t open = text.find('(', at);
  if (open == std::string::npos) {
    return 0;
  }
  const std::size_t close = text.find(')', open);
  const std::size_t end = close == std::string::npos ? text.size() : close;
  name = text.substr(at, open - at);
  // Arguments are counted as commas plus one: q(X,Y) has one comma and arity 2, while "q()" gives
  // 0. A missing ')' lets the count run to the end of the text.
  arity = end > open + 1 ? 1 + static_cast<int>(std::count(text.begin() + static_cast<long>(open),
                                                            text.begin() + static_cast<long>(end),
                                                            ','))
                         : 0;
  // The outputs change only on success. The cursor rests on the ')', which the next call skips as
  // a non-letter.
  cursor = end;
  return 1;
}

Strings extract_relations_string(const std::string&) {
  return {};
}

int pozicija(const std::string& s, const Strings& v) {
  const auto it = std::find(v.begin(), v.end(), s);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

void izbaci(Strings& branch, const Strings& premise) {
  // remove_if moves the kept entries forward in their order, and erase then drops the leftover
  // tail.
  branch.erase(std::remove_if(branch.begin(), branch.end(),
                              [&premise](const std::string& s) { return contains(premise, s); }),
               branch.end());
}

void trim(std::string& s) {
  coherent::prepare_line(s);
}

Strings extract_variables(const char* p) {
  // `p` must not be null, because a std::string is built from it.
  return extract_variables_string(p);
}

Strings extract_premises(int unsorted, const std::string& premise, const std::string& name,
                         std::ostream& aout) {
  aout << "premises" << '\n' << '#' << name.substr(0, name.find(".p")) << '\n' << '\n';
  if (contains(premise, veznik_or)) {
    write_premise_branching_error();
    return {};
  }
  Strings variable_type;
  Strings variable_name;
  Strings premise_varijable;
  // The premise also serves as the line quoted in error messages. The sort tables end with this
  // call, and only the variable list reaches the caller.
  write_premise_block(unsorted, variable_type, variable_name, premise, premise_varijable, aout,
                      premise);
  return premise_varijable;
}

int extract_conclusions(int unsorted, const std::string& text, const Strings& premise_varijable,
                        std::ostream& aout) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) {
    std::cerr << "Error in the format of the conclusion of a theorem" << '\n';
    return 0;
  }
  // The tables start empty, so in the sorted theory an equality here needs the sorts of both sides
  // from earlier atoms of the conclusion itself.
  Strings variable_type;
  Strings variable_name;
  aout << "conclusions" << '\n' << '\n';
  write_branch_blocks(unsorted, variable_type, variable_name, text.substr(eq + 1),
                      premise_varijable, true, aout, text);
  return 1;
}

}  // namespace korvel
