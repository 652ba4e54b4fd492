/*
 * Checks that the ids stored inside a document still point at things the document holds, and
 * reports those that don't. One pass compares charts, folders, connections and dynamic frames
 * against sets of known ids, while another reads chart specs for image assets and looks them up in
 * the asset store. The audit at the end runs both passes, joins their findings into one line of
 * text and hands it to the current environment's capture hook. Nothing here repairs or alters the
 * document.
 */
#include "VornTrevani/Document/DocumentIntegrity.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentEnvironment.h"
#include "VornTrevani/Document/ProjectJson.h"

#include <QStringList>

#include <unordered_set>

namespace vorn {

std::string_view rawValue(DocumentIntegrityViolation::Kind kind) noexcept
{
    using Kind = DocumentIntegrityViolation::Kind;
    switch (kind) {
    case Kind::explorationDataset: return "explorationDataset";
    case Kind::explorationDynamicFrame: return "explorationDynamicFrame";
    case Kind::canvasChartExploration: return "canvasChartExploration";
    case Kind::connectionEndpoint: return "connectionEndpoint";
    case Kind::dynamicFrameBase: return "dynamicFrameBase";
    case Kind::folderChild: return "folderChild";
    }
    // Reached only when the value matches none of the cases above, so the function still returns a
    // valid view.
    return "folderChild";
}

std::vector<DocumentIntegrityViolation> findIntegrityViolations(const std::vector<DocumentItemPtr>& items,
    const std::vector<CanvasConnection>& connections, const std::vector<DynamicFrameRecordPtr>& dynamicFrames)
{
    using Kind = DocumentIntegrityViolation::Kind;
    // All ids are gathered before any check, so an item may refer to one that comes later in the
    // list. Frames go into both itemIds and frameIds.
    std::unordered_set<Uuid> itemIds, frameIds, dynamicFrameIds;
    for (const DocumentItemPtr& item : items) {
        itemIds.insert(item->id());
        if (item->type() == DocumentItemType::Frame)
            frameIds.insert(item->id());
    }
    for (const DynamicFrameRecordPtr& frame : dynamicFrames)
        dynamicFrameIds.insert(frame->id());

    std::vector<DocumentIntegrityViolation> found;
    for (const DocumentItemPtr& item : items) {
        if (const auto* chart = dynamic_cast<const DataChart*>(item.get())) {
            // An unset dataset is fine. A set one must name a frame, so the id of an existing
            // folder is still reported.
            if (chart->datasetFrameId() && !frameIds.count(*chart->datasetFrameId()))
                found.push_back({Kind::explorationDataset, chart->id(), *chart->datasetFrameId()});
            if (chart->dynamicFrameId() && !dynamicFrameIds.count(*chart->dynamicFrameId()))
                found.push_back({Kind::explorationDynamicFrame, chart->id(), *chart->dynamicFrameId()});
        } else if (const auto* folder = dynamic_cast<const DataFolder*>(item.get())) {
            // A child may be an item of any type, so the lookup uses itemIds rather than frameIds.
            for (const Uuid& child : folder->childrenIds())
                if (!itemIds.count(child))
                    found.push_back({Kind::folderChild, folder->id(), child});
        }
    }
    for (const CanvasConnection& connection : connections) {
        // The two ends are tested separately: a connection that has lost both yields two
        // violations with the same connection id.
        if (!itemIds.count(connection.dataFrameId))
            found.push_back({Kind::connectionEndpoint, connection.id, connection.dataFrameId});
        if (!itemIds.count(connection.dataChartId))
            found.push_back({Kind::connectionEndpoint, connection.id, connection.dataChartId});
    }
    for (const DynamicFrameRecordPtr& frame : dynamicFrames)
        if (!frameIds.count(frame->baseFrameId()))
            found.push_back({Kind::dynamicFrameBase, frame->id(), frame->baseFrameId()});
    return found;
}

std::vector<std::string> chartImageAssetIds(const std::optional<std::string>& chartSpecJSON)
{
    if (!chartSpecJSON)
        return {};
    Json spec;
    // Text that fails to decode counts as having no images, so a damaged spec does not stop the
    // audit.
    try {
        spec = parseProjectJson(*chartSpecJSON);
    } catch (const DecodingError&) {
        return {};
    }
    if (!spec.is_object())
        return {};
    const auto items = spec.find("items");
    if (items == spec.end() || !items->is_array())
        return {};
    // One element that is not an object voids the whole list: an image entry followed by the
    // number 3 gives no ids at all, not one.
    for (const Json& element : *items)
        if (!element.is_object())
            return {};
    std::vector<std::string> ids;
    for (const Json& element : *items) {
        const auto type = element.find("type");
        const auto assetId = element.find("assetId");
        // Entries of other types, or without a string assetId, are passed over singly. Repeated
        // ids are kept, so a missing asset used twice in a chart is listed twice.
        if (type != element.end() && *type == "image" && assetId != element.end() && assetId->is_string())
            ids.push_back(assetId->get<std::string>());
    }
    return ids;
}

std::vector<std::pair<Uuid, std::string>> findMissingChartImageAssets(
    const std::vector<std::shared_ptr<DataChart>>& charts, const DocumentAssetStore& store)
{
    std::vector<std::pair<Uuid, std::string>> missing;
    for (const auto& chart : charts)
        for (const std::string& assetId : chartImageAssetIds(chart->chartSpecJSON()))
            if (!store.assets.count(assetId))
                missing.emplace_back(chart->id(), assetId);
    return missing;
}

QString integrityReport(const QString& context, const std::vector<DocumentIntegrityViolation>& violations,
    const std::vector<std::pair<Uuid, std::string>>& missingAssets)
{
    // The empty string is the signal for "nothing found" that auditDocumentIntegrity tests before
    // capturing.
    if (violations.empty() && missingAssets.empty())
        return {};
    QStringList lines;
    const QString arrow = QStringLiteral(" \u2192 missing ");
    for (const DocumentIntegrityViolation& violation : violations)
        lines.append(QString::fromUtf8(rawValue(violation.kind).data(), qsizetype(rawValue(violation.kind).size()))
            + QStringLiteral(": ") + QString::fromStdString(violation.itemId.toString()) + arrow
            + QString::fromStdString(violation.missingId.toString()));
    // Missing assets follow the violations in the same form, under a fixed label because they have
    // no Kind of their own.
    for (const auto& [chartId, assetId] : missingAssets)
        lines.append(QStringLiteral("chartImageAsset: ") + QString::fromStdString(chartId.toString()) + arrow
            + QString::fromStdString(assetId));
    return QStringLiteral("Document integrity broken at ") + context + QStringLiteral(": ") + lines.join(QStringLiteral("; "));
}

// The returned list holds only reference violations. Missing image assets appear solely in the
// captured report, so an empty result does not mean that nothing was reported.
std::vector<DocumentIntegrityViolation> auditDocumentIntegrity(const Document& document, const QString& context)
{
    std::vector<std::shared_ptr<DataChart>> charts;
    for (const DocumentItemPtr& item : document.items())
        if (auto chart = std::dynamic_pointer_cast<DataChart>(item))
            charts.push_back(std::move(chart));
    auto violations = findIntegrityViolations(document.items(), document.connections(), document.dynamicFrames());
    const auto missing = findMissingChartImageAssets(charts, document.assetStore());
    const QString report = integrityReport(context, violations, missing);
    if (!report.isEmpty())
        DocumentEnvironment::current().capture(report);
    return violations;
}

} // namespace vorn
