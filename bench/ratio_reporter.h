// A Google Benchmark reporter that passes everything on to the display reporter and, at the
// end, prints one benchmark's real time over another's: the ratio of the medians of their
// repetitions, of their best repetitions, and the median ratio of neighbouring repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::bench {

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Marks when a repetition began, so the reporter can pair repetitions that ran close together:
// on a shared machine a neighbour's load comes and goes, and the medians of two benchmarks can
// fall on different sides of such a change while neighbouring repetitions share it.
inline void NoteRepetitionStart(benchmark::State& state) {
  static const auto process_began = std::chrono::steady_clock::now();
  const std::chrono::duration<double> since = std::chrono::steady_clock::now() - process_began;
  state.counters["began_s"] = since.count();
}

class RatioReporter final : public benchmark::BenchmarkReporter {
 public:
  // `heading` introduces the two lines of figures; the names are the benchmark functions'.
  RatioReporter(BenchmarkReporter* display, std::string heading, std::string baseline_name,
                std::string measured_name)
      : display_(display),
        heading_(std::move(heading)),
        baseline_name_(std::move(baseline_name)),
        measured_name_(std::move(measured_name)) {}

  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& runs) override {
    display_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        const auto began = run.counters.find("began_s");
        if (began != run.counters.end()) {
          starts_[run.run_name.function_name].push_back(began->second.value);
        }
        units_[run.run_name.function_name] = benchmark::GetTimeUnitString(run.time_unit);
      }
    }
  }

  void Finalize() override {
    display_->Finalize();
    const auto baseline = times_.find(baseline_name_);
    const auto measured = times_.find(measured_name_);
    if (baseline == times_.end() || measured == times_.end()) return;
    const char* unit = units_[measured_name_].c_str();
    const double baseline_median = Median(baseline->second);
    const double measured_median = Median(measured->second);
    const double baseline_best =
        *std::min_element(baseline->second.begin(), baseline->second.end());
    const double measured_best =
        *std::min_element(measured->second.begin(), measured->second.end());
    char line[200];
    std::ostream& out = GetErrorStream();
    out << "\n" << heading_ << ":\n";
    std::snprintf(line, sizeof line, "  median %.1f %s over %.1f %s: ratio %.3f (%+.1f%%)\n",
                  measured_median, unit, baseline_median, unit, measured_median / baseline_median,
                  (measured_median / baseline_median - 1) * 100);
    out << line;
    std::snprintf(line, sizeof line, "  best   %.1f %s over %.1f %s: ratio %.3f (%+.1f%%)\n",
                  measured_best, unit, baseline_best, unit, measured_best / baseline_best,
                  (measured_best / baseline_best - 1) * 100);
    out << line;
    const double paired = PairedMedianRatio(baseline->first, measured->first);
    if (!std::isnan(paired)) {
      std::snprintf(line, sizeof line,
                    "  median of each repetition over the nearest in time: %.3f\n", paired);
      out << line;
    }
  }

 private:
  // Each measured repetition over the baseline repetition that began nearest to it; NaN when the
  // repetitions were not marked with NoteRepetitionStart.
  double PairedMedianRatio(const std::string& baseline, const std::string& measured) {
    const std::vector<double>& baseline_starts = starts_[baseline];
    const std::vector<double>& measured_starts = starts_[measured];
    if (baseline_starts.size() != times_[baseline].size() ||
        measured_starts.size() != times_[measured].size() || baseline_starts.empty()) {
      return std::nan("");
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < measured_starts.size(); ++i) {
      std::size_t nearest = 0;
      for (std::size_t j = 1; j < baseline_starts.size(); ++j) {
        if (std::abs(baseline_starts[j] - measured_starts[i]) <
            std::abs(baseline_starts[nearest] - measured_starts[i])) {
          nearest = j;
        }
      }
      ratios.push_back(times_[measured][i] / times_[baseline][nearest]);
    }
    return Median(ratios);
  }

  std::unique_ptr<BenchmarkReporter> display_;
  std::string heading_;
  std::string baseline_name_;
  std::string measured_name_;
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, std::vector<double>> starts_;
  std::map<std::string, std::string> units_;
};

// Google Benchmark's flags with interleaved repetitions unless the command line says
// otherwise (later flags win). False when an argument was not understood.
inline bool InitializeInterleaved(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int arg_count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&arg_count, args.data());
  return !benchmark::ReportUnrecognizedArguments(arg_count, args.data());
}

// Runs the benchmarks the command line asked for and ends with `measured`'s real time over
// `baseline`'s, under `heading`. For main(), after InitializeInterleaved.
inline int RunWithRatio(const std::string& heading, const std::string& baseline,
                        const std::string& measured) {
  RatioReporter reporter(benchmark::CreateDefaultDisplayReporter(), heading, baseline, measured);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tarnwick::bench
