// The step graph as built from a frame, laid out in columns and centred on
// the canvas, with the timeline edit's gap, portal and edge styles.

#include "VornTrevani/ChangeHistory/GraphCanvasLayout.h"
#include "VornTrevani/ChangeHistory/NodeGraph.h"

#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/SortTransform.h>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

AnyTransform sortBy(const std::string& column) { return AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::forward)})); }

// The one name becomes both the frame's name and the stem of its file path, so the tests expect
// "A" as the title of its source node. The id is random, so two frames never share one through
// their names.
FlowDataFramePtr fileFrame(const std::string& name, std::vector<AnyTransform> steps = {})
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(FileUrl("/data/" + name + ".csv"))), std::move(steps));
}

// A graph of nodes named by letters; edges given as "ab" pairs.
struct LetterGraph {
    NodeGraph graph;
    std::map<char, GraphNodePtr> nodes;
    // Nodes are added in the order of `letters`, which is also the order they stack in within a
    // column, and edges keep the order given, so `edges()[0]` is the first pair. Each letter of an
    // edge must occur in `letters`: the map's `operator[]` would otherwise insert a null pointer.
    LetterGraph(const std::string& letters, const std::vector<std::string>& edges)
    {
        for (char letter : letters) {
            nodes[letter] = std::make_shared<GraphNode>(std::string(1, letter), TransformType::sort);
            graph.addNode(nodes[letter]);
        }
        for (const std::string& edge : edges)
            graph.connect(nodes[edge[0]], nodes[edge[1]]);
    }
    // Reads what `layout()` wrote onto the node itself. The tests of GraphCanvasLayout read the
    // centred positions from the returned LayoutResult instead.
    QPointF at(char letter) { return nodes[letter]->position; }
};

std::vector<std::string> titles(const std::vector<GraphNodePtr>& nodes)
{
    std::vector<std::string> out;
    for (const auto& node : nodes)
        out.push_back(node->title);
    return out;
}

} // namespace

struct LayoutCase {
    // Ends up in the test's name, so it must be unique among the cases and hold only characters
    // that GoogleTest accepts there, no spaces.
    const char* name;
    std::string letters;
    std::vector<std::string> edges;
    // Only the nodes listed here are checked. A case may leave out those it has nothing to say
    // about, as LongestPath does with a and b.
    std::map<char, QPointF> expected;
    QSizeF content;
};

// The instantiation's prefix puts the parameterized tests under Cases/HierarchicalLayout, so the
// plain TESTs below can use the same suite name without clashing over the fixture.
class HierarchicalLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(HierarchicalLayout, PlacesEveryNode)
{
    const LayoutCase& row = GetParam();
    LetterGraph g(row.letters, row.edges);
    HierarchicalLayoutAlgorithm layout;
    layout.layout(g.graph);
    for (const auto& [letter, point] : row.expected)
        EXPECT_EQ(g.at(letter), point) << letter;
    EXPECT_EQ(layout.canvasSize(g.graph), row.content);
}

// Columns are 280 apart and rows 170, both starting at 50. The content reaches 180 past the last
// column's x and 190 past the lowest row's y: Chain gives 610 + 180 = 790 by 50 + 190 = 240. In
// TwoSourcesOneStep, c is at (50 + 220) / 2 = 135.
INSTANTIATE_TEST_SUITE_P(Cases, HierarchicalLayout,
    testing::Values(
        LayoutCase {"Chain", "abc", {"ab", "bc"}, {{'a', {50, 50}}, {'b', {330, 50}}, {'c', {610, 50}}}, {790, 240}},
        LayoutCase {"OneNode", "a", {}, {{'a', {50, 50}}}, {230, 240}},
        // Two sources stacked in layer 0 feed one step, centred between them.
        LayoutCase {"TwoSourcesOneStep", "abc", {"ac", "bc"}, {{'a', {50, 50}}, {'b', {50, 220}}, {'c', {330, 135}}}, {510, 410}},
        // Two children of one parent: the second is pushed below the first.
        LayoutCase {"TwoChildren", "abc", {"ab", "ac"}, {{'b', {330, 50}}, {'c', {330, 220}}}, {510, 410}},
        // The longer path wins: c sits after b, not beside it.
        LayoutCase {"LongestPath", "abc", {"ab", "bc", "ac"}, {{'c', {610, 50}}}, {790, 240}},
        // Nodes on a cycle get depth 0 and stack in the first column.
        LayoutCase {"Cycle", "ab", {"ab", "ba"}, {{'a', {50, 50}}, {'b', {50, 220}}}, {230, 410}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(HierarchicalLayout, AnEmptyGraphHasOneEmptyLayerAndMeasuresAThousand)
{
    NodeGraph graph;
    HierarchicalLayoutAlgorithm layout;
    layout.layout(graph);
    // An assertion that stops the test, since the next line indexes the first layer.
    ASSERT_EQ(layout.layers().size(), 1u);
    EXPECT_TRUE(layout.layers()[0].empty());
    EXPECT_EQ(layout.canvasSize(graph), QSizeF(1000, 1000));
}

TEST(HierarchicalLayout, TheGapAfterADepthShiftsEveryLaterLayer)
{
    LetterGraph g("abcd", {"ab", "bc", "cd"});
    GraphLayoutConfiguration config;
    // Depth 1 is b's column, so a and b stay put while c and d both move by the same 180. The gap
    // is added once, not again for each later layer.
    config.gapAfterDepth = 1;
    HierarchicalLayoutAlgorithm layout(config);
    layout.layout(g.graph);
    EXPECT_EQ(g.at('a').x(), 50);
    EXPECT_EQ(g.at('b').x(), 330);
    EXPECT_EQ(g.at('c').x(), 610 + 180);
    EXPECT_EQ(g.at('d').x(), 890 + 180);
}

TEST(HierarchicalLayout, AnEdgeWhoseNodeIsGoneCountsForNothing)
{
    LetterGraph g("ab", {});
    {
        // The inner scope holds the only strong reference: `addEdge` does not add the node to the
        // graph, and edges refer to their nodes weakly. By the time the layout runs, the source
        // has expired, so b counts as a root and stacks below a.
        auto gone = std::make_shared<GraphNode>("x", TransformType::sort);
        g.graph.addEdge(gone, g.nodes['b']);
    }
    HierarchicalLayoutAlgorithm layout;
    layout.layout(g.graph);
    EXPECT_EQ(g.nodes['b']->depth, 0);
    EXPECT_EQ(g.at('b'), QPointF(50, 220));
}

TEST(GraphCanvasLayout, ASmallGraphIsCentredAndALargeOneKeepsItsMargins)
{
    LetterGraph small("abc", {"ab", "bc"});
    GraphCanvasLayout layout;
    const LayoutResult result = layout.computeLayout(small.graph, {}, std::nullopt);
    // 790 × 240 centred in 3000 × 3000.
    EXPECT_EQ(result.nodePositions.at(small.nodes['a']->id()), QPointF(50 + 1105, 50 + 1380));
    EXPECT_EQ(result.canvasSize, QSizeF(3000, 3000));
    EXPECT_EQ(result.edgeVisibility.size(), 2u);
    EXPECT_TRUE(result.dashedEdgeIds.empty());

    std::string letters;
    std::vector<std::string> edges;
    // Twelve columns are enough to outgrow the least canvas: 11 × 280 + 230 = 3310, more than
    // 3000. The canvas then takes the content's width, and the first node keeps the margin of 50
    // instead of being centred.
    for (int i = 0; i < 12; ++i) {
        letters += static_cast<char>('a' + i);
        if (i > 0)
            edges.push_back({static_cast<char>('a' + i - 1), static_cast<char>('a' + i)});
    }
    LetterGraph wide(letters, edges);
    const LayoutResult grown = layout.computeLayout(wide.graph, {}, std::nullopt);
    EXPECT_EQ(grown.nodePositions.at(wide.nodes['a']->id()).x(), 50);
    EXPECT_EQ(grown.canvasSize.width(), 11 * 280 + 80 + 150);

    NodeGraph empty;
    EXPECT_EQ(layout.computeLayout(empty, {}, std::nullopt).canvasSize, QSizeF(3000, 3000));
}

TEST(GraphCanvasLayout, ATimelineEditOpensAGapWithItsPortalAndDashesTheSpannedEdge)
{
    LetterGraph g("abc", {"ab", "bc"});
    GraphCanvasLayout layout;
    TimelineEditLayoutInfo info;
    info.insertionNodeId = g.nodes['b']->id();
    info.portalWidth = 120; // narrower than the least gap
    LayoutResult open = layout.computeLayout(g.graph, {}, info);
    // The whole graph is shifted by the centring, and the gap changes that shift, so the tests
    // compare differences between nodes, not absolute positions.
    const double bx = open.nodePositions.at(g.nodes['b']->id()).x();
    const double cx = open.nodePositions.at(g.nodes['c']->id()).x();
    EXPECT_EQ(cx - bx, 280 + 180);
    ASSERT_TRUE(open.portalGeometry);
    EXPECT_EQ(open.portalGeometry->sourceOutputX, bx + 80);
    EXPECT_EQ(open.portalGeometry->targetInputX, cx);
    // With nothing inserted yet, the portal fills the space between b's output and c's input: 280
    // + 180 - 80 = 380, not the 120 asked for.
    EXPECT_EQ(open.portalGeometry->width, cx - bx - 80);
    const Uuid ab = g.graph.edges()[0]->id();
    const Uuid bc = g.graph.edges()[1]->id();
    EXPECT_EQ(open.edgeVisibility.at(bc), 0); // replaced by the portal's stubs
    EXPECT_EQ(open.edgeVisibility.at(ab), 1);
    EXPECT_EQ(open.dashedEdgeIds, std::set<Uuid> {bc});

    // Never added to the graph; only its id and the count go into the info. That is enough to end
    // the dashing of the spanned edge.
    auto inserted = std::make_shared<GraphNode>("x", TransformType::sort);
    info.insertedTransformCount = 1;
    info.insertedNodeIds = {inserted->id()};
    info.portalWidth = 400; // wider: the gap takes its width
    LayoutResult filled = layout.computeLayout(g.graph, {}, info);
    EXPECT_EQ(filled.nodePositions.at(g.nodes['c']->id()).x() - filled.nodePositions.at(g.nodes['b']->id()).x(), 280 + 400);
    EXPECT_TRUE(filled.dashedEdgeIds.empty());
    // Once a step is inserted the portal has the requested width, although the space between b's
    // output and c is 680 - 80 = 600.
    EXPECT_EQ(filled.portalGeometry->width, 400);

    info.insertionNodeId = Uuid::random(); // not in the graph
    EXPECT_FALSE(layout.computeLayout(g.graph, {}, info).portalGeometry);
}

TEST(GraphCanvasLayout, ARootIsCentredByItsLeadingOffset)
{
    LetterGraph one("a", {});
    HierarchicalLayoutAlgorithm().layout(one.graph);
    const GraphLayoutConfiguration config;
    // The width from the first node's left edge to the last one's right extent, without the margin
    // of 50 that `canvasSize` includes (230 for the same graph).
    EXPECT_EQ(graphContentWidth(one.graph, config, std::nullopt), 180);
    // Half of what the canvas leaves over: (3000 - 180) / 2 = 1410. A gap of 300 widens the
    // content to 480, giving 1260. Content wider than the canvas would give a negative offset, so
    // it falls back to the margin of 50.
    EXPECT_EQ(rootLeadingOffset(graphContentWidth(one.graph, config, std::nullopt), config), 1410);
    EXPECT_EQ(rootLeadingOffset(graphContentWidth(one.graph, config, 300.0), config), 1260);
    EXPECT_EQ(rootLeadingOffset(5000, config), 50);
}

TEST(NodeGraph, AUnionOfTwoFramesThenAStepBuildsBothChainsInOrder)
{
    const auto a = fileFrame("A", {sortBy("id"), sortBy("name")});
    const auto b = fileFrame("B");
    const auto both = FlowDataFrame::make(Uuid::random(), "both", AnyFlowSource(UnionFlowSource(a, b, {})), {sortBy("amount")});
    NodeGraph graph;
    const GraphNodePtr last = buildChain(graph, both);
    EXPECT_EQ(titles(graph.nodes()), (std::vector<std::string> {"A", a->transforms()[0].title(), a->transforms()[1].title(), "B", "Union",
                                         both->transforms()[0].title()}));
    EXPECT_EQ(last, graph.nodes().back());
    EXPECT_EQ(titles(graph.rootNodes()), (std::vector<std::string> {"A", "B"}));
    // Both input chains are built before either is joined to the Union node: A's two inner edges
    // come first, then the last step of A and the source of B into Union, then Union into the
    // final step.
    ASSERT_EQ(graph.edges().size(), 5u);
    EXPECT_EQ(graph.edges()[2]->sourceNode.lock(), graph.nodes()[2]);
    EXPECT_EQ(graph.edges()[3]->sourceNode.lock(), graph.nodes()[3]);
    EXPECT_EQ(graph.nodes()[4]->parent.lock(), graph.nodes()[3]); // the input connected last
    EXPECT_EQ(graph.nodes()[4]->reference, GraphNodeReference::source(both->id()));
    EXPECT_EQ(graph.nodes()[5]->reference, GraphNodeReference::transform(both->id(), both->transforms()[0].id()));
}

TEST(NodeGraph, AQueryNodeComesBeforeItsInputsAndStaysARootWithoutThem)
{
    const auto a = fileFrame("A");
    const auto b = fileFrame("B", {sortBy("id")});
    const auto query = FlowDataFrame::make(Uuid::random(), "q", AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {a, b}, {})));
    NodeGraph graph;
    buildChain(graph, query);
    EXPECT_EQ(titles(graph.nodes())[0], "Query");
    // The query is first in `nodes()` but last in the flow: its inputs' edges run into it, so it
    // has no children. The three edges are A to Query, B to its sort, and that sort to Query.
    EXPECT_EQ(graph.nodes()[0]->children.size(), 0u);
    EXPECT_EQ(graph.edges().size(), 3u);

    const auto alone = FlowDataFrame::make(Uuid::random(), "q", AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {}, {})));
    NodeGraph lone;
    buildChain(lone, alone);
    EXPECT_EQ(titles(lone.rootNodes()), (std::vector<std::string> {"Query"}));
}

TEST(NodeGraph, ANodeResolvesByIdAndAStateIsTheFrameUpToIt)
{
    const auto frame = fileFrame("sales", {sortBy("id"), sortBy("name"), sortBy("amount")});
    NodeGraph graph;
    buildChain(graph, frame);
    ASSERT_EQ(graph.nodes().size(), 4u);
    // Node 0 is the source, so node 2 is the step at index 1.
    const GraphNodePtr second = graph.nodes()[2];
    const auto at = second->reference->resolve(*frame);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->transformIndex, 1u);
    const auto state = truncated(*at->frame, at->transformIndex);
    EXPECT_EQ(state->id(), frame->id());
    // The index is inclusive: truncating at 1 keeps steps 0 and 1. No index means the source
    // alone, with no steps.
    EXPECT_EQ(state->transforms().size(), 2u);
    EXPECT_TRUE(truncated(*frame, std::nullopt)->transforms().empty());

    EXPECT_EQ(nodeForIdentifier(graph, *frame, frame->id().toString(), 1), second);
    // An index of -1 stands for the frame's source node; an index past the last step, like an
    // unreadable id, finds nothing.
    EXPECT_EQ(nodeForIdentifier(graph, *frame, frame->id().toString(), -1), graph.nodes()[0]);
    EXPECT_EQ(nodeForIdentifier(graph, *frame, "not a uuid", 1), nullptr);
    EXPECT_EQ(nodeForIdentifier(graph, *frame, frame->id().toString(), 7), nullptr);

    // The reference holds the step's id, not its index. Index 1 now belongs to the sort by amount,
    // yet the old node must not resolve to it. This changes the frame, so it comes after the
    // lookups.
    frame->deleteTransform(1L);
    EXPECT_FALSE(second->reference->resolve(*frame));
}

TEST(NodeGraph, AFrameReadThroughItselfEndsAtItsSourceNode)
{
    const auto loop = fileFrame("loop");
    const auto join = FlowDataFrame::make(Uuid::random(), "j", AnyFlowSource(JoinFlowSource(loop, loop, {}, FrameJoinType::inner)));
    // The source can only be set afterwards, as the join needs `loop` to exist first. From here
    // on, `join` reads `loop`, which reads `join` again.
    loop->setSource(AnyFlowSource(UnionFlowSource(join, fileFrame("other"), {})));
    NodeGraph graph;
    buildChain(graph, join);
    // The test is mainly that `buildChain` returns at all. The bound is loose on purpose, leaving
    // open how many nodes the repeated frames yield.
    EXPECT_LT(graph.nodes().size(), 20u);
}
