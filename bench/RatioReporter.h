#pragma once

// Console output of Google Benchmark plus each benchmark's real time per iteration, so a
// benchmark program can print its ratio against a baseline measured in the same run: the median
// when the run is repeated (--benchmark_repetitions), else the single measurement.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                _medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                _singles[name] = run.GetAdjustedRealTime();
        }
    }

    // In the benchmark's time unit; 0 when it did not run.
    double timeOf(const std::string& name) const {
        auto median = _medians.find(name);
        if (median != _medians.end())
            return median->second;
        auto single = _singles.find(name);
        return single == _singles.end() ? 0 : single->second;
    }

private:
    std::map<std::string, double> _medians;
    std::map<std::string, double> _singles;
};

// Runs the benchmarks with `defaults` before the command line's flags (so the caller's win),
// reporting to `reporter`.
template <size_t N>
void runWithDefaults(int argc, char** argv, const char* const (&defaults)[N], RatioReporter& reporter) {
    std::vector<char*> args(argv, argv + 1);
    for (const char* flag : defaults)
        args.push_back(const_cast<char*>(flag));
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace bench
