#pragma once
// The console report of Google Benchmark, followed by the ratios that the
// benchmarks exist for: our time over bare DuckDB's, per comparison, from
// the median real time of each side's repetitions.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vornbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Comparison {
        std::string label;
        std::string ours;   // benchmark name of our side
        std::string theirs; // benchmark name of bare DuckDB's side
        std::optional<double> goal; // the highest acceptable ratio
    };

    // Colours only on a terminal.
    explicit RatioReporter(std::vector<Comparison> comparisons);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    std::vector<Comparison> m_comparisons;
    // Median real time per benchmark, in milliseconds.
    std::map<std::string, double> m_medians;
};

} // namespace vornbench
