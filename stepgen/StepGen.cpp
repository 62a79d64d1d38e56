#include "StepGen.hpp"

#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "FilePlaces.hpp"
#include "FolderLock.hpp"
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

// The files of the run and of the steps taken so far, each known by its
// places (coherent::file_places) with the path it was taken by and the step
// that writes it (empty for a file of the run itself). A step's files are
// taken with the places they have before any of them is written, so that a
// link left between two steps' files refuses the later step; the run's own
// files once they are made.
// Invariant: no two taken steps, and no taken step and the run, share a
// place, so no step's problem, script or marker is rewritten by a later
// step or by the run, whether by name or through a link.
class StepFileOwners {
 public:
  struct Owner {
    std::string path;
    std::string step;
  };

  // The first path of the lists that shares a place with a file taken so
  // far, with that file's owner; false when there is none.
  bool first_shared(std::initializer_list<const std::vector<std::string>*> lists, const std::string*& path,
                    const Owner*& owner) const {
    for (const std::vector<std::string>* paths : lists) {
      for (const std::string& candidate : *paths) {
        for (const coherent::FilePlace& place : coherent::file_places(candidate)) {
          const auto it = owners_.find(place);
          if (it != owners_.end()) {
            path = &candidate;
            owner = &it->second;
            return true;
          }
        }
      }
    }
    return false;
  }
  // Takes `paths` for the step `step` (empty: for the run).
  void take(const std::vector<std::string>& paths, const std::string& step) {
    for (const std::string& path : paths) {
      for (const coherent::FilePlace& place : coherent::file_places(path)) {
        owners_.emplace(place, Owner{path, step});
      }
    }
  }

 private:
  std::map<coherent::FilePlace, Owner> owners_;
};

// Whether the formula `name` (a step, or with `axiom` an axiom) may write
// the files of the lists as far as the files taken in `owners` go;
// otherwise the refusal is reported and counted.
bool owns_none(coherent::FormulaReader& reader, const StepFileOwners& owners, const std::string& name,
               bool axiom, std::initializer_list<const std::vector<std::string>*> lists) {
  const std::string* path = nullptr;
  const StepFileOwners::Owner* owner = nullptr;
  if (!owners.first_shared(lists, path, owner)) {
    return true;
  }
  using coherent::echo;
  const std::string what = owner->step.empty() ? "the run's file " + echo(owner->path)
                                               : (owner->path == *path ? "" : echo(owner->path) + ", ") +
                                                     "a file of the earlier step " + echo(owner->step);
  reader.refuse(std::string(axiom ? "Axiom " : "Step ") + echo(name) + " refused: " + echo(*path) + " is " +
                what);
  return false;
}

const char* const kParametri = "parametri.txt";
const char* const kMaster = "prove_theorem.sh";
const char* const kMerge = "merge_results.sh";
const char* const kTekuce = "tekuce.txt";
// Held for the whole run; removed at its end.
const char* const kLock = ".stepgen.lock";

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
  // or result file would be the input, or a file taken before, is skipped.
  int parametri_br = 0;
  std::string spoj_rezultate = "cat ";
  // The merge script writes its result through whatever stands in its
  // place; a link left there from earlier work goes.
  const std::vector<std::string> merged{"results_" + base_name(theorem_formalize) + ".txt"};
  if (input.first_input(merged) == nullptr) {
    coherent::remove_file(merged.front());
  }
  StepFileOwners owners;
  owners.take({kParametri, kMaster, kMerge, kTekuce, merged.front()}, "");

  coherent::FormulaReader reader(in, coherent::LineLimits{kMaxLine, kMaxName}, std::cerr);
  coherent::FormulaLine formula;
  while (reader.next(formula)) {
    const std::string& name = formula.name;
    const std::string& line = formula.line;
    if (name.find("ax") != std::string::npos) {
      const std::vector<std::string> copy{"tptp_axioms/" + name + ".txt"};
      if (reader.may_write(name, copy, {}, input) && owns_none(reader, owners, name, true, {&copy})) {
        coherent::write_file(copy.front(), line + "\n");
        tekuce.write(line + "\n\n");
      }
      continue;
    }

    const StepFiles step{name, parametri_br + 1, reversed};
    const std::vector<std::string> named = step.named();
    const std::vector<std::string> named_later = step.named_later();
    if (!reader.may_write(name, named, named_later, input) ||
        !owns_none(reader, owners, name, false, {&named, &named_later})) {
      continue;
    }
    ++parametri_br;
    const std::vector<std::string> numbered{step.script()};
    const std::vector<std::string> numbered_later{step.results()};
    if (!reader.may_write(name, numbered, numbered_later, input) ||
        !owns_none(reader, owners, name, false, {&numbered, &numbered_later})) {
      continue;
    }
    for (const std::vector<std::string>* paths : {&named, &named_later, &numbered, &numbered_later}) {
      owners.take(*paths, name);
    }
    // A marker left by an earlier run would end this run's wait at once, and
    // its result would be merged as this run's when the prover leaves none.
    // The script writes these files and the prover's output through
    // whatever stands in their place, so a link left there goes too.
    for (const std::vector<std::string>* paths : {&named_later, &numbered_later}) {
      for (const std::string& path : *paths) {
        coherent::remove_file(path);
      }
    }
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
  if (first) {
    spoj_rezultate = "cat /dev/null ";
  }
  const std::string merged_word = "results_" + shell_word(base_name(theorem_formalize)) + ".txt";
  merge.write(spoj_rezultate + "> " + merged_word + "\n" + "while read line; do\n" + "   echo \"$line\"\n" +
              "done < " + merged_word + "\n");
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
  if (coherent::input_is_an_output(file_name, {kParametri, kMaster, kMerge, kTekuce, merged, kLock}, std::cerr)) {
    return 1;
  }
  // A second run in the folder would replace this run's files, the context
  // file that every problem is copied from among them.
  coherent::FolderLock lock(kLock);
  if (!lock.take("stepgen", std::cerr)) {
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
