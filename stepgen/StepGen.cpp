#include "StepGen.hpp"

#include <fstream>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "FormulaLines.hpp"
#include "InputGuard.hpp"
#include "OutputFile.hpp"

namespace stepgen {

namespace {

using coherent::shell_word;

const char* const kUsage[] = {
    "Run with: ./stepgen [-e|-a] [-n|-r] file_with_tptp_formulas",
    "Option -e will include all theorems and axioms in tptp file!",
    "Option -a will include only axioms in tptp file!",
    "Use -n for testing with normal order of axioms.",
    "Use -r for testing with normal and reversed order of axioms.",
    "Creates folders:",
    "(1) theorems - with tptp files for each individual step of original conjecture, and set of "
    "axioms and definitions;",
    "(2) tptp_axioms - with separate files for each axiom, definition and conjecture that will be "
    "proved, in two forms (with goal-name and with original-name).",
};

// The lines of `source` in reverse order into `target`; a last line without
// line end stays without one.
void reverse_lines(const std::string& source, const std::string& target) {
  std::string content;
  coherent::read_file(source, content);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    const std::size_t next = end == std::string::npos ? content.size() : end + 1;
    lines.push_back(content.substr(start, next - start));
    start = next;
  }
  std::string reversed;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    reversed += *it;
  }
  coherent::write_file(target, reversed);
}

void make_private(const std::string& path) {
  coherent::as_command("chmod 700 " + shell_word(path), [&] { coherent::make_private(path); });
}

// Everything written for one step, `k` numbering the step's script and
// result file; `word` is the name as it is written into scripts and
// commands.
struct StepFiles {
  std::string name;
  int k;
  bool reversed;
  std::string word = shell_word(name);
  std::string script() const { return "prove_theorem_" + std::to_string(k) + ".sh"; }
  std::string results() const { return "results" + std::to_string(k) + ".txt"; }
  std::string marker() const { return "finished_" + name; }
  std::string marker_word() const { return "finished_" + word; }
  std::string copy() const { return "tptp_axioms/" + name + ".txt"; }
  std::string problem() const { return "theorems/" + name + ".p"; }
  std::string problem_word() const { return "theorems/" + word + ".p"; }
  std::string reversed_problem() const { return "theorems/" + name + "_reversed.p"; }
  std::string goal() const { return "tptp_axioms/" + name + "_goal.txt"; }
  // The files named after the step that this run writes for it, and those
  // its script writes.
  std::vector<std::string> named() const {
    std::vector<std::string> paths{problem(), copy(), goal()};
    if (reversed) {
      paths.insert(paths.begin() + 1, reversed_problem());
    }
    return paths;
  }
  std::vector<std::string> named_later() const { return {"izlaz_" + name, marker()}; }
};

// The files of the steps taken so far, each with the step that writes it.
// Invariant: no two taken steps share a file, so no step's problem, script
// or marker is rewritten by a later one.
class StepFileOwners {
 public:
  // The first file of `step` that an earlier step writes, with that step's
  // name; nullptr when there is none.
  const std::pair<const std::string, std::string>* first_taken(const StepFiles& step) const {
    for (const std::vector<std::string>& paths : {step.named(), step.named_later()}) {
      for (const std::string& path : paths) {
        const auto it = owners_.find(path);
        if (it != owners_.end()) {
          return &*it;
        }
      }
    }
    return nullptr;
  }
  void take(const StepFiles& step) {
    for (const std::vector<std::string>& paths : {step.named(), step.named_later()}) {
      for (const std::string& path : paths) {
        owners_.emplace(path, step.name);
      }
    }
  }

 private:
  std::map<std::string, std::string> owners_;
};

const char* const kParametri = "parametri.txt";
const char* const kMaster = "prove_theorem.sh";
const char* const kMerge = "merge_results.sh";
const char* const kTekuce = "tekuce.txt";

}  // namespace

void eliminate_space(std::string& s) {
  coherent::prepare_line(s);
}

std::string base_name(const std::string& theorem_formalize) {
  const std::size_t slash = theorem_formalize.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t suffix = theorem_formalize.find(".p");
  if (suffix != std::string::npos && suffix >= start) {
    return theorem_formalize.substr(start, suffix - start);
  }
  return theorem_formalize.substr(start);
}

namespace {

// The body of `parse` after the switches are decided; a file that cannot
// be written whole ends it with coherent::FileError.
int write_steps(const std::string& reversed_option, bool reversed, bool every_step_joins, std::istream& in,
                const std::string& theorem_formalize) {
  using coherent::OutputFile;
  const coherent::InputGuard input(theorem_formalize);
  OutputFile parametri(kParametri);
  OutputFile master(kMaster);
  OutputFile merge(kMerge);
  std::string check_files = "while [[";
  OutputFile tekuce(kTekuce);
  bool first = true;
  // The number of the last step written or skipped; a number whose script
  // or result file would be the input is skipped.
  int parametri_br = 0;
  std::string spoj_rezultate = "cat ";
  StepFileOwners owners;

  coherent::FormulaReader reader(in, coherent::LineLimits{kMaxLine, kMaxName}, std::cerr);
  coherent::FormulaLine formula;
  while (reader.next(formula)) {
    const std::string& name = formula.name;
    const std::string& line = formula.line;
    if (name.find("ax") != std::string::npos) {
      const std::string copy = "tptp_axioms/" + name + ".txt";
      if (reader.may_write(name, {copy}, {}, input)) {
        coherent::write_file(copy, line + "\n");
        tekuce.write(line + "\n\n");
      }
      continue;
    }

    const StepFiles step{name, parametri_br + 1, reversed};
    if (!reader.may_write(name, step.named(), step.named_later(), input)) {
      continue;
    }
    if (const auto* taken = owners.first_taken(step)) {
      reader.refuse("Step " + coherent::echo(name) + " refused: " + coherent::echo(taken->first) +
                    " is a file of the earlier step " + coherent::echo(taken->second));
      continue;
    }
    ++parametri_br;
    if (!reader.may_write(name, {step.script()}, {step.results()}, input)) {
      continue;
    }
    owners.take(step);
    // A marker left by an earlier run would end this run's wait at once, and
    // its result would be merged as this run's when the prover leaves none.
    coherent::remove_file(step.marker());
    coherent::remove_file(step.results());
    coherent::write_file(step.copy(), line + "\n");
    parametri.write(name + ".p\n");
    const std::string command = "./Provus " + shell_word(reversed_option) + " " + step.results() +
                                " proofs " + step.word + ".p > izlaz_" + step.word;
    check_files += std::string(first ? "" : "||") + " ! -f " + step.marker_word() + " ";
    coherent::write_file(step.script(), command + "\n" + "echo > " + step.marker_word() + "\n");
    make_private(step.script());
    master.write("./" + step.script() + " &\n");
    spoj_rezultate += step.results() + " ";

    coherent::as_command("cp tekuce.txt " + step.problem_word(),
                         [&] { coherent::copy_file(kTekuce, step.problem()); });
    if (every_step_joins) {
      tekuce.write(line + "\n\n");
    }
    const std::string goal = "fof(goal, conjecture" + formula.text;
    coherent::write_file(step.goal(), goal + "\n");
    OutputFile problem(step.problem(), OutputFile::Mode::Append);
    problem.write(goal + "\n\n");
    problem.close();
    if (reversed) {
      coherent::as_command("tac " + step.problem_word() + " > theorems/" + step.word + "_reversed.p",
                           [&] { reverse_lines(step.problem(), step.reversed_problem()); });
    }
    first = false;
  }

  // With no step there is nothing to concatenate and nothing to wait for.
  const std::string merged = "results_" + shell_word(base_name(theorem_formalize)) + ".txt";
  if (first) {
    spoj_rezultate = "cat /dev/null ";
  }
  merge.write(spoj_rezultate + "> " + merged + "\n" + "while read line; do\n" + "   echo \"$line\"\n" +
              "done < " + merged + "\n");
  tekuce.close();
  parametri.close();
  if (!first) {
    check_files += "]]\n";
    master.write(check_files + "\ndo\nsleep 2\ndone\n");
  }
  master.write("./merge_results.sh\n");
  master.close();
  merge.close();
  make_private(kMaster);
  make_private(kMerge);
  return reader.status();
}

int report(const coherent::FileError& error) {
  std::cerr << error.what() << '\n';
  return 1;
}

}  // namespace

int parse(const std::string& option, const std::string& reversed_option, std::istream& in,
          const std::string& theorem_formalize) {
  const char decider = reversed_option.size() > 1 ? reversed_option[1] : '\0';
  if (decider != 'r' && decider != 'n') {
    std::cerr << "Error with parameter: " << reversed_option << '\n'
              << "[-r|-n] expected." << '\n';
    return 1;
  }
  try {
    return write_steps(reversed_option, decider == 'r', option == "-e", in, theorem_formalize);
  } catch (const coherent::FileError& error) {
    return report(error);
  }
}

int stepgen_main(int argc, char** argv) {
  if (argc != 4 || argv[1][0] != '-' || argv[2][0] != '-') {
    for (const char* line : kUsage) {
      std::cout << line << '\n';
    }
    std::cout << '\n';
    return 1;
  }
  const std::string file_name = argv[3];
  std::ifstream in;
  if (!coherent::open_input(file_name, in)) {
    std::cerr << "File: " << file_name << " is missing!" << '\n';
    return 1;
  }
  // Refused before anything is written: a result file the scripts could not
  // make, and an input that would be emptied as one of the run's files or
  // as the result file that the merge script writes.
  const std::string merged = "results_" + base_name(file_name) + ".txt";
  if (!coherent::fits_file_name(merged)) {
    std::cerr << "Input file name is too long for the result file: " << coherent::echo(merged) << '\n';
    return 1;
  }
  if (coherent::input_is_an_output(file_name, {kParametri, kMaster, kMerge, kTekuce, merged}, std::cerr)) {
    return 1;
  }
  try {
    coherent::make_private_folder("theorems");
    coherent::make_private_folder("tptp_axioms");
  } catch (const coherent::FileError& error) {
    return report(error);
  }
  return parse(argv[1], argv[2], in, file_name);
}

}  // namespace stepgen
