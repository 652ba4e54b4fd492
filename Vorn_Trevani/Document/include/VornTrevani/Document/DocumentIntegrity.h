#pragma once
// The audit of a document's cross-references: chart items naming their frame
// or dynamic frame, folders naming their children, connections naming their
// frame and chart, dynamic frames naming their base frame, and items naming
// image assets; and of the ids that reading had to renew because two items
// of the file shared one. It never repairs, never alerts and never stops a
// document from opening or saving; it sends one message to the
// crash-reporting client when it finds anything.
//
// Each holder of references checks its own: items through
// DocumentItem::auditReferences, managers through
// DocumentManager::auditReferences, the document its dynamic frames.
//
// The document runs it at the end of every read ("decode") and at the start
// of every save ("encode"). Main thread only; it only reads.

#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <QString>

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorn {

class Document;

struct DocumentIntegrityViolation {
    enum class Kind {
        explorationDataset,      // a chart's dataset frame is no frame item
        explorationDynamicFrame, // a chart's dynamic frame is not in the document
        canvasChartExploration,  // (kept for older reports; never produced)
        connectionEndpoint,      // a connection's frame or chart is no item
        dynamicFrameBase,        // a dynamic frame's base is no frame item
        folderChild,             // a folder child is no item
        duplicateItemId,         // an item of the file had the id of an earlier one
    };

    Kind kind;
    Uuid itemId;    // the holder of the reference; for duplicateItemId the item's new id
    Uuid missingId; // the id that does not resolve; for duplicateItemId the id it shared

    friend bool operator==(const DocumentIntegrityViolation&, const DocumentIntegrityViolation&) = default;
};

// The kind's raw value, equal to its case name.
[[nodiscard]] std::string_view rawValue(DocumentIntegrityViolation::Kind kind) noexcept;

// What the checks know of the document, and what they found, in the order
// they found it.
class IntegrityAudit {
public:
    IntegrityAudit(const std::vector<DocumentItemPtr>& items, const std::vector<DynamicFrameRecordPtr>& dynamicFrames);

    [[nodiscard]] const std::vector<DocumentItemPtr>& items() const noexcept { return m_items; }
    [[nodiscard]] bool isItem(const Uuid& id) const { return m_itemIds.count(id) > 0; }
    [[nodiscard]] bool isFrame(const Uuid& id) const { return m_frameIds.count(id) > 0; }
    [[nodiscard]] bool isDynamicFrame(const Uuid& id) const { return m_dynamicFrameIds.count(id) > 0; }

    void addViolation(DocumentIntegrityViolation::Kind kind, const Uuid& holder, const Uuid& missing);
    // An item names an image asset the document does not hold.
    void addMissingAsset(const Uuid& holder, const std::string& assetId);

    [[nodiscard]] const std::vector<DocumentIntegrityViolation>& violations() const noexcept { return m_violations; }
    [[nodiscard]] const std::vector<std::pair<Uuid, std::string>>& missingAssets() const noexcept { return m_missingAssets; }

private:
    const std::vector<DocumentItemPtr>& m_items;
    std::unordered_set<Uuid> m_itemIds, m_frameIds, m_dynamicFrameIds;
    std::vector<DocumentIntegrityViolation> m_violations;
    std::vector<std::pair<Uuid, std::string>> m_missingAssets;
};

// The reference checks in their order: each item's in item order, then what
// `featureChecks` adds (the managers' own records), then the dynamic frames';
// nothing de-duplicated.
[[nodiscard]] std::vector<DocumentIntegrityViolation> findIntegrityViolations(const std::vector<DocumentItemPtr>& items,
    const std::vector<DynamicFrameRecordPtr>& dynamicFrames, const std::function<void(IntegrityAudit&)>& featureChecks = {});

// The report line of the findings, or empty when there are none:
// "Document integrity broken at <context>: <line>; <line>…".
[[nodiscard]] QString integrityReport(const QString& context, const std::vector<DocumentIntegrityViolation>& violations,
    const std::vector<std::pair<Uuid, std::string>>& missingAssets);

// Runs every check over the document, sends the report (when there is one)
// to the crash-reporting client and returns the violations. `found` are
// findings made before (the ids renewed while reading), reported first.
std::vector<DocumentIntegrityViolation> auditDocumentIntegrity(const Document& document, const QString& context,
    const std::vector<DocumentIntegrityViolation>& found = {});

// Gives every item whose id an earlier item of `items` has a new random id
// (DocumentItem::renewId), and returns one duplicateItemId finding for each.
std::vector<DocumentIntegrityViolation> renewDuplicateIds(const std::vector<DocumentItemPtr>& items);

} // namespace vorn
