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
// of its own is no fault there. Exits 0 when every file is acyclic and
// complete, 1 when one is not, 2 on a bad command line or an unreadable
// file.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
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

// The TPTP steps: a "fof(" line opens a step, and the premises are the
// last bracket of its "inference(" source line.
void readTptp(const std::vector<std::string>& lines, ProofGraph& graph, std::vector<std::string>& faults) {
  std::string name;
  for (const std::string& line : lines) {
    if (startsWith(line, "fof(")) {
      name = line.substr(4, line.find(',') - 4);
    }
    if (name.empty() || !endsWith(line, ").")) {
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

// The faults of one file's proof; its step count goes to steps.
std::vector<std::string> check(const std::vector<std::string>& lines, size_t& steps) {
  std::vector<std::string> faults;
  ProofGraph graph;
  Format format = formatOf(lines);
  switch (format) {
  case Format::TPTP:
    readTptp(lines, graph, faults);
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
    std::vector<std::string> faults = check(lines, steps);
    if (faults.empty()) {
      std::cout << argv[i] << ": " << steps << " steps, acyclic\n";
      continue;
    }
    status = 1;
    for (const std::string& fault : faults) {
      std::cout << argv[i] << ": " << fault << "\n";
    }
  }
  return status;
}
