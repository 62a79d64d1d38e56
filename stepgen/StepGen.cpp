#include "StepGen.hpp"

#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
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

// The lines of `content` in reverse order; a last line without line end
// stays without one.
std::string reversed_lines(const std::string& content) {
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
  return reversed;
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

// One of the run's own files: made at the start of the run, so that what
// stood in its place (a link left from earlier work) is gone before any
// step's files are taken, and written at its end in one piece with the
// text gathered meanwhile. A file that cannot be made, written whole or
// given its permission bits is reported and counted, and removed once
// made, so that no script is left behind half-made where it could be run;
// the run goes on without it. A run that stops before `finish` (memory
// refused) removes the file too.
// Invariant: until `finish` or `fail`, `file_` is the open, empty file at
// the file's path, or empty when it could not be made.
class RunFile {
 public:
  RunFile(const std::string& path, coherent::FormulaReader& reader) : path_(path), reader_(reader) {
    try {
      file_.emplace(path);
    } catch (const coherent::FileError& error) {
      reader_.refuse(error.what());
    }
  }
  ~RunFile() {
    if (file_) {
      file_->discard();
    }
  }
  RunFile(const RunFile&) = delete;
  RunFile& operator=(const RunFile&) = delete;

  void add(const std::string& text) { text_ += text; }
  const std::string& text() const { return text_; }

  // Gives the file up for `error`, which is reported.
  void fail(const coherent::FileError& error) {
    reader_.refuse(error.what());
    if (file_) {
      file_->discard();
      file_.reset();
    }
  }

  // Writes the text; a script is then given the permission bits 0700.
  void finish(bool script) {
    if (!file_) {
      return;
    }
    try {
      file_->write_whole(text_);
      if (script) {
        make_private(path_);
      }
      file_.reset();
    } catch (const coherent::FileError& error) {
      fail(error);
    }
  }

 private:
  std::string path_;
  coherent::FormulaReader& reader_;
  std::string text_;
  std::optional<coherent::OutputFile> file_;
};

// The files of a step written so far; unless `keep` is called, they are
// removed again when it goes, so that a step that cannot be written whole
// leaves none of its files.
class StepWrite {
 public:
  StepWrite() = default;
  ~StepWrite() {
    for (const std::string& path : made_) {
      unlink(path.c_str());
    }
  }
  StepWrite(const StepWrite&) = delete;
  StepWrite& operator=(const StepWrite&) = delete;

  // Writes `path` anew with `content`; it counts as made once it is there,
  // so that a failure after it (its permission bits) removes it too.
  void write(const std::string& path, const std::string& content) {
    coherent::write_file(path, content);
    made_.push_back(path);
  }
  void keep() { made_.clear(); }

 private:
  std::vector<std::string> made_;
};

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

// The body of `parse` after the switches are decided. A file that cannot
// be made or written whole is reported and counted; the formula it belongs
// to is skipped, and the run goes on.
int write_steps(const std::string& reversed_option, bool reversed, bool every_step_joins, std::istream& in,
                const std::string& theorem_formalize) {
  const coherent::InputGuard input(theorem_formalize);
  coherent::FormulaReader reader(in, coherent::LineLimits{kMaxLine, kMaxName}, std::cerr);
  RunFile parametri(kParametri, reader);
  RunFile master(kMaster, reader);
  RunFile merge(kMerge, reader);
  std::string check_files = "while [[";
  // Its text is the context: every problem is made from it.
  RunFile tekuce(kTekuce, reader);
  bool first = true;
  // The number of the last step written or skipped; a number whose script
  // or result file would be the input, or a file taken before, is skipped.
  int parametri_br = 0;
  std::string spoj_rezultate = "cat ";
  // The merge script writes its result through whatever stands in its
  // place; a link left there goes, and without that the script is not made.
  const std::vector<std::string> merged{"results_" + base_name(theorem_formalize) + ".txt"};
  if (input.first_input(merged) == nullptr) {
    try {
      coherent::remove_file(merged.front());
    } catch (const coherent::FileError& error) {
      merge.fail(error);
    }
  }
  StepFileOwners owners;
  owners.take({kParametri, kMaster, kMerge, kTekuce, merged.front()}, "");

  coherent::FormulaLine formula;
  while (reader.next(formula)) {
    const std::string& name = formula.name;
    const std::string& line = formula.line;
    if (name.find("ax") != std::string::npos) {
      const std::vector<std::string> copy{"tptp_axioms/" + name + ".txt"};
      if (reader.may_write(name, copy, {}, input) && owns_none(reader, owners, name, true, {&copy})) {
        try {
          coherent::write_file(copy.front(), line + "\n");
          tekuce.add(line + "\n\n");
        } catch (const coherent::FileError& error) {
          reader.refuse(error.what());
        }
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
    const std::string command = "./Provus " + shell_word(reversed_option) + " " + step.results() +
                                " proofs " + step.word + ".p > izlaz_" + step.word;
    const std::string goal = "fof(goal, conjecture" + formula.text;
    const std::string problem = tekuce.text() + goal + "\n\n";
    try {
      StepWrite files;
      // A marker left by an earlier run would end this run's wait at once,
      // and its result would be merged as this run's when the prover leaves
      // none. The script writes these files and the prover's output through
      // whatever stands in their place, so a link left there goes too.
      for (const std::vector<std::string>* paths : {&named_later, &numbered_later}) {
        for (const std::string& path : *paths) {
          coherent::remove_file(path);
        }
      }
      files.write(step.copy(), line + "\n");
      files.write(step.script(), command + "\n" + "echo > " + step.marker_word() + "\n");
      make_private(step.script());
      coherent::as_command("cp tekuce.txt " + step.problem_word(), [&] { files.write(step.problem(), problem); });
      files.write(step.goal(), goal + "\n");
      if (reversed) {
        coherent::as_command("tac " + step.problem_word() + " > theorems/" + step.word + "_reversed.p",
                             [&] { files.write(step.reversed_problem(), reversed_lines(problem)); });
      }
      files.keep();
    } catch (const coherent::FileError& error) {
      reader.refuse(error.what());
      continue;
    }
    parametri.add(name + ".p\n");
    check_files += std::string(first ? "" : "||") + " ! -f " + step.marker_word() + " ";
    master.add("./" + step.script() + " &\n");
    spoj_rezultate += step.results() + " ";
    if (every_step_joins) {
      tekuce.add(line + "\n\n");
    }
    first = false;
  }

  // With no step there is nothing to concatenate and nothing to wait for.
  if (first) {
    spoj_rezultate = "cat /dev/null ";
  }
  const std::string merged_word = "results_" + shell_word(base_name(theorem_formalize)) + ".txt";
  merge.add(spoj_rezultate + "> " + merged_word + "\n" + "while read line; do\n" + "   echo \"$line\"\n" +
            "done < " + merged_word + "\n");
  if (!first) {
    check_files += "]]\n";
    master.add(check_files + "\ndo\nsleep 2\ndone\n");
  }
  master.add("./merge_results.sh\n");
  tekuce.finish(false);
  parametri.finish(false);
  master.finish(true);
  merge.finish(true);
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
  if (!coherent::open_input(file_name, in, std::cerr)) {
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
  // A second run in the folder would replace this run's files as they are
  // made (problems, scripts, and the markers the scripts wait for).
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
