#ifndef BENCH_PAIRED_REPORTER_HPP
#define BENCH_PAIRED_REPORTER_HPP

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Console reporter that, after the run, prints for every benchmark named
// "<ours>/<arg>" with a counterpart "<theirs>/<arg>" the ratio of their time
// to ours: how many times faster our implementation is.
class PairedReporter : public benchmark::ConsoleReporter {
public:
  PairedReporter(std::string ours, std::string theirs) : _ours(std::move(ours)), _theirs(std::move(theirs)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      _times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, time] : _times) {
      if (name.rfind(_ours, 0) != 0) {
        continue;
      }
      std::string suffix = name.substr(_ours.size());
      auto other = _times.find(_theirs + suffix);
      if (other != _times.end() && time > 0) {
        std::printf("ratio %s/%s%s: %.2fx\n", _theirs.c_str(), _ours.c_str(), suffix.c_str(), other->second / time);
      }
    }
  }

private:
  std::string _ours, _theirs;
  std::map<std::string, double> _times;
};

#define PAIRED_BENCHMARK_MAIN(ours, theirs)            \
  int main(int argc, char** argv) {                    \
    benchmark::Initialize(&argc, argv);                \
    PairedReporter reporter(ours, theirs);             \
    benchmark::RunSpecifiedBenchmarks(&reporter);      \
    benchmark::Shutdown();                             \
    return 0;                                          \
  }

#endif
