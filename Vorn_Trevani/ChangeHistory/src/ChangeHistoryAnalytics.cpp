/*
 * Builds the property maps that go out with usage events. One function describes a graph node, one
 * merges graph counts, node facts and the caller's own values, and one describes a conflict
 * resolution. They share no state: each starts from an empty map and leaves a key out when the
 * graph, node or flow behind it is missing.
 */
#include "VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h"

#include "TransformTypeName.h"

namespace vorn {

QVariantMap changeHistoryNodeProperties(const GraphNode& node, FlowDataFrame* liveFlow)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("node_title"), QString::fromStdString(node.title));
    if (!node.reference) {
        properties.insert(QStringLiteral("node_type"), QStringLiteral("unknown"));
        return properties;
    }
    if (node.reference->isSource()) {
        properties.insert(QStringLiteral("node_type"), QStringLiteral("source"));
        return properties;
    }
    properties.insert(QStringLiteral("node_type"), QStringLiteral("transform"));
    if (!liveFlow)
        return properties;
    const auto resolved = node.reference->resolve(*liveFlow);
    // A reference can resolve without a frame, without an index or with an index past the end. The
    // type is then left out, while node_type still says transform.
    if (resolved && resolved->frame && resolved->transformIndex && *resolved->transformIndex < resolved->frame->transforms().size())
        properties.insert(QStringLiteral("transform_type"), transformTypeName(resolved->frame->transforms()[*resolved->transformIndex].transformType()));
    return properties;
}

QVariantMap changeHistoryEventProperties(const NodeGraph* graph, const GraphNode* node, FlowDataFrame* liveFlow, const QVariantMap& own)
{
    QVariantMap properties;
    if (graph) {
        properties.insert(QStringLiteral("graph_node_count"), qlonglong(graph->nodes().size()));
        properties.insert(QStringLiteral("graph_edge_count"), qlonglong(graph->edges().size()));
    }
    if (node)
        properties.insert(changeHistoryNodeProperties(*node, liveFlow));
    // Merged last: for a key already present the caller's value replaces the graph's or node's.
    properties.insert(own);
    return properties;
}

QVariantMap conflictResolutionProperties(bool isDeletion, bool hasEditedStep, std::optional<TransformType> replacementType)
{
    QVariantMap properties;
    // Deletion is asked first, so both flags together still give "deleting"; neither gives
    // "inserting".
    properties.insert(QStringLiteral("source_action"),
        isDeletion ? QStringLiteral("deleting") : hasEditedStep ? QStringLiteral("editing") : QStringLiteral("inserting"));
    if (replacementType)
        properties.insert(QStringLiteral("transform_type"), transformTypeName(*replacementType));
    return properties;
}

} // namespace vorn
