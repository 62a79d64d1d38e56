// Walks printed proofs as graphs: every step names the steps it rests on,
// and a proof is sound in shape only when no step rests, through any number
// of steps, on itself, and every step it cites is printed in it.
//
//   proof_graph FILE...
//
// A file is the output of a run (or the proof alone) in one of the proof
// formats: the plain proof ("12_1. text [rule 9,10_2]"), the TPTP proof
// ("fof(f12_1,plain,(" ... "inference(rule,[],[f9,f10_2]))."), the
// proof-check problems ("fof(r12_1,conjecture," ... "fof(pr9,axiom,", one
// problem a "%#" line), or the LaTeX document ("[$9_{},10_{2}\rightarrow
// 12_{1}$, rule]", where a splitting step's "12_D" labels stand for the
// component definitions it shows). The format is told from the file: "%#"
// lines make it proof-check problems, a "\documentclass" line a LaTeX
// document, a line starting with "fof(" a TPTP proof, anything else a
// plain proof.
//
// For each file it prints one line: "FILE: N steps, acyclic", or the faults
// ("FILE: cycle: a -> b -> a (K back edges)", "FILE: a cites b, which is
// not printed" (a redundant version, "b_T", needs no step), "FILE: a is
// printed twice with different premises", "FILE: no proof steps"). Proof-check problems leave out the steps of
// hidden rules (input steps among them), so a cited step without a problem
// of its own is no fault there.
//
// A TPTP proof must also be self-contained in its BDD names: an inference
// step rests on the "$bddnK" names that its formula and the formulas of the
// steps it cites use, and on the names that the definitions "fbdnK" of
// those use in turn; it must cite the definition of each, and each
// definition "fbdK" or "fbdnK" must be printed before the first step that
// cites it. One line per step that falls short: "FILE: a does not cite
// fbdnK, which it rests on (M in all)" or "FILE: a cites fbdnK, which is
// printed after it". The line of a sound TPTP proof ends with ", U rest on
// BDD names", U the steps that rest on at least one; a faulty one's
// faults are followed by "FILE: U rest on BDD names" when U is not 0.
//
// Exits 0 when every file is acyclic and complete, 1 when one is not, 2 on
// a bad command line or an unreadable file.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Format { PLAIN, TPTP, PROOFCHECK, LATEX };

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The steps of one proof: each printed name with the names it cites, in
// citation order.
class ProofGraph {
public:
  // Adds a printed step; returns false when the name was printed before
  // with other premises (the same definition printed again is no fault).
  bool addStep(const std::string& name, const std::vector<std::string>& premises) {
    auto found = _premises.find(name);
    if (found != _premises.end()) {
      return found->second == premises;
    }
    _premises.emplace(name, premises);
    _order.push_back(name);
    return true;
  }

  size_t size() const { return _order.size(); }

  // The first cited name that no step of the proof prints, with its
  // citing step; empty when every cited step is printed. A redundant
  // version ("12_T", its part the constant true) needs no step.
  std::pair<std::string, std::string> firstMissing() const {
    for (const std::string& name : _order) {
      for (const std::string& premise : _premises.at(name)) {
        if (!_premises.count(premise) && !endsWith(premise, "_T")) {
          return {name, premise};
        }
      }
    }
    return {};
  }

  // Depth-first search over the printed steps, with an explicit stack so a
  // deep proof does not deepen the call stack. Returns the number of back
  // edges (citations of a step still on the search path) and fills cycle
  // with the path of the first one, from the cited step back to it.
  size_t backEdges(std::vector<std::string>& cycle) const {
    enum Mark { NEW, ON_PATH, DONE };
    std::map<std::string, Mark> marks;
    size_t count = 0;
    struct Frame {
      const std::string* name;
      size_t next;
    };
    std::vector<Frame> path;
    for (const std::string& root : _order) {
      if (marks[root] != NEW) {
        continue;
      }
      marks[root] = ON_PATH;
      path.push_back(Frame{&root, 0});
      while (!path.empty()) {
        Frame& top = path.back();
        const std::vector<std::string>& premises = _premises.at(*top.name);
        if (top.next == premises.size()) {
          marks[*top.name] = DONE;
          path.pop_back();
          continue;
        }
        const std::string& premise = premises[top.next++];
        auto known = _premises.find(premise);
        if (known == _premises.end()) {
          continue;
        }
        Mark& mark = marks[premise];
        if (mark == ON_PATH) {
          count++;
          if (cycle.empty()) {
            auto start = std::find_if(path.begin(), path.end(),
                                      [&](const Frame& f) { return *f.name == premise; });
            for (auto it = start; it != path.end(); ++it) {
              cycle.push_back(*it->name);
            }
            cycle.push_back(premise);
          }
        } else if (mark == NEW) {
          mark = ON_PATH;
          path.push_back(Frame{&known->first, 0});
        }
      }
    }
    return count;
  }

private:
  std::map<std::string, std::vector<std::string>> _premises;
  std::vector<std::string> _order;
};

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) {
    return parts;
  }
  size_t from = 0;
  for (;;) {
    size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) {
      return parts;
    }
    from = at + 1;
  }
}

// A plain step name: digits, optionally "_" and a suffix of letters and
// digits (17, 17_2, 17_T, 17_D).
bool isPlainName(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    i++;
  }
  if (i == 0) {
    return false;
  }
  if (i == text.size()) {
    return true;
  }
  if (text[i] != '_' || i + 1 == text.size()) {
    return false;
  }
  return std::all_of(text.begin() + static_cast<long>(i) + 1, text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// "12_1. text [rule 9,10_2]": the name before ". " and, in the last
// bracket, the last blank-separated word when it is a list of names.
void readPlainLine(const std::string& line, ProofGraph& graph, std::vector<std::string>& faults) {
  size_t dot = line.find(". ");
  if (dot == std::string::npos || !isPlainName(line.substr(0, dot)) || !endsWith(line, "]")) {
    return;
  }
  size_t open = line.rfind('[');
  std::string inside = line.substr(open + 1, line.size() - open - 2);
  std::vector<std::string> premises;
  size_t blank = inside.rfind(' ');
  if (blank != std::string::npos) {
    std::vector<std::string> words = splitAt(inside.substr(blank + 1), ',');
    if (std::all_of(words.begin(), words.end(), isPlainName)) {
      premises = words;
    }
  }
  std::string name = line.substr(0, dot);
  if (!graph.addStep(name, premises)) {
    faults.push_back(name + " is printed twice with different premises");
  }
}

// The BDD names of a TPTP proof: per step the numbers K of the "$bddnK"
// its formula uses, the steps it cites and where it is printed; then, per
// inference step, the names it rests on against the definitions it cites.
class BddNameCitations {
public:
  // Adds a printed step (the first print of a name counts); the formula
  // is the text between its "fof(" line and its source line.
  void addStep(const std::string& name, const std::string& formula,
               const std::vector<std::string>& premises, bool inference) {
    if (_steps.count(name)) {
      return;
    }
    Step& step = _steps[name];
    step.position = _order.size();
    step.inference = inference;
    step.premises = premises;
    const std::string prefix = "$bddn";
    for (size_t at = formula.find(prefix); at != std::string::npos; at = formula.find(prefix, at + 1)) {
      size_t end = at + prefix.size();
      while (end < formula.size() && std::isdigit(static_cast<unsigned char>(formula[end]))) {
        end++;
      }
      if (end > at + prefix.size()) {
        step.names.insert(std::stoul(formula.substr(at + prefix.size(), end - at - prefix.size())));
      }
    }
    _order.push_back(name);
  }

  // One fault per inference step that leaves out a definition it rests on
  // or cites one printed after it; resting counts the steps that rest on
  // any name.
  void check(std::vector<std::string>& faults, size_t& resting) const {
    resting = 0;
    for (const std::string& name : _order) {
      const Step& step = _steps.at(name);
      if (!step.inference) {
        continue;
      }
      std::set<unsigned long> needed = step.names;
      std::set<unsigned long> cited;
      for (const std::string& premise : step.premises) {
        auto found = _steps.find(premise);
        if (found != _steps.end()) {
          needed.insert(found->second.names.begin(), found->second.names.end());
        }
        unsigned long k;
        if (definitionNumber(premise, k)) {
          cited.insert(k);
        }
      }
      closeUnderDefinitions(needed);
      if (!needed.empty()) {
        resting++;
      }
      std::vector<unsigned long> missing;
      std::set_difference(needed.begin(), needed.end(), cited.begin(), cited.end(),
                          std::back_inserter(missing));
      if (!missing.empty()) {
        faults.push_back(name + " does not cite fbdn" + std::to_string(missing.front()) +
                         ", which it rests on (" + std::to_string(missing.size()) + " in all)");
        continue;
      }
      for (const std::string& premise : step.premises) {
        auto found = _steps.find(premise);
        if (startsWith(premise, "fbd") && found != _steps.end() &&
            found->second.position > step.position) {
          faults.push_back(name + " cites " + premise + ", which is printed after it");
          break;
        }
      }
    }
  }

private:
  struct Step {
    size_t position;
    bool inference;
    std::vector<std::string> premises;
    std::set<unsigned long> names;
  };

  // Whether the name is "fbdn" and a number, the definition of $bddnK.
  static bool definitionNumber(const std::string& name, unsigned long& k) {
    const std::string prefix = "fbdn";
    if (!startsWith(name, prefix) || name.size() == prefix.size() ||
        !std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      return false;
    }
    k = std::stoul(name.substr(prefix.size()));
    return true;
  }

  // Adds the names that the printed definitions of the names use, to a
  // fixed point.
  void closeUnderDefinitions(std::set<unsigned long>& names) const {
    std::vector<unsigned long> todo(names.begin(), names.end());
    while (!todo.empty()) {
      unsigned long k = todo.back();
      todo.pop_back();
      auto definition = _steps.find("fbdn" + std::to_string(k));
      if (definition == _steps.end()) {
        continue;
      }
      for (unsigned long used : definition->second.names) {
        if (names.insert(used).second) {
          todo.push_back(used);
        }
      }
    }
  }

  std::map<std::string, Step> _steps;
  std::vector<std::string> _order;
};

// The TPTP steps: a "fof(" line opens a step, its formula runs to the
// source line (the line ending with ")."), and the premises are the last
// bracket of an "inference(" source.
void readTptp(const std::vector<std::string>& lines, ProofGraph& graph, BddNameCitations& names,
              std::vector<std::string>& faults) {
  std::string name;
  std::string formula;
  for (const std::string& line : lines) {
    if (startsWith(line, "fof(")) {
      name = line.substr(4, line.find(',') - 4);
      formula.clear();
    }
    if (name.empty()) {
      continue;
    }
    if (!endsWith(line, ").")) {
      formula += line + "\n";
      continue;
    }
    std::vector<std::string> premises;
    size_t source = line.find("inference(");
    if (source != std::string::npos) {
      size_t open = line.rfind('[');
      size_t close = line.find(']', open);
      premises = splitAt(line.substr(open + 1, close - open - 1), ',');
    }
    if (!graph.addStep(name, premises)) {
      faults.push_back(name + " is printed twice with different premises");
    }
    names.addStep(name, formula, premises, source != std::string::npos);
    name.clear();
  }
}

// One problem per step: the conjecture "fof(r<name>," and the axioms
// "fof(pr<name>,", up to the "%#" line.
void readProofCheck(const std::vector<std::string>& lines, ProofGraph& graph, std::vector<std::string>& faults) {
  std::string conclusion;
  std::vector<std::string> premises;
  for (const std::string& line : lines) {
    if (line == "%#") {
      if (!conclusion.empty() && !graph.addStep(conclusion, premises)) {
        faults.push_back(conclusion + " is printed twice with different premises");
      }
      conclusion.clear();
      premises.clear();
    } else if (startsWith(line, "fof(pr")) {
      premises.push_back(line.substr(6, line.find(',') - 6));
    } else if (startsWith(line, "fof(r")) {
      conclusion = line.substr(5, line.find(',') - 5);
    }
  }
}

// A LaTeX label as a step name: "12_{1}" is 12_1, "12_{}" is 12.
std::string latexName(const std::string& label) {
  size_t brace = label.find("_{");
  if (brace == std::string::npos) {
    return label;
  }
  std::string suffix = label.substr(brace + 2, label.size() - brace - 3);
  return suffix.empty() ? label.substr(0, brace) : label.substr(0, brace) + "_" + suffix;
}

// "[$9_{},10_{2}\rightarrow 12_{1}$, rule]\\*[-2ex]", or "[$12$, rule]..."
// for a step without premises.
void readLatexLine(const std::string& line, ProofGraph& graph, std::vector<std::string>& faults) {
  if (!startsWith(line, "[$") || !endsWith(line, "]\\\\*[-2ex]")) {
    return;
  }
  std::string labels = line.substr(2, line.find("$, ") - 2);
  const std::string arrow = "\\rightarrow ";
  size_t at = labels.find(arrow);
  std::vector<std::string> premises;
  std::string name = labels;
  if (at != std::string::npos) {
    for (const std::string& label : splitAt(labels.substr(0, at), ',')) {
      premises.push_back(latexName(label));
      // A splitting step defines its components in the step itself.
      if (endsWith(label, "_D")) {
        graph.addStep(label, {});
      }
    }
    name = labels.substr(at + arrow.size());
  }
  name = latexName(name);
  if (!graph.addStep(name, premises)) {
    faults.push_back(name + " is printed twice with different premises");
  }
}

Format formatOf(const std::vector<std::string>& lines) {
  bool tptp = false;
  for (const std::string& line : lines) {
    if (line == "%#") {
      return Format::PROOFCHECK;
    }
    if (startsWith(line, "\\documentclass")) {
      return Format::LATEX;
    }
    tptp = tptp || startsWith(line, "fof(");
  }
  return tptp ? Format::TPTP : Format::PLAIN;
}

// The faults of one file's proof; its step count goes to steps and, for a
// TPTP proof, the number of steps that rest on BDD names to resting (set
// to -1 for the other formats).
std::vector<std::string> check(const std::vector<std::string>& lines, size_t& steps, long& resting) {
  resting = -1;
  std::vector<std::string> faults;
  ProofGraph graph;
  BddNameCitations names;
  Format format = formatOf(lines);
  switch (format) {
  case Format::TPTP:
    readTptp(lines, graph, names, faults);
    break;
  case Format::PROOFCHECK:
    readProofCheck(lines, graph, faults);
    break;
  case Format::LATEX:
  case Format::PLAIN:
    for (const std::string& line : lines) {
      if (format == Format::LATEX) {
        readLatexLine(line, graph, faults);
      } else {
        readPlainLine(line, graph, faults);
      }
    }
    break;
  }
  steps = graph.size();
  if (steps == 0) {
    faults.push_back("no proof steps");
    return faults;
  }
  if (format != Format::PROOFCHECK) {
    std::pair<std::string, std::string> missing = graph.firstMissing();
    if (!missing.first.empty()) {
      faults.push_back(missing.first + " cites " + missing.second + ", which is not printed");
    }
  }
  std::vector<std::string> cycle;
  size_t back = graph.backEdges(cycle);
  if (back != 0) {
    std::string text = "cycle: ";
    for (size_t i = 0; i < cycle.size(); i++) {
      text += (i ? " -> " : "") + cycle[i];
    }
    faults.push_back(text + " (" + std::to_string(back) + " back edges)");
  }
  if (format == Format::TPTP) {
    size_t count;
    names.check(faults, count);
    resting = static_cast<long>(count);
  }
  return faults;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FILE...\n";
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; i++) {
    std::ifstream in(argv[i]);
    if (!in) {
      std::cerr << argv[i] << ": cannot be read\n";
      return 2;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    size_t steps;
    long resting;
    std::vector<std::string> faults = check(lines, steps, resting);
    std::string names = std::to_string(resting) + " rest on BDD names";
    if (faults.empty()) {
      std::cout << argv[i] << ": " << steps << " steps, acyclic" << (resting < 0 ? "" : ", " + names)
                << "\n";
      continue;
    }
    status = 1;
    for (const std::string& fault : faults) {
      std::cout << argv[i] << ": " << fault << "\n";
    }
    if (resting > 0) {
      std::cout << argv[i] << ": " << names << "\n";
    }
  }
  return status;
}
