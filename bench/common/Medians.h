#pragma once
// A console reporter that keeps every repetition's time per iteration, so a bench can
// print ratios of medians (one noisy repetition cannot swing a ratio). Benchmarks
// registered under the same name in several places (interleaved sides) pool their runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace pd::bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, Cpu };
    explicit MedianReporter(Clock clock = Clock::Real) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0) continue;
            const double t = clock_ == Clock::Real ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
            ns_[r.run_name.function_name].push_back(t / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median ns per iteration over the repetitions of a benchmark; 0 when it did not run.
    double MedianNs(const std::string& name) const {
        auto it = ns_.find(name);
        return it == ns_.end() ? 0 : Median(it->second);
    }
    int Repetitions(const std::string& name) const {
        auto it = ns_.find(name);
        return it == ns_.end() ? 0 : static_cast<int>(it->second.size());
    }

private:
    Clock clock_;
    std::map<std::string, std::vector<double>> ns_;
};

}  // namespace pd::bench
