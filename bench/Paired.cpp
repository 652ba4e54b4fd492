/*
 * Keeps a list of registered comparisons, has Google Benchmark run each as a series of pairs, and
 * prints their ratios. Registration stores a record and hands Google Benchmark a callback that
 * fills it. After the pairs, the callback can also have each side timed in other processes,
 * through a runner that must be set before the benchmarks run. Such a process registers the same
 * comparisons and measures one side by name, printing a line that the runner parses. The report
 * reads the same records, so it belongs after the benchmarks have run.
 */
#include "Paired.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include <sys/resource.h>

namespace vornbench {

namespace {

// ours[i] and theirs[i] belong to the same pair, so the two vectors must grow together. The runs
// alone have no such pairing, and their two counts may differ.
struct Record {
    Comparison comparison;
    std::vector<Sample> ours;
    std::vector<Sample> theirs;
    // The machine's one-minute load as the pairs ended.
    std::string load;
    // Each side's runs alone (Comparison::alone), and the load as they ended.
    std::vector<double> oursAlone;
    std::vector<double> theirsAlone;
    std::string aloneLoad;
};

// Holds an empty function until setAloneRunner assigns through this reference; run tests for that
// before calling it.
AloneRunner& aloneRunner()
{
    static AloneRunner runner;
    return runner;
}

// In registration order; records stay where they are while benchmarks run.
std::vector<std::unique_ptr<Record>>& records()
{
    static std::vector<std::unique_ptr<Record>> all;
    return all;
}

// Takes a copy, so sorting leaves the caller's order, and with it the pairing by index, intact.
// Needs at least one value. An even count averages the middle two: 4, 1, 2, 3 gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One comparison's lines of the report.
void printRecord(std::FILE* out, const Record& record)
{
    const Comparison& comparison = record.comparison;
    // Empty when run never filled the record, as for a comparison left out by the benchmark
    // filter. Returning here also keeps median from getting an empty list.
    if (record.ours.empty()) {
        std::fprintf(out, "  %-62s not measured\n", comparison.label.c_str());
        return;
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    std::vector<double> ratios;
    std::vector<double> memoryRatios;
    std::vector<double> ourMemory;
    std::vector<double> theirMemory;
    for (size_t i = 0; i < record.ours.size(); ++i) {
        const Sample& a = record.ours[i];
        const Sample& b = record.theirs[i];
        ours.push_back(a.milliseconds);
        theirs.push_back(b.milliseconds);
        ratios.push_back(a.milliseconds / b.milliseconds);
        // A pair counts towards memory only if both sides reported a peak, so these lists can be
        // shorter than the time lists.
        if (a.peakMegabytes && b.peakMegabytes) {
            ourMemory.push_back(*a.peakMegabytes);
            theirMemory.push_back(*b.peakMegabytes);
            memoryRatios.push_back(*a.peakMegabytes / *b.peakMegabytes);
        }
    }
    // The two ratios can differ widely. Pairs of 10/10, 20/10 and 30/40 ms have ratios 1, 2 and
    // 0.75, median 1, while the medians 20 and 10 give 2.
    const double ratio = median(ratios);
    // The per-pair ratio is fair under load that falls on both sides of
    // a pair; the medians' ratio cannot be flattered by a few pairs whose
    // other side was slowed. Both are printed, and each meets the goal
    // or not on its own.
    const double ratioOfMedians = median(ours) / median(theirs);
    std::fprintf(out, "  %-62s %9.1f ms vs %9.1f ms  ratio %.3f [%.2f .. %.2f] of medians %.3f (%zu pairs, %s)",
        comparison.label.c_str(), median(ours), median(theirs), ratio,
        *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
        ratioOfMedians, ratios.size(), record.load.c_str());
    // The unrounded ratio is compared, and equality meets the goal: 1.1504 prints as 1.150 yet
    // misses a goal of 1.15.
    if (comparison.goal)
        std::fprintf(out, "  goal <= %.2f: paired %s, medians %s", *comparison.goal,
            ratio <= *comparison.goal ? "met" : "MISSED", ratioOfMedians <= *comparison.goal ? "met" : "MISSED");
    std::fprintf(out, "\n");
    if (!memoryRatios.empty()) {
        const double memoryRatio = median(memoryRatios);
        std::fprintf(out, "  %-62s %9.0f MB vs %9.0f MB  ratio %.3f [%.2f .. %.2f]", "  peak memory", median(ourMemory),
            median(theirMemory), memoryRatio, *std::min_element(memoryRatios.begin(), memoryRatios.end()),
            *std::max_element(memoryRatios.begin(), memoryRatios.end()));
        if (comparison.memoryGoal)
            std::fprintf(out, "  goal <= %.2f: %s", *comparison.memoryGoal,
                memoryRatio <= *comparison.memoryGoal ? "met" : "MISSED");
        std::fprintf(out, "\n");
    }
    if (!record.oursAlone.empty() && !record.theirsAlone.empty()) {
        const double oursAlone = median(record.oursAlone);
        const double theirsAlone = median(record.theirsAlone);
        std::fprintf(out,
            "  %-62s %9.1f ms vs %9.1f ms  ratio %.3f (medians of %zu and %zu runs in %d processes each, %s)", "  alone",
            oursAlone, theirsAlone, oursAlone / theirsAlone, record.oursAlone.size(), record.theirsAlone.size(),
            comparison.aloneProcesses, record.aloneLoad.c_str());
        if (comparison.goal)
            std::fprintf(out, "  goal <= %.2f: alone %s", *comparison.goal,
                oursAlone / theirsAlone <= *comparison.goal ? "met" : "MISSED");
        std::fprintf(out, "\n");
    }
}

// Google Benchmark may call this again for the same comparison, with repetitions for instance.
// Clearing first means the report shows the last call's samples alone.
void run(benchmark::State& state, Record& record)
{
    record.ours.clear();
    record.theirs.clear();
    record.oursAlone.clear();
    record.theirsAlone.clear();
    int64_t pair = 0;
    if (!record.comparison.sameRun) {
        // Both sides' times count towards the warm-up: at 30 ms and 20 ms, a warm-up of 1000 ms
        // takes 20 passes. At zero, neither side runs here.
        for (double spent = 0; spent < record.comparison.warmUpMilliseconds;)
            spent += record.comparison.ours().milliseconds + record.comparison.theirs().milliseconds;
    }
    for (auto _ : state) {
        // Who goes first alternates, so neither side always finds the
        // other's files in the page cache or its memory just freed.
        Sample ours;
        Sample theirs;
        // sameRun takes precedence over the two separate functions, which may then be empty.
        if (record.comparison.sameRun) {
            const SameRunSamples both = record.comparison.sameRun();
            ours = both.ours;
            theirs = both.theirs;
        } else if (pair++ % 2 == 0) {
            ours = record.comparison.ours();
            theirs = record.comparison.theirs();
        } else {
            theirs = record.comparison.theirs();
            ours = record.comparison.ours();
        }
        record.ours.push_back(ours);
        record.theirs.push_back(theirs);
        // Manual time is in seconds, so 250 ms is passed as 0.25. It affects what Google Benchmark
        // reports, not how many pairs run, since the iteration count is fixed at registration.
        state.SetIterationTime(ours.milliseconds / 1000.0);
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < record.ours.size(); ++i)
        ratios.push_back(record.ours[i].milliseconds / record.theirs[i].milliseconds);
    if (!ratios.empty())
        state.counters["ratio"] = median(ratios);
    // Read before the runs alone start, so that it describes the load of the pairs.
    record.load = loadAverage();
    if (record.comparison.alone && aloneRunner()) {
        // The sides take turns, and each side's runs are pooled.
        for (int round = 0; round < record.comparison.aloneProcesses; ++round) {
            // Three rounds run ours, theirs, theirs, ours, ours, theirs.
            const bool oursFirst = round % 2 == 0;
            for (const bool ours : {oursFirst, !oursFirst}) {
                const std::vector<double> times = aloneRunner()(record.comparison.name, ours);
                std::vector<double>& pooled = ours ? record.oursAlone : record.theirsAlone;
                pooled.insert(pooled.end(), times.begin(), times.end());
            }
        }
        record.aloneLoad = loadAverage();
    }
    // At once too, so that a run stopped early still says what it measured.
    printRecord(stderr, record);
    std::fflush(stderr);
}

double processorMilliseconds()
{
    // RUSAGE_SELF sums the processor time of all the process's threads, so work on several cores
    // can exceed the elapsed time.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

} // namespace

void registerComparison(Comparison comparison)
{
    records().push_back(std::make_unique<Record>(Record{std::move(comparison), {}, {}, {}}));
    // Refers to the Record on the heap, not to the vector's slot: later registrations may move the
    // slots, but the reference the callback captures stays valid.
    Record& record = *records().back();
    benchmark::RegisterBenchmark(record.comparison.name.c_str(), [&record](benchmark::State& state) { run(state, record); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(record.comparison.pairs);
}

void setAloneRunner(AloneRunner runner) { aloneRunner() = std::move(runner); }

int runAlone(const std::string& name, bool ours, int runs)
{
    for (const auto& record : records()) {
        const Comparison& comparison = record->comparison;
        if (comparison.name != name)
            continue;
        // Empty for a comparison that has only sameRun, which cannot be split into sides.
        const std::function<Sample()>& side = ours ? comparison.ours : comparison.theirs;
        if (!side)
            throw std::runtime_error(name + " has no side to run alone");
        double warmedUp = 0;
        do
            warmedUp += side().milliseconds;
        while (warmedUp < comparison.warmUpMilliseconds);
        std::string times;
        // Taken after the warm-up, so cpu_ms covers the measured runs alone.
        const double processorBefore = processorMilliseconds();
        // A case of a few milliseconds runs until its runs took a third of a
        // second: the median of 15 such runs moves with one slow one.
        constexpr double measuredMilliseconds = 300;
        double measured = 0;
        int count = 0;
        // With runs at 15, a 5 ms case goes on to 60 runs to reach 300 ms, while a 0.5 ms case
        // stops at the cap of 300 runs, having measured 150 ms.
        for (; count < runs || (measured < measuredMilliseconds && count < 20 * runs); ++count) {
            const double milliseconds = side().milliseconds;
            times += (count ? "," : "") + std::to_string(milliseconds);
            measured += milliseconds;
        }
        // With runs at 0 the loop makes no run, and the max avoids dividing by zero.
        const double processor = (processorMilliseconds() - processorBefore) / std::max(count, 1);
        // The runner set in main looks for the first "ms=" and reads numbers up to a space or
        // newline. The times must therefore come before cpu_ms, which contains the same text, and
        // hold no spaces.
        std::printf("ms=%s cpu_ms=%.3f\n", times.c_str(), processor);
        std::fflush(stdout);
        return 0;
    }
    std::fprintf(stderr, "no comparison named %s\n", name.c_str());
    return 2;
}

void printComparisons(const std::string& note) { printComparisons("Ours against bare DuckDB", note); }

void printComparisons(const std::string& title, const std::string& note)
{
    std::printf("\n%s, paired (%s)\n", title.c_str(), note.c_str());
    std::printf("ratio = median of the per-pair ratios [lowest .. highest]; of medians = the two medians' ratio\n\n");
    for (const auto& record : records())
        printRecord(stdout, *record);
    std::fflush(stdout);
}

std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0;
    double five = 0;
    double fifteen = 0;
    // A file that cannot be opened fails this read too, so a system without /proc/loadavg gets the
    // fallback text.
    if (!(file >> one >> five >> fifteen))
        return "load unknown";
    char text[96];
    std::snprintf(text, sizeof text, "load average %.2f, %.2f, %.2f", one, five, fifteen);
    return text;
}

} // namespace vornbench
