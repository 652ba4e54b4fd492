#pragma once
// The audit of a document's cross-references: chart items naming their frame
// or dynamic frame, folders naming their children, connections naming their
// frame and chart, dynamic frames naming their base frame, and chart
// specifications naming image assets. It never repairs, never alerts and
// never stops a document from opening or saving; it sends one message to the
// crash-reporting client when it finds anything.
//
// The document runs it at the end of every read ("decode") and at the start
// of every save ("encode"). Main thread only; it only reads.

#include "VornTrevani/Canvas/CanvasConnection.h"
#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class DataChart;
class Document;
class DocumentAssetStore;

struct DocumentIntegrityViolation {
    enum class Kind {
        explorationDataset,      // a chart's dataset frame is no frame item
        explorationDynamicFrame, // a chart's dynamic frame is not in the document
        canvasChartExploration,  // (kept for older reports; never produced)
        connectionEndpoint,      // a connection's frame or chart is no item
        dynamicFrameBase,        // a dynamic frame's base is no frame item
        folderChild,             // a folder child is no item
    };

    Kind kind;
    Uuid itemId;    // the holder of the reference
    Uuid missingId; // the id that does not resolve

    friend bool operator==(const DocumentIntegrityViolation&, const DocumentIntegrityViolation&) = default;
};

// The kind's raw value, equal to its case name.
[[nodiscard]] std::string_view rawValue(DocumentIntegrityViolation::Kind kind) noexcept;

// The five reference checks: item violations in item order, then connection
// violations, then dynamic-frame violations; nothing de-duplicated.
[[nodiscard]] std::vector<DocumentIntegrityViolation> findIntegrityViolations(const std::vector<DocumentItemPtr>& items,
    const std::vector<CanvasConnection>& connections, const std::vector<DynamicFrameRecordPtr>& dynamicFrames);

// The asset ids a chart specification names: elements of its top-level
// "items" array whose "type" is "image" and whose "assetId" is a string.
// Anything malformed gives none.
[[nodiscard]] std::vector<std::string> chartImageAssetIds(const std::optional<std::string>& chartSpecJSON);

// (chart id, asset id) for every image asset a chart names that the store lacks.
[[nodiscard]] std::vector<std::pair<Uuid, std::string>> findMissingChartImageAssets(
    const std::vector<std::shared_ptr<DataChart>>& charts, const DocumentAssetStore& store);

// The report line of the findings, or empty when there are none:
// "Document integrity broken at <context>: <line>; <line>…".
[[nodiscard]] QString integrityReport(const QString& context, const std::vector<DocumentIntegrityViolation>& violations,
    const std::vector<std::pair<Uuid, std::string>>& missingAssets);

// Runs both checks over the document, sends the report (when there is one)
// to the crash-reporting client and returns the violations.
std::vector<DocumentIntegrityViolation> auditDocumentIntegrity(const Document& document, const QString& context);

} // namespace vorn
