// vorn-bench-language: the query editor's check of a text (its findings, as
// the editor asks for them after every edit) as the text grows, for the
// texts DuckDB's parser reads in time that grows with their square: block
// comments, closed and left open. The engine gives DuckDB such a text
// without its comments and answers an unclosed one itself, so the time per
// kilobyte (counter "per KB") should stay flat from 10 KB to 80 KB, and the
// fitted complexity be linear. Before that, 40 KB of unclosed comments took
// seven seconds.
//
//   make bench-language [BENCH_ARGS=…]

#include "VornCore/Language/EditorDiagnostics.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

std::string repeated(const std::string& piece, size_t bytes)
{
    std::string out;
    while (out.size() < bytes)
        out += piece;
    return out;
}

void diagnose(benchmark::State& state, const std::string& text)
{
    const std::map<std::string, vorn::Schema> frames;
    for (auto _ : state)
        benchmark::DoNotOptimize(vorn::VornEditorDiagnostics::fetchDiagnostics(text, frames));
    state.SetComplexityN(int64_t(text.size()));
    state.counters["per KB"] = benchmark::Counter(double(text.size()) / 1024.0,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void unclosedComments(benchmark::State& state) { diagnose(state, "SELECT 1 " + repeated("/*", size_t(state.range(0)))); }
void closedComments(benchmark::State& state) { diagnose(state, "SELECT 1 " + repeated("/**/", size_t(state.range(0)))); }

} // namespace

BENCHMARK(unclosedComments)->Name("Diagnose/UnclosedComments")->RangeMultiplier(2)->Range(10 << 10, 80 << 10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(closedComments)->Name("Diagnose/ClosedComments")->RangeMultiplier(2)->Range(10 << 10, 80 << 10)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

BENCHMARK_MAIN();
