/*
 * Gathers one time per benchmark name as runs are reported, then prints the ratios below the
 * console's own output. ReportRuns fills m_medians and Finalize reads it, so a comparison needs
 * both its sides reported before Finalize.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <unistd.h>

namespace vornbench {

namespace {

// Puts both sides on one scale whatever unit each was registered with: 2,500,000 ns gives 2.5 ms.
double toMilliseconds(double value, benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond: return value / 1e6;
    case benchmark::kMicrosecond: return value / 1e3;
    case benchmark::kMillisecond: return value;
    case benchmark::kSecond: return value * 1e3;
    }
    return value;
}

} // namespace

RatioReporter::RatioReporter(std::vector<Comparison> comparisons)
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    , m_comparisons(std::move(comparisons))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A failed run leaves no entry, so its comparison can end as "not measured".
        if (run.error_occurred)
            continue;
        // With repetitions the median aggregate stands for the benchmark;
        // without, the single run does.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        // The key is the name as registered, without suffixes such as the repetition count, so it
        // must equal `ours` or `theirs` exactly.
        if (median || single)
            m_medians[run.run_name.function_name] = toMilliseconds(run.GetAdjustedRealTime(), run.time_unit);
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nOurs against bare DuckDB (median real time):\n");
    for (const auto& comparison : m_comparisons) {
        const auto ours = m_medians.find(comparison.ours);
        const auto theirs = m_medians.find(comparison.theirs);
        // A zero time is refused too, as it would be the divisor.
        if (ours == m_medians.end() || theirs == m_medians.end() || theirs->second <= 0) {
            std::printf("  %-44s not measured\n", comparison.label.c_str());
            continue;
        }
        const double ratio = ours->second / theirs->second;
        std::printf("  %-44s %10.2f ms vs %10.2f ms   ratio %.3fx", comparison.label.c_str(), ours->second,
            theirs->second, ratio);
        // The goal is inclusive: 15 ms against 10 ms meets 1.50.
        if (comparison.goal) {
            std::printf("   goal <= %.2fx: %s", *comparison.goal, ratio <= *comparison.goal ? "met" : "MISSED");
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace vornbench
