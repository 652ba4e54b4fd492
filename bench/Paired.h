#pragma once
// Paired comparisons: our engine against bare DuckDB doing the same work,
// measured side by side so that load from other processes falls on both.
//
// Each repetition is a pair: both sides run once, the side that goes first
// alternating from pair to pair, and the pair gives one ratio (ours over
// DuckDB's). The reported ratio is the median of those per-pair ratios, with
// their spread (the lowest and the highest), beside each side's median time
// and, where both sides report it, their peak memory.
//
// Every comparison is a Google Benchmark (one iteration per pair, timed by
// our side's time), so --benchmark_filter picks comparisons by their names.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vornbench {

// One measured run of one side.
struct Sample {
    double milliseconds = 0;
    // Peak resident memory of the process that did the work, where measured.
    std::optional<double> peakMegabytes;
};

// One run that measures both sides: the whole of our work, and within it the
// part it is compared against (the chart page's own parsing and drawing,
// say), as `ours` over `theirs`.
struct SameRunSamples {
    Sample ours;
    Sample theirs;
};

struct Comparison {
    std::string name;  // benchmark name: letters, digits, '/', '-'
    std::string label; // printed in the report, with the real sizes
    // Each call does the work once and reports what the work alone took
    // (setup and clean-up left out).
    std::function<Sample()> ours;
    std::function<Sample()> theirs;
    // Instead of the two above: one call measures both sides in one run.
    std::function<SameRunSamples()> sameRun;
    int pairs = 7;
    std::optional<double> goal;       // the highest acceptable time ratio
    std::optional<double> memoryGoal; // the same for peak memory
    // Each side is also timed alone, in processes of its own (setAloneRunner):
    // a side that runs on every core slows the other one of its pair.
    bool alone = false;
    // In this many processes a side. A process's runs share its luck (its
    // cores, its memory's layout), and a short case's median can move by a
    // tenth from one process to the next.
    int aloneProcesses = 1;
    // Before the pairs, and before the runs alone, both sides run unmeasured
    // until they have spent this long (alone: at least one run either way).
    double warmUpMilliseconds = 0;
};

using Clock = std::chrono::steady_clock;

[[nodiscard]] inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The time `work` takes.
template <class Work>
[[nodiscard]] Sample timed(Work&& work)
{
    const auto start = Clock::now();
    work();
    return Sample{millisecondsSince(start), std::nullopt};
}

// Registers the comparison with Google Benchmark.
void registerComparison(Comparison comparison);

// The comparisons' table, after RunSpecifiedBenchmarks; `note` heads it
// (the machine's load, say), after `title` ("Ours against bare DuckDB").
void printComparisons(const std::string& note);
void printComparisons(const std::string& title, const std::string& note);

// Runs one side (ours or theirs) of the comparison `name` alone in a process
// of its own and returns the time of each of its runs.
using AloneRunner = std::function<std::vector<double>(const std::string& name, bool ours)>;
void setAloneRunner(AloneRunner runner);

// In such a process: side `ours` (or theirs) of the registered comparison
// `name`, unmeasured for its warm-up, then `runs` times; prints
// "ms=<each run's time, comma-separated> cpu_ms=<the process's processor
// time per measured run>". Returns the process's exit code.
int runAlone(const std::string& name, bool ours, int runs);

// The one-, five- and fifteen-minute load averages, as uptime shows them.
[[nodiscard]] std::string loadAverage();

} // namespace vornbench
