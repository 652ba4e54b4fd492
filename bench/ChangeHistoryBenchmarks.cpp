// The change history's graph of a frame of 10 to 10,000 steps: built from
// the frame and laid out, as every change of the frame does on the main
// thread (`make bench-change-history`). Linear growth is the goal; 1,000
// steps within 50 ms.

#include <VornTrevani/ChangeHistory/GraphCanvasLayout.h>
#include <VornTrevani/ChangeHistory/NodeGraph.h>

#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Transforms/SortTransform.h>

#include <benchmark/benchmark.h>

namespace {

using namespace vorn;

FlowDataFramePtr frameOf(int steps)
{
    std::vector<AnyTransform> transforms;
    transforms.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i)
        transforms.emplace_back(SortTransform({FrameSortDescriptor(i % 2 ? "id" : "name", SortOrder::forward)}));
    return FlowDataFrame::make(Uuid::random(), "sales", AnyFlowSource(LocalFlowSource(FileUrl("/data/sales.csv"))), std::move(transforms));
}

void GraphRebuildAndLayout(benchmark::State& state)
{
    const FlowDataFramePtr frame = frameOf(static_cast<int>(state.range(0)));
    GraphCanvasLayout layout;
    for (auto _ : state) {
        NodeGraph graph;
        buildChain(graph, frame);
        const LayoutResult result = layout.computeLayout(graph, {}, std::nullopt);
        benchmark::DoNotOptimize(result.canvasSize);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GraphRebuildAndLayout)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
