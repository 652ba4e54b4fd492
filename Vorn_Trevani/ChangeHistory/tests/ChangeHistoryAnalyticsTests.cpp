// The properties every change-history usage event carries: the graph's
// counts, a node's title, type and live transform type, then the event's own.

#include "VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h"

#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Transforms/SortTransform.h>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// One file source with a single sort makes a chain of two nodes joined by one edge, which is where
// the expected counts of 2 and 1 come from. buildChain returns the step's node, and the source's
// node is the first in the graph.
TEST(ChangeHistoryAnalytics, EventsCarryTheGraphTheNodeAndTheirOwnProperties)
{
    const auto frame = FlowDataFrame::make(Uuid::random(), "Sales", AnyFlowSource(LocalFlowSource(FileUrl("/data/sales.csv"))),
        {AnyTransform(SortTransform({FrameSortDescriptor("amount", SortOrder::forward)}))});
    NodeGraph graph;
    const GraphNodePtr step = buildChain(graph, frame);
    ASSERT_EQ(graph.nodes().size(), 2u);
    const GraphNodePtr source = graph.nodes().front();

    // The node tells its kind and title, while the transform type comes from the frame passed
    // beside it, so both are needed for a full set.
    const QVariantMap onStep = changeHistoryEventProperties(&graph, step.get(), frame.get(), {{"had_impacts", false}});
    EXPECT_EQ(onStep.value("graph_node_count").toLongLong(), 2);
    EXPECT_EQ(onStep.value("graph_edge_count").toLongLong(), 1);
    EXPECT_EQ(onStep.value("node_type").toString(), "transform");
    EXPECT_EQ(onStep.value("transform_type").toString(), "sort");
    EXPECT_EQ(onStep.value("node_title").toString(), QString::fromStdString(step->title));
    EXPECT_EQ(onStep.value("had_impacts"), QVariant(false));

    EXPECT_EQ(changeHistoryNodeProperties(*source, frame.get()).value("node_type").toString(), "source");
    EXPECT_FALSE(changeHistoryNodeProperties(*source, frame.get()).contains("transform_type"));
    // A step gone from the live flow has no transform type.
    const auto withoutSteps = FlowDataFrame::make(frame->id(), "Sales", frame->source(), {});
    // This frame has the same id and source but no steps, so the node still exists while its step
    // can't be found.
    EXPECT_FALSE(changeHistoryNodeProperties(*step, withoutSteps.get()).contains("transform_type"));
    // A node made by hand rather than by buildChain reports "unknown", although it was given the
    // type sort.
    GraphNode loose("Loose", TransformType::sort);
    EXPECT_EQ(changeHistoryNodeProperties(loose, frame.get()).value("node_type").toString(), "unknown");

    // Without a graph on screen: no counts; an own key wins over the node's.
    const QVariantMap opened = changeHistoryEventProperties(nullptr, step.get(), frame.get(), {{"transform_type", "renameColumn"}});
    // With no graph both counts are left out rather than sent as zero.
    EXPECT_FALSE(opened.contains("graph_node_count"));
    // The node's step is a sort, so reading "renameColumn" shows that the event's own value
    // replaced it.
    EXPECT_EQ(opened.value("transform_type").toString(), "renameColumn");
}

TEST(ChangeHistoryAnalytics, AConflictResolutionNamesItsActionAndReplacement)
{
    // A null type expects an empty string, which is also what a missing key reads as, so absent
    // and empty pass alike.
    struct Case {
        bool deletion;
        bool editedStep;
        std::optional<TransformType> replacement;
        const char* action;
        const char* type;
    };
    // The first row sets both flags: a deletion is named "deleting" even when there is an edited
    // step. With neither flag set the action is "inserting".
    for (const Case& c : {Case{true, true, std::nullopt, "deleting", nullptr}, Case{false, false, std::nullopt, "inserting", nullptr},
             Case{false, true, TransformType::renameColumn, "editing", "renameColumn"}}) {
        const QVariantMap properties = conflictResolutionProperties(c.deletion, c.editedStep, c.replacement);
        EXPECT_EQ(properties.value("source_action").toString(), c.action);
        EXPECT_EQ(properties.value("transform_type").toString(), c.type ? QString(c.type) : QString());
    }
}

} // namespace
