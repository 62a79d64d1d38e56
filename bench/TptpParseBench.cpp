// TPTP parsing speed on the five largest benchmark problems, each whole and
// cut after the first eighth of its items. Units are never freed, so every
// parse runs in a forked child that times itself and reports through a
// pipe. At exit a table gives MB/s, formulas/s, the time per formula of the
// whole file relative to its eighth (1 means linear), and the MB/s of
// PLA045+1 (two huge formulas) relative to SWW314+1 (many small ones).
//
// The problems are read from $TALVORO_BENCH_DIR/problems, or from
// ../shared/bench/problems beside the source tree.

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Shell/TptpParser.hpp"

namespace {

std::string benchFolder() {
  if (const char* dir = std::getenv("TALVORO_BENCH_DIR")) {
    return dir;
  }
  std::string source = __FILE__;
  std::string::size_type slash = source.rfind('/');
  std::string benchSource = slash == std::string::npos ? "." : source.substr(0, slash);
  return benchSource + "/../../shared/bench";
}

struct Input {
  std::string name;
  std::string text;
  unsigned formulas = 0;
};

struct Measure {
  double seconds = 0;
  double bytes = 0;
  double formulas = 0;
};

std::map<std::string, Measure> measures;

// The length of the text up to and including the end of item `items`: an
// item ends with a '.' after its closing parenthesis at bracket depth 0.
size_t prefixOfItems(const std::string& text, unsigned items) {
  int depth = 0;
  unsigned seen = 0;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '%') {
      while (i < text.size() && text[i] != '\n') {
        i++;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '\'') {
      for (i++; i < text.size() && text[i] != '\''; i++) {
        if (text[i] == '\\') {
          i++;
        }
      }
    } else if (c == '(') {
      depth++;
    } else if (c == ')') {
      depth--;
    } else if (c == '.' && depth == 0 && ++seen == items) {
      return i + 1;
    }
  }
  return text.size();
}

// Parses the text in a child; the child's parse time in seconds and the
// number of units, or false when the child failed.
bool parseInChild(const std::string& text, double& seconds, unsigned& units) {
  int fds[2];
  if (pipe(fds) != 0) {
    return false;
  }
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    auto start = std::chrono::steady_clock::now();
    std::istringstream input(text);
    bool conjectureSeen;
    Shell::TptpParser::UnitList* list = Shell::TptpParser::parse(input, conjectureSeen);
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double result[2] = {elapsed, static_cast<double>(Shell::TptpParser::UnitList::length(list))};
    ssize_t written = write(fds[1], result, sizeof(result));
    _exit(written == sizeof(result) ? 0 : 1);
  }
  close(fds[1]);
  double result[2] = {0, 0};
  ssize_t got = read(fds[0], result, sizeof(result));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof(result) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return false;
  }
  seconds = result[0];
  units = static_cast<unsigned>(result[1]);
  return true;
}

void parseBench(benchmark::State& state, const Input* input) {
  Measure total;
  for (auto _ : state) {
    double seconds;
    unsigned units;
    if (!parseInChild(input->text, seconds, units)) {
      state.SkipWithError("the parse failed");
      return;
    }
    state.SetIterationTime(seconds);
    total.seconds += seconds;
    total.bytes += static_cast<double>(input->text.size());
    total.formulas += units;
  }
  state.counters["MB/s"] = total.bytes / total.seconds / 1e6;
  state.counters["formulas/s"] = total.formulas / total.seconds;
  measures[input->name] = total;
}

std::vector<Input>& inputs() {
  static std::vector<Input> all;
  return all;
}

void registerInputs() {
  std::string folder = benchFolder() + "/problems";
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    std::fprintf(stderr, "no benchmark problems at %s\n", folder.c_str());
    return;
  }
  std::vector<std::pair<off_t, std::string>> files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    struct stat info;
    if (name.size() > 2 && name.substr(name.size() - 2) == ".p" && stat((folder + "/" + name).c_str(), &info) == 0) {
      files.push_back({info.st_size, name});
    }
  }
  closedir(dir);
  std::sort(files.rbegin(), files.rend());
  files.resize(std::min<size_t>(files.size(), 5));
  std::vector<Input>& all = inputs();
  all.reserve(2 * files.size());
  for (auto& file : files) {
    std::ifstream stream(folder + "/" + file.second);
    std::ostringstream text;
    text << stream.rdbuf();
    std::string whole = text.str();
    std::string stem = file.second.substr(0, file.second.size() - 2);
    double seconds;
    unsigned units = 0;
    parseInChild(whole, seconds, units);
    all.push_back({stem, whole, units});
    all.push_back({stem + "/8", whole.substr(0, prefixOfItems(whole, std::max(1u, units / 8))), 0});
  }
  for (const Input& input : all) {
    benchmark::RegisterBenchmark(("TptpParse/" + input.name).c_str(), parseBench, &input)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

void printSummary() {
  std::printf("\n%-14s %10s %12s %14s %12s\n", "problem", "MB/s", "formulas/s", "us/formula", "whole/eighth");
  for (auto& entry : measures) {
    const std::string& name = entry.first;
    if (name.find('/') != std::string::npos) {
      continue;
    }
    const Measure& whole = entry.second;
    double perFormula = whole.seconds / whole.formulas;
    double ratio = 0;
    auto eighth = measures.find(name + "/8");
    if (eighth != measures.end()) {
      ratio = perFormula / (eighth->second.seconds / eighth->second.formulas);
    }
    std::printf("%-14s %10.1f %12.0f %14.2f %12.2f\n", name.c_str(), whole.bytes / whole.seconds / 1e6,
                whole.formulas / whole.seconds, perFormula * 1e6, ratio);
  }
  auto big = measures.find("PLA045+1");
  auto small = measures.find("SWW314+1");
  if (big != measures.end() && small != measures.end()) {
    double ratio = (big->second.bytes / big->second.seconds) / (small->second.bytes / small->second.seconds);
    std::printf("MB/s of PLA045+1 relative to SWW314+1: %.2f\n", ratio);
  }
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  registerInputs();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
