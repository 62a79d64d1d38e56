#include "StepGen.hpp"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <vector>

#include "FormulaLines.hpp"
#include "InputGuard.hpp"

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

void report_failed(const std::string& command) {
  std::cerr << "Command: " << command << " failed!" << '\n';
}

void make_private(const std::string& path) {
  if (chmod(path.c_str(), 0700) != 0) {
    report_failed("chmod 700 " + path);
  }
}

// The lines of `source` in reverse order into `target`; a last line without
// line end stays without one.
bool reverse_lines(const std::string& source, const std::string& target) {
  std::string content;
  if (!coherent::read_file(source, content)) {
    return false;
  }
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
  return coherent::write_file(target, reversed);
}

// Everything written for one step, `k` counting the steps from 1; `word`
// is the name as it is written into scripts and commands.
struct StepFiles {
  std::string name;
  int k;
  std::string word = shell_word(name);
  std::string script() const { return "prove_theorem_" + std::to_string(k) + ".sh"; }
  std::string results() const { return "results" + std::to_string(k) + ".txt"; }
  std::string marker() const { return "finished_" + word; }
  std::string problem() const { return "theorems/" + name + ".p"; }
  std::string problem_word() const { return "theorems/" + word + ".p"; }
  std::string reversed_problem() const { return "theorems/" + name + "_reversed.p"; }
  std::string goal() const { return "tptp_axioms/" + name + "_goal.txt"; }
  // The files this run writes for the step, and those its script writes.
  std::vector<std::string> written(const std::string& copy, bool reversed) const {
    std::vector<std::string> paths{copy, goal(), problem(), script()};
    if (reversed) {
      paths.push_back(reversed_problem());
    }
    return paths;
  }
  std::vector<std::string> later() const { return {results(), "izlaz_" + name, "finished_" + name}; }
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

int parse(const std::string& option, const std::string& reversed_option, std::istream& in,
          const std::string& theorem_formalize) {
  const char decider = reversed_option.size() > 1 ? reversed_option[1] : '\0';
  if (decider != 'r' && decider != 'n') {
    std::cerr << "Error with parameter: " << reversed_option << '\n'
              << "[-r|-n] expected." << '\n';
    return 1;
  }
  const bool reversed = decider == 'r';
  const bool every_step_joins = option == "-e";

  const coherent::InputGuard input(theorem_formalize);
  std::ofstream parametri(kParametri, std::ios::trunc);
  std::ofstream master(kMaster, std::ios::trunc);
  std::ofstream merge(kMerge, std::ios::trunc);
  std::string check_files = "while [[";
  std::ofstream tekuce(kTekuce, std::ios::trunc);
  bool first = true;
  int parametri_br = 0;
  std::string spoj_rezultate = "cat ";

  coherent::FormulaReader reader(in, coherent::LineLimits{kMaxLine, kMaxName}, std::cerr);
  coherent::FormulaLine formula;
  while (reader.next(formula)) {
    const std::string& name = formula.name;
    const std::string& line = formula.line;
    const std::string copy = "tptp_axioms/" + name + ".txt";
    if (name.find("ax") != std::string::npos) {
      if (reader.may_write(name, {copy}, {}, input)) {
        coherent::write_file(copy, line + "\n");
        tekuce << line << '\n' << '\n' << std::flush;
      }
      continue;
    }

    const StepFiles step{name, parametri_br + 1};
    if (!reader.may_write(name, step.written(copy, reversed), step.later(), input)) {
      continue;
    }
    coherent::write_file(copy, line + "\n");
    parametri << name << ".p" << '\n';
    ++parametri_br;
    const std::string command = "./Provus " + shell_word(reversed_option) + " " + step.results() +
                                " proofs " + step.word + ".p > izlaz_" + step.word;
    check_files += std::string(first ? "" : "||") + " ! -f " + step.marker() + " ";
    coherent::write_file(step.script(), command + "\n" + "echo > " + step.marker() + "\n");
    make_private(step.script());
    master << "./" << step.script() << " &" << '\n';
    spoj_rezultate += step.results() + " ";

    if (!coherent::copy_file(kTekuce, step.problem())) {
      report_failed("cp tekuce.txt " + step.problem_word());
    }
    if (every_step_joins) {
      tekuce << line << '\n' << '\n' << std::flush;
    }
    const std::string goal = "fof(goal, conjecture" + formula.text;
    coherent::write_file(step.goal(), goal + "\n");
    {
      std::ofstream problem(step.problem(), std::ios::app);
      problem << goal << '\n' << '\n';
    }
    if (reversed) {
      if (!reverse_lines(step.problem(), step.reversed_problem())) {
        report_failed("tac " + step.problem_word() + " > theorems/" + step.word + "_reversed.p");
      }
    }
    first = false;
  }

  // With no step there is nothing to concatenate and nothing to wait for.
  const std::string merged = "results_" + shell_word(base_name(theorem_formalize)) + ".txt";
  if (parametri_br == 0) {
    spoj_rezultate = "cat /dev/null ";
  }
  merge << spoj_rezultate << "> " << merged << '\n'
        << "while read line; do" << '\n'
        << "   echo \"$line\"" << '\n'
        << "done < " << merged << '\n';
  tekuce.close();
  parametri.close();
  if (parametri_br > 0) {
    check_files += "]]\n";
    master << check_files << '\n' << "do" << '\n' << "sleep 2" << '\n' << "done" << '\n';
  }
  master << "./merge_results.sh" << '\n';
  master.close();
  merge.close();
  make_private(kMaster);
  make_private(kMerge);
  return reader.status();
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
  coherent::make_private_folder("theorems");
  coherent::make_private_folder("tptp_axioms");
  return parse(argv[1], argv[2], in, file_name);
}

}  // namespace stepgen
